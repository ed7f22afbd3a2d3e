// Opening and closing structures through the view, on the real display with the simulated device: recording
// stand-ins for the progress window, the warning dialogs and the fatal way out, installed once per process.
#pragma once
#include "support/ViewTestSupport.h"

#include "AtomFiles.h"
#include "GlHarness.h"

#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "haptics/Haptics.h"
#include "platform/hd/Simulator.h"
#include "support/ScratchDir.h"
#include "view/StartupServices.h"
#include "view/StartupTexts.h"

namespace startuptest {

// One recorded call to fatalExit: the message, its caption and the exit code passed in.
struct Fatal {
    std::string text, caption;
    int exitCode;
};

// One window for the process's lifetime of views; counts what the load pass and the view do with it.
struct CountingWindow final : OpenGLForm::InitialProcessingWindow {
    // These point at the counters in Services. The counts therefore outlive each window the view
    // is handed and later destroys.
    int* shows;
    int* hides;
    int* steps;
    CountingWindow(int* s, int* h, int* p) : shows(s), hides(h), steps(p) {}
    void showWindow() override { ++*shows; }
    // The bar's maximum, step and value are ignored; only performPBarStep is counted, as steps.
    void setPBarMax(int) override {}
    void setPBarStep(int) override {}
    void setPBarValue(int) override {}
    void performPBarStep() override { ++*steps; }
    void hideWindow() override { ++*hides; }
};

// Replaces the view's start-up services for the whole process. The counters and fatals build up
// across a test until clear runs, and SetUp calls clear.
struct Services final : OpenGLForm::StartupServices {
    int windowsMade = 0, shows = 0, hides = 0, steps = 0;
    std::vector<Fatal> fatals;
    // chooseDevice returns this same text on every call until a test assigns another.
    std::string deviceAnswer = "No Device";

    std::unique_ptr<OpenGLForm::InitialProcessingWindow> makeInitialProcessingView() override
    {
        ++windowsMade;
        return std::make_unique<CountingWindow>(&shows, &hides, &steps);
    }
    std::string chooseDevice() override { return deviceAnswer; }
    // As the shell's: the view is taken down, but the test process goes on.
    void fatalExit(OpenGLForm::COpenGL& view, const std::string& text, const std::string& caption,
                   int exitCode) override
    {
        fatals.push_back({text, caption, exitCode});
        // Shuts the view down instead of ending the process, so a test can still check both the
        // recorded fatal and the view afterwards.
        view.shutdown();
    }
    // deviceAnswer is not reset here. A value a test assigns therefore carries over into the tests
    // that follow.
    void clear()
    {
        windowsMade = shows = hides = steps = 0;
        fatals.clear();
    }
};

// Dialogs that stay open until the test answers them.
struct Pending {
    std::string kind, title, text;
    int x = -1, y = -1;
    // The callback the view handed to show. It runs only when the test calls Dialogs::answer.
    OpenGLForm::DialogAnswer answer;
};

// Each show pushes to the back of open and answer takes from the front, so pending dialogs are
// answered in the order they were shown.
struct Dialogs final : OpenGLForm::DeviceWarningDialogs {
    std::deque<Pending> open;
    bool toggled = false;
    int shown = 0;

    struct Slow final : OpenGLForm::SlowHapticErrorDialog {
        Dialogs& d;
        explicit Slow(Dialogs& dialogs) : d(dialogs) {}
        // Reads the shared toggled flag at the moment of the call, so a test may set it after the
        // dialog was made.
        bool getToggled() const override { return d.toggled; }
        void show(OpenGLForm::DialogAnswer a) override
        {
            ++d.shown;
            d.open.push_back({"slow", "", "", -1, -1, std::move(a)});
        }
    };
    // Title, text and location are held on the dialog until show copies them into the pending
    // entry. Setters called after show do not change that entry.
    struct Reset final : OpenGLForm::ResetErrorDialog {
        Dialogs& d;
        std::string title, text;
        int x = -1, y = -1;
        explicit Reset(Dialogs& dialogs) : d(dialogs) {}
        void setTitle(const std::string& t) override { title = t; }
        void setText(const std::string& t) override { text = t; }
        void setLocation(int px, int py) override { x = px, y = py; }
        void show(OpenGLForm::DialogAnswer a) override
        {
            ++d.shown;
            d.open.push_back({"reset", title, text, x, y, std::move(a)});
        }
    };
    std::unique_ptr<OpenGLForm::SlowHapticErrorDialog> makeSlowHapticErrorBox() override
    {
        return std::make_unique<Slow>(*this);
    }
    std::unique_ptr<OpenGLForm::ResetErrorDialog> makeMoveMessageBoxWithReset() override
    {
        return std::make_unique<Reset>(*this);
    }
    void answer(int result)
    {
        // On an empty queue the assertion fails and returns from answer without calling anything.
        ASSERT_FALSE(open.empty());
        // The entry is popped before its callback runs. A callback that shows another dialog then
        // appends to open without disturbing the entry being answered.
        auto a = std::move(open.front().answer);
        open.pop_front();
        a(result);
    }
    void clear()
    {
        open.clear();
        toggled = false;
        shown = 0;
    }
};

inline Services& services()
{
    // The function-local statics install the services on first use, once per process; every later
    // call only returns the same object.
    static Services s;
    static const bool installed = OpenGLForm::installStartupServices(s);
    (void)installed;
    return s;
}

inline Dialogs& dialogs()
{
    static Dialogs d;
    static const bool installed = OpenGLForm::installDeviceWarningDialogs(d);
    (void)installed;
    return d;
}

// pinned is set in every configuration; callers choose only whether the device is present and
// which clock drives it.
inline hd::sim::Config deviceConfig(bool present = true, hd::sim::Clock clock = hd::sim::Clock::Manual)
{
    hd::sim::Config c;
    c.model = "PHANTOM Omni";
    c.present = present;
    c.clock = clock;
    c.pinned = true;
    return c;
}

inline std::string testPdb(const std::string& name) { return std::string(TESSOMAR_TEST_DATA) + "/pdb/" + name; }

inline std::optional<std::string> sharedPdb(const std::string& name)
{
    const std::string path = std::string(TESSOMAR_SHARED_PDB) + "/" + name;
    // Returns nullopt when the file cannot be opened for reading, so callers can tell an absent
    // shared file from a usable path.
    if (!std::ifstream(path))
        return std::nullopt;
    return path;
}

class StartupTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The harness's object brings LeakSanitizer's list of Mesa's and libdbus's process-long caches.
        static std::string (*volatile const harness)() = &glharness::contextDescription;
        (void)harness;
        // The recorders are cleared and the simulated device is reset before the base SetUp builds
        // the view. The loop drains the device's error queue until hdGetError reports no error, so
        // the new view meets no errors or counts left by an earlier test.
        services().clear();
        dialogs().clear();
        hd::sim::configure(deviceConfig());
        while (hd::hdIsError(hd::hdGetError())) {
        }
        viewtest::ViewTest::SetUp();
    }
    void TearDown() override
    {
        // The view is taken down first, while the device is still as the test left it. Then call
        // logging is switched off and the default device is restored and drained for the next
        // test.
        viewtest::ViewTest::TearDown();
        hd::sim::setCallLogging(false);
        hd::sim::configure(deviceConfig());
        while (hd::hdIsError(hd::hdGetError())) {
        }
    }

    // File > Open as the main window runs it, up to the force-feedback switch.
    int open(const std::string& path, int quality = 18)
    {
        // A molecule already loaded is reset and closed first, as the menu does before opening
        // another.
        if (view->proteinStatus()) {
            view->resetALL();
            view->closeMolecule();
        }
        // -1 means haptics could not be initialized and 0 means no molecule was loaded; otherwise
        // the level from initializeProtein is returned.
        if (!view->initializeHaptics(nullptr))
            return -1;
        const int level = view->initializeProtein(quality, path);
        if (!view->hasProteinLoaded())
            return 0;
        view->RenderSingleFrameAndComputeHapticStructures();
        // The first frame can unload the molecule, so this is checked again before the molecule is
        // flagged for reconfiguration.
        if (view->hasProteinLoaded())
            view->setReconfigureMolecule(1);
        return level;
    }
};

}  // namespace startuptest
