// The two device warning boxes: texts, results (a closed frame is Cancel), the never-again box, and the queued
// showing that lets a timer keep ticking while a box is open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/ModalRunner.h"
#include "app/WindowDriving.h"
#include "app/dialogs/MoveMessageBoxWithReset.h"
#include "app/dialogs/SlowHapticErrorBox.h"
#include "app/dialogs/InitialProcessingView.h"
#include "app/dialogs/ViewDialogs.h"
#include "ScreenshotPath.h"
#include "support/PictureInk.h"
#include "support/QtApplication.h"

namespace {

// Collects every result the dialog reports, in order.
struct Answers {
    std::vector<int> results;
    // The callback captures this, so the Answers must outlive the dialog's answer.
    std::function<void(int)> callback()
    {
        return [this](int r) { results.push_back(r); };
    }
};

// Opens through openQueued, waits until it shows, runs close, and returns the answers.
std::vector<int> answerOf(QDialog& dialog, const std::function<void()>& close)
{
    Answers answers;
    // openQueued returns at once; the box shows only once the event loop runs, which the next two
    // checks rely on.
    ui::openQueued(dialog, answers.callback());
    EXPECT_FALSE(dialog.isVisible()); // not before the caller has returned to the event loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isVisible(); }, testsupport::kWaitBoundMs));
    close();
    // Waits for the callback itself, not only for the box to hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.results.empty(); }, testsupport::kWaitBoundMs));
    // One more pass of the event loop before checking that the box has gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    // A vector rather than one value, so an answer given twice shows up as two entries.
    return answers.results;
}

TEST(MoveMessageBoxWithReset, ControlsAndTexts)
{
    testsupport::qtApplication();
    Qen::MoveMessageBoxWithReset box;
    EXPECT_EQ(box.windowTitle(), "MessageBoxTitle");
    EXPECT_EQ(box.size(), QSize(455, 146));
    EXPECT_EQ(box.messageLabel()->text(),
              "Message text goes here. Message text goes here. Message text goes here. Message text goes here. "
              "Message text goes here. Message text goes here.");
    // The placeholder text is wrapped within 300 pixels instead of widening the box.
    EXPECT_LE(box.messageLabel()->width(), 300);
    EXPECT_EQ(box.messageLabel()->pos(), QPoint(94, 28));
    EXPECT_EQ(box.okButton()->text(), "OK");
    EXPECT_EQ(box.okButton()->geometry(), QRect(126, 101, 66, 33));
    EXPECT_EQ(box.resetButtonWidget()->text(), "Reset");
    EXPECT_EQ(box.resetButtonWidget()->geometry(), QRect(209, 101, 66, 33));
    box.setMessageTitle("Haptic Feedback Error");
    box.setMessageText("short");
    box.setButtonText("Fine");
    EXPECT_EQ(box.windowTitle(), "Haptic Feedback Error");
    EXPECT_EQ(box.messageLabel()->text(), "short");
    // A short text makes the label narrower than the long placeholder did.
    EXPECT_LT(box.messageLabel()->width(), 300);
    EXPECT_EQ(box.okButton()->text(), "Fine");
    // Either the close button is requested, or the window's hints are not customised at all.
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint || !(box.windowFlags() & Qt::CustomizeWindowHint));
}

TEST(MoveMessageBoxWithReset, Results)
{
    testsupport::qtApplication();
    Qen::MoveMessageBoxWithReset box;
    // The same box is opened again for each way of ending it.
    EXPECT_EQ(answerOf(box, [&] { QTest::mouseClick(box.okButton(), Qt::LeftButton); }),
              std::vector<int>{ui::OK});
    // The Reset button answers Cancel.
    EXPECT_EQ(answerOf(box, [&] { QTest::mouseClick(box.resetButtonWidget(), Qt::LeftButton); }),
              std::vector<int>{ui::Cancel});
    // The frame's close box answers as Reset does.
    EXPECT_EQ(answerOf(box, [&] { box.close(); }), std::vector<int>{ui::Cancel});
    // Escape also answers Cancel.
    EXPECT_EQ(answerOf(box, [&] { QTest::keyClick(&box, Qt::Key_Escape); }), std::vector<int>{ui::Cancel});
}

TEST(SlowHapticErrorBox, ControlsResultsAndNeverAgain)
{
    testsupport::qtApplication();
    Qen::SlowHapticErrorBox box;
    EXPECT_EQ(box.windowTitle(), "Haptic Feedback Error");
    EXPECT_EQ(box.size(), QSize(459, 221));
    auto* group = box.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Error In Haptic Rate");
    QStringList labels;
    for (auto* l : box.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("Your computer is running at a rate too slow for haptic feedback"));
    EXPECT_TRUE(labels.contains("Press OK to remove this message."));
    EXPECT_EQ(box.okButton()->geometry(), QRect(171, 99, 70, 27));
    EXPECT_EQ(box.toggleBox()->text(), "Tick the box to never show this message again");
    // A new box starts unticked.
    EXPECT_FALSE(box.getToggled());

    EXPECT_EQ(answerOf(box, [&] { QTest::mouseClick(box.okButton(), Qt::LeftButton); }),
              std::vector<int>{ui::OK});
    EXPECT_EQ(answerOf(box,
                       [&] {
                           // The box is ticked while it is open, and then the frame is closed.
                           box.toggleBox()->setChecked(true);
                           box.close();
                       }),
              std::vector<int>{ui::Cancel});
    // The tick is kept for the next showing.
    EXPECT_TRUE(box.getToggled());
}

TEST(OpenQueued, TimerKeepsTickingWhileABoxIsOpen)
{
    testsupport::qtApplication();
    Qen::MoveMessageBoxWithReset box;
    int ticks = 0;
    Answers answers;
    QTimer timer;
    // A 1 ms interval, so twenty ticks pass quickly while the box is open.
    timer.setInterval(1);
    // The box is opened from inside a tick, as the idle step does.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Only the first tick opens the box; later ticks just count.
        if (++ticks == 1)
            ui::openQueued(box, answers.callback());
    });
    timer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }, testsupport::kWaitBoundMs));
    const int atOpen = ticks;
    // Twenty more ticks while the box is still visible show that the event loop kept running with
    // the box open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= atOpen + 20; }, testsupport::kWaitBoundMs));
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(answers.results.empty());
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.results.empty(); }, testsupport::kWaitBoundMs));
    EXPECT_EQ(answers.results, std::vector<int>{ui::OK});
    // The timer is stopped before the last pass of the event loop, so nothing can add a second
    // answer after the one checked.
    timer.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.results.size(), 1u); // answered once
}

// Every shown label and button of the box has its text drawn in the picture, where the box placed it.
void expectEveryTextInked(const QWidget& box, const QImage& picture)
{
    // The picture is in device pixels, so its size is the box's size times the pixel ratio.
    EXPECT_EQ(picture.size(), box.size() * picture.devicePixelRatio());
    int texts = 0;
    for (const QWidget* child : box.findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(child))
            text = label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(child))
            text = button->text();
        // Children other than labels and buttons, and those with empty text, are skipped.
        if (text.isEmpty())
            continue;
        ++texts;
        EXPECT_TRUE(child->isVisible()) << text.toStdString();
        const QRect at(child->mapTo(&box, QPoint(0, 0)), child->size());
        // At least four ink pixels per character: "OK", for example, needs more than 8.
        EXPECT_GT(testsupport::inkPixels(picture, at), 4 * text.size()) << text.toStdString();
    }
    // At least two texts, so a box whose children are all skipped does not pass.
    EXPECT_GE(texts, 2);
}

TEST(WarningBoxes, Screenshots)
{
    testsupport::qtApplication();
    Qen::MoveMessageBoxWithReset reset;
    reset.setMessageTitle("Haptic Feedback Error");
    reset.setMessageText("You have exceeded the maximum force for the device. Please do not press too hard.");
    // Shown before grabbing, so the visibility check in expectEveryTextInked can pass.
    reset.show();
    ASSERT_TRUE(reset.grab().toImage().save(screenshotPath("warning_force.png")));
    expectEveryTextInked(reset, reset.grab().toImage());
    EXPECT_EQ(reset.messageLabel()->text().toStdString(),
              "You have exceeded the maximum force for the device. Please do not press too hard.");
    reset.hide();
    Qen::SlowHapticErrorBox slow;
    slow.show();
    ASSERT_TRUE(slow.grab().toImage().save(screenshotPath("warning_slow_rate.png")));
    expectEveryTextInked(slow, slow.grab().toImage());
    slow.hide();
}

} // namespace

namespace {

TEST(ViewDialogs, WarningAdaptersShowTheQtBoxesQueued)
{
    testsupport::qtApplication();
    Qen::WarningDialogs factory;
    // The factory returns an adapter; the title, text and location are set through it.
    auto reset = factory.makeMoveMessageBoxWithReset();
    reset->setTitle("Haptic Feedback Error");
    reset->setText("You have penetrated the surface of an Atom. Please move the device away from the protein.");
    reset->setLocation(100, 100);
    std::vector<int> results;
    // show returns at once, and the box is looked up among the shown windows once the event loop
    // has run.
    reset->show([&](int r) { results.push_back(r); });
    QDialog* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (box = apptest::shownWindow<Qen::MoveMessageBoxWithReset>()) != nullptr; },
        testsupport::kWaitBoundMs));
    auto* typed = static_cast<Qen::MoveMessageBoxWithReset*>(box);
    EXPECT_EQ(typed->windowTitle(), "Haptic Feedback Error");
    // The location set on the adapter becomes the box's position.
    EXPECT_EQ(typed->pos(), QPoint(100, 100));
    EXPECT_TRUE(typed->isModal());
    ASSERT_TRUE(typed->grab().toImage().save(screenshotPath("warning_penetration.png")));
    // Reset answers Cancel through the adapter's callback.
    QTest::mouseClick(typed->resetButtonWidget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, testsupport::kWaitBoundMs));
    EXPECT_EQ(results, std::vector<int>{ui::Cancel});

    auto slow = factory.makeSlowHapticErrorBox();
    // A new slow-rate box from the factory starts unticked.
    EXPECT_FALSE(slow->getToggled());
}

TEST(ViewDialogs, OneProgressWindowFromTheStartupDialogs)
{
    testsupport::qtApplication();
    Qen::StartupDialogs startup(nullptr, nullptr);
    // With no chooser function given, the device is "No Device"; with one, its answer is returned
    // as it is.
    EXPECT_EQ(startup.chooseDevice(), "No Device");
    Qen::StartupDialogs chooser([] { return std::string("sensable"); }, nullptr);
    EXPECT_EQ(chooser.chooseDevice(), "sensable");
    auto window = startup.makeInitialProcessingView();
    // The window the factory makes is a Qt InitialProcessingView, and it is hidden again after
    // hideWindow.
    ASSERT_NE(dynamic_cast<Qen::InitialProcessingView*>(window.get()), nullptr);
    window->showWindow();
    window->hideWindow();
    EXPECT_FALSE(dynamic_cast<Qen::InitialProcessingView*>(window.get())->isVisible());
}

} // namespace
