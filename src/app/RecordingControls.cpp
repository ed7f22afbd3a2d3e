/*
 * Drives the recording page from the button texts: the stop text means running, and otherwise the
 * interval box's enabled flag tells idle from paused. Handlers change the trajectory and capture
 * structs and call view_, with dialogs_ asked for destinations. When sync is ticked, the capture's
 * interval is copied into the trajectory, and starting or stopping a capture starts or stops the
 * trajectory with it. captureButton runs initiateRecording before startCapture and starts nothing
 * when it returns false.
 */
#include "app/RecordingControls.h"

#include <optional>

namespace {
const char* const kCount = "No. of Samples: ";
}

RecorderState RecordingControls::trajectoryState() const
{
    if (trajectory.buttonText == kTrajectoryStop)
        return RecorderState::Running;
    // A stopped recorder whose interval box is still disabled was started and has not been reset
    // since, so it counts as Paused. A reset enables the box again, which gives Idle.
    return trajectory.intervalEnabled ? RecorderState::Idle : RecorderState::Paused;
}

RecorderState RecordingControls::captureState() const
{
    if (capture.buttonText == kCaptureStop)
        return RecorderState::Running;
    return capture.intervalEnabled ? RecorderState::Idle : RecorderState::Paused;
}

void RecordingControls::startTrajectory()
{
    view_.setSnapShotInterval(float(trajectory.interval));
    view_.startTakingSnapShots();
    trajectory.buttonText = kTrajectoryStop;
    trajectory.intervalEnabled = false;
}

void RecordingControls::stopTrajectory()
{
    view_.stopTakingSnapShots();
    trajectory.buttonText = kTrajectoryStart;
}

void RecordingControls::trajectoryButton()
{
    // A text matching neither constant leaves the recorder untouched.
    if (trajectory.buttonText == kTrajectoryStart)
        startTrajectory();
    else if (trajectory.buttonText == kTrajectoryStop)
        stopTrajectory();
}

void RecordingControls::resetTrajectory()
{
    if (trajectory.buttonText == kTrajectoryStop)
        stopTrajectory();
    trajectory.intervalEnabled = true;
    view_.resetSnapShotData();
    trajectory.countText = kCount + view_.getSnapShotCounter();
}

void RecordingControls::saveTrajectory()
{
    // With no samples recorded, the folder dialog is not shown at all.
    if (view_.getSnapShotCounterInt() <= 0)
        return;
    if (std::optional<std::string> folder = dialogs_.chooseTrajectoryFolder())
        view_.saveSnapShots(*folder);
}

void RecordingControls::setSync(bool ticked)
{
    capture.sync = ticked;
    // Unticking enables the trajectory controls again but leaves any trajectory data as it is.
    if (!ticked) {
        trajectory.buttonEnabled = trajectory.saveEnabled = trajectory.resetEnabled = true;
        trajectory.intervalEnabled = true;
        return;
    }
    // Ticking gives the trajectory the capture's interval, locks its button and reset, and clears
    // its data, so it starts from zero together with the next capture.
    trajectory.interval = capture.interval;
    view_.setSnapShotInterval(float(trajectory.interval));
    trajectory.buttonEnabled = trajectory.resetEnabled = false;
    trajectory.intervalEnabled = false;
    if (trajectory.buttonText == kTrajectoryStop)
        stopTrajectory();
    resetTrajectory();
}

bool RecordingControls::initiateRecording()
{
    // The interval goes to the view first, so that a movie made here plays at the rate it is recorded at.
    view_.setImageCaptureInterval(float(capture.interval));
    // A destination is chosen only when no frames have been captured yet. A resumed capture
    // (counter above 0) keeps the earlier folder or movie and returns true. A cancelled dialog
    // returns false.
    const bool fresh = view_.getImageCaptureCounterInt() <= 0;
    if (capture.exportImages) {
        if (!fresh)
            return true;
        std::optional<std::string> folder = dialogs_.chooseImageFolder();
        return folder && view_.setDestinationFolderForImageDirectory(*folder);
    }
    if (!fresh)
        return true;
    std::optional<std::string> file = dialogs_.chooseMovieFile();
    return file && view_.saveMovie(*file);
}

void RecordingControls::startCapture()
{
    view_.setImageCaptureInterval(float(capture.interval));
    view_.startCapturingImages();
    capture.buttonText = kCaptureStop;
    capture.intervalEnabled = false;
    // The trajectory samples at the same interval and starts at the same moment as the capture.
    if (capture.sync) {
        trajectory.interval = capture.interval;
        startTrajectory();
    }
}

void RecordingControls::stopCapture()
{
    view_.stopCapturingImages();
    capture.buttonText = kCaptureStart;
    if (capture.sync)
        stopTrajectory();
}

void RecordingControls::captureButton()
{
    if (capture.buttonText == kCaptureStop)
        stopCapture();
    else if (capture.buttonText == kCaptureStart && initiateRecording())
        startCapture();
}

void RecordingControls::resetCapture()
{
    // This stops the capture directly rather than through stopCapture. A synced trajectory is
    // stopped and cleared by resetTrajectory just below.
    if (capture.buttonText == kCaptureStop) {
        view_.stopCapturingImages();
        capture.buttonText = kCaptureStart;
    }
    if (capture.sync)
        resetTrajectory();
    capture.intervalEnabled = true;
    view_.resetImageCapture();
    capture.countText = kCount + view_.getImageCaptureCounter();
}

void RecordingControls::resetAll()
{
    if (captureState() != RecorderState::Idle)
        resetCapture();
    // The counter check also clears an idle trajectory that still holds samples. For example,
    // setSync(false) enables the interval box of a stopped trajectory without clearing its data.
    if (trajectoryState() != RecorderState::Idle || view_.getSnapShotCounterInt() > 0)
        resetTrajectory();
}

void RecordingControls::refreshCounters()
{
    // Only running recorders get new counter text; stopped ones keep their last text.
    if (trajectory.buttonText == kTrajectoryStop)
        trajectory.countText = kCount + view_.getSnapShotCounter();
    if (capture.buttonText == kCaptureStop)
        capture.countText = kCount + view_.getImageCaptureCounter();
}
