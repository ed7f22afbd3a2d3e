// The surface worker: one thread per loaded molecule that processes the cells the load pass left.
#pragma once
#include <atomic>
#include <thread>

class Protein;

class SurfaceWorker {
public:
    SurfaceWorker() = default;
    SurfaceWorker(const SurfaceWorker&) = delete;
    SurfaceWorker& operator=(const SurfaceWorker&) = delete;
    ~SurfaceWorker() { stop(); }

    // Sets the run permission, then starts the thread on protein; a worker still running is stopped first.
    // The thread does nothing when protein is null or not initialised. protein must outlive stop().
    void start(Protein* protein);
    // Clears the run permission and waits until the thread has ended (at most the processing of one cell);
    // returns at once when no thread runs. Afterwards the worker no longer touches the protein.
    void stop();
    // Waits until the sweep has ended by itself, without asking it to stop (tools and tests).
    void waitUntilFinished();

    // The thread has been started and not yet waited for.
    bool running() const { return thread_.joinable(); }
    // The last sweep ran to its end, coincidence pass included.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // The last sweep's thread has returned (or could not be made): whatever it left in the protein, a load
    // failure included, may be read now.
    bool exited() const { return exited_.load(std::memory_order_acquire); }
    Protein* protein() const { return protein_; }

private:
    std::atomic<bool> stillActive{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> exited_{false};
    std::thread thread_;
    Protein* protein_ = nullptr;
};
