// The surface worker thread's start, its entry and the stop that waits for it.
#include "surface/SurfaceWorker.h"

#include "molecule/Protein.h"

void SurfaceWorker::start(Protein* protein)
{
    stop();
    protein_ = protein;
    finished_.store(false, std::memory_order_release);
    // The run permission is set before the thread exists, so that a stop at once is never lost.
    stillActive.store(true, std::memory_order_release);
    thread_ = std::thread([this, protein] {
        bool ended = false;
        if (protein && protein->isInit())
            ended = protein->floodFillQueue(0.0001f, stillActive);
        finished_.store(ended, std::memory_order_release);
    });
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
