// The repeating frame timer: ticks on the UI thread, and keeps ticking while a modal dialog is open, also one
// that a tick itself opened (Qt never delivers a timer to a slot that is still running, see runModal).
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace ui {

class FrameTimer : public QObject {
    Q_OBJECT
public:
    FrameTimer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr);
    ~FrameTimer() override;
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

    // Runs one tick now. A tick may run inside another (a modal dialog opened by the outer one).
    void tick();
    // How many ticks are on the stack right now.
    int depth() const { return depth_; }
    std::uint64_t tickCount() const { return count_; }

    // The frame timer of the process (the first one made and still alive), or null.
    static FrameTimer* current();

private:
    QTimer timer_;
    std::function<void()> onTick_;
    int depth_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace ui
