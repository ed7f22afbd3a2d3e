// The build's helper threads: started once per pass, woken for each step, joined at the end.
#include "surface/BuildThreads.h"

#include <algorithm>

#include "molecule/Protein.h"

int surfaceBuildThreads()
{
    // A setting of 0 or below means one thread per core. hardware_concurrency may report 0, which
    // the clamp raises to 1.
    int n = Protein::surfaceThreads;
    if (n <= 0)
        n = int(std::thread::hardware_concurrency());
    return std::clamp(n, 1, 256);
}

BuildThreads::BuildThreads(int count)
{
    // Helpers take indices 1 to count - 1, because index 0 is the caller in run.
    for (int i = 1; i < count; ++i) {
        try {
            helpers_.emplace_back(&BuildThreads::helper, this, i);
        } catch (const std::exception&) {
            break; // no thread or no memory for one: fewer threads give the same surface
        }
    }
}

BuildThreads::~BuildThreads()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        // quit_ is set under the lock so that no helper can miss it between its check and its
        // wait.
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_)
        t.join();
}

void BuildThreads::helper(int index)
{
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* task;
        {
            std::unique_lock<std::mutex> hold(lock_);
            // round_ grows by one per run, so each helper runs every task exactly once. run waits
            // for all helpers before returning, so task_ still points to a live task.
            wake_.wait(hold, [&] { return quit_ || round_ != seen; });
            if (quit_)
                return;
            seen = round_;
            task = task_;
        }
        std::exception_ptr failed;
        try {
            (*task)(index);
        } catch (...) {
            failed = std::current_exception();
        }
        std::lock_guard<std::mutex> hold(lock_);
        if (failed && !failure_)
            failure_ = failed;
        // The last helper to finish wakes run.
        if (--busy_ == 0)
            done_.notify_all();
    }
}

void BuildThreads::run(const std::function<void(int)>& task)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        task_ = &task;
        // With no helpers, busy_ is 0 and the wait below returns at once.
        busy_ = int(helpers_.size());
        failure_ = nullptr;
        ++round_;
    }
    wake_.notify_all();
    std::exception_ptr failed;
    try {
        task(0);
    } catch (...) {
        failed = std::current_exception();
    }
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [&] { return busy_ == 0; });
    // The caller's own exception takes precedence over a helper's.
    if (!failed)
        failed = failure_;
    failure_ = nullptr;
    hold.unlock();
    if (failed)
        std::rethrow_exception(failed);
}

bool BuildThreads::forEach(int64_t begin, int64_t end, int64_t grain, const std::function<void(int, int64_t)>& task,
                           const std::atomic<bool>* active)
{
    // An empty range runs nothing and only reports the permission.
    if (begin >= end)
        return !active || active->load(std::memory_order_acquire);
    std::atomic<int64_t> next{begin};
    std::atomic<bool> stopped{false};
    grain = std::max<int64_t>(grain, 1);
    run([&](int thread) {
        for (;;) {
            if (active && !active->load(std::memory_order_acquire)) {
                stopped.store(true, std::memory_order_relaxed);
                return;
            }
            // Example: [0, 10) with grain 4 goes out as [0, 4), [4, 8) and [8, 10), each to
            // whichever thread asks first. A chunk under way always finishes, so a withdrawal
            // stops the work only between chunks.
            const int64_t from = next.fetch_add(grain, std::memory_order_relaxed);
            if (from >= end)
                return;
            const int64_t to = std::min(end, from + grain);
            for (int64_t i = from; i < to; ++i)
                task(thread, i);
        }
    });
    return !stopped.load(std::memory_order_relaxed);
}
