// The device error warnings of the idle step: the four flags the servo thread sets, shown one after the other
// and cleared by the user's answer. The dialogs are opened without blocking (the frame timer keeps ticking) and
// answer through a callback.
#pragma once
#include <cstdint>
#include <functional>

struct Errors;

enum class DeviceWarning { ForceExceeded = 0, VelocityExceeded, RateTooSlow, SurfacePenetrated };

inline constexpr const char* kDeviceWarningTitle = "Haptic Feedback Error";
// The text of the warning box with Reset; the slow-rate box has its own texts.
const char* deviceWarningText(DeviceWarning warning);

// Dialog results.
inline constexpr int kDialogOK = 1;
inline constexpr int kDialogCancel = 2;

// What the warnings need of the view and its two dialogs.
class WarningHost {
public:
    virtual ~WarningHost() = default;
    // "Tick the box to never show this message again" is ticked on the slow-rate box.
    virtual bool slowRateSilenced() = 0;
    // Opens the warning without waiting for it; answer runs once, on the UI thread, with the dialog result
    // (kDialogOK, or kDialogCancel for Reset and the close box). It may run before openWarning returns.
    virtual void openWarning(DeviceWarning warning, std::function<void(int result)> answer) = 0;
    // The steps of a Reset answer.
    virtual void restartHaptics() = 0;
    virtual void setReconfigureMolecule(int f) = 0;
    virtual void scaleProtein(float scale, float offset) = 0;
    virtual void resetALL() = 0;
};

class WarningSequence {
public:
    // waitingForUser is the view's flag: set while a warning awaits its answer.
    WarningSequence(WarningHost& host, bool& waitingForUser) : host_(host), waiting_(waitingForUser) {}

    // Once per idle step with the active device's flags: nothing while a warning is open; otherwise the set
    // flags in the order force, velocity, slow rate, penetration, each answered before the next is shown.
    // errors must stay alive until the warnings are answered or abandon() is called.
    void check(Errors& errors);
    // Forgets the open warning (its answer, when it comes, changes nothing) and clears waitingForUser: for a
    // device object about to be deleted.
    void abandon();

private:
    void showFrom(int first);
    void answered(uint64_t generation, DeviceWarning warning, int result);

    WarningHost& host_;
    bool& waiting_;
    Errors* errors_ = nullptr;
    uint64_t generation_ = 0;
};
