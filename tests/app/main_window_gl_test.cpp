// The main window with the real 3D view on the display (xcb under Xvfb): the canvas placed by hand on
// resize, frames drawn by the frame timer, and a picture of each tab page for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "app/MainWindow.h"
#include "platform/ui/FrameTimer.h"
#include "support/QtApplication.h"
#include "support/QtPrint.h"
#include "support/Require.h"
#include "view/COpenGL.h"
#include "view/ViewGlobals.h"

namespace {

class MainWindowGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            TESSOMAR_UNAVAILABLE("no X display (run the tests through scripts/with-display.sh)");
        testsupport::qtApplication("xcb");
    }

    // The window's pixels from the screen, so that the GL child window is in the picture.
    static std::string savePicture(const QWidget& w, const std::string& name)
    {
        const QString dir = QStringLiteral(TESSOMAR_BINARY_DIR "/test-images");
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".png");
        const QRect r = w.frameGeometry();
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
        return shot.save(path) ? path.toStdString() : std::string();
    }

    static void waitTicks(Qen::Form1& w, std::uint64_t n)
    {
        const std::uint64_t target = w.frameTimer().tickCount() + n;
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.frameTimer().tickCount() >= target; }, testsupport::kWaitBoundMs));
    }
};

TEST_F(MainWindowGlTest, TheCanvasIsPlacedByHandAndFollowsTheWindow)
{
    Qen::Form1 w;
    ASSERT_NE(w.OpenGL, nullptr);
    if (!w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("the view made no GL context on this display");
    w.setGeometry(0, 0, 1600, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitBoundMs));
    waitTicks(w, 3);

    QWidget* canvas = w.view().canvas();
    ASSERT_NE(canvas, nullptr);
    const struct {
        int width, height;
    } sizes[] = {{1600, 900}, {1280, 720}, {1389, 667}, {1900, 1060}};
    for (const auto& s : sizes) {
        w.resize(s.width, s.height);
        QCoreApplication::processEvents();
        const QSize outer = w.frameGeometry().size();
        EXPECT_EQ(canvas->geometry(), QRect(10, 30, outer.width() - 20, outer.height() - 220));
        EXPECT_EQ(OpenGLForm::ScreenWidth, outer.width() - 20);
        EXPECT_EQ(OpenGLForm::ScreenHeight, outer.height() - 220);
        // The child window is the canvas: the picture starts at its top-left corner.
        EXPECT_EQ(OpenGLForm::cpHeight, OpenGLForm::ScreenHeight);
        // The canvas ends above the tab control.
        EXPECT_LE(canvas->geometry().bottom(), w.tabControl1->geometry().top());
    }
    w.frameTimer().stop();
}

TEST_F(MainWindowGlTest, TheMouseOverTheCanvasReachesTheViewInWindowCoordinates)
{
    Qen::Form1 w;
    if (!w.OpenGL || !w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("the view made no GL context on this display");
    w.setGeometry(0, 0, 1600, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitBoundMs));
    waitTicks(w, 2);
    QWidget* canvas = w.view().canvas();
    ASSERT_NE(canvas, nullptr);
    // A point of the canvas, given in the canvas's own coordinates, arrives in the main window's.
    QTest::mouseMove(canvas, QPoint(290, 170));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.OpenGL->currentMouseX == 300; }, testsupport::kWaitBoundMs));
    EXPECT_EQ(w.OpenGL->currentMouseY, 200);
    waitTicks(w, 2);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);  // inside the canvas, over no handle
    w.frameTimer().stop();
}

TEST_F(MainWindowGlTest, ClosingTheWindowShutsTheViewDownAndEndsWithStatusZero)
{
    Qen::Form1 w;
    if (!w.OpenGL || !w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("the view made no GL context on this display");
    w.setGeometry(0, 0, 1280, 720);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitBoundMs));
    QTimer::singleShot(50, &w, [&] { w.close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(w.frameTimer().isActive());
}

TEST_F(MainWindowGlTest, EachTabPageAsTheUserSeesIt)
{
    Qen::Form1 w;
    if (!w.OpenGL || !w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("the view made no GL context on this display");
    w.setGeometry(0, 0, 1600, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitBoundMs));
    waitTicks(w, 12);
    EXPECT_EQ(w.hapticsFPSLabel->text(), "Haptics Frame Time (ms): ");  // no device in use yet

    const char* names[] = {"information", "viewing-controls", "options", "residue-colouring", "recording"};
    // The pages as they are once the probe has entered the cube.
    w.setExplorationPagesEnabled(true);
    for (int i = 0; i < 5; ++i) {
        w.tabControl1->setCurrentIndex(i);
        waitTicks(w, 3);
        const std::string path = savePicture(w, std::string("shell-page-") + names[i]);
        EXPECT_FALSE(path.empty());
        std::printf("page picture: %s\n", path.c_str());
    }
    w.frameTimer().stop();
}

}  // namespace
