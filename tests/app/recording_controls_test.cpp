/*
 * Drives RecordingControls, which runs a trajectory recorder and an image or movie capture
 * recorder through RecorderView and asks for paths through RecorderDialogs. One fake serves as
 * both: it logs each call as a string, and the fixture's take() returns and clears that log, so
 * each action's calls can be compared in order. The expectations pin the state machine: starting
 * applies the interval then starts, stopping gives Paused, and a reset stops first and then
 * returns to Idle. With sync on, the capture recorder drives the trajectory recorder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/RecordingControls.h"

namespace {

// Zero-pads to four digits, so 7 becomes "0007"; the buffer holds seven characters and the
// terminator, and snprintf cuts anything longer.
std::string counter(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

// Records the view calls in order and keeps the two counters as the view would.
struct FakeRecorder : RecorderView, RecorderDialogs {
    std::vector<std::string> calls;
    int samples = 0, frames = 0;
    bool taking = false, capturing = false;
    bool movieOk = true, imagesOk = true;
    std::optional<std::string> folderAnswer = "/tmp/out", imageAnswer = "/tmp/img", movieAnswer = "/tmp/m.wmv";

    void log(const std::string& s) { calls.push_back(s); }
    // std::to_string of a float gives six decimals, so substr(0, 4) keeps "0.25" from "0.250000",
    // and 0.5 shows as "0.50".
    void setSnapShotInterval(float i) override { log("snapInterval " + std::to_string(i).substr(0, 4)); }
    void startTakingSnapShots() override { taking = true, log("startSnap"); }
    void stopTakingSnapShots() override { taking = false, log("stopSnap"); }
    // A reset also clears taking, as the view would after stopping.
    void resetSnapShotData() override { taking = false, samples = 0, log("resetSnap"); }
    int getSnapShotCounterInt() override { return samples; }
    std::string getSnapShotCounter() override { return counter(samples); }
    // The comma operator logs first and then returns the result.
    bool saveSnapShots(const std::string& f) override { return log("save " + f), true; }
    void setImageCaptureInterval(float i) override { log("imageInterval " + std::to_string(i).substr(0, 4)); }
    void startCapturingImages() override { capturing = true, log("startCapture"); }
    void stopCapturingImages() override { capturing = false, log("stopCapture"); }
    void resetImageCapture() override { frames = 0, log("resetCapture"); }
    int getImageCaptureCounterInt() override { return frames; }
    std::string getImageCaptureCounter() override { return counter(frames); }
    bool setDestinationFolderForImageDirectory(const std::string& f) override { return log("imageFolder " + f), imagesOk; }
    bool saveMovie(const std::string& p) override { return log("movie " + p), movieOk; }
    // Resetting an answer to nullopt plays a cancelled dialog.
    std::optional<std::string> chooseTrajectoryFolder() override { return log("ask folder"), folderAnswer; }
    std::optional<std::string> chooseImageFolder() override { return log("ask images"), imageAnswer; }
    std::optional<std::string> chooseMovieFile() override { return log("ask movie"), movieAnswer; }
};

struct Recording : testing::Test {
    FakeRecorder fake;
    // The fake is passed as both the view and the dialogs.
    RecordingControls controls{fake, fake};
    std::vector<std::string> take()
    {
        std::vector<std::string> c;
        // Swapping with an empty vector hands back the log and leaves it empty for the next step.
        c.swap(fake.calls);
        return c;
    }
};

using Calls = std::vector<std::string>;

TEST_F(Recording, TrajectoryIdleRunningPausedIdle)
{
    EXPECT_EQ(controls.trajectoryState(), RecorderState::Idle);
    // The interval is only applied when the recorder starts, as the next log shows.
    controls.trajectory.interval = 0.25;
    controls.trajectoryButton();
    EXPECT_EQ(take(), (Calls{"snapInterval 0.25", "startSnap"}));
    EXPECT_EQ(controls.trajectoryState(), RecorderState::Running);
    EXPECT_EQ(controls.trajectory.buttonText, "Stop, F7");
    EXPECT_FALSE(controls.trajectory.intervalEnabled);

    fake.samples = 7;
    // Counter text is read from the view only when refreshCounters is called.
    controls.refreshCounters();
    EXPECT_EQ(controls.trajectory.countText, "No. of Samples: 0007");
    controls.trajectoryButton();
    EXPECT_EQ(take(), (Calls{"stopSnap"}));
    EXPECT_EQ(controls.trajectoryState(), RecorderState::Paused);
    EXPECT_EQ(controls.trajectory.buttonText, "Start, F6");
    EXPECT_FALSE(controls.trajectory.intervalEnabled);

    // A new start appends: nothing is reset.
    controls.trajectoryButton();
    EXPECT_EQ(take(), (Calls{"snapInterval 0.25", "startSnap"}));
    // From Running, a reset stops the recorder before resetting it.
    controls.resetTrajectory();
    EXPECT_EQ(take(), (Calls{"stopSnap", "resetSnap"}));
    EXPECT_EQ(controls.trajectoryState(), RecorderState::Idle);
    EXPECT_EQ(controls.trajectory.countText, "No. of Samples: 0000");
}

TEST_F(Recording, SaveNeedsSamplesAndAFolder)
{
    // With no samples, saving does nothing, not even ask for a folder.
    controls.saveTrajectory();
    EXPECT_TRUE(take().empty());
    fake.samples = 3;
    fake.folderAnswer.reset();
    controls.saveTrajectory();
    EXPECT_EQ(take(), (Calls{"ask folder"}));
    fake.folderAnswer = "/tmp/out";
    controls.saveTrajectory();
    EXPECT_EQ(take(), (Calls{"ask folder", "save /tmp/out"}));
}

TEST_F(Recording, SyncResetsTheTrajectoryAndCaptureDrivesIt)
{
    controls.trajectoryButton();
    take();
    controls.capture.interval = 0.5;
    // Turning sync on copies the capture interval to the trajectory, stops and resets the
    // trajectory, and disables its own buttons.
    controls.setSync(true);
    EXPECT_EQ(take(), (Calls{"snapInterval 0.50", "stopSnap", "resetSnap"}));
    EXPECT_EQ(controls.trajectoryState(), RecorderState::Idle);
    EXPECT_FALSE(controls.trajectory.buttonEnabled);
    EXPECT_FALSE(controls.trajectory.resetEnabled);
    EXPECT_DOUBLE_EQ(controls.trajectory.interval, 0.5);

    controls.capture.exportImages = true;
    controls.captureButton();
    // Order matters: the interval is applied, then the folder is asked for and set, then the
    // interval is applied again before capture starts, and then the trajectory starts with the
    // same interval.
    EXPECT_EQ(take(), (Calls{"imageInterval 0.50", "ask images", "imageFolder /tmp/img", "imageInterval 0.50", "startCapture",
                             "snapInterval 0.50", "startSnap"}));
    EXPECT_EQ(controls.trajectory.buttonText, "Stop, F7");
    EXPECT_FALSE(controls.trajectory.intervalEnabled);
    controls.captureButton();
    // Stopping capture stops the synced trajectory too.
    EXPECT_EQ(take(), (Calls{"stopCapture", "stopSnap"}));
    EXPECT_EQ(controls.trajectory.buttonText, "Start, F6");

    controls.setSync(false);
    EXPECT_TRUE(controls.trajectory.buttonEnabled && controls.trajectory.resetEnabled &&
                controls.trajectory.saveEnabled);
    // Turning sync off only re-enables the buttons and makes no recorder calls.
    EXPECT_TRUE(take().empty());
}

TEST_F(Recording, CancelledImageFolderStartsNothing)
{
    controls.capture.exportImages = true;
    fake.imageAnswer.reset();
    controls.captureButton();
    // The button still offers Start, because nothing was started.
    EXPECT_EQ(controls.capture.buttonText, "Start, F11");
    EXPECT_FALSE(fake.capturing);
    EXPECT_EQ(controls.captureState(), RecorderState::Idle);
}

TEST_F(Recording, RefusedImageFolderStartsNothing)
{
    controls.capture.exportImages = true;
    fake.imagesOk = false;
    controls.captureButton();
    EXPECT_FALSE(fake.capturing);
    EXPECT_EQ(controls.captureState(), RecorderState::Idle);
}

TEST_F(Recording, MovieIsMadeAfterTheIntervalIsApplied)
{
    controls.capture.interval = 0.1;
    controls.captureButton();
    // Without image export, capture asks for a movie file, and the movie is set up after the
    // interval is applied.
    EXPECT_EQ(take(), (Calls{"imageInterval 0.10", "ask movie", "movie /tmp/m.wmv", "imageInterval 0.10", "startCapture"}));
    EXPECT_EQ(controls.captureState(), RecorderState::Running);
    EXPECT_FALSE(controls.capture.intervalEnabled);
}

TEST_F(Recording, RefusedOrCancelledMovieStartsNothing)
{
    fake.movieOk = false;
    controls.captureButton();
    EXPECT_FALSE(fake.capturing);
    fake.movieOk = true;
    fake.movieAnswer.reset();
    controls.captureButton();
    EXPECT_FALSE(fake.capturing);
    EXPECT_EQ(controls.captureState(), RecorderState::Idle);
}

TEST_F(Recording, CaptureContinuesOnceAFrameExistsAndAsksAgainAfterReset)
{
    controls.captureButton();
    fake.frames = 4;
    controls.captureButton();
    EXPECT_EQ(controls.captureState(), RecorderState::Paused);
    take();
    controls.captureButton();
    // Once a frame exists, a restart skips the movie prompt; 0.03 is the capture interval left at
    // its default.
    EXPECT_EQ(take(), (Calls{"imageInterval 0.03", "imageInterval 0.03", "startCapture"}));
    controls.refreshCounters();
    EXPECT_EQ(controls.capture.countText, "No. of Samples: 0004");
    controls.resetCapture();
    EXPECT_EQ(take(), (Calls{"stopCapture", "resetCapture"}));
    EXPECT_EQ(controls.captureState(), RecorderState::Idle);
    EXPECT_EQ(controls.capture.countText, "No. of Samples: 0000");
    controls.captureButton();
    // After a reset the frame count is zero again, so the movie file is asked for once more.
    EXPECT_EQ(take(), (Calls{"imageInterval 0.03", "ask movie", "movie /tmp/m.wmv", "imageInterval 0.03", "startCapture"}));
}

TEST_F(Recording, ResetAllBringsBothRecordersToIdle)
{
    controls.resetAll();
    // With both recorders Idle there is nothing to stop or reset.
    EXPECT_TRUE(take().empty());  // nothing to reset
    controls.trajectoryButton();
    controls.captureButton();
    fake.samples = 2;
    fake.frames = 2;
    take();
    controls.resetAll();
    // Capture is stopped and reset before the trajectory.
    EXPECT_EQ(take(), (Calls{"stopCapture", "resetCapture", "stopSnap", "resetSnap"}));
    EXPECT_EQ(controls.trajectoryState(), RecorderState::Idle);
    EXPECT_EQ(controls.captureState(), RecorderState::Idle);
}

}  // namespace
