// The fixed texts and exit codes of a failed start-up.
#pragma once

namespace OpenGLForm {

// Shown under kNoDeviceCaption; the text itself tells the user that pressing OK closes the
// program.
inline constexpr const char* kNoDeviceText =
    "A haptic device could not be found. The software will close when you press OK. Please ensure the haptic "
    "device is connected and installed correctly before trying again.";
inline constexpr const char* kNoDeviceCaption = "Haptic Device problem";
// Both exit codes are -1, so the exit code alone doesn't tell a missing device from a failed load.
inline constexpr int kNoDeviceExitCode = -1;

inline constexpr const char* kLoadFailureText =
    "A Problem initializing the protein has occured. The software will now close.";
inline constexpr const char* kLoadFailureCaption = "Problem loading PDB file";
inline constexpr int kLoadFailureExitCode = -1;

}  // namespace OpenGLForm
