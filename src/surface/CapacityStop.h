// Capacity stops of the surface build: a fixed-size surface list is full, the user is told and the process ends.
#pragma once
#include <atomic>
#include <string>

#include "surface/SupportAddress.h"

enum class CapacityError {
    IntersectingAtoms, // 3.1: a 200th intersecting atom
    ExtraPoints,       // 3.2: a 21st coincident vertex
    FirstVertex,       // 3.4: the first candidate of a pair finds the vertex list full
    SecondVertex,      // 3.5: the second candidate finds it full
};

// Exit code after a capacity stop: the surface could not be built, which is not a success.
constexpr int kCapacityExitCode = 3;

// "3.1", "3.2", "3.4" or "3.5".
const char* capacityErrorNumber(CapacityError error);
std::string capacityErrorText(CapacityError error, const std::string& supportEmail = kSupportEmail);

// Shows a text and returns once the user has closed it. Called from whichever thread meets the full list.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void showMessage(const std::string& text) = 0;
};

// The text and a line end on standard error: for tools, and before the shell provides its boxes.
class StderrMessages final : public MessageBoxes {
public:
    void showMessage(const std::string& text) override;
};

// What the build does with a full list. The program's stop never returns. A stop that returns (tests) has the
// element that did not fit dropped, and the build goes on with the lists as they are.
class CapacityStop {
public:
    virtual ~CapacityStop() = default;
    virtual void stop(CapacityError error) = 0;
};

// Shows the error text, then ends the process at once with kCapacityExitCode; nothing is saved or cleaned up.
// A second thread meeting a full list meanwhile waits for the end.
class EndProcessStop final : public CapacityStop {
public:
    explicit EndProcessStop(MessageBoxes& messages, std::string supportEmail = kSupportEmail);
    void stop(CapacityError error) override;

private:
    MessageBoxes& messages_;
    std::string supportEmail_;
};

// Counts the stops and keeps the first one, for tests; never ends the process.
class RecordingCapacityStop final : public CapacityStop {
public:
    std::atomic<int> count{0};
    std::atomic<int> first{-1}; // the first error as int(CapacityError), -1 before any

    void stop(CapacityError error) override
    {
        int none = -1;
        first.compare_exchange_strong(none, int(error));
        count.fetch_add(1);
    }
    bool stopped(CapacityError error) const { return first.load() == int(error); }
};

// The stop the build calls; null brings back the default (StderrMessages, then the end of the process).
// Set it while no build runs.
void setCapacityStop(CapacityStop* stop);
CapacityStop& capacityStop();
