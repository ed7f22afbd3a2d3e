// On a real X server: the progress window reaches the screen at showWindow and its bar is repainted by each step,
// while the caller never returns to the event loop (the load pass keeps the UI thread busy).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

#include "app/dialogs/InitialProcessingView.h"
#include "ScreenshotPath.h"
#include "support/QtApplication.h"
#include "support/Require.h"

namespace {

QImage screenRegion(const QWidget& widget)
{
    const QRect r(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

TEST(InitialProcessingViewOnScreen, PaintedWithoutTheEventLoop)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        TESSOMAR_UNAVAILABLE("no X display (run under scripts/with-display.sh)");
    testsupport::qtApplication("xcb");
    Qen::InitialProcessingView view;
    view.showWindow();
    view.setPBarMax(100);
    view.setPBarStep(1);
    view.setPBarValue(1);
    QProgressBar* bar = view.progressBar();
    const QImage before = screenRegion(*bar);
    for (int i = 0; i < 60; ++i)
        view.performPBarStep();
    const QImage after = screenRegion(*bar);
    ASSERT_FALSE(after.isNull());
    screenRegion(view).save(screenshotPath("initial_processing_on_screen.png"));

    const int y = bar->height() / 2;
    const int filled = bar->width() * 40 / 100;
    const int empty = bar->width() * 85 / 100;
    // The chunk has grown past 40 % on the screen itself, and the right end is still the empty groove.
    EXPECT_NE(before.pixel(filled, y), after.pixel(filled, y));
    EXPECT_NE(after.pixel(filled, y), after.pixel(empty, y));
    EXPECT_EQ(before.pixel(empty, y), after.pixel(empty, y));
    view.hideWindow();
}

} // namespace
