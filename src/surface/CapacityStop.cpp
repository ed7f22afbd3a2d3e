// Capacity stop texts, the default stop and the stop the build calls.
#include "surface/CapacityStop.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>

const char* capacityErrorNumber(CapacityError error)
{
    switch (error) {
    case CapacityError::IntersectingAtoms: return "3.1";
    case CapacityError::ExtraPoints: return "3.2";
    case CapacityError::FirstVertex: return "3.4";
    case CapacityError::SecondVertex: return "3.5";
    }
    return "3.?";
}

std::string capacityErrorText(CapacityError error, const std::string& supportEmail)
{
    return std::string("Problem with loading file: Error ") + capacityErrorNumber(error) +
           ", please email your pdb file to " + supportEmail + " and quote this error message.";
}

void StderrMessages::showMessage(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

EndProcessStop::EndProcessStop(MessageBoxes& messages, std::string supportEmail)
    : messages_(messages), supportEmail_(std::move(supportEmail))
{
}

void EndProcessStop::stop(CapacityError error)
{
    // One message only: a second thread waits here until the first has ended the process.
    static std::mutex once;
    once.lock();
    messages_.showMessage(capacityErrorText(error, supportEmail_));
    std::cout.flush();
    std::fflush(nullptr);
    // Other threads are still using the molecule, so no destructors may run.
    std::_Exit(kCapacityExitCode);
}

namespace {
StderrMessages defaultMessages;
EndProcessStop defaultStop(defaultMessages);
std::atomic<CapacityStop*> currentStop{nullptr};
} // namespace

void setCapacityStop(CapacityStop* stop) { currentStop.store(stop, std::memory_order_release); }

CapacityStop& capacityStop()
{
    CapacityStop* stop = currentStop.load(std::memory_order_acquire);
    return stop ? *stop : defaultStop;
}
