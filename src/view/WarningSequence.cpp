// The device error warnings and what each answer does.
#include "view/WarningSequence.h"

#include <atomic>

#include "haptics/HapticTypes.h"

namespace {

std::atomic<bool>& flagOf(Errors& errors, DeviceWarning warning)
{
    switch (warning) {
    case DeviceWarning::ForceExceeded: return errors.forceExceeded;
    case DeviceWarning::VelocityExceeded: return errors.velocityExceeded;
    case DeviceWarning::RateTooSlow: return errors.rateTooSlow;
    case DeviceWarning::SurfacePenetrated: break;
    }
    return errors.surfacePenetrated;
}

constexpr int kWarningCount = 4;

} // namespace

const char* deviceWarningText(DeviceWarning warning)
{
    switch (warning) {
    case DeviceWarning::ForceExceeded:
        return "You have exceeded the maximum force for the device. Please do not press too hard.";
    case DeviceWarning::VelocityExceeded:
        return "You have exceeded the maximum velocity for the device. Please move the device more slowly.";
    case DeviceWarning::SurfacePenetrated:
        return "You have penetrated the surface of an Atom. Please move the device away from the protein.";
    case DeviceWarning::RateTooSlow: break;
    }
    return "";
}

void WarningSequence::check(Errors& errors)
{
    if (waiting_)
        return;
    errors_ = &errors;
    showFrom(0);
}

void WarningSequence::abandon()
{
    ++generation_;
    errors_ = nullptr;
    waiting_ = false;
}

void WarningSequence::showFrom(int first)
{
    for (int i = first; i < kWarningCount; ++i) {
        const auto warning = DeviceWarning(i);
        if (!flagOf(*errors_, warning).load())
            continue;
        // A ticked never-again box leaves the flag set and shows nothing.
        if (warning == DeviceWarning::RateTooSlow && host_.slowRateSilenced())
            continue;
        waiting_ = true;
        const uint64_t generation = generation_;
        // The rest of the sequence continues in the answer, so nothing may follow this call.
        host_.openWarning(warning, [this, generation, warning](int result) { answered(generation, warning, result); });
        return;
    }
}

void WarningSequence::answered(uint64_t generation, DeviceWarning warning, int result)
{
    if (generation != generation_ || errors_ == nullptr)
        return;
    std::atomic<bool>& flag = flagOf(*errors_, warning);
    if (warning == DeviceWarning::RateTooSlow) {
        // Any other answer (the close box) leaves the flag, so the box comes back at the next idle step.
        if (result == kDialogOK)
            flag = false;
    } else if (result == kDialogOK) {
        flag = false;
    } else {
        // Reset, and the close box: restart the device and put everything back where the load left it, with
        // force feedback on whatever it was before.
        host_.restartHaptics();
        if (warning == DeviceWarning::SurfacePenetrated) {
            flag = false;
            waiting_ = false;
        }
        host_.setReconfigureMolecule(0);
        host_.scaleProtein(1.0f, 0.0f);
        host_.resetALL();
        host_.setReconfigureMolecule(1);
        flag = false;
    }
    waiting_ = false;
    showFrom(int(warning) + 1);
}
