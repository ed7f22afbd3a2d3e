// The main window on a recording view (offscreen): the tick's steps in order, its status texts, the key
// gating before and after the probe's first entry, the pages it unlocks, the mouse, the canvas on resize
// and the one way out.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>

#include "RecordingView.h"
#include "app/MainWindow.h"
#include "app/StatusText.h"
#include "platform/ui/FrameTimer.h"
#include "support/QtApplication.h"
#include "support/QtPrint.h"

using Qen::Form1;

namespace {

// Each test gets a new RecordedWindow whose RecordingView logs every view call as a string. Tests
// drive ticks, keys and mouse events by hand and compare that log in order.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApplication();
        rec = std::make_unique<RecordedWindow>();
        // Without this stop the running timer would add ticks, and their view calls, between a
        // test's own steps.
        w().frameTimer().stop();  // ticks run by hand here
        w().resize(1400, 700);
        // Construction and the resize above log calls of their own, such as ReSizeGLScene and the
        // capture reads. Clearing the log makes each test's expected list start from its own first
        // step.
        v().clear();
    }
    Form1& w() { return rec->window; }
    RecordingView& v() { return *rec->view; }

    // The counter reads of the measured tick, in nanoseconds.
    void counterReads(std::deque<std::int64_t> values)
    {
        // readCounter hands out the queued values one per call and returns 0 once the queue is
        // empty. For example, {0, 2000000000} gives a two-second frame on the first measured tick
        // and 0 on every read after it.
        reads = std::move(values);
        w().readCounter = [this] {
            const std::int64_t r = reads.empty() ? 0 : reads.front();
            if (!reads.empty())
                reads.pop_front();
            return r;
        };
    }
    // keyClick sends both a press and a release. The target defaults to the window, but a focused
    // child can be passed to test how a key travels up through its parents.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* to = nullptr)
    {
        QTest::keyClick(to ? to : &w(), Qt::Key(key), mods);
    }
    // Sets the same flag and pages that the tick sets when the latch fires, so key and page tests
    // need not run a tick or fake the latch.
    void enter()
    {
        w().firstEntry = true;
        w().setExplorationPagesEnabled(true);
    }

    std::unique_ptr<RecordedWindow> rec;
    std::deque<std::int64_t> reads;
};

TEST_F(MainWindowTest, ConstructionSizesTheViewFromTheScreenAndLocksTheExplorationPages)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The view is made with the screen's size less the same margins the canvas keeps on resize: 20
    // in width and 220 in height.
    EXPECT_EQ(v().madeWidth, screen.width() - 20);
    EXPECT_EQ(v().madeHeight, screen.height() - 220);
    EXPECT_FLOAT_EQ(v().madeRadius, 1.52f);
    EXPECT_EQ(w().windowTitle(), "Tessomar Orvu");
    EXPECT_TRUE(w().OpenGLLoad);
    EXPECT_FALSE(w().firstEntry);
    EXPECT_EQ(w().renderingQuality, 18);
    EXPECT_TRUE(w().mainTab->isEnabled());
    for (QWidget* page : {w().TransformTab, w().renderingOptions, w().viewingTab, w().recordingTab})
        EXPECT_FALSE(page->isEnabled());
    EXPECT_EQ(w().infoText->text(), Form1::startText());
    // The canvas stands at the same (10, 30) corner that the resize test checks for every window
    // size.
    EXPECT_EQ(v().canvasWidget->pos(), QPoint(10, 30));
    // Without stereo buffers the stereo boxes stay disabled.
    EXPECT_FALSE(w().render3DMode2->isEnabled());
    EXPECT_FALSE(w().swapEyes2->isEnabled());
}

TEST_F(MainWindowTest, ControlsStartWithTheirTextsRangesAndDefaults)
{
    QTabWidget* tabs = w().tabControl1;
    ASSERT_EQ(tabs->count(), 5);
    const char* pages[] = {"Information", "Viewing Controls", "Options", "Residue Colouring", "Recording"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tabs->tabText(i), pages[i]);
    EXPECT_EQ(tabs->currentIndex(), 0);

    EXPECT_EQ(w().gfxFPSLabel->text(), "Graphics Frame Rate: ");
    EXPECT_EQ(w().hapticsFPSLabel->text(), "Haptic Frame Rate: ");
    EXPECT_EQ(w().slabSlider->minimum(), 300);
    EXPECT_EQ(w().slabSlider->maximum(), 1000);
    EXPECT_EQ(w().slabSlider->value(), 470);
    EXPECT_FALSE(w().slabSlider->isEnabled());
    EXPECT_EQ(w().basePlaneTrackBar->minimum(), -100);
    EXPECT_EQ(w().basePlaneTrackBar->maximum(), 100);
    EXPECT_EQ(w().basePlaneTrackBar->value(), 0);
    EXPECT_EQ(w().percentageResidues->value(), 20);
    EXPECT_EQ(w().percentageResidueToLabel->text(), "20 %");
    EXPECT_TRUE(w().basicLighting->isChecked());
    EXPECT_FALSE(w().toggleShadows->isChecked());
    EXPECT_TRUE(w().exportMovie->isChecked());
    EXPECT_FALSE(w().exportImages->isChecked());
    EXPECT_EQ(w().toggleWater->text(), "Show \"Ghost\" Water");
    EXPECT_EQ(w().startRecordButton->text(), "Start, F6");
    EXPECT_EQ(w().startRecordingImages->text(), "Start, F11");
    EXPECT_EQ(w().recordSampleCount->text(), "No. of Samples: 0000");
    EXPECT_EQ(w().captureWidth->text(), "Capture width: 0000");
    EXPECT_EQ(w().captureHeight->text(), "Capture height: 0000");
    for (QDoubleSpinBox* box : {w().recordTimeInterval, w().recordImageCaptureInterval}) {
        // Both interval boxes share one set of limits: 0 to 10 seconds in steps of 0.01, shown
        // with two decimals.
        EXPECT_DOUBLE_EQ(box->value(), 0.03);
        EXPECT_DOUBLE_EQ(box->minimum(), 0.0);
        EXPECT_DOUBLE_EQ(box->maximum(), 10.0);
        EXPECT_DOUBLE_EQ(box->singleStep(), 0.01);
        EXPECT_EQ(box->decimals(), 2);
        EXPECT_EQ(box->text(), "0.03");  // the C locale's point, whatever the environment says
    }
    EXPECT_EQ(w().residueLabelContainer->title(), "Labelling Atoms/Residues ");
    EXPECT_EQ(w().resStringText->text(), "Enter Residue ID");
    EXPECT_EQ(w().chainIDBox->text(), "Enter Chain ID");  // longer than the box's one character, and kept
    EXPECT_EQ(w().removeAll->text(), "Colour all residues with CPK colouring");
    EXPECT_TRUE(w().residueListBox->isReadOnly());
    EXPECT_FALSE(w().scaleProgressBar->isVisibleTo(&w()));
    EXPECT_EQ(w().openToolStripMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(w().exitToolStripMenuItem->text(), "E&xit");
}

TEST_F(MainWindowTest, TheOneCharacterChainBoxTakesOneTypedCharacter)
{
    enter();
    QLineEdit* box = w().chainIDBox;
    box->selectAll();
    QTest::keyClicks(box, "AB");
    // The box holds one character, so typing "AB" over the selection keeps only "A".
    EXPECT_EQ(box->text(), "A");
    // The longer start text can still be shortened.
    box->setText("Enter Chain ID");
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Deleting from the longer start text is allowed, but a typed X is refused while the text is
    // still over the limit.
    EXPECT_EQ(box->text(), "Enter Chain I");
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(box->text(), "Enter Chain I");
}

TEST_F(MainWindowTest, AMeasuredTickRunsTheFourteenStepsInOrder)
{
    v().proteinLoaded = true;
    v().status = true;
    v().firstEntryLatch = true;
    v().toggled = true;
    // The rate is given in seconds and shown in milliseconds with two decimals: 0.00105 s becomes
    // "1.05".
    v().hapticRate = 0.00105;
    v().contacts[0] = "ALA 12A";
    w().startRecordButton->setText("Stop, F7");
    w().startRecordingImages->setText("Stop, F12");
    // Because the count is 10, this tick measures and resets the count to 0. The reads of 1000 and
    // 1000 + 12500000 ns make a 12.5 ms frame, which is 80 Hz, giving "setLastFrameTime 80" and
    // the label text " 80".
    w().countTime = 10;  // this is the eleventh tick
    counterReads({1000, 1000 + 12500000});

    w().timer1_Tick();

    const QSize outer = w().frameGeometry().size();
    const std::vector<std::string> expected = {
        "getFirstLoad",
        "ReSizeGLScene " + std::to_string(outer.width() - 20) + " " + std::to_string(outer.height() - 220),
        "setFirstLoad 0",
        "getSnapShotCounter",
        "getImageCaptureCounter",
        "OverDraggableControlNWSE",
        "OverDraggableControlNESW",
        "OverMoveableControl",
        "InCanvas",
        "Idle",
        "Render",
        "SwapOpenGLBuffers",
        "hasProteinLoaded",
        "setLastFrameTime 80",
        "getHapticRate",
        "hasProteinLoaded",
        "getContactAtoms",
        "proteinStatus",
        "pollHapticFirstEntry",
        "checkToggle",
        "updateBasedOnCamera",
    };
    // The order matters. The first-load resize comes before setFirstLoad 0, so it runs once. The
    // four handle tests come before Render and the buffer swap. The first-entry poll is made only
    // after proteinStatus.
    EXPECT_EQ(v().calls, expected);
    EXPECT_EQ(w().countTime, 0);
    EXPECT_EQ(w().gfxFPSLabel->text(), "Graphics Frame Rate (Hz):  80");
    EXPECT_EQ(w().hapticsFPSLabel->text(), "Haptics Frame Time (ms): 1.05");
    // The sample counts come from the recording view's counters and are padded to four digits, as
    // the start text "0000" shows.
    EXPECT_EQ(w().recordSampleCount->text(), "No. of Samples: 0007");
    EXPECT_EQ(w().recordImageSamplesCount->text(), "No. of Samples: 0009");
    EXPECT_EQ(w().contactResidueText3->text(), "ALA 12A");
}

TEST_F(MainWindowTest, AnOrdinaryTickSkipsTheMeasureTheCountersAndTheLatches)
{
    // With firstLoad false the resize and setFirstLoad steps are gone. A checked showBackbone
    // swaps Render for RenderTraceBackbone.
    v().firstLoad = false;
    w().showBackbone->setChecked(true);
    w().timer1_Tick();
    const std::vector<std::string> expected = {
        "getFirstLoad",       "OverDraggableControlNWSE", "OverDraggableControlNESW",
        "OverMoveableControl", "InCanvas",                "Idle",
        "RenderTraceBackbone", "SwapOpenGLBuffers",       "getHapticRate",
        "hasProteinLoaded",   "proteinStatus",            "checkToggle",
    };
    EXPECT_EQ(v().calls, expected);
    // An unmeasured tick only advances the count, from 0 to 1. The haptic label keeps its prefix
    // with no value, although getHapticRate is still called.
    EXPECT_EQ(w().countTime, 1);
    EXPECT_EQ(w().hapticsFPSLabel->text(), "Haptics Frame Time (ms): ");
}

TEST_F(MainWindowTest, EveryEleventhTickMeasuresAndTheRateReachesTheViewEvenWithoutAMolecule)
{
    v().firstLoad = false;
    counterReads({0, 2000000000});  // a frame of two seconds
    // Starting from 0, ticks eleven and twenty-two measure. The first reads 0 and 2e9 ns, a 2 s
    // frame and so 1 Hz. The second reads 0 and 0 from the empty queue.
    for (int i = 0; i < 22; ++i)
        w().timer1_Tick();
    EXPECT_EQ(v().count("setLastFrameTime 1"), 1);  // the first measure; the second reads a counter of 0
    // A frame of zero length is reported as StatusText::maxRate.
    EXPECT_EQ(v().count("setLastFrameTime " + std::to_string(Qen::StatusText::maxRate)), 1);
    EXPECT_EQ(w().gfxFPSLabel->text(), "Graphics Frame Rate: ");  // no molecule: the start text stays
}

TEST_F(MainWindowTest, TheContactTextGoesToAllFourLabels)
{
    v().firstLoad = false;
    v().proteinLoaded = true;
    const struct {
        const char *a, *b, *c, *text;
    } cases[] = {{"", "B", "", "B"}, {"A", "", "C", "A\nC"}, {"", "", "", ""}};
    for (const auto& c : cases) {
        v().contacts[0] = c.a;
        v().contacts[1] = c.b;
        v().contacts[2] = c.c;
        w().timer1_Tick();
        for (QLabel* l : {w().resLabel1, w().contactResidueText, w().contactResidueText2, w().contactResidueText3})
            EXPECT_EQ(l->text(), c.text);
    }
}

TEST_F(MainWindowTest, TheCursorFollowsTheFirstHandleTestThatHits)
{
    v().firstLoad = false;
    // The handle tests are taken in order NWSE, NESW, moveable, and the first true one picks the
    // cursor. Inside the canvas with no handle the cursor is the arrow.
    const struct {
        bool nwse, nesw, moveable, inCanvas;
        Qt::CursorShape shape;
    } cases[] = {
        {true, true, true, true, Qt::SizeFDiagCursor}, {false, true, true, true, Qt::SizeBDiagCursor},
        {false, false, true, true, Qt::SizeAllCursor}, {false, false, false, true, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        w().setCursor(Qt::IBeamCursor);
        v().nwse = c.nwse;
        v().nesw = c.nesw;
        v().moveable = c.moveable;
        v().inCanvas = c.inCanvas;
        w().timer1_Tick();
        EXPECT_EQ(w().cursor().shape(), c.shape);
    }
    v().inCanvas = false;
    w().setCursor(Qt::IBeamCursor);
    w().timer1_Tick();
    EXPECT_EQ(w().cursor().shape(), Qt::IBeamCursor);  // outside everything: unchanged
}

TEST_F(MainWindowTest, TheFirstEntryUnlocksThePagesOnce)
{
    v().firstLoad = false;
    // Without a protein the latch is not even asked.
    v().firstEntryLatch = true;
    w().timer1_Tick();
    EXPECT_EQ(v().count("pollHapticFirstEntry"), 0);
    EXPECT_FALSE(w().recordingTab->isEnabled());

    // proteinStatus is now true, so the latch is polled, but a latch of false leaves every page
    // locked.
    v().status = true;
    v().firstEntryLatch = false;
    w().timer1_Tick();
    EXPECT_FALSE(w().firstEntry);
    EXPECT_FALSE(w().TransformTab->isEnabled());

    v().firstEntryLatch = true;
    w().timer1_Tick();
    EXPECT_TRUE(w().firstEntry);
    for (QWidget* page : {w().mainTab, w().TransformTab, w().renderingOptions, w().viewingTab, w().recordingTab})
        EXPECT_TRUE(page->isEnabled());
    // The first entry also ticks the translate box, not just the pages.
    EXPECT_TRUE(w().hapticsTranslate->isChecked());
    EXPECT_EQ(w().infoText->text(), Form1::firstEntryText());

    v().clear();
    w().timer1_Tick();
    EXPECT_EQ(v().count("pollHapticFirstEntry"), 0);  // latched once
}

TEST_F(MainWindowTest, BeforeTheFirstEntryTheFunctionKeysDoNothing)
{
    // F1 is left out of this loop, because it acts even before the first entry.
    for (int k = Qt::Key_F2; k <= Qt::Key_F12; ++k)
        QTest::keyPress(&w(), Qt::Key(k));
    EXPECT_TRUE(v().calls.empty()) << v().calls.front();
    EXPECT_FALSE(w().hapticsTranslate->isChecked());
    EXPECT_FALSE(w().hapticsOnOff->isChecked());
    EXPECT_FALSE(w().showBackbone->isChecked());
    EXPECT_EQ(w().startRecordButton->text(), "Start, F6");
    EXPECT_EQ(w().renderingQuality, 18);
    // Releasing F5 sets the normal speed at any time.
    QTest::keyRelease(&w(), Qt::Key_F5);
    // 0.001 is the normal translate amount. A press of F5 sets 0.01, as the next test shows.
    EXPECT_EQ(v().calls, std::vector<std::string>{"setHapticTranslateAmount 0.001"});
}

TEST_F(MainWindowTest, AfterTheFirstEntryTheFunctionKeysAct)
{
    enter();
    // F2 both ticks the box and passes the state to the view through two calls.
    press(Qt::Key_F2);
    EXPECT_TRUE(w().hapticsTranslate->isChecked());
    EXPECT_EQ(v().calls, (std::vector<std::string>{"setHapticsTranslate 1", "toggleWorkspace 1"}));

    press(Qt::Key_F3);
    EXPECT_TRUE(w().hapticsOnOff->isChecked());
    press(Qt::Key_F3, Qt::ShiftModifier);  // Shift+F3 leaves force feedback unchanged
    EXPECT_TRUE(w().hapticsOnOff->isChecked());

    // F4 twice leaves force feedback ticked, whatever it was before.
    for (bool before : {false, true}) {
        w().hapticsOnOff->setChecked(before);
        press(Qt::Key_F4);
        EXPECT_TRUE(w().showBackbone->isChecked());
        EXPECT_FALSE(w().hapticsOnOff->isChecked());
        press(Qt::Key_F4);
        EXPECT_FALSE(w().showBackbone->isChecked());
        EXPECT_TRUE(w().hapticsOnOff->isChecked());
    }

    v().clear();
    // Each F5 press sets 0.01, even a repeated one, and the release sets 0.001. F8 restarts the
    // haptics. The quality then goes 18 to 16 with F9, and 16 to 18 to 20 with two F10 presses;
    // the third F10 press is refused at 20.
    QTest::keyPress(&w(), Qt::Key_F5);
    QTest::keyPress(&w(), Qt::Key_F5);
    QTest::keyRelease(&w(), Qt::Key_F5);
    press(Qt::Key_F8);
    press(Qt::Key_F9);
    press(Qt::Key_F10);
    press(Qt::Key_F10);
    press(Qt::Key_F10);  // 20 is the limit of F10
    EXPECT_EQ(v().calls, (std::vector<std::string>{"setHapticTranslateAmount 0.01", "setHapticTranslateAmount 0.01",
                                                   "setHapticTranslateAmount 0.001", "restartHaptics",
                                                   "setGraphicsQuality 16", "setGraphicsQuality 18",
                                                   "setGraphicsQuality 20"}));
    EXPECT_EQ(w().renderingQuality, 20);
}

TEST_F(MainWindowTest, F6AndF7DriveTheTrajectoryByTheButtonText)
{
    enter();
    // This interval is handed to setSnapShotInterval before startTakingSnapShots.
    w().recordTimeInterval->setValue(0.25);
    // The text still says "Start, F6", so F7 gives no view call.
    press(Qt::Key_F7);  // not recording: nothing
    press(Qt::Key_F6);
    EXPECT_EQ(w().startRecordButton->text(), "Stop, F7");
    EXPECT_FALSE(w().recordTimeInterval->isEnabled());
    press(Qt::Key_F6);  // already recording: nothing
    press(Qt::Key_F7);
    EXPECT_EQ(w().startRecordButton->text(), "Start, F6");
    EXPECT_FALSE(w().recordTimeInterval->isEnabled());  // stays disabled after a stop
    EXPECT_EQ(v().calls, (std::vector<std::string>{"setSnapShotInterval 0.25", "startTakingSnapShots",
                                                   "stopTakingSnapShots"}));

    // The keys test the text only: a disabled button does not stop them.
    w().startRecordButton->setEnabled(false);
    // The text still reads "Stop, F7" from the earlier F6 press.
    press(Qt::Key_F6);
    EXPECT_EQ(w().startRecordButton->text(), "Stop, F7");
}

TEST_F(MainWindowTest, EveryModifierIsRefused)
{
    enter();
    // Four modifiers times F2 to F12 makes 44 presses, and none of them reaches the view.
    for (Qt::KeyboardModifiers m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        for (int k = Qt::Key_F2; k <= Qt::Key_F12; ++k)
            press(k, m);
    EXPECT_TRUE(v().calls.empty()) << v().calls.front();
    EXPECT_FALSE(w().hapticsTranslate->isChecked());
    EXPECT_FALSE(w().showBackbone->isChecked());
}

TEST_F(MainWindowTest, AKeyOnAFocusedControlIsActedOnOnce)
{
    enter();
    w().show();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w(), testsupport::kWaitBoundMs));
    // viewingTab sits two levels below the tab control's page, so its grandparent is the page that
    // gets selected.
    w().tabControl1->setCurrentWidget(w().viewingTab->parentWidget()->parentWidget());
    w().resStringText->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().resStringText->hasFocus(); }, testsupport::kWaitBoundMs));
    // The key travels from the line edit through its parents; acting twice would flip F3 back.
    press(Qt::Key_F3, Qt::NoModifier, w().resStringText);
    // One press has turned F3 from off to on. A second handling on the way up would have turned it
    // back off.
    EXPECT_TRUE(w().hapticsOnOff->isChecked());
    press(Qt::Key_F2, Qt::NoModifier, w().resStringText);
    EXPECT_EQ(v().count("setHapticsTranslate 1"), 1);
}

TEST_F(MainWindowTest, AHeldF5DoesNotFlickerBackToNormalSpeed)
{
    enter();
    // Auto-repeat sends a release before every repeated press; only the real release restores the speed.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    // The first two events carry the auto-repeat flag. The last one is the real release.
    QApplication::sendEvent(&w(), &repeatRelease);
    QApplication::sendEvent(&w(), &repeatPress);
    QApplication::sendEvent(&w(), &release);
    // The repeated release is ignored, the repeated press sets the fast amount, and the real
    // release restores 0.001.
    EXPECT_EQ(v().calls, (std::vector<std::string>{"setHapticTranslateAmount 0.01", "setHapticTranslateAmount 0.001"}));
}

TEST_F(MainWindowTest, MouseEventsReachTheViewInWindowCoordinates)
{
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w(), testsupport::kWaitBoundMs));
    v().clear();
    v().motionResult = true;
    // The capture labels show the view's strings as they are after a prefix, so the padding comes
    // from the view. The prefix "Capture Width" differs in case from the start text "Capture
    // width".
    v().width = "0640";
    v().height = "0200";
    QTest::mouseMove(&w(), QPoint(300, 200));
    // Mouse moves are delivered through the event loop, so the test waits for the motion call. The
    // trailing 0 in the expected call is the flag the window passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v().count("motion 300 200 0") == 1; }, testsupport::kWaitBoundMs));
    EXPECT_EQ(v().count("stylusMouseMove 300 200 0"), 1);
    EXPECT_EQ(w().captureWidth->text(), "Capture Width: 0640");
    EXPECT_EQ(w().captureHeight->text(), "Capture Height: 0200");

    // Whichever button: the handles get the press and the release.
    v().clear();
    // A right-button press still reaches the handles as leftMouseDown. The stylus call gets the
    // position and two flags, both 0 here.
    QTest::mousePress(&w(), Qt::RightButton, Qt::NoModifier, QPoint(40, 50));
    QTest::mouseRelease(&w(), Qt::RightButton, Qt::NoModifier, QPoint(41, 52));
    EXPECT_EQ(v().calls, (std::vector<std::string>{"stylusMouseDown 40 50 0 0", "leftMouseDown 40 50",
                                                   "stylusMouseUp 41 52 0", "leftMouseUp 41 52"}));

    const struct {
        int delta;
        std::vector<std::string> calls;
    } wheels[] = {{120, {"stylusMouseWheel 120 0", "scrollUpView", "updateBasedOnCamera"}},
                  {-120, {"stylusMouseWheel -120 0", "scrollDownView", "updateBasedOnCamera"}},
                  {0, {"stylusMouseWheel 0 0"}}};
    // A positive delta scrolls up and a negative one scrolls down, each followed by a camera
    // update. A delta of 0 reaches only the stylus.
    for (const auto& c : wheels) {
        v().clear();
        w().Form1_MouseWheel(c.delta);
        EXPECT_EQ(v().calls, c.calls) << c.delta;
    }
}

TEST_F(MainWindowTest, WhatTheStylusTakesTheHandlesAndZoomDoNotGet)
{
    // While the view reports that the stylus takes the event, the handles' press and the zoom are
    // skipped. leftMouseUp and motion are still called, as the existing comment below says.
    v().stylus = true;
    w().Form1_MouseDown(100, 120, true, true);
    w().Form1_MouseWheel(120, true);
    w().Form1_MouseUp(100, 120, true);
    // motion and leftMouseUp run always, so a handle is never left held.
    w().Form1_MouseMove(101, 121, true, true);
    EXPECT_EQ(v().calls, (std::vector<std::string>{"stylusMouseDown 100 120 1 1", "stylusMouseWheel 120 1",
                                                   "stylusMouseUp 100 120 1", "leftMouseUp 100 120",
                                                   "stylusMouseMove 101 121 1", "motion 101 121 1"}));
}

TEST_F(MainWindowTest, TheCanvasFollowsTheWindowSize)
{
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w(), testsupport::kWaitBoundMs));
    const struct {
        int width, height;
    } sizes[] = {{1600, 900}, {1389, 667}, {800, 600}, {1920, 1080}};
    // The odd 1389x667 size checks that the margins are exact. Each resize logs one ReSizeGLScene
    // with the outer size less 20 and 220, then both capture reads.
    for (const auto& s : sizes) {
        v().clear();
        w().resize(s.width, s.height);
        const QSize outer = w().frameGeometry().size();
        EXPECT_EQ(v().canvasWidget->geometry(), QRect(10, 30, outer.width() - 20, outer.height() - 220));
        EXPECT_EQ(v().calls, (std::vector<std::string>{"ReSizeGLScene " + std::to_string(outer.width() - 20) + " " +
                                                           std::to_string(outer.height() - 220),
                                                       "getCaptureWidth", "getCaptureHeight"}));
        // The label carries the view's capture string, here 1280 wide and 0360 high, whatever the
        // window size.
        EXPECT_EQ(w().captureWidth->text(), "Capture Width: 1280");
        EXPECT_EQ(w().captureHeight->text(), "Capture Height: 0360");
        EXPECT_EQ(w().tabControl1->geometry().bottom(), w().height() - 1);
        // The tab control keeps a height of 159 and its bottom stays on the window's last row.
        EXPECT_EQ(w().tabControl1->height(), 159);
    }
    // A window smaller than the tab control still leaves the canvas a real widget.
    w().resize(300, 150);
    EXPECT_EQ(v().canvasWidget->geometry().topLeft(), QPoint(10, 30));
    EXPECT_GE(v().canvasWidget->height(), 1);
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxShareOneShutdownWithStatusZero)
{
    w().frameTimer().start();
    // The exit slot is called from inside the event loop, so exec returns the status the slot
    // sets.
    QTimer::singleShot(0, &w(), [&] { w().exitToolStripMenuItem_Click(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(v().count("shutdown"), 1);
    EXPECT_FALSE(w().frameTimer().isActive());
    // The view's shutdown is counted once, so a later close makes no second call.
    w().close();  // a second way out after the first changes nothing
    EXPECT_EQ(v().count("shutdown"), 1);
}

TEST_F(MainWindowTest, TheCloseBoxShutsDownWithStatusZero)
{
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w(), testsupport::kWaitBoundMs));
    w().frameTimer().start();
    // The close box takes the same shutdown path as Exit: one shutdown call, status 0 and a
    // stopped frame timer.
    QTimer::singleShot(0, &w(), [&] { w().close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(v().count("shutdown"), 1);
    EXPECT_FALSE(w().frameTimer().isActive());
}

TEST(MarshalString, GivesUtf8UpToTheFirstNul)
{
    std::string out = "old";
    // Non-ASCII characters come out as their UTF-8 bytes.
    Form1::MarshalString(QString::fromUtf8("/home/a/\u00c5ngstr\u00f6m.pdb"), out);
    EXPECT_EQ(out, "/home/a/\u00c5ngstr\u00f6m.pdb");
    // The text is cut at the embedded NUL, so "ab\0cd" gives "ab".
    Form1::MarshalString(QString::fromUtf8("ab\0cd", 5), out);
    EXPECT_EQ(out, "ab");
    // A null QString replaces the earlier contents with an empty string instead of leaving "ab".
    Form1::MarshalString(QString(), out);
    EXPECT_EQ(out, "");
}

}  // namespace
