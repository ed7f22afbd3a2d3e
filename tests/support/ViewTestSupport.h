// The view under test: one application for the process, the message and clock seams installed once, and a
// main-window stand-in that hosts the view's child window on the real display.
#pragma once
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Platform.h"
#include "support/Require.h"
#include "view/COpenGL.h"

namespace viewtest {

struct RecordingSink final : ui::MessageSink {
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    void show(const std::string& text, const std::string& caption) override
    {
        texts.push_back(text);
        captions.push_back(caption);
    }
    void clear()
    {
        texts.clear();
        captions.clear();
    }
};

inline RecordingSink& messages()
{
    static RecordingSink sink;
    static const bool installed = ui::installMessageSink(sink);
    (void)installed;
    return sink;
}

inline ui::ManualClock& manualClock()
{
    static ui::ManualClock clock;
    static const bool installed = ui::installClock(clock);
    (void)installed;
    return clock;
}

// Null without a display: Qt's xcb platform cannot start then.
inline QApplication* application()
{
    static QApplication* app = [] () -> QApplication* {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return nullptr;
        ui::forceGlx();
        static int argc = 1;
        static char name[] = "view_test";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return app;
}

// A main window's client area for a canvas of w x h: the canvas sits at (10, 30).
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages().clear();
        manualClock();
        if (application() == nullptr)
            TESSOMAR_UNAVAILABLE("no X display for the view's window");
    }

    void TearDown() override
    {
        view.reset();
        parent.reset();
        ui::simulatePixelFormatFailure(std::nullopt);
    }

    // The view on a shown parent, its window exposed and its context current. Fails the test (or skips by
    // hand) when no context could be made.
    bool makeView(int w, int h, bool requireContext = true)
    {
        parent = std::make_unique<QWidget>();
        parent->setGeometry(0, 0, w + 20, h + 60);
        view = std::make_unique<OpenGLForm::COpenGL>(parent.get(), w, h, 1.52f);
        parent->show();
        if (auto* window = view->m_hDC ? view->m_hDC->window() : nullptr)
            (void)QTest::qWaitForWindowExposed(window, 5000);
        if (requireContext && !(view->hasContext() && view->makeCurrent())) {
            lastReason = "no GL context for the view";
            return false;
        }
        return true;
    }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<OpenGLForm::COpenGL> view;
    std::string lastReason;
};

#define VIEW_OR_UNAVAILABLE(w, h)                     \
    do {                                              \
        if (!makeView((w), (h)))                      \
            TESSOMAR_UNAVAILABLE(lastReason);         \
    } while (false)

}  // namespace viewtest
