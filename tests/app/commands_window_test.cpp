// The main window's commands and option handlers on stand-in views (offscreen): the exclusive pairs, the
// probe radius, File > Open's steps, Save As, the recording controls, the residue page and the help menu.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>

#include "FakeCommandView.h"
#include "RecordingView.h"
#include "WindowDriving.h"
#include "app/MainWindow.h"
#include "app/NoticeBox.h"
#include "app/dialogs/About.h"
#include "app/dialogs/HelpClass.h"
#include "app/dialogs/InputDialog.h"
#include "app/dialogs/MoveableMessageBoxDialog.h"
#include "dialogs/ScreenshotPath.h"
#include "platform/ui/FrameTimer.h"
#include "support/QtApplication.h"
#include "support/QtPrint.h"
#include "support/ScratchDir.h"
#include "support/WaitFor.h"

using Qen::Form1;
using apptest::whenModal;

namespace {

// Types the path into the dialog's file name box, as a user would, and confirms.
void typePath(QFileDialog& d, const std::string& path)
{
    // In a void function a failed ASSERT_TRUE only returns from that function, so the dialog is
    // left open.
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(QString::fromStdString(path));
    static_cast<QDialog&>(d).accept();
}

// Must be called before the action that opens the dialog, since the dialog runs its own modal
// loop, and the poll that whenModal started acts inside that loop.
void chooseFile(const std::string& path)
{
    whenModal<QFileDialog>([path](QFileDialog& d) { typePath(d, path); });
}

// Rejecting makes the window's code see a cancelled dialog.
void cancelFileDialog()
{
    whenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
}

// Keys as the window system gives them: to a window, which hands them to an open popup first.
void typeKeys(QWindow* window, const std::string& text)
{
    // Each character is sent as its own key click to the window, which hands it to an open popup
    // first.
    for (char c : text)
        QTest::keyClick(window, c);
}

class Commands : public testing::Test {
protected:
    // Qt must exist before any widget. The fake command view records the window's commands, while
    // the RecordingView records the frame calls. With the frame timer stopped, no ticks add calls.
    // exitProgram and the notice sink are redirected so that failure paths can be checked instead
    // of ending the run or showing boxes.
    void SetUp() override
    {
        testsupport::qtApplication();
        rec = std::make_unique<RecordedWindow>();
        auto fake = std::make_unique<FakeCommandView>();
        view = fake.get();
        w().setCommandView(std::move(fake));
        w().frameTimer().stop();
        w().resize(1400, 700);
        w().exitProgram = [this](int status) { exitStatus = status; };
        setNoticeSink([this](const Notice& n) { notices.push_back(n); });
    }
    // Unhooks the sink so that notices after this fixture is gone do not reach its destroyed
    // vector.
    void TearDown() override { setNoticeSink({}); }
    // The window under test, owned by `rec`.
    Form1& w() { return rec->window; }

    // A loaded molecule whose probe has entered the cube: every page enabled.
    void loaded()
    {
        // Tells the fake view that a molecule and device are ready and that the quality is 18,
        // then enables the exploration pages as if the probe had entered the cube.
        view->answer_proteinStatus = view->answer_hasProteinLoaded = view->answer_initializeHaptics = true;
        view->answer_initializeProtein = 18;
        w().setExplorationPagesEnabled(true);
        w().firstEntry = true;
        // Clears the fake view's record, so the expectations that follow see only the test's own
        // calls.
        view->clear();
    }

    std::unique_ptr<RecordedWindow> rec;
    FakeCommandView* view = nullptr;
    std::vector<Notice> notices;
    std::optional<int> exitStatus;
};

// Each click flips the clicked box, and the handler sets the other box to the opposite state.
// After every click exactly one box is ticked, and the shadow state has been sent.
TEST_F(Commands, LightingBoxesAreNeverBothOrNeitherTicked)
{
    loaded();
    QCheckBox* basic = w().basicLighting;
    QCheckBox* shadows = w().toggleShadows;
    ASSERT_TRUE(basic->isChecked());
    ASSERT_FALSE(shadows->isChecked());
    // The sequence clicks each box repeatedly, so both the ticking and the unticking paths of each
    // handler run.
    for (QCheckBox* box : {basic, shadows, shadows, basic, basic, shadows}) {
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_NE(basic->isChecked(), shadows->isChecked());
        EXPECT_EQ(view->last("toggleShadows"), shadows->isChecked() ? "1" : "0");
        EXPECT_EQ(view->last("updateShaders"), "");
    }
    basic->setChecked(false);  // a change by the program runs the same handlers
    EXPECT_TRUE(shadows->isChecked());
    shadows->setChecked(false);
    EXPECT_TRUE(basic->isChecked());
    EXPECT_EQ(view->last("toggleShadows"), "0");
}

TEST_F(Commands, ExportBoxesAreNeverBothOrNeitherTicked)
{
    loaded();
    QCheckBox* movie = w().exportMovie;
    QCheckBox* images = w().exportImages;
    ASSERT_TRUE(movie->isChecked());
    for (QCheckBox* box : {movie, movie, images, images, movie}) {
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_NE(movie->isChecked(), images->isChecked());
        EXPECT_EQ(view->last("SetExportToMovie"), movie->isChecked() ? "1" : "0");
        EXPECT_EQ(view->last("SetExportToImages"), images->isChecked() ? "1" : "0");
    }
}

// Each shadow option ticks the base plane when it is switched on, and unticking a shadow leaves
// the base plane ticked. Showing the backbone switches force feedback off and sends 0, and hiding
// it switches feedback back on and sends 1.
TEST_F(Commands, ShadowsTickTheBasePlaneAndBackboneSwitchesForceFeedback)
{
    loaded();
    w().showbaseplane->setChecked(false);
    w().displayProbeShadow->setChecked(true);
    EXPECT_TRUE(w().showbaseplane->isChecked());
    w().displayProbeShadow->setChecked(false);
    EXPECT_TRUE(w().showbaseplane->isChecked());
    w().showbaseplane->setChecked(false);
    w().showProteinShadow->setChecked(true);
    EXPECT_TRUE(w().showbaseplane->isChecked());

    w().hapticsOnOff->setChecked(true);
    w().showBackbone->setChecked(true);
    EXPECT_FALSE(w().hapticsOnOff->isChecked());
    EXPECT_EQ(view->last("setReconfigureMolecule"), "0");
    w().showBackbone->setChecked(false);
    EXPECT_TRUE(w().hapticsOnOff->isChecked());
    EXPECT_EQ(view->last("setReconfigureMolecule"), "1");

    view->clear();
    w().hapticsOnOff->setChecked(false);
    QTest::mouseClick(w().resetAll, Qt::LeftButton);
    // Reset sends this exact sequence of calls, and force feedback, which was off before, stays
    // off afterwards.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"setReconfigureMolecule 0", "setReconfigureMolecule 0",
                                                      "scaleProtein 1 0", "resetALL", "setReconfigureMolecule 1"}));
    EXPECT_FALSE(w().hapticsOnOff->isChecked());
}

// The slider value minus 500 is sent as the slab amount: 300 gives -200 and 1000 gives 500. Once
// slab mode is off, moves are not sent.
TEST_F(Commands, SlabSwapEyesAndComplexity)
{
    loaded();
    w().slabMode->setChecked(true);
    EXPECT_TRUE(w().slabSlider->isEnabled());
    w().slabSlider->setValue(300);
    EXPECT_EQ(view->last("setSlabAmount"), "-200");
    w().slabSlider->setValue(1000);
    EXPECT_EQ(view->last("setSlabAmount"), "500");
    w().slabMode->setChecked(false);
    EXPECT_FALSE(w().slabSlider->isEnabled());
    view->clear();
    w().slabSlider->setValue(600);
    EXPECT_EQ(view->count("setSlabAmount 100"), 0);

    w().swapEyes2->setEnabled(true);
    w().swapEyes2->setChecked(true);
    w().swapEyes2->setChecked(false);
    EXPECT_EQ(view->count("toggleEyeSeperation"), 2);

    view->clear();
    // Quality moves in steps of 2, and only a change is logged. Four increases log 20 and then 22,
    // and the later clicks change nothing. From 17, reductions stop at 5, not 3. From 21, an
    // increase still reaches 23.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(w().increaseResolution, Qt::LeftButton);
    EXPECT_EQ(w().renderingQuality, 22);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"setGraphicsQuality 20", "setGraphicsQuality 22"}));
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(w().reduceResolution, Qt::LeftButton);
    EXPECT_EQ(w().renderingQuality, 4);
    w().renderingQuality = 17;
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(w().reduceResolution, Qt::LeftButton);
    EXPECT_EQ(w().renderingQuality, 5);
    w().renderingQuality = 21;
    QTest::mouseClick(w().increaseResolution, Qt::LeftButton);
    EXPECT_EQ(w().renderingQuality, 23);
}

// "2.5 A" keeps the number before the text. Non-numeric or too-low input falls back to 1.52 with a
// warning. Escape sends 1.52 with an Information notice under the same caption.
TEST_F(Commands, ProbeRadiusFromTheInputDialog)
{
    struct Case {
        const char* typed;
        bool ok;
        const char* radius;
        const char* notice;
    };
    for (const Case& c : {Case{"2.5 A", true, "2.5", nullptr},
                          Case{"abc", true, "1.52", "Non number entered, defaulting probe sphere radius to 1.52 \u00c5."},
                          Case{"0,5", true, "1.52", "Number entered too low, defaulting probe sphere radius to 1.52 \u00c5."},
                          Case{"3", false, "1.52", "Defaulting probe sphere radius to 1.52 \u00c5."}}) {
        // Cleared for each case, so exactly one notice per failing case is checked.
        notices.clear();
        whenModal<MyNamespace::InputDialog>([c](MyNamespace::InputDialog& d) {
            QTest::keyClicks(d.txtInput, c.typed);
            QTest::keyClick(d.txtInput, c.ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        w().modifyProbeSizeToolStripMenuItem->trigger();
        EXPECT_EQ(view->last("setNewSphereSize"), c.radius) << c.typed;
        if (!c.notice) {
            EXPECT_TRUE(notices.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(notices.size(), 1u) << c.typed;
        EXPECT_EQ(notices[0].text, c.notice);
        EXPECT_EQ(notices[0].caption, "Number Entry Error");
        EXPECT_EQ(notices[0].icon, c.ok ? Notice::Icon::Warning : Notice::Icon::Information);
    }
}

// With the dialog cancelled, nothing is loaded and only the label re-sort runs. Probe size stays
// changeable, since no molecule was opened.
TEST_F(Commands, CancelledOpenOnlyResortsTheLabels)
{
    cancelFileDialog();
    w().openToolStripMenuItem->trigger();
    EXPECT_EQ(view->calls, (std::vector<std::string>{"updateBasedOnCamera"}));
    EXPECT_TRUE(w().modifyProbeSizeToolStripMenuItem->isEnabled());
}

// The window passes 18 to initializeProtein and stores the returned 17 as the rendering quality.
// Once a molecule is open, the probe size menu is disabled and force feedback stays on.
TEST_F(Commands, OpenTakesItsStepsInOrder)
{
    testsupport::ScratchDir dir("open");
    const std::string file = dir.file("1abc.pdb");
    testsupport::writeWholeFile(file, "END\n");
    view->answer_initializeHaptics = view->answer_hasProteinLoaded = true;
    view->answer_initializeProtein = 17;
    w().hapticsOnOff->setChecked(true);
    view->clear();
    chooseFile(file);
    w().openToolStripMenuItem->trigger();
    EXPECT_EQ(view->calls, (std::vector<std::string>{"proteinStatus", "initializeHaptics", "initializeProtein 18 " + file,
                                                      "hasProteinLoaded", "falconDevice",
                                                      "RenderSingleFrameAndComputeHapticStructures",
                                                      "setReconfigureMolecule 1", "updateBasedOnCamera"}));
    EXPECT_EQ(w().renderingQuality, 17);
    EXPECT_EQ(w().windowTitle(), QString::fromStdString("Tessomar Orvu: " + file));
    EXPECT_FALSE(w().modifyProbeSizeToolStripMenuItem->isEnabled());
    EXPECT_TRUE(w().hapticsOnOff->isChecked());
    EXPECT_EQ(w().infoText->text(), "Please pick up the haptic pointer and move into the cube...");
    EXPECT_TRUE(notices.empty());
}

// Real typing into the dialog brings up the completion list. Pressing Return must both open the
// file and close that list, so that later keys and clicks reach the main window.
TEST_F(Commands, AReturnTypedIntoTheOpenDialogLeavesNoCompletionListOverTheWindow)
{
    testsupport::ScratchDir dir("typed");
    const std::string file = dir.file("1abc.pdb");
    testsupport::writeWholeFile(file, "END\n");
    view->answer_initializeHaptics = view->answer_hasProteinLoaded = true;
    view->answer_initializeProtein = 18;
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w(), testsupport::kWaitBoundMs));

    bool listWasUp = false;
    whenModal<QFileDialog>([&](QFileDialog& d) {
        // If an ASSERT returns early, this destructor rejects the dialog, so trigger() returns
        // instead of waiting in its modal loop.
        struct CloseOnFailure {
            QFileDialog& d;
            ~CloseOnFailure()
            {
                if (d.isVisible())
                    d.reject();
            }
        } closeOnFailure{d};
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setFocus();
        QCompleter* completer = name->completer();
        ASSERT_TRUE(completer);
        // In the file's folder the name alone is typed, and the list offers the file once the folder has been read
        // in the background.
        d.setDirectory(QString::fromStdString(dir.path.string()));
        auto* model = qobject_cast<QFileSystemModel*>(completer->model());
        ASSERT_TRUE(model);
        const QModelIndex folder = model->index(QString::fromStdString(dir.path.string()));
        // Starts reading the folder now, since the completer offers only the entries read so far.
        if (model->canFetchMore(folder))
            model->fetchMore(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) > 0; }, testsupport::kWaitBoundMs));
        const std::string typed = std::filesystem::path(file).filename().string();
        // The last key is sent separately, so the text changes once more after the folder has been
        // read, which lets the list be filtered from its entries.
        typeKeys(d.windowHandle(), typed.substr(0, typed.size() - 1));
        typeKeys(d.windowHandle(), typed.substr(typed.size() - 1));
        // The list is filtered when a key changes the text, from the entries read by then; on a loaded machine the
        // last key may come first. Ask again until the list is up.
        listWasUp = QTest::qWaitFor(
            [&] {
                if (!completer->popup()->isVisible()) {
                    completer->setCompletionPrefix(completer->completionPrefix());
                    if (completer->completionCount() > 0)
                        completer->complete();
                }
                return completer->popup()->isVisible();
            },
            testsupport::kWaitBoundMs);
        // Return goes to the dialog's window, which gives it to the popup first. The checks below
        // show that it also accepted the dialog.
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    w().openToolStripMenuItem->trigger();
    ASSERT_TRUE(listWasUp);
    ASSERT_EQ(view->last("initializeProtein"), "18 " + file);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(w().opfdlg->findChild<QLineEdit*>("fileNameEdit")->completer()->popup()->isVisible());

    // The probe enters the cube; the next key and click are the window's.
    w().setExplorationPagesEnabled(true);
    w().firstEntry = true;
    w().tabControl1->setCurrentWidget(w().recordingTab);
    // F6 goes through the window's key handling to the frame view, so it is counted on rec->view
    // and not on the fake command view.
    QTest::keyClick(w().windowHandle(), Qt::Key_F6);
    EXPECT_EQ(w().startRecordButton->text().toStdString(), "Stop, F7");
    EXPECT_EQ(rec->view->count("startTakingSnapShots"), 1);  // the key acts on the frame's view
    QPushButton* button = w().startRecordButton;
    // The click is sent at the button's centre in window coordinates through the window handle. It
    // therefore passes through normal delivery, which an unclosed popup would intercept.
    QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {}, button->mapTo(&w(), button->rect().center()));
    EXPECT_EQ(w().startRecordButton->text().toStdString(), "Start, F6");
    EXPECT_EQ(view->count("stopTakingSnapShots"), 1);  // the button through the commands
}

// A second Open while a trajectory and an image capture are running must stop and reset both
// before closing the molecule, and must then apply the ticked options again to the new molecule.
TEST_F(Commands, SecondOpenEndsTheRecordingsClosesAndReappliesTheOptions)
{
    testsupport::ScratchDir dir("reopen");
    const std::string file = dir.file("2abc.pdb");
    testsupport::writeWholeFile(file, "END\n");
    loaded();
    view->answer_getSnapShotCounterInt = 4;
    view->answer_getImageCaptureCounterInt = 9;
    w().startRecordButton->click();
    // Answers the save dialog that starting the image capture opens.
    chooseFile("/tmp/tessomar-movie-never-written.wmv");
    view->answer_getImageCaptureCounterInt = 0;
    view->answer_saveMovie = true;
    w().startRecordingImages->click();
    ASSERT_EQ(w().startRecordingImages->text(), "Stop, F12");
    w().haptics2D->setChecked(true);
    w().toggleShadows->setChecked(true);
    view->clear();

    chooseFile(file);
    w().openToolStripMenuItem->trigger();
    const auto& c = view->calls;
    // Gives the position of the first matching call, or calls.size() when the call is absent, so a
    // missing call makes its "comes before" checks fail.
    auto at = [&](const std::string& call) { return std::find(c.begin(), c.end(), call) - c.begin(); };
    EXPECT_LT(at("stopCapturingImages"), at("resetImageCapture"));
    EXPECT_LT(at("resetImageCapture"), at("closeMolecule"));
    EXPECT_LT(at("resetSnapShotData"), at("closeMolecule"));
    EXPECT_LT(at("resetALL"), at("closeMolecule"));
    EXPECT_LT(at("closeMolecule"), at("initializeHaptics"));
    EXPECT_LT(at("RenderSingleFrameAndComputeHapticStructures"), at("toggleHapticsMarker 1"));
    EXPECT_EQ(view->last("toggleShadows"), "1");
    EXPECT_EQ(w().startRecordButton->text(), "Start, F6");
    EXPECT_EQ(w().startRecordingImages->text(), "Start, F11");
    EXPECT_TRUE(w().recordTimeInterval->isEnabledTo(w().recordingTab));
    EXPECT_TRUE(w().recordImageCaptureInterval->isEnabledTo(w().recordingTab));
    EXPECT_FALSE(w().firstEntry);
    EXPECT_FALSE(w().hapticsTranslate->isChecked());
    EXPECT_FALSE(w().recordingTab->isEnabled());
    EXPECT_FALSE(w().modifyProbeSizeToolStripMenuItem->isEnabled());
}

// Without a device (initializeHaptics is not answered true), the window shows one "Haptic Device
// problem" notice, shuts down the frame view, and exits with -1 before loading the file.
TEST_F(Commands, OpenWithoutADeviceOrWithAFileThatFailsEndsTheProgram)
{
    testsupport::ScratchDir dir("fail");
    const std::string file = dir.file("bad.pdb");
    testsupport::writeWholeFile(file, "nothing\n");
    chooseFile(file);
    w().openToolStripMenuItem->trigger();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].caption, "Haptic Device problem");
    EXPECT_EQ(exitStatus, -1);
    EXPECT_EQ(rec->view->count("shutdown"), 1);
    EXPECT_EQ(view->count("initializeProtein 18 " + file), 0);
}

// The device is ready but the file fails, so the program ends before any haptic structures are
// computed.
TEST_F(Commands, OpenOfAFileThatFailsToLoadEndsTheProgram)
{
    testsupport::ScratchDir dir("fail");
    const std::string file = dir.file("bad.pdb");
    testsupport::writeWholeFile(file, "nothing\n");
    view->answer_initializeHaptics = true;
    chooseFile(file);
    w().openToolStripMenuItem->trigger();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "A Problem initializing the protein has occured. The software will now close.");
    EXPECT_EQ(notices[0].caption, "Problem loading PDB file");
    EXPECT_EQ(exitStatus, -1);
    EXPECT_EQ(rec->view->count("shutdown"), 1);
    EXPECT_EQ(view->count("RenderSingleFrameAndComputeHapticStructures"), 0);
}

// Without a molecule, Save As writes nothing and says nothing. With one, it writes. When the
// writer fails over an existing file, after "Yes" to replacing it, one notice is shown and the old
// content is kept.
TEST_F(Commands, SaveAsWritesOnlyWithAMoleculeAndReportsAFailure)
{
    testsupport::ScratchDir dir("save");
    const std::string file = dir.file("scene.WRL");
    chooseFile(file);
    w().saveAsToolStripMenuItem->trigger();
    EXPECT_EQ(view->count("writeVRMLfile"), 0);
    EXPECT_TRUE(notices.empty());

    loaded();
    view->answer_writeVRMLfile = true;
    chooseFile(file);
    w().saveAsToolStripMenuItem->trigger();
    EXPECT_EQ(view->count("writeVRMLfile"), 1);
    EXPECT_EQ(testsupport::readWholeFile(file), "#VRML V2.0 utf8\n");
    EXPECT_TRUE(notices.empty());

    testsupport::writeWholeFile(file, "kept");
    view->answer_writeVRMLfile = false;
    chooseFile(file);
    whenModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });  // replace it?
    w().saveAsToolStripMenuItem->trigger();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(testsupport::readWholeFile(file), "kept");
    EXPECT_FALSE(std::filesystem::exists(view->vrmlWrittenTo));
}

// Each of the three file dialogs is rejected as soon as it opens, after the folder it opened in
// has been noted.
TEST_F(Commands, OpenSaveAsAndTheMovieDialogStartInTheHomeFolder)
{
    std::vector<QString> started;
    const auto noteWhereItStarts = [&] {
        whenModal<QFileDialog>([&](QFileDialog& d) {
            started.push_back(d.directory().absolutePath());
            d.reject();
        });
    };
    noteWhereItStarts();
    w().openToolStripMenuItem->trigger();
    noteWhereItStarts();
    w().saveAsToolStripMenuItem->trigger();
    loaded();
    // The movie dialog opens only when export to a movie is ticked.
    ASSERT_TRUE(w().exportMovie->isChecked());
    noteWhereItStarts();
    w().startRecordingImages->click();
    EXPECT_EQ(started, std::vector<QString>(3, QDir::homePath()));
}

// The button and the F6/F7 keys act on the same recording state. Restarting does not reset the
// data; only the reset button does, and it sets the sample count to 0000.
TEST_F(Commands, TrajectoryButtonsAndKeysShareTheState)
{
    loaded();
    w().recordTimeInterval->setValue(0.25);
    w().startRecordButton->click();
    EXPECT_EQ(w().startRecordButton->text(), "Stop, F7");
    EXPECT_FALSE(w().recordTimeInterval->isEnabled());
    EXPECT_EQ(view->last("setSnapShotInterval"), "0.25");
    // F7 through the window's keys, then the button starts again: it reads the state the key left.
    w().Form1_KeyDown(7, false);
    EXPECT_EQ(w().startRecordButton->text(), "Start, F6");
    view->clear();
    w().startRecordButton->click();
    EXPECT_EQ(w().startRecordButton->text(), "Stop, F7");
    EXPECT_EQ(view->count("resetSnapShotData"), 0);
    w().resetRecordData->click();
    EXPECT_EQ(w().startRecordButton->text(), "Start, F6");
    EXPECT_TRUE(w().recordTimeInterval->isEnabled());
    EXPECT_EQ(w().recordSampleCount->text(), "No. of Samples: 0000");

    // A synchronised trajectory disables the manual start and reset buttons until it is unticked.
    w().syncTraj->setChecked(true);
    EXPECT_FALSE(w().startRecordButton->isEnabled());
    EXPECT_FALSE(w().resetRecordData->isEnabled());
    w().syncTraj->setChecked(false);
    EXPECT_TRUE(w().startRecordButton->isEnabled());
}

// Cancelling the folder dialog leaves capture stopped and the export choice still open to change.
TEST_F(Commands, CancelledImageFolderCapturesNothing)
{
    loaded();
    w().exportImages->setChecked(true);
    cancelFileDialog();
    w().startRecordingImages->click();
    EXPECT_EQ(w().startRecordingImages->text(), "Start, F11");
    EXPECT_EQ(view->count("startCapturingImages"), 0);
    EXPECT_TRUE(w().exportImages->isEnabled());
}

// While capturing, the interval and output controls are disabled. F12 stops the capture, but the
// export choice stays locked until reset.
TEST_F(Commands, CaptureDisablesItsControlsUntilReset)
{
    loaded();
    w().recordImageCaptureInterval->setValue(0.1);
    view->answer_saveMovie = true;
    chooseFile("/tmp/tessomar-test-movie.wmv");
    w().startRecordingImages->click();
    EXPECT_EQ(w().startRecordingImages->text(), "Stop, F12");
    EXPECT_EQ(view->last("setImageCaptureInterval"), "0.1");
    for (QWidget* c : std::initializer_list<QWidget*>{w().recordImageCaptureInterval, w().fittowindow,
                                                       w().showVideoCapture, w().exportMovie, w().exportImages,
                                                       w().syncTraj})
        EXPECT_FALSE(c->isEnabled());
    w().Form1_KeyDown(12, false);
    EXPECT_EQ(w().startRecordingImages->text(), "Start, F11");
    EXPECT_FALSE(w().exportMovie->isEnabled());
    w().resetImages->click();
    EXPECT_TRUE(w().exportMovie->isEnabled());
    EXPECT_EQ(view->count("resetImageCapture"), 1);
}

// Residues 5 to 8 and 12 of chain A are coloured, and the list box shows them in updateLists'
// form.
TEST_F(Commands, ResiduePageColoursAListAndShowsTheList)
{
    loaded();
    w().resStringText->setText("5-8, 12");
    w().chainIDBox->setText("A");
    whenModal<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(255, 0, 0));
        d.accept();
    });
    w().performSearch->click();
    EXPECT_EQ(w().resultsString->text(), "Residue coloured:  5-8, 12");
    EXPECT_EQ(w().residueListBox->toPlainText(), "5A, 6A, 7A, 8A, 12A, \n\n");

    // An untouched residue box holds its start text, which is no number.
    w().removeAll->click();
    EXPECT_EQ(w().resultsString->text(), "All residues coloured with CPK colouring");
    EXPECT_EQ(w().resStringText->text(), "Enter Residue ID");
    EXPECT_EQ(w().chainIDBox->text(), "Enter Chain ID");
    EXPECT_EQ(w().residueListBox->toPlainText(), "");
    w().performSearch->click();
    EXPECT_EQ(w().resultsString->text(), "Residue should be a number");

    // Chain Q is not among A, C and the blank chain.
    w().resStringText->setText("*");
    w().chainIDBox->setText("Q");
    w().removeRes->click();
    EXPECT_EQ(w().resultsString->text(), "Chain not Found");
}

// Rejecting either colour dialog leaves the colours unchanged and the results text empty.
TEST_F(Commands, CancelledColourDialogColoursNothing)
{
    loaded();
    w().resStringText->setText("12");
    w().chainIDBox->setText("A");
    whenModal<QColorDialog>([](QColorDialog& d) { d.reject(); });
    w().performSearch->click();
    EXPECT_EQ(view->residues.colouredCount(), 0);
    EXPECT_EQ(w().resultsString->text(), "");
    whenModal<QColorDialog>([](QColorDialog& d) { d.reject(); });
    w().chooseBackgroundColor->click();
    EXPECT_EQ(view->count("setBackgroundColor"), 0);
}

// The chain list opens at (100, 100) without its picture. The dialog is captured to a file before
// Return closes it.
TEST_F(Commands, ChainListBox)
{
    loaded();
    QString title, text;
    QPoint at;
    bool picture = true;
    whenModal<Qen::MoveableMessageBoxDialog>([&](Qen::MoveableMessageBoxDialog& d) {
        title = d.windowTitle();
        text = d.messageTextField->text();
        at = d.pos();
        picture = d.pictureBox1->isVisible();
        d.grab().save(screenshotPath("chain-list-from-window.png"));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    w().displayChainList->click();
    EXPECT_EQ(title, "List of Chains found in the PDB file");
    // The blank chain is read as NUL, which is shown as a blank.
    EXPECT_EQ(text, "List of Chains: A, C,  .");
    EXPECT_EQ(at, QPoint(100, 100));
    EXPECT_FALSE(picture);
}

// Ticking one residue-label option unticks the other, but unticking one leaves the other as it is.
TEST_F(Commands, LabelOptions)
{
    loaded();
    w().showResidueLabels->setChecked(true);
    w().labelResCloseToProbe->setChecked(true);
    EXPECT_FALSE(w().showResidueLabels->isChecked());
    EXPECT_EQ(view->last("setShowResidueLabels"), "0");
    EXPECT_EQ(view->last("setShowCloseResidueLabels"), "1");
    w().showResidueLabels->setChecked(true);
    EXPECT_FALSE(w().labelResCloseToProbe->isChecked());
    EXPECT_EQ(view->last("setShowCloseResidueLabels"), "0");
    w().showResidueLabels->setChecked(false);
    EXPECT_FALSE(w().labelResCloseToProbe->isChecked());  // unticking leaves the other alone

    w().percentageResidues->setValue(35);
    EXPECT_EQ(w().percentageResidueToLabel->text(), "35%");
    EXPECT_EQ(view->last("setPercentageOfResiduesToLabel"), "35");
    // A wheel step over the percentage slider leaves the value at 35 and gives the focus to
    // sortLabels.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w().percentageResidues, &wheel);
    EXPECT_EQ(w().percentageResidues->value(), 35);
    EXPECT_EQ(w().focusWidget(), w().sortLabels);

    // Each font and colour button sends its command once.
    w().fontSizeSmall->click();
    w().fontSizeLarge->click();
    w().colourChains->click();
    EXPECT_EQ(view->count("setFontSizeSmall"), 1);
    EXPECT_EQ(view->count("setFontSizeLarge"), 1);
    EXPECT_EQ(view->count("toggleBackboneColours"), 1);
}

// Receives the file URLs opened through QDesktopServices. Q_OBJECT needs the moc include at the
// end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must be a slot, since setUrlHandler calls it by its name "open".
    void open(const QUrl& url) { urls << url; }
};

// Contents and Search both open contents.html. Index and F1 both open index.html.
TEST_F(Commands, HelpMenuAndF1OpenTheHelpPages)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    w().contentsToolStripMenuItem->trigger();
    w().searchToolStripMenuItem->trigger();
    w().indexToolStripMenuItem->trigger();
    w().Form1_KeyDown(1, false);
    // Unset before the assertions, so a failed ASSERT does not leave the handler pointing at the
    // catcher, which is destroyed at the end of the test.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 4);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), HelpClass::pagePath("contents.html"));
    EXPECT_EQ(catcher.urls[1].toLocalFile(), HelpClass::pagePath("contents.html"));
    EXPECT_EQ(catcher.urls[2].toLocalFile(), HelpClass::pagePath("index.html"));
    EXPECT_EQ(catcher.urls[3].toLocalFile(), HelpClass::pagePath("index.html"));
}

// The About box runs modally from the menu action and closes from within the poll.
TEST_F(Commands, AboutBoxFromTheHelpMenu)
{
    bool shown = false;
    whenModal<Qen::About>([&](Qen::About& a) {
        shown = true;
        a.close();
    });
    w().aboutToolStripMenuItem->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace

#include "commands_window_test.moc"
