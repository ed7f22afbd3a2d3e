// Sets or clears an environment variable for a test and puts the earlier value (or its absence) back afterwards,
// even when an assertion ends the test early.
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>

namespace testsupport {

class EnvGuard {
public:
    explicit EnvGuard(std::string name) : name_(std::move(name))
    {
        if (const char* v = getenv(name_.c_str()))
            saved_ = v;
    }
    EnvGuard(std::string name, const std::string& value) : EnvGuard(std::move(name)) { set(value); }
    ~EnvGuard()
    {
        if (saved_)
            setenv(name_.c_str(), saved_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const std::string& value) { setenv(name_.c_str(), value.c_str(), 1); }
    void unset() { unsetenv(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace testsupport
