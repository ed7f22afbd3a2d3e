// What opening a structure needs of the application shell: the progress window of the load pass, the device
// chooser, and the way out after a fatal message. The shell installs its own; until then the view uses stand-ins
// (no window, no device chosen, and a way out through the message seam and std::exit).
#pragma once
#include <memory>
#include <string>

#include "surface/ProgressWindow.h"

namespace OpenGLForm {

class COpenGL;

// The "Initial Processing" window: shown and repainted by the load pass, hidden by the view when it ends.
class InitialProcessingWindow : public ProgressWindow {
public:
    virtual void hideWindow() = 0;
};

class StartupServices {
public:
    virtual ~StartupServices() = default;
    // Made once, at the first load, and reused for every later one.
    virtual std::unique_ptr<InitialProcessingWindow> makeInitialProcessingView() = 0;
    // Shown modally only when both device kinds start: "sensable", "novint", or "No Device".
    virtual std::string chooseDevice() = 0;
    // Ends the program after a fatal message: stops the frame timer, shows text under caption, runs
    // view.shutdown() and leaves with exitCode. A test's version may return; the view then leaves the operation
    // it was in.
    virtual void fatalExit(COpenGL& view, const std::string& text, const std::string& caption, int exitCode) = 0;
};

// Installed once, before the first file is opened; a second installation is refused (false).
bool installStartupServices(StartupServices& services);
StartupServices& startupServices();

}  // namespace OpenGLForm
