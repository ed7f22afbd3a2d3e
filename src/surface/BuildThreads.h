// The threads a surface build spreads over: the calling thread and helpers that live for one pass.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BuildThreads {
public:
    // count threads in all, the caller included.
    explicit BuildThreads(int count);
    BuildThreads(const BuildThreads&) = delete;
    BuildThreads& operator=(const BuildThreads&) = delete;
    ~BuildThreads();

    int count() const { return int(helpers_.size()) + 1; }
    // Runs task(thread index) on every thread and returns when all have finished; an exception thrown by a task
    // is thrown again here once all have finished.
    void run(const std::function<void(int)>& task);
    // task(thread, i) for every i in [begin, end), handed out in chunks of grain; before each chunk the run
    // permission is read, and false is returned when it was withdrawn.
    bool forEach(int64_t begin, int64_t end, int64_t grain, const std::function<void(int, int64_t)>& task,
                 const std::atomic<bool>* active = nullptr);

private:
    void helper(int index);

    std::vector<std::thread> helpers_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* task_ = nullptr;
    uint64_t round_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::exception_ptr failure_;
};

// The number of build threads the setting asks for: Protein::surfaceThreads, or one per core when it is 0.
int surfaceBuildThreads();
