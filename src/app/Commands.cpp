// Menu commands and option handlers of the main window.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "app/CommandParts.h"
#include "app/MainWindow.h"
#include "app/NoticeBox.h"
#include "app/ProbeRadius.h"
#include "app/StatusText.h"
#include "app/VrmlSave.h"
#include "app/dialogs/InputDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FrameTimer.h"
#include "platform/ui/ModalRunner.h"
#include "view/COpenGL.h"

namespace Qen {

namespace {

const char* const kNoDevice =
    "A haptic device could not be found. The software will close when you press OK. Please ensure the haptic "
    "device is connected and installed correctly before trying again.";
const char* const kLoadFailed = "A Problem initializing the protein has occured. The software will now close.";

// The recording page's widgets and the controls' plain state, copied both ways around every handler (the keys
// F6 and F7 change the widgets directly).
// The control's own state: the page itself is disabled while no molecule is explored.
bool ownEnabled(const QWidget* control) { return !control->testAttribute(Qt::WA_ForceDisabled); }

// Trajectory and capture halves are read separately; the capture half takes its enabled flag from
// the interval spin box alone, and also reads the sync and export ticks.
void pull(Form1& w, RecordingControls& r)
{
    auto& t = r.trajectory;
    t.buttonText = w.startRecordButton->text().toStdString();
    t.buttonEnabled = ownEnabled(w.startRecordButton);
    t.resetEnabled = ownEnabled(w.resetRecordData);
    t.saveEnabled = ownEnabled(w.saveRecordData);
    t.intervalEnabled = ownEnabled(w.recordTimeInterval);
    t.interval = w.recordTimeInterval->value();
    t.countText = w.recordSampleCount->text().toStdString();
    auto& c = r.capture;
    c.buttonText = w.startRecordingImages->text().toStdString();
    c.intervalEnabled = ownEnabled(w.recordImageCaptureInterval);
    c.interval = w.recordImageCaptureInterval->value();
    c.countText = w.recordImageSamplesCount->text().toStdString();
    c.sync = w.syncTraj->isChecked();
    c.exportImages = w.exportImages->isChecked();
}

// Writes back the button and count texts, the enabled states and the trajectory interval; the
// capture interval and the sync and export ticks are read by pull but not written back here.
void push(Form1& w, const RecordingControls& r)
{
    const auto& t = r.trajectory;
    w.startRecordButton->setText(QString::fromStdString(t.buttonText));
    w.startRecordButton->setEnabled(t.buttonEnabled);
    w.resetRecordData->setEnabled(t.resetEnabled);
    w.saveRecordData->setEnabled(t.saveEnabled);
    w.recordTimeInterval->setEnabled(t.intervalEnabled);
    w.recordTimeInterval->setValue(t.interval);
    w.recordSampleCount->setText(QString::fromStdString(t.countText));
    const auto& c = r.capture;
    w.startRecordingImages->setText(QString::fromStdString(c.buttonText));
    // One flag enables or disables all six capture controls together, so none of them can be
    // switched on apart from the others.
    for (QWidget* control : std::initializer_list<QWidget*>{w.recordImageCaptureInterval, w.fittowindow,
                                                             w.showVideoCapture, w.exportMovie, w.exportImages,
                                                             w.syncTraj})
        control->setEnabled(c.intervalEnabled);
    w.recordImageSamplesCount->setText(QString::fromStdString(c.countText));
}

// Every recording handler funnels through here: pull first, so the step sees the current widgets,
// including changes made by keys; then the step; then push, so its result shows. Skipping the pull
// would let a step act on stale texts and flags.
template <class F>
void onRecording(Form1& w, F step)
{
    RecordingControls& r = w.commands().recording;
    pull(w, r);
    step(r);
    push(w, r);
}

}  // namespace

// The recorder's folder and file prompts, each parented to owner_ so they open over the main
// window.
std::optional<std::string> RecorderDialogBoxes::chooseTrajectoryFolder()
{
    return ui::chooseFolder(owner_, QStringLiteral("Select folder to save the recorded data as PDB files."));
}

std::optional<std::string> RecorderDialogBoxes::chooseImageFolder()
{
    return ui::chooseFolder(owner_, QStringLiteral("Select the destination folder for the images"));
}

std::optional<std::string> RecorderDialogBoxes::chooseMovieFile()
{
    // The filter uses the "description|pattern" form, and the dialog starts in ui::startFolder().
    return ui::chooseSaveFile(owner_, "WMV Movies (*.wmv)|*.wmv", ui::startFolder(),
                              QStringLiteral("Save Movie As"));
}

// recording and residues are handed the view this object now holds. The residues' colour source
// captures the window by reference and calls getColor on each use, so the window must outlive
// these parts.
CommandParts::CommandParts(Form1& window, std::unique_ptr<CommandView> commandView)
    : view(std::move(commandView)), dialogs(&window), recording(*view, dialogs),
      residues(*view, [&window] { return window.getColor(); }), aboutBox(new About(&window)), myHelpForm(&window)
{
}

// Replaces any earlier parts, and with them their recorder, dialogs and help form.
void Form1::setCommandView(std::unique_ptr<CommandView> commandView)
{
    commandParts_ = std::make_shared<CommandParts>(*this, std::move(commandView));
}

// Builds the parts with the default view on first use, so any handler can call commands() without
// setup. A view given beforehand through setCommandView is kept.
CommandParts& Form1::commands()
{
    if (!commandParts_)
        setCommandView(makeCommandView(*this));
    return *commandParts_;
}

// shutDown_ makes the shutdown run at most once, even if this is called again. The timer stops
// first, so no frame tick runs against a view that is shutting down. An exitProgram hook, when
// set, takes the exit status in place of QCoreApplication::exit.
void Form1::endAfterFailure(int status)
{
    // The view's shutdown finishes a running movie and stops the device before the process ends.
    if (!shutDown_) {
        shutDown_ = true;
        timer1->stop();
        if (OpenGL)
            OpenGL->shutdown();
        view_->shutdown();
    }
    if (exitProgram)
        exitProgram(status);
    else
        QCoreApplication::exit(status);
}

// File menu.
void Form1::openToolStripMenuItem_Click()
{
    CommandView& v = *commands().view;
    // The open dialog starts at path; on cancel only the camera-based labels are refreshed.
    std::optional<std::string> file = ui::runOpenDialog(*opfdlg, "PDB files (*.pdb)|*.pdb", path);
    if (!file) {
        v.updateBasedOnCamera();
        return;
    }
    bool closedOne = false;
    // A molecule already open is closed before the new one loads, and closedOne remembers that for
    // the option replay below.
    if (v.proteinStatus()) {
        // Samples and frames belong to the molecule being closed: its recordings end first.
        onRecording(*this, [](RecordingControls& r) { r.resetAll(); });
        performDelete();
        closedOne = true;
    }
    // The probe size stays locked while a molecule is open; performDelete unlocks it again.
    modifyProbeSizeToolStripMenuItem->setEnabled(false);
    // Haptics are started with the progress bar showing the work. With no device the program ends
    // after the notice.
    if (!v.initializeHaptics(scaleProgressBar)) {
        showNotice(this, {kNoDevice, "Haptic Device problem", Notice::Icon::Warning});
        endAfterFailure(-1);
        return;
    }
    // initializeProtein returns the quality level to keep from now on.
    renderingQuality = v.initializeProtein(renderingQuality, *file);
    if (!v.hasProteinLoaded()) {
        showNotice(this, {kLoadFailed, "Problem loading PDB file", Notice::Icon::Warning});
        endAfterFailure(-1);
        return;
    }
    setWindowTitle(QStringLiteral("Tessomar Orvu: ") + QString::fromStdString(*file));
    // With this device kind, the probe camera and device direction boxes are disabled.
    if (v.falconDevice()) {
        showProbeCamera->setEnabled(false);
        showDeviceDirection->setEnabled(false);
    }
    // Shown before the first frame and haptic structures are computed, which may take a while.
    infoText->setText(QStringLiteral("Waiting for initial processing stage..."));
    v.RenderSingleFrameAndComputeHapticStructures();
    if (closedOne) {
        // The new device objects start with their defaults: give them the options the user chose.
        v.toggleShadows(toggleShadows->isChecked());
        v.toggleHapticLight(showHapticLight->isChecked());
        v.toggleHapticsMarker(haptics2D->isChecked());
        v.updateShaders();
    }
    // Ticking the box may leave its handler unrun if it was already ticked, hence the explicit
    // call below.
    hapticsOnOff->setChecked(true);
    v.setReconfigureMolecule(1);  // also when the box was ticked already
    // The progress window lets ticks run during the load: the probe may have entered the cube already.
    infoText->setText(firstEntry ? firstEntryText()
                                 : QStringLiteral("Please pick up the haptic pointer and move into the cube..."));
    v.updateBasedOnCamera();
}

// The dialog's text is read even when it was cancelled. chooseProbeRadius decides the radius and
// any notice from both values, and the resulting radius is always sent to the view.
void Form1::modifyProbeSizeToolStripMenuItem_Click()
{
    MyNamespace::InputDialog dialog(this);
    const bool confirmed = ui::runModal(dialog) == ui::OK;
    std::string text;
    MarshalString(dialog.getValue(), text);
    ProbeRadiusChoice choice = chooseProbeRadius(confirmed, text);
    if (choice.notice)
        showNotice(this, *choice.notice);
    commands().view->setNewSphereSize(choice.radius);
}

void Form1::saveAsToolStripMenuItem_Click()
{
    CommandView& v = *commands().view;
    // Nothing is written when the dialog is cancelled or no molecule is open. saveVrml gets the
    // view's writer as a callback and returns a notice only when saving fails.
    std::optional<std::string> file =
        ui::chooseSaveFile(this, "VRML97 (*.WRL)|*.WRL", ui::startFolder(), QStringLiteral("Save As"));
    if (!file || !v.proteinStatus())
        return;
    if (std::optional<Notice> failed = saveVrml(*file, [&v](const std::string& p) { return v.writeVRMLfile(p); }))
        showNotice(this, *failed);
}

// Exit and the close box end the same way.
void Form1::exitToolStripMenuItem_Click()
{
    // The orderly shutdown runs before close() so that the view is stopped before the window goes.
    orderlyShutdown();
    close();
}

// Help menu.
void Form1::contentsToolStripMenuItem_Click() { commands().myHelpForm.showHelp_Click(); }
// Index opens the help index; Search opens the same help page as Contents.
void Form1::indexToolStripMenuItem_Click() { commands().myHelpForm.showIndex_Click(); }
void Form1::searchToolStripMenuItem_Click() { commands().myHelpForm.showHelp_Click(); }
// The About box runs modally, blocking the window until it is closed.
void Form1::aboutToolStripMenuItem_Click() { ui::runModal(*commands().aboutBox); }

// Translate mode is unticked first, then the view is reset and the molecule closed. Clearing
// firstEntry means the next molecule's first entry into the cube unlocks the pages again, as the
// frame tick checks.
void Form1::performDelete()
{
    CommandView& v = *commands().view;
    hapticsTranslate->setChecked(false);
    v.resetALL();
    v.closeMolecule();
    setExplorationPagesEnabled(false);
    firstEntry = false;
    modifyProbeSizeToolStripMenuItem->setEnabled(true);
    infoText->setText(startText());
}

// The step's result leaves the lambda through the captured ok; it stays false only if the recorder
// reports failure.
bool Form1::initiateRecording()
{
    bool ok = false;
    onRecording(*this, [&ok](RecordingControls& r) { ok = r.initiateRecording(); });
    return ok;
}

void Form1::startCapture()
{
    onRecording(*this, [](RecordingControls& r) { r.startCapture(); });
}

void Form1::stopCapture()
{
    onRecording(*this, [](RecordingControls& r) { r.stopCapture(); });
}

// Page "Viewing Controls".
void Form1::zoomViewIn_Click()
{
    // Each zoom step is followed by a camera update so the atom labels follow the new view.
    commands().view->scrollUpView();
    commands().view->updateBasedOnCamera();
}

void Form1::zoomViewOut_Click()
{
    commands().view->scrollDownView();
    commands().view->updateBasedOnCamera();
}

void Form1::resetAll_Click()
{
    CommandView& v = *commands().view;
    // Reconfiguration is switched off while the scale and reset run. It is switched back on
    // afterwards, whatever the haptics box shows.
    v.setReconfigureMolecule(0);
    v.scaleProtein(1.0f, 0.0f);
    v.resetALL();
    v.setReconfigureMolecule(1);
}

void Form1::render3DMode2_CheckedChanged() { commands().view->set3DMode(render3DMode2->isChecked()); }
// The view toggles whatever the box's state is, so box and view stay in step only while every
// change of the box reaches this handler once.
void Form1::swapEyes2_CheckedChanged() { commands().view->toggleEyeSeperation(); }

void Form1::slabMode_CheckedChanged()
{
    // The slider is enabled before slab mode starts and disabled only after it has stopped.
    if (slabMode->isChecked()) {
        slabSlider->setEnabled(true);
        commands().view->setSlabMode(true);
    } else {
        commands().view->setSlabMode(false);
        slabSlider->setEnabled(false);
    }
}

void Form1::slabSlider_Scroll()
{
    // The slider is centred on zero: with maximum 100 and value 30, the amount is 30 - 50 = -20.
    // Integer division makes maximum 99 centre on 49.
    if (slabMode->isChecked())
        commands().view->setSlabAmount(float(slabSlider->value() - slabSlider->maximum() / 2));
}

// The window's event filter has consumed the wheel: the slider keeps its value.
void Form1::slabSlider_MouseWheel() { slabMode->setFocus(Qt::MouseFocusReason); }

// Page "Options". The two lighting boxes: exactly one is ticked, and the view's shadows follow the second.
void Form1::basicLighting_CheckedChanged()
{
    CommandView& v = *commands().view;
    // Ticking basic lighting unticks shadows and sends the haptic light and marker again if their
    // boxes are ticked; unticking it ticks shadows. Either way the view then gets the shadow state
    // and rebuilds its shaders.
    if (basicLighting->isChecked()) {
        toggleShadows->setChecked(false);
        if (showHapticLight->isChecked())
            v.toggleHapticLight(true);
        if (haptics2D->isChecked())
            v.toggleHapticsMarker(true);
    } else {
        toggleShadows->setChecked(true);
    }
    v.toggleShadows(toggleShadows->isChecked());
    v.updateShaders();
}

void Form1::toggleShadows_CheckedChanged()
{
    CommandView& v = *commands().view;
    // Mirror of the basic lighting handler, with the two boxes swapped.
    if (toggleShadows->isChecked()) {
        basicLighting->setChecked(false);
        if (showHapticLight->isChecked())
            v.toggleHapticLight(true);
        if (haptics2D->isChecked())
            v.toggleHapticsMarker(true);
    } else {
        basicLighting->setChecked(true);
    }
    v.toggleShadows(toggleShadows->isChecked());
    v.updateShaders();
}

// The backbone view and haptic reconfiguration exclude each other: showing the backbone unticks
// haptics.
void Form1::showBackbone_CheckedChanged() { hapticsOnOff->setChecked(!showBackbone->isChecked()); }

void Form1::chooseBackgroundColor_Click()
{
    // A colour with x equal to -1 counts as no choice and leaves the background as it was.
    Vector3d colour = getColor();
    if (colour.x != -1.0f)
        commands().view->setBackgroundColor(colour);
}

void Form1::showHapticLight_CheckedChanged()
{
    commands().view->toggleHapticLight(showHapticLight->isChecked());
    commands().view->updateShaders();
}

void Form1::displayProbeShadow_CheckedChanged()
{
    commands().view->setShowProbeShadow(displayProbeShadow->isChecked());
    // Turning either shadow on also ticks and shows the base plane that the shadow falls on.
    // Turning it off leaves the plane as it is.
    if (displayProbeShadow->isChecked()) {
        showbaseplane->setChecked(true);
        commands().view->setShowBasePlane(true);
    }
}

void Form1::showProteinShadow_CheckedChanged()
{
    commands().view->setShowProteinShadow(showProteinShadow->isChecked());
    if (showProteinShadow->isChecked()) {
        showbaseplane->setChecked(true);
        commands().view->setShowBasePlane(true);
    }
}

void Form1::showbaseplane_CheckedChanged() { commands().view->setShowBasePlane(showbaseplane->isChecked()); }
// The slider's value is used directly as the plane height.
void Form1::basePlaneTrackBar_Scroll() { commands().view->setPlaneHeight(float(basePlaneTrackBar->value())); }
void Form1::basePlaneTrackBar_MouseWheel() { showbaseplane->setFocus(Qt::MouseFocusReason); }
void Form1::toggleWater_CheckedChanged() { commands().view->waterAction(toggleWater->isChecked()); }
void Form1::toggleHydro_CheckedChanged() { commands().view->hydroAction(toggleHydro->isChecked()); }

void Form1::increaseResolution_Click()
{
    // Quality moves in steps of 2 within the gates: from 18 it goes 20, then 22, and then stops.
    // Downward, from 7 it reaches 5 and stops, and from 6 it reaches 4.
    if (renderingQuality < 22) {
        renderingQuality += 2;
        commands().view->setGraphicsQuality(renderingQuality);
    }
}

void Form1::reduceResolution_Click()
{
    if (renderingQuality > 5) {
        renderingQuality -= 2;
        commands().view->setGraphicsQuality(renderingQuality);
    }
}

// The box maps to the view's integer flag, 1 for ticked and 0 for unticked.
void Form1::hapticsOnOff_CheckedChanged() { commands().view->setReconfigureMolecule(hapticsOnOff->isChecked() ? 1 : 0); }

void Form1::hapticsTranslate_CheckedChanged()
{
    // Translate mode and the workspace display are switched together.
    commands().view->setHapticsTranslate(hapticsTranslate->isChecked());
    commands().view->toggleWorkspace(hapticsTranslate->isChecked());
}

void Form1::haptics2D_CheckedChanged() { commands().view->toggleHapticsMarker(haptics2D->isChecked()); }
void Form1::showDeviceDirection_CheckedChanged()
{
    commands().view->setShowDeviceDirection(showDeviceDirection->isChecked());
}
void Form1::showProbeCamera_CheckedChanged() { commands().view->setShowProbeCamView(showProbeCamera->isChecked()); }

// Page "Recording".
void Form1::startRecordButton_Click()
{
    onRecording(*this, [](RecordingControls& r) { r.trajectoryButton(); });
}

void Form1::saveRecordData_Click()
{
    onRecording(*this, [](RecordingControls& r) { r.saveTrajectory(); });
}

void Form1::resetRecordData_Click()
{
    onRecording(*this, [](RecordingControls& r) { r.resetTrajectory(); });
}

void Form1::showTrajectory_CheckedChanged() { commands().view->showTrajectory(showTrajectory->isChecked()); }

// The two export boxes: exactly one is ticked.
void Form1::exportImages_CheckedChanged()
{
    // Ticking or unticking one box sets the other to the opposite, and the view is then told both
    // states.
    exportMovie->setChecked(!exportImages->isChecked());
    commands().view->SetExportToMovie(exportMovie->isChecked());
    commands().view->SetExportToImages(exportImages->isChecked());
}

void Form1::exportMovie_CheckedChanged()
{
    exportImages->setChecked(!exportMovie->isChecked());
    commands().view->SetExportToMovie(exportMovie->isChecked());
    commands().view->SetExportToImages(exportImages->isChecked());
}

void Form1::startRecordingImages_Click()
{
    onRecording(*this, [](RecordingControls& r) { r.captureButton(); });
}

void Form1::resetImages_Click()
{
    onRecording(*this, [](RecordingControls& r) { r.resetCapture(); });
}

void Form1::syncTraj_CheckedChanged()
{
    // The tick is read before the recording step, and the lambda captures it by value.
    const bool ticked = syncTraj->isChecked();
    onRecording(*this, [ticked](RecordingControls& r) { r.setSync(ticked); });
}

void Form1::showVideoCapture_CheckedChanged()
{
    const QSize outer = outerSize();
    // The GL scene is resized from the window's outer size before the capture area is shown or
    // hidden.
    commands().view->ReSizeGLScene(outer.width() - 20, outer.height() - 220);
    commands().view->setShowCaptureArea(showVideoCapture->isChecked());
}

void Form1::fittowindow_Click()
{
    CommandView& v = *commands().view;
    // After the capture area is fitted to the window, the labels show its new size in StatusText's
    // wording.
    v.setCaptureAreaToWindow(true);
    captureWidth->setText(QString::fromStdString(StatusText::captureWidth(v.getCaptureWidth())));
    captureHeight->setText(QString::fromStdString(StatusText::captureHeight(v.getCaptureHeight())));
}

}  // namespace Qen
