// Which function key does what, and when: the shortcut table of the main window without any widget.
#pragma once

#include <string>

namespace Qen {

enum class KeyAction {
    None,
    HelpIndex,            // F1
    ToggleNavigation,     // F2
    ToggleForceFeedback,  // F3
    ToggleBackbone,       // F4
    FastNavigation,       // F5 pressed
    NormalNavigation,     // F5 released
    StartTrajectory,      // F6
    StopTrajectory,       // F7
    RestartHaptics,       // F8
    QualityDown,          // F9
    QualityUp,            // F10
    StartCapture,         // F11, once the destination is ready
    StopCapture,          // F12
};

// What the keys look at: the recording states are the texts of the two recording buttons.
struct KeyState {
    bool firstEntry = false;
    std::string trajectoryButton;  // "Start, F6" or "Stop, F7"
    std::string imageButton;       // "Start, F11" or "Stop, F12"
    int renderingQuality = 18;
};

class KeyGate {
public:
    // functionKey is 1..12 for F1..F12, anything else for other keys; modified is true when Shift, Ctrl, Alt or
    // Meta is held. StartCapture still needs the destination to be prepared before it acts.
    static KeyAction keyDown(int functionKey, bool modified, const KeyState& state);
    static KeyAction keyUp(int functionKey, bool modified);
};

}  // namespace Qen
