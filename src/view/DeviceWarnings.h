// The two device warning dialogs the view shows from its idle step. The shell's dialogs implement them; until it
// installs its factory the view uses stand-ins that write the warning to standard error and answer OK at once.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace OpenGLForm {

// OK 1, Cancel 2; the error dialog's Reset button answers 2.
using DialogAnswer = std::function<void(int result)>;

// The slow-servo warning with its "never show this again" box.
class SlowHapticErrorDialog {
public:
    virtual ~SlowHapticErrorDialog() = default;
    virtual bool getToggled() const = 0;
    // Shown without blocking the frame timer; `answered` runs once, on the UI thread, when it closes.
    virtual void show(DialogAnswer answered) = 0;
};

// The device error warning with the buttons OK and Reset.
class ResetErrorDialog {
public:
    virtual ~ResetErrorDialog() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void setLocation(int x, int y) = 0;
    virtual void show(DialogAnswer answered) = 0;
};

class DeviceWarningDialogs {
public:
    virtual ~DeviceWarningDialogs() = default;
    virtual std::unique_ptr<SlowHapticErrorDialog> makeSlowHapticErrorBox() = 0;
    virtual std::unique_ptr<ResetErrorDialog> makeMoveMessageBoxWithReset() = 0;
};

// Installed once, before the view is made; a second installation is refused (false).
bool installDeviceWarningDialogs(DeviceWarningDialogs& dialogs);
// The installed factory, else the stand-ins.
DeviceWarningDialogs& deviceWarningDialogs();

}  // namespace OpenGLForm
