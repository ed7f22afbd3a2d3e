// The start-up services the shell installs, and the stand-ins used until it does.
#include <GL/glew.h>

#include "view/StartupServices.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/InstallOnce.h"
#include "platform/ui/MessageBox.h"
#include "view/COpenGL.h"

namespace OpenGLForm {

namespace {

// Every progress call does nothing, so a load pass runs without any window.
class NoWindow final : public InitialProcessingWindow {
public:
    void showWindow() override {}
    void setPBarMax(int) override {}
    void setPBarStep(int) override {}
    void setPBarValue(int) override {}
    void performPBarStep() override {}
    void hideWindow() override {}
};

class StandIns final : public StartupServices {
public:
    // Makes a fresh NoWindow on each call; the view keeps the first one it gets.
    std::unique_ptr<InitialProcessingWindow> makeInitialProcessingView() override
    {
        return std::make_unique<NoWindow>();
    }
    std::string chooseDevice() override { return "No Device"; }
    void fatalExit(COpenGL& view, const std::string& text, const std::string& caption, int exitCode) override
    {
        // The message comes first, then shutdown() ends the movie, the molecule and the devices,
        // and all C output streams are flushed.
        ui::showMessage(text, caption);
        view.shutdown();
        std::fflush(nullptr);
        // Never returns, so the view's caller does not go on with the failed operation.
        std::exit(exitCode);
    }
};

ui::InstallOnce<StartupServices, StandIns> installed;

}  // namespace

bool installStartupServices(StartupServices& services) { return installed.install(services); }

StartupServices& startupServices() { return installed.get(); }

}  // namespace OpenGLForm
