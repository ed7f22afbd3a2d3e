// The modal runner: dialog results, placement, and frame ticks that keep arriving while a dialog is open,
// also one opened from inside a tick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "RecordingView.h"
#include "platform/ui/FrameTimer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "support/QtApplication.h"
#include "support/QtPrint.h"
#include "support/WaitFor.h"

namespace {

// Closes a dialog that is still open after a generous bound, so a failure ends the test instead of hanging.
struct Watchdog {
    // The timer is a member and is stopped when the Watchdog is destroyed, so declare the Watchdog
    // after the dialog it guards; the lambda also captures this, so the Watchdog must stay put
    // while the timer runs.
    explicit Watchdog(QDialog& d)
    {
        timer.setSingleShot(true);
        // Passing the dialog as the context object runs the slot in the dialog's thread and drops
        // the connection if the dialog is destroyed first.
        QObject::connect(&timer, &QTimer::timeout, &d, [&d, this] {
            // Tests check fired afterwards, which tells a dialog closed by the test's own action
            // apart from one the bound forced shut with Cancel.
            fired = true;
            d.reject();
        });
        timer.start(10000);
    }
    QTimer timer;
    bool fired = false;
};

// Runs `act` on the dialog once its modal loop is running.
void whenOpen(QDialog& d, std::function<void()> act)
{
    // A zero-delay single shot waits for the next event loop, which is the dialog's modal loop
    // when runModal is called right after; with the dialog as context the call is dropped if the
    // dialog goes first.
    QTimer::singleShot(0, &d, std::move(act));
}

class ModalRunnerTest : public ::testing::Test {
protected:
    // Every test here builds widgets, so a QApplication must exist before the body runs.
    void SetUp() override { testsupport::qtApplication(); }
};

TEST_F(ModalRunnerTest, ResultsAreOkOneAndCancelTwo)
{
    QDialog accepted, rejected, closed;
    whenOpen(accepted, [&] { accepted.accept(); });
    EXPECT_EQ(ui::runModal(accepted), ui::OK);
    whenOpen(rejected, [&] { rejected.reject(); });
    EXPECT_EQ(ui::runModal(rejected), ui::Cancel);
    // QDialog turns a close of a visible dialog into a rejection, so the close box must map to
    // Cancel as well.
    whenOpen(closed, [&] { closed.close(); });  // the frame's close box
    EXPECT_EQ(ui::runModal(closed), ui::Cancel);
    // The numeric values are pinned as well as the names, since callers may compare the result
    // with 1 and 2.
    EXPECT_EQ(int(ui::OK), 1);
    EXPECT_EQ(int(ui::Cancel), 2);
}

TEST_F(ModalRunnerTest, MessageBoxButtonsMapByTheirRole)
{
    QMessageBox ok(QMessageBox::Warning, "Caption", "Text", QMessageBox::Ok);
    // Clicking the real button goes through QMessageBox's own role handling rather than calling
    // accept directly.
    whenOpen(ok, [&] { ok.button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(ui::runModal(ok), ui::OK);

    QMessageBox both(QMessageBox::Information, "Caption", "Text", QMessageBox::Ok | QMessageBox::Cancel);
    // A Cancel button rejects the box, so it must map to Cancel even though an Ok button is
    // present too.
    whenOpen(both, [&] { both.button(QMessageBox::Cancel)->click(); });
    EXPECT_EQ(ui::runModal(both), ui::Cancel);
}

TEST_F(ModalRunnerTest, ADialogIsPlacedWhereAsked)
{
    QDialog d;
    QPoint seen;
    whenOpen(d, [&] {
        // The position is read while the dialog is open, after runModal has placed it.
        seen = d.pos();
        d.accept();
    });
    ui::runModal(d, QPoint(100, 100));
    EXPECT_EQ(seen, QPoint(100, 100));
}

TEST_F(ModalRunnerTest, TicksKeepArrivingWhileADialogOpenedOutsideATickIsOpen)
{
    QDialog d;
    int ticks = 0;
    // The fifth tick accepts the dialog; that can only happen if ticks keep being delivered while
    // runModal's loop is running.
    ui::FrameTimer frame(10, [&] {
        if (++ticks == 5)
            d.accept();
    });
    frame.start();
    Watchdog dog(d);
    EXPECT_EQ(ui::runModal(d), ui::OK);
    EXPECT_FALSE(dog.fired);
    // At least five, not exactly five: a tick may still arrive after the accept and before
    // runModal returns.
    EXPECT_GE(ticks, 5);
}

TEST_F(ModalRunnerTest, TicksKeepArrivingWhileADialogOpenedInsideATickIsOpen)
{
    QMessageBox box(QMessageBox::Warning, "Haptic Feedback Error", "Text", QMessageBox::Ok);
    // result stays 0 until runModal returns, because OK and Cancel are 1 and 2.
    int ticks = 0, nested = 0, deepest = 0, result = 0;
    // The callback reads depth() through this pointer; it is assigned before timer.start(), so it
    // is set by the first tick.
    ui::FrameTimer* frame = nullptr;
    ui::FrameTimer timer(10, [&] {
        ++ticks;
        // The first tick is still blocked inside runModal when the later ones arrive, so those run
        // with depth() above 1; the test expects a largest depth of 2.
        deepest = std::max(deepest, frame->depth());
        if (ticks == 1) {
            // As a device warning does: modal, from inside the tick.
            result = ui::runModal(box);
            return;
        }
        // After the click the first tick returns and later ticks run at depth 1 again, so nested
        // stops growing at exactly 5.
        if (frame->depth() > 1 && ++nested == 5)
            box.button(QMessageBox::Ok)->click();
    });
    frame = &timer;
    timer.start();
    Watchdog dog(box);
    // The ticks only begin once this wait spins the event loop, and result turns nonzero when the
    // nested runModal returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != 0; }, testsupport::kWaitBoundMs));
    EXPECT_FALSE(dog.fired);
    EXPECT_EQ(result, ui::OK);
    EXPECT_EQ(nested, 5);
    EXPECT_EQ(deepest, 2);  // each tick inside the dialog ran nested in the first
    // Stops the ticks so the callback, which captures locals by reference, runs no more during
    // teardown.
    timer.stop();
}

TEST_F(ModalRunnerTest, AMessageShownFromInsideATickKeepsTheTicksComing)
{
    // As the recorder's failure messages do: ui::showMessage from inside the tick, the program's own box.
    int ticks = 0, nested = 0;
    bool returned = false;
    ui::FrameTimer* frame = nullptr;
    ui::FrameTimer timer(10, [&] {
        ++ticks;
        if (ticks == 1) {
            // showMessage blocks until its box is closed, so returned turns true only after the
            // nested ticks have clicked Ok.
            ui::showMessage("Image Append Failed");
            returned = true;
            return;
        }
        if (frame->depth() > 1 && ++nested == 5) {
            // The box that showMessage builds is not reachable from the test, so it is found as
            // the active modal widget.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed ASSERT inside the lambda only leaves this tick's callback, not the test.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Image Append Failed");
            box->button(QMessageBox::Ok)->click();
        }
    });
    frame = &timer;
    timer.start();
    // Closes the box if the ticks stopped, so a failure ends the test instead of hanging.
    QTimer dog;
    bool fired = false;
    dog.setSingleShot(true);
    // No context object is given here; the lambda captures fired by reference, and dog is
    // destroyed at the end of the test, which stops it.
    QObject::connect(&dog, &QTimer::timeout, [&] {
        fired = true;
        // Closes whatever modal widget is up, since the box from showMessage cannot be named here.
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    dog.start(10000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned; }, testsupport::kWaitBoundMs));
    EXPECT_FALSE(fired);
    EXPECT_EQ(nested, 5);
    timer.stop();
}

TEST_F(ModalRunnerTest, TheMainWindowKeepsRenderingFramesWhileAWarningFromItsTickIsOpen)
{
    RecordedWindow rec;
    RecordingView& v = *rec.view;
    QMessageBox box(QMessageBox::Warning, "Haptic Feedback Error", "Text", QMessageBox::Ok);
    int result = 0;
    bool opened = false;
    int rendersAtOpen = 0;
    v.onIdle = [&] {
        if (!opened) {
            opened = true;
            // The baseline makes sure only renders done while the warning is open count towards
            // the ten.
            rendersAtOpen = v.count("Render");
            // Blocks inside the idle handler, so any later onIdle call, and any render counted
            // after the baseline, happens while the box is open.
            result = ui::runModal(box);
            return;
        }
        if (v.count("Render") - rendersAtOpen >= 10)
            box.button(QMessageBox::Ok)->click();
    };
    Watchdog dog(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != 0; }, testsupport::kWaitBoundMs));
    EXPECT_FALSE(dog.fired);
    EXPECT_GE(v.count("Render") - rendersAtOpen, 10);
    // This is a total swap count, not one taken since the box opened.
    EXPECT_GE(v.count("SwapOpenGLBuffers"), 10);
    // Stops the window's frame timer so no further idle work runs into the captured locals during
    // teardown.
    rec.window.frameTimer().stop();
}

}  // namespace

// The file, folder, save and colour dialogs of the window services.
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include "platform/ui/Dialogs.h"
#include "support/ScratchDir.h"

namespace {

// Acts on whatever modal dialog is open once its loop runs.
void onModal(std::function<void(QWidget*)> act)
{
    // The lambda takes over act and, with no context object, runs on the next loop pass, which is
    // the modal loop that the dialog call right after opens; the dialog is then the active modal
    // widget.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// The cases show the pair format: "description|patterns" pairs, with patterns split by ';'. A
// description without its own parentheses gets "(patterns)" appended with spaces, so
// "Text|*.txt;*.log" becomes "Text (*.txt *.log)". Filters are joined with ";;", and the suffix is
// the extension of the first pattern, empty for "*".
TEST(WindowDialogs, FiltersTakeTheDescriptionAndPatternPairs)
{
    const struct {
        const char *pairs, *filters, *suffix;
    } cases[] = {
        {"PDB files (*.pdb)|*.pdb", "PDB files (*.pdb)", "pdb"},
        {"VRML97 (*.WRL)|*.WRL", "VRML97 (*.WRL)", "WRL"},
        {"WMV Movies (*.wmv)|*.wmv", "WMV Movies (*.wmv)", "wmv"},
        {"Text|*.txt;*.log|All (*.*)|*.*", "Text (*.txt *.log);;All (*.*)", "txt"},
        {"Anything|*", "Anything (*)", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Streaming the input labels which row failed.
        EXPECT_EQ(ui::nameFilters(c.pairs), c.filters) << c.pairs;
        EXPECT_EQ(ui::defaultSuffix(c.pairs), c.suffix) << c.pairs;
    }
}

TEST(WindowDialogs, OpenSaveFolderAndColourGiveTheChoiceOrNothing)
{
    testsupport::qtApplication();
    testsupport::ScratchDir dir("window-dialogs");
    const QString folder = QString::fromStdString(dir.path.string());
    // The file is created empty, so that the open dialog can select an existing file.
    const QString file = folder + "/1ubq.pdb";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The same dialog is run twice, so the second run also shows that a rejection after an earlier
    // accept gives nothing.
    QFileDialog open;
    whenOpen(open, [&] {
        open.selectFile(file);
        QMetaObject::invokeMethod(&open, "accept");
    });
    EXPECT_EQ(ui::runOpenDialog(open, "PDB files (*.pdb)|*.pdb", folder), file.toStdString());
    // runOpenDialog set the dialog's filters from the pairs.
    EXPECT_EQ(open.nameFilters(), QStringList{"PDB files (*.pdb)"});
    whenOpen(open, [&] { open.reject(); });
    EXPECT_EQ(ui::runOpenDialog(open, "PDB files (*.pdb)|*.pdb", folder), std::nullopt);

    // A typed name without the extension gets the filter's.
    onModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Save Movie As");
        d->findChild<QLineEdit*>()->setText("take1");
        QMetaObject::invokeMethod(d, "accept");
    });
    // The typed "take1" comes back with ".wmv" taken from the filter's pattern.
    EXPECT_EQ(ui::chooseSaveFile(nullptr, "WMV Movies (*.wmv)|*.wmv", folder, "Save Movie As"),
              (folder + "/take1.wmv").toStdString());
    // Any modal shown here is a QDialog, so a plain cast is enough to reject it.
    onModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::chooseSaveFile(nullptr, "VRML97 (*.WRL)|*.WRL", folder, "Save"), std::nullopt);

    onModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->setDirectory(folder);
        // Selecting the folder itself, with the dialog already in it, makes that folder the
        // choice.
        d->selectFile(folder);
        QMetaObject::invokeMethod(d, "accept");
    });
    const auto chosen = ui::chooseFolder(nullptr, "Select the destination folder for the images");
    ASSERT_TRUE(chosen.has_value());
    // Canonical paths are compared because the returned folder may be spelled differently, for
    // example through a symlink or a trailing slash.
    EXPECT_EQ(QDir(QString::fromStdString(*chosen)).canonicalPath(), QDir(folder).canonicalPath());
    onModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::chooseFolder(nullptr, "Select folder"), std::nullopt);

    QColorDialog colour;
    whenOpen(colour, [&] {
        colour.setCurrentColor(QColor(10, 200, 255));
        colour.accept();
    });
    // The chosen colour comes back as red, green and blue integers.
    EXPECT_EQ(ui::runColourDialog(colour), (std::array<int, 3>{10, 200, 255}));
    whenOpen(colour, [&] { colour.reject(); });
    EXPECT_EQ(ui::runColourDialog(colour), std::nullopt);
}

}  // namespace
