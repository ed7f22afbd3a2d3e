// Trajectory sampling and saving, and the frame capture into a movie or an image sequence.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include <algorithm>

#include "export/PngWriter.h"
#include "export/WmvFile.h"
#include "geometry/MatrixRoutines.h"
#include "haptics/Haptics.h"
#include "molecule/Protein.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "view/MovieFrames.h"
#include "view/RecordingFiles.h"
#include "view/RecordingInterval.h"
#include "view/RecordingTexts.h"
#include "view/TrajectoryFile.h"

namespace OpenGLForm {

// ---- Trajectory ----

void COpenGL::setSnapShotInterval(float interval) { snapShotInterval = interval; }

// Stamping the start means the first sample waits one full interval.
void COpenGL::startTakingSnapShots()
{
    trajectory_start = ui::performanceCounter();
    takingSnapShots = true;
}

void COpenGL::stopTakingSnapShots() { takingSnapShots = false; }

void COpenGL::resetSnapShotData()
{
    // Resetting also stops sampling, so no sample lands in the cleared list.
    takingSnapShots = false;
    snapShotCounter = 0;
    snapShotData.clear();
}

void COpenGL::recordSnapShotData()
{
    // Before a device is started there is no contact point to read.
    if (haptics == nullptr || !usingHaptics)
        return;
    float scp[3];
    haptics->getSCP(scp[0], scp[1], scp[2]);
    std::array<float, 16> transform = haptics->getTransform();
    float local[3];
    // The contact point is stored in the device's local frame, through its current transform.
    MatrixRoutines<float>::ToLocal(scp, transform.data(), local);
    snapShotData.emplace_back(local);
    // The counter always equals the number of samples held.
    snapShotCounter = int32_t(snapShotData.size());
}

void COpenGL::trajectorySampleStep()
{
    if (!takingSnapShots)
        return;
    trajectory_end = ui::performanceCounter();
    if (recording::intervalPassed(trajectory_start, trajectory_end, trajectory_frequency, snapShotInterval)) {
        recordSnapShotData();
        // Timing restarts from this sample, so a late sample pushes every later one back instead
        // of catching up.
        trajectory_start = trajectory_end;
    }
}

bool COpenGL::saveSnapShots(const std::string& directoryName)
{
    // Nothing is written without an initialised protein and a device object.
    if (!protein || !protein->isInit() || haptics == nullptr)
        return false;
    const std::string source = protein->getInputFilename();
    // Both files are attempted even if the first fails. Each failure shows its own message, and
    // the result is true only when both succeed.
    bool saved = true;
    std::string failure = recording::copyLoadedPdb(source, directoryName);
    if (!failure.empty()) {
        ui::showMessage("The copy of the PDB file could not be saved.\n" + failure);
        saved = false;
    }
    const std::string path =
        directoryName + "/" + recording::trajectoryFileName(recording::inputBaseName(source), snapShotData.size());
    failure = recording::writeFileWhole(
        path, recording::trajectoryText(snapShotData, midPointWhenLoaded.value_or(Vector3d())));
    if (!failure.empty()) {
        ui::showMessage("The probe trajectory could not be saved.\n" + failure);
        saved = false;
    }
    return saved;
}

void COpenGL::showTrajectory(bool trajectory) { showProbeTrajectory = trajectory; }

int COpenGL::getSnapShotCounterInt() const { return snapShotCounter; }
std::string COpenGL::getSnapShotCounter() const { return recording::counterText(snapShotCounter); }

// ---- Frame capture ----

void COpenGL::SetExportToMovie(bool m) { exportToMovie = m; }
void COpenGL::SetExportToImages(bool m) { exportToImages = m; }
void COpenGL::setImageCaptureInterval(float interval) { imageCaptureInterval = interval; }

recording::CaptureRect COpenGL::captureRect() const
{
    // The frozen area is reported while capturing or after the first frame; otherwise the live
    // handle rectangle is reported.
    if (frozenCaptureArea && (capturingImages || imageCaptureCounter > 0))
        return *frozenCaptureArea;
    return {videoMinX, videoMinY, videoMaxX, videoMaxY};
}

bool COpenGL::freezeCaptureArea()
{
    // Cleared first, so a failed freeze leaves neither an area nor a buffer behind.
    frozenCaptureArea.reset();
    image_data.clear();
    const recording::CaptureRect area{videoMinX, videoMinY, videoMaxX, videoMaxY};
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    frozenCaptureArea = area;
    // Four white bytes per pixel: a 200 x 100 area takes 80000 bytes, the size frameCaptureStep
    // checks for.
    image_data.assign(size_t(area.width()) * size_t(area.height()) * 4, 255);
    return true;
}

bool COpenGL::setDestinationFolderForImageDirectory(const std::string& directoryName)
{
    // Without a protein the prefix is built from an empty source name and no copy is made. A
    // failed copy only warns and does not stop the set-up.
    const std::string source = protein ? protein->getInputFilename() : std::string();
    directoryNameForImageExport =
        recording::imageSequencePrefix(directoryName, recording::inputBaseName(source));
    if (protein) {
        std::string failure = recording::copyLoadedPdb(source, directoryName);
        if (!failure.empty())
            ui::showMessage("The copy of the PDB file could not be saved.\n" + failure);
    }
    if (!freezeCaptureArea()) {
        ui::showMessage(recording::kCaptureAreaEmpty);
        return false;
    }
    return true;
}

bool COpenGL::saveMovie(const std::string& filename)
{
    // The previous writer, buffer and frozen area are all discarded before the new set-up.
    wmvFile.reset();
    image_data.clear();
    frozenCaptureArea.reset();
    const int w = videoMaxX - videoMinX, h = videoMaxY - videoMinY;
    // These hold the raw capture size until the ladder sizes replace them after the checks pass.
    VIDEO_WIDTH = w;
    VIDEO_HEIGHT = h;
    // For example, a 700 x 500 capture makes an 800 x 600 movie, and anything wider than 1920 or
    // taller than 1200 is refused. An empty area passes the ladder and is caught by the freeze
    // below.
    std::optional<int> width = recording::movieWidthFor(w), height = recording::movieHeightFor(h);
    if (!width || !height) {
        ui::showMessage(recording::kMovieTooLarge);
        return false;
    }
    if (!freezeCaptureArea()) {
        ui::showMessage(recording::kMovieNotCreated);
        return false;
    }
    VIDEO_WIDTH = *width;
    VIDEO_HEIGHT = *height;
    wmvFile = std::make_unique<CwmvFile>(filename.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT,
                                         recording::movieFrameRate(imageCaptureInterval));
    // The released flag, set right after construction, is how the writer reports that it could not
    // start.
    if (wmvFile->released) {
        // The failed writer stays until the next set-up or reset; nothing is captured with it.
        frozenCaptureArea.reset();
        image_data.clear();
        ui::showMessage(recording::kMovieNotCreated);
        return false;
    }
    return true;
}

void COpenGL::startCapturingImages()
{
    imageCapture_start = ui::performanceCounter();
    capturingImages = true;
}

void COpenGL::stopCapturingImages() { capturingImages = false; }

void COpenGL::resetImageCapture()
{
    imageCaptureCounter = 0;
    // Releasing the writer finishes the movie file.
    wmvFile.reset();
    image_data.clear();
    image_data.shrink_to_fit();
    frozenCaptureArea.reset();
}

int COpenGL::getImageCaptureCounterInt() const { return imageCaptureCounter; }
std::string COpenGL::getImageCaptureCounter() const { return recording::counterText(imageCaptureCounter); }
std::string COpenGL::getCaptureWidth() const { return recording::captureSizeText(captureRect().width()); }
std::string COpenGL::getCaptureHeight() const { return recording::captureSizeText(captureRect().height()); }

void COpenGL::readCaptureArea()
{
    // Requires a frozen area; frameCaptureStep checks it and the buffer size before calling.
    const recording::CaptureRect& area = *frozenCaptureArea;
    // Only the canvas pixels the window really has: a canvas resized under a running capture reads less, and the
    // rest of the frame stays white, never beyond the buffer.
    const recording::CaptureRect visible{0, std::max(0, ScreenHeight - cpHeight), std::min(ScreenWidth, cp.Width),
                                         ScreenHeight};
    recording::ReadBack plan = recording::planReadBack(area, visible);
    // A partial read refills the whole buffer with white first, so pixels from an earlier frame do
    // not survive outside the visible part.
    if (plan.width != area.width() || plan.height != area.height())
        std::fill(image_data.begin(), image_data.end(), 255);
    if (plan.empty() || !hasContext())
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With the row length set to the full area width and the skips set to the plan's offsets, the
    // partial rectangle lands in its place inside the full-size buffer.
    glPixelStorei(GL_PACK_ROW_LENGTH, area.width());
    glPixelStorei(GL_PACK_SKIP_PIXELS, plan.bufferX);
    glPixelStorei(GL_PACK_SKIP_ROWS, plan.bufferY);
    glReadBuffer(GL_BACK);
    // The y offset cpHeight - ScreenHeight is the same one the inset viewport uses.
    glReadPixels(plan.canvasX, plan.canvasY + (cpHeight - ScreenHeight), plan.width, plan.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, image_data.data());
    // Packing returns to GL's defaults, so later reads elsewhere are unaffected.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void COpenGL::frameCaptureStep()
{
    if (!capturingImages)
        return;
    imageCapture_end = ui::performanceCounter();
    if (!recording::intervalPassed(imageCapture_start, imageCapture_end, trajectory_frequency,
                                   imageCaptureInterval))
        return;
    // Timing restarts even when the frame is then skipped.
    imageCapture_start = imageCapture_end;
    // A capture started without its set-up has nothing to read into.
    if (!frozenCaptureArea ||
        image_data.size() != size_t(frozenCaptureArea->width()) * size_t(frozenCaptureArea->height()) * 4)
        return;
    readCaptureArea();
    const int w = frozenCaptureArea->width(), h = frozenCaptureArea->height();
    // Movie export wins when both flags are set and a writer exists; a frame with neither export
    // active is only counted.
    if (exportToMovie && wmvFile) {
        std::vector<uint8_t> frame = recording::packMovieFrame(image_data.data(), w, h, VIDEO_WIDTH, VIDEO_HEIGHT);
        // 24 bits per pixel matches the 3-byte frames; a negative result is a failure.
        if (wmvFile->AppendNewFrame(VIDEO_WIDTH, VIDEO_HEIGHT, frame.data(), 24) < 0) {
            // Released before the messages: frames go on while a message is open and must not append again.
            wmvFile.reset();
            ui::showMessage(recording::kImageAppendFailed);
            ui::showMessage(recording::kMovieAbandoned);
        }
    } else if (exportToImages) {
        const std::string name = recording::imageSequenceFileName(directoryNameForImageExport, imageCaptureCounter);
        if (writeImage4ByteFlip(name.c_str(), w, h, image_data.data(), recording::kImageTitle) != 0) {
            // Once, not on every frame: the capture stops and this frame is not counted.
            capturingImages = false;
            ui::showMessage(recording::kImageWritingFailed);
            return;
        }
    }
    // Also reached after a failed append, so that frame still counts.
    imageCaptureCounter += 1;
}

}  // namespace OpenGLForm
