// The "Initial Processing" window: its look, the bar's arithmetic, and that it really shows.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include "app/dialogs/InitialProcessingView.h"
#include "ScreenshotPath.h"
#include "support/PictureInk.h"
#include "support/QtApplication.h"

namespace {

TEST(InitialProcessingView, ControlsAndDefaults)
{
    testsupport::qtApplication();
    Qen::InitialProcessingView view;
    EXPECT_EQ(view.windowTitle(), "Initial Processing");
    // The sizes and positions below are exact pixel values, so any change to the window's layout
    // shows up here.
    EXPECT_EQ(view.size(), QSize(509, 127));
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view.windowFlags() & Qt::Tool); // not in the task bar
    auto* group = view.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Initial Processing Stage");
    auto* label = view.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Please wait for initial processing to complete...");
    EXPECT_EQ(label->pos(), QPoint(36, 40));
    QProgressBar* bar = view.progressBar();
    // Before any setPBarMax, the bar runs from 1 to 500 and starts at 1.
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 500);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->width(), 503);
    EXPECT_EQ(bar->height(), 23);
    // QRect::bottom is top + height − 1, so with a height of 23 the bar's top is at y = 101.
    EXPECT_EQ(bar->geometry().bottom(), 127 - 4); // along the bottom edge
}

TEST(InitialProcessingView, BarFollowsTheLoadPass)
{
    testsupport::qtApplication();
    Qen::InitialProcessingView view;
    // 1005 atoms and 40 boundary cells: maximum 140, and 101 + 40 steps reach it exactly.
    view.setPBarMax(140);
    view.setPBarStep(1);
    view.setPBarValue(1);
    // Starting at 1 with a step of 1, 100 steps give 101.
    for (int i = 0; i < 100; ++i)
        view.performPBarStep();
    EXPECT_EQ(view.progressBar()->value(), 101);
    // 41 more steps would reach 142, but the value stops at 140.
    for (int i = 0; i < 41; ++i)
        view.performPBarStep();
    EXPECT_EQ(view.progressBar()->value(), 140); // stops at the maximum
    view.performPBarStep();
    EXPECT_EQ(view.progressBar()->value(), 140);

    // setPBarValue clamps into [1, maximum]: 1000 gives 140 and −5 gives 1.
    view.setPBarValue(1000);
    EXPECT_EQ(view.progressBar()->value(), 140);
    view.setPBarValue(-5);
    EXPECT_EQ(view.progressBar()->value(), 1);
    view.setPBarStep(25);
    view.performPBarStep();
    // From 1, one step of 25 gives 26.
    EXPECT_EQ(view.progressBar()->value(), 26);
    // A pass with nothing to do asks for a maximum below the minimum.
    view.setPBarMax(0);
    // The maximum is raised to the minimum, 1.
    EXPECT_EQ(view.progressBar()->maximum(), 1);
}

TEST(InitialProcessingView, ShowAndHideOneWindowForSeveralLoads)
{
    testsupport::qtApplication();
    Qen::InitialProcessingView view;
    // The same window is shown and hidden three times, as it is across several loads.
    for (int load = 0; load < 3; ++load) {
        view.showWindow();
        EXPECT_TRUE(view.isVisible());
        view.setPBarMax(10);
        view.setPBarValue(1);
        view.hideWindow();
        EXPECT_FALSE(view.isVisible());
    }
}

TEST(InitialProcessingView, Screenshot)
{
    testsupport::qtApplication();
    Qen::InitialProcessingView view;
    view.showWindow();
    view.setPBarMax(140);
    view.setPBarStep(1);
    view.setPBarValue(1);
    for (int i = 0; i < 60; ++i)
        view.performPBarStep();
    // grab renders the widget itself, so the screen is not needed.
    const QImage shot = view.grab().toImage();
    ASSERT_TRUE(shot.save(screenshotPath("initial_processing.png")));
    EXPECT_EQ(shot.size(), QSize(509, 127));
    // The texts are drawn, and the bar is filled to 60 of its 139 steps: up to about 43 % of its width.
    auto* label = view.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // The label sits inside the group box, so its geometry is moved into the view's coordinates
    // through its parent.
    EXPECT_GT(testsupport::inkPixels(shot, label->geometry().translated(label->parentWidget()->mapTo(&view, QPoint()))),
              100) << "label ink";
    const QProgressBar* bar = view.progressBar();
    const QRect b(bar->mapTo(&view, QPoint()), bar->size());
    // The bar's chunk is looked for in the palette's Highlight colour, within a tolerance of 60.
    const QColor fill = bar->palette().color(QPalette::Highlight);
    int filled = 0;
    // filled ends as the width up to the rightmost column that matches the chunk colour.
    for (int x = b.left(); x <= b.right(); ++x)
        if (testsupport::near(shot.pixel(x, b.center().y()), fill, 60))
            filled = x - b.left() + 1;
    // After 60 steps the value is 61, so (61 − 1) / (140 − 1) = 60/139 ≈ 0.43 of the width, give
    // or take 0.06.
    EXPECT_NEAR(double(filled) / b.width(), 60.0 / 139.0, 0.06) << filled << " of " << b.width();
    view.hideWindow();
}

} // namespace
