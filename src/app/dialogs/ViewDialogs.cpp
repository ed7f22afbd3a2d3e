// Adapters from the view's dialog interfaces to the Qt dialogs.
#include <GL/glew.h>

#include "app/dialogs/ViewDialogs.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

#include "platform/ui/ModalRunner.h"
#include "app/dialogs/InitialProcessingView.h"
#include "app/dialogs/MoveMessageBoxWithReset.h"
#include "app/dialogs/SlowHapticErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "view/COpenGL.h"

namespace Qen {

namespace {

class SlowBox final : public OpenGLForm::SlowHapticErrorDialog {
public:
    explicit SlowBox(QWidget* parent) : box(parent) {}
    bool getToggled() const override { return box.getToggled(); }
    void show(OpenGLForm::DialogAnswer answered) override { ui::openQueued(box, std::move(answered)); }

    SlowHapticErrorBox box;
};

class ResetBox final : public OpenGLForm::ResetErrorDialog {
public:
    explicit ResetBox(QWidget* parent) : box(parent) {}
    void setTitle(const std::string& title) override { box.setMessageTitle(QString::fromStdString(title)); }
    void setText(const std::string& text) override { box.setMessageText(QString::fromStdString(text)); }
    void setLocation(int x, int y) override { box.move(x, y); }
    void show(OpenGLForm::DialogAnswer answered) override { ui::openQueued(box, std::move(answered)); }

    MoveMessageBoxWithReset box;
};

} // namespace

std::unique_ptr<OpenGLForm::SlowHapticErrorDialog> WarningDialogs::makeSlowHapticErrorBox()
{
    return std::make_unique<SlowBox>(parent_);
}

std::unique_ptr<OpenGLForm::ResetErrorDialog> WarningDialogs::makeMoveMessageBoxWithReset()
{
    return std::make_unique<ResetBox>(parent_);
}

std::unique_ptr<OpenGLForm::InitialProcessingWindow> StartupDialogs::makeInitialProcessingView()
{
    return std::make_unique<InitialProcessingView>();
}

std::string StartupDialogs::chooseDevice() { return chooseDevice_ ? chooseDevice_() : std::string("No Device"); }

void StartupDialogs::fatalExit(OpenGLForm::COpenGL& view, const std::string& text, const std::string& caption,
                               int exitCode)
{
    // No tick may run into the view while the message is up or the view is being taken down.
    if (stopFrameTimer_)
        stopFrameTimer_();
    ui::showMessage(text, caption);
    view.shutdown();
    std::fflush(nullptr);
    // Every thread of ours has ended, so static destructors are safe; the windows are simply left.
    std::exit(exitCode);
}

} // namespace Qen
