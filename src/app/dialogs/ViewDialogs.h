// The Qt dialogs behind the view's dialog interfaces, installed by the shell before it makes the view.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "view/DeviceWarnings.h"
#include "view/StartupServices.h"

class QWidget;

namespace Qen {

// The slow-rate warning and the reset warning, shown queued (the frame timer keeps ticking).
class WarningDialogs final : public OpenGLForm::DeviceWarningDialogs {
public:
    explicit WarningDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    std::unique_ptr<OpenGLForm::SlowHapticErrorDialog> makeSlowHapticErrorBox() override;
    std::unique_ptr<OpenGLForm::ResetErrorDialog> makeMoveMessageBoxWithReset() override;

private:
    QWidget* parent_;
};

// The progress window, the device chooser and the fatal way out.
class StartupDialogs final : public OpenGLForm::StartupServices {
public:
    // chooseDevice: the device chooser's answer; stopFrameTimer: the shell's timer, stopped before a fatal message.
    StartupDialogs(std::function<std::string()> chooseDevice, std::function<void()> stopFrameTimer)
        : chooseDevice_(std::move(chooseDevice)), stopFrameTimer_(std::move(stopFrameTimer))
    {
    }
    std::unique_ptr<OpenGLForm::InitialProcessingWindow> makeInitialProcessingView() override;
    std::string chooseDevice() override;
    // Stops the timer, shows the message, runs the view's shutdown and ends the process with exitCode.
    void fatalExit(OpenGLForm::COpenGL& view, const std::string& text, const std::string& caption,
                   int exitCode) override;

private:
    std::function<std::string()> chooseDevice_;
    std::function<void()> stopFrameTimer_;
};

} // namespace Qen
