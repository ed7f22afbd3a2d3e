// The function-key table: F1 at any time, F2 to F12 only once the probe has entered the cube.
#include "app/KeyGate.h"

namespace Qen {

KeyAction KeyGate::keyDown(int functionKey, bool modified, const KeyState& s)
{
    // Any held modifier cancels every key. F1 works at any time; F2 to F12 need firstEntry. F6 and
    // F7 act only when the trajectory button shows the matching text, so with "Stop, F7" F6 gives
    // None and F7 gives StopTrajectory. F11 and F12 are gated the same way by the image button.
    if (modified)
        return KeyAction::None;
    if (functionKey == 1)
        return KeyAction::HelpIndex;
    if (!s.firstEntry)
        return KeyAction::None;
    switch (functionKey) {
    case 2: return KeyAction::ToggleNavigation;
    case 3: return KeyAction::ToggleForceFeedback;
    case 4: return KeyAction::ToggleBackbone;
    case 5: return KeyAction::FastNavigation;
    case 6: return s.trajectoryButton == "Start, F6" ? KeyAction::StartTrajectory : KeyAction::None;
    case 7: return s.trajectoryButton == "Stop, F7" ? KeyAction::StopTrajectory : KeyAction::None;
    case 8: return KeyAction::RestartHaptics;
    // F9 works above 5 and F10 below 20: at quality 20, F10 gives None and F9 gives QualityDown.
    case 9: return s.renderingQuality > 5 ? KeyAction::QualityDown : KeyAction::None;
    case 10: return s.renderingQuality < 20 ? KeyAction::QualityUp : KeyAction::None;
    case 11: return s.imageButton == "Start, F11" ? KeyAction::StartCapture : KeyAction::None;
    case 12: return s.imageButton == "Stop, F12" ? KeyAction::StopCapture : KeyAction::None;
    default: return KeyAction::None;
    }
}

KeyAction KeyGate::keyUp(int functionKey, bool modified)
{
    // Only an unmodified F5 release yields NormalNavigation. It has no firstEntry check, so
    // releasing F5 always ends fast navigation.
    return functionKey == 5 && !modified ? KeyAction::NormalNavigation : KeyAction::None;
}

}  // namespace Qen
