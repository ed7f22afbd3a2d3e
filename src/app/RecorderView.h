// The view's recording operations and the dialogs that the recording controls ask for a destination.
#pragma once
#include <optional>
#include <string>

class RecorderView {
public:
    virtual ~RecorderView() = default;
    virtual void setSnapShotInterval(float interval) = 0;
    virtual void startTakingSnapShots() = 0;
    virtual void stopTakingSnapShots() = 0;
    virtual void resetSnapShotData() = 0;
    virtual int getSnapShotCounterInt() = 0;
    virtual std::string getSnapShotCounter() = 0;
    // False after the view's own message when a file could not be written.
    virtual bool saveSnapShots(const std::string& folder) = 0;
    virtual void setImageCaptureInterval(float interval) = 0;
    virtual void startCapturingImages() = 0;
    virtual void stopCapturingImages() = 0;
    virtual void resetImageCapture() = 0;
    virtual int getImageCaptureCounterInt() = 0;
    virtual std::string getImageCaptureCounter() = 0;
    // False after the view's own message when the image sequence cannot be set up.
    virtual bool setDestinationFolderForImageDirectory(const std::string& folder) = 0;
    virtual bool saveMovie(const std::string& path) = 0;
};

// Each returns the chosen path, or nothing when the dialog was cancelled.
class RecorderDialogs {
public:
    virtual ~RecorderDialogs() = default;
    virtual std::optional<std::string> chooseTrajectoryFolder() = 0;
    virtual std::optional<std::string> chooseImageFolder() = 0;
    virtual std::optional<std::string> chooseMovieFile() = 0;
};
