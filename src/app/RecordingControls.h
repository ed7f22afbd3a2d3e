// The page "Recording": trajectory and capture buttons, their interval boxes and the states the button texts hold.
#pragma once
#include <string>

#include "app/RecorderView.h"

inline const char* const kTrajectoryStart = "Start, F6";
inline const char* const kTrajectoryStop = "Stop, F7";
inline const char* const kCaptureStart = "Start, F11";
inline const char* const kCaptureStop = "Stop, F12";

enum class RecorderState { Idle, Running, Paused };

class RecordingControls {
public:
    RecordingControls(RecorderView& view, RecorderDialogs& dialogs) : view_(view), dialogs_(dialogs) {}

    // The controls of the page, copied in before and out after each handler.
    struct Trajectory {
        std::string buttonText = kTrajectoryStart;
        bool buttonEnabled = true;
        bool resetEnabled = true;
        bool saveEnabled = true;
        bool intervalEnabled = true;
        double interval = 0.03;
        std::string countText = "No. of Samples: 0000";
    } trajectory;
    struct Capture {
        std::string buttonText = kCaptureStart;
        bool intervalEnabled = true;  // also the fit, show-area, export and sync boxes
        double interval = 0.03;
        std::string countText = "No. of Samples: 0000";
        bool sync = false;
        bool exportImages = false;  // else the movie
    } capture;

    RecorderState trajectoryState() const;
    RecorderState captureState() const;

    void trajectoryButton();  // startRecordButton, and F6 or F7 when its text matches
    void resetTrajectory();   // resetRecordData
    void saveTrajectory();    // saveRecordData
    void setSync(bool ticked);

    // Prepares the image folder or the movie before a capture starts; false when nothing may start.
    bool initiateRecording();
    // After initiateRecording gave true (the button and F11), and the stop (the button and F12).
    void startCapture();
    void stopCapture();
    void captureButton();  // startRecordingImages
    void resetCapture();   // resetImages

    // Any recording back to idle, as before the molecule it belongs to is closed.
    void resetAll();
    // The tick's counter texts while a recorder runs.
    void refreshCounters();

private:
    void startTrajectory();
    void stopTrajectory();

    RecorderView& view_;
    RecorderDialogs& dialogs_;
};
