// The surface worker thread's start, its entry and the stop that waits for it.
#include "surface/SurfaceWorker.h"

#include <exception>

#include "molecule/Protein.h"

void SurfaceWorker::start(Protein* protein)
{
    stop();
    protein_ = protein;
    finished_.store(false, std::memory_order_release);
    exited_.store(false, std::memory_order_release);
    // The run permission is set before the thread exists, so that a stop at once is never lost.
    stillActive.store(true, std::memory_order_release);
    try {
        thread_ = std::thread([this, protein] {
            bool ended = false;
            if (protein && protein->isInit())
                ended = protein->floodFillQueue(0.0001f, stillActive);
            finished_.store(ended, std::memory_order_release);
            exited_.store(true, std::memory_order_release);
        });
    } catch (const std::exception&) {
        // No thread (or no memory for one): the build stays unfinished, and says why.
        if (protein)
            protein->loadFailure = Protein::kOutOfMemoryBuilding;
        exited_.store(true, std::memory_order_release);
    }
}

void SurfaceWorker::stop()
{
    stillActive.store(false, std::memory_order_release);
    if (thread_.joinable())
        thread_.join();
    protein_ = nullptr;
}

void SurfaceWorker::waitUntilFinished()
{
    if (thread_.joinable())
        thread_.join();
}
