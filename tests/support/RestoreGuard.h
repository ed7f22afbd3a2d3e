// Restores a global (or any lvalue) to the value it had when the guard was made, even when an assertion
// ends the test early.
#pragma once
#include <utility>

namespace testsupport {

template <class T>
class RestoreGuard {
public:
    explicit RestoreGuard(T& target) : target_(target), saved_(target) {}
    RestoreGuard(T& target, T value) : target_(target), saved_(target) { target_ = std::move(value); }
    ~RestoreGuard() { target_ = saved_; }
    RestoreGuard(const RestoreGuard&) = delete;
    RestoreGuard& operator=(const RestoreGuard&) = delete;

private:
    T& target_;
    T saved_;
};

}  // namespace testsupport
