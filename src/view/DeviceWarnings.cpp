#include "view/DeviceWarnings.h"

#include <cstdio>

#include "platform/ui/InstallOnce.h"

namespace OpenGLForm {

namespace {

class StandInSlowBox final : public SlowHapticErrorDialog {
public:
    bool getToggled() const override { return false; }
    // Prints the warning and answers 1 straight away, so a caller waiting for the answer goes on
    // without user input. The toggle always reads false.
    void show(DialogAnswer answered) override
    {
        std::fprintf(stderr, "The haptic servo loop runs too slowly.\n");
        if (answered)
            answered(1);
    }
};

class StandInResetBox final : public ResetErrorDialog {
public:
    void setTitle(const std::string& t) override { title_ = t; }
    void setText(const std::string& t) override { text_ = t; }
    void setLocation(int, int) override {}
    void show(DialogAnswer answered) override
    {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), text_.c_str());
        if (answered)
            answered(1);
    }

private:
    std::string title_, text_;
};

class StandIns final : public DeviceWarningDialogs {
public:
    std::unique_ptr<SlowHapticErrorDialog> makeSlowHapticErrorBox() override
    {
        return std::make_unique<StandInSlowBox>();
    }
    std::unique_ptr<ResetErrorDialog> makeMoveMessageBoxWithReset() override
    {
        return std::make_unique<StandInResetBox>();
    }
};

ui::InstallOnce<DeviceWarningDialogs, StandIns> installed;

}  // namespace

bool installDeviceWarningDialogs(DeviceWarningDialogs& dialogs) { return installed.install(dialogs); }

DeviceWarningDialogs& deviceWarningDialogs() { return installed.get(); }

}  // namespace OpenGLForm
