// The view's recorders on the real display: trajectory sampling and saving, image sequences and movies of the
// capture area read back from the view's own back buffer, timed by the manual clock.
#include "support/ViewTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GlHarness.h"
#include "export/MovieReader.h"
#include "export/WmvFile.h"
#include "haptics/Haptics.h"
#include "molecule/Protein.h"
#include "support/ScratchDir.h"
#include "view/MovieFrames.h"

using namespace OpenGLForm;
using testsupport::readWholeFile;
using testsupport::ScratchDir;
using viewtest::manualClock;
using viewtest::messages;

namespace {

namespace fs = std::filesystem;

class RecordingViewTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The harness's object brings LeakSanitizer's list of Mesa's and libdbus's process-long caches.
        static std::string (*volatile const harness)() = &glharness::contextDescription;
        (void)harness;
        // The base fixture is set up only after the harness symbol is referenced.
        viewtest::ViewTest::SetUp();
    }
    void TearDown() override
    {
        if (view) {
            // The capture is reset first, while the view still has its haptics and molecule.
            view->resetImageCapture();
            // The view's pointer is cleared before device.reset destroys the object, so the view
            // never holds a dangling pointer.
            view->haptics = nullptr;
            view->usingHaptics = false;
            view->protein.reset();
        }
        device.reset();
        viewtest::ViewTest::TearDown();
    }

    // A small molecule loaded as 1abc.pdb from its own folder.
    void loadMolecule(const ScratchDir& folder)
    {
        source = folder.file("1abc.pdb");
        // The test molecule is copied under the name 1abc.pdb, so output files carry the base name
        // "1abc".
        fs::copy_file(std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb", source);
        view->protein = std::make_unique<Protein>();
        view->protein->init(source);
        ASSERT_TRUE(view->protein->isInit());
        // Saving adds this midpoint back: a sample at (15, -20, 1000) is expected in the file as
        // (11.5, 18, 70), that is (15 + 100) / 10, (-20 + 200) / 10 and (1000 - 300) / 10.
        view->midPointWhenLoaded = Vector3d(100.0f, 200.0f, -300.0f);
    }

    // A device object that was never started: the contact point and transform are set by hand.
    void attachDevice(Vector3d scp)
    {
        // Nothing starts this device, so SCP and hapticTransform stay exactly as the test sets
        // them.
        device = std::make_unique<Haptics>(640.0f, 400.0f, nullptr);
        device->SCP = scp;
        view->haptics = device.get();
        view->usingHaptics = true;
    }

    // The back buffer filled with one colour, as a frame would leave it before its capture.
    void paint(float r, float g, float b)
    {
        ASSERT_TRUE(view->makeCurrent());
        glDrawBuffer(GL_BACK);
        glClearColor(r, g, b, 1.0f);
        // Clearing the back buffer stands for a rendered frame, since the capture reads the back
        // buffer.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void area(int minX, int minY, int maxX, int maxY)
    {
        // These are the live capture-area edges that a recording freezes when it starts.
        view->videoMinX = minX, view->videoMinY = minY, view->videoMaxX = maxX, view->videoMaxY = maxY;
    }

    // One frame's capture hook after `seconds` on the clock.
    void frameAfter(double seconds)
    {
        manualClock().advanceSeconds(seconds);
        // Only the capture hook runs, not a full frame.
        view->frameCaptureStep();
    }

    std::unique_ptr<Haptics> device;
    std::string source;
};

TEST_F(RecordingViewTest, TrajectorySamplesStrictlyAfterTheIntervalAndOnlyWithAStartedDevice)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    // At 0.05 s and the manual clock's rate, the interval is 50000 counts.
    view->setSnapShotInterval(0.05f);
    view->startTakingSnapShots();
    manualClock().advanceSeconds(0.2);
    // There is no device object yet, so there is nothing to sample.
    view->trajectorySampleStep();
    EXPECT_EQ(view->getSnapShotCounterInt(), 0) << "no device object: nothing to read";
    attachDevice({5.0f, 6.0f, 7.0f});
    view->usingHaptics = false;
    manualClock().advanceSeconds(0.2);
    view->trajectorySampleStep();
    EXPECT_EQ(view->getSnapShotCounterInt(), 0) << "a device object that was not started";

    view->usingHaptics = true;
    // Starting again restarts the interval, so the 0.4 s already passed does not count.
    view->startTakingSnapShots();
    manualClock().advance(50000);  // exactly the interval
    view->trajectorySampleStep();
    // Exactly the interval is not enough; one more count is needed.
    EXPECT_EQ(view->getSnapShotCounterInt(), 0);
    manualClock().advance(1);
    view->trajectorySampleStep();
    ASSERT_EQ(view->getSnapShotCounterInt(), 1);
    EXPECT_EQ(view->snapShotData[0], Vector3d(5.0f, 6.0f, 7.0f));
    // The sample is the contact point in molecule coordinates: the inverse of the haptic transform.
    device->hapticTransform[12] = 1.0f;
    device->hapticTransform[13] = 2.0f;
    manualClock().advanceSeconds(0.06);
    view->trajectorySampleStep();
    ASSERT_EQ(view->getSnapShotCounterInt(), 2);
    EXPECT_EQ(view->snapShotData[1], Vector3d(4.0f, 4.0f, 7.0f));
    EXPECT_EQ(view->getSnapShotCounter(), "0002");

    view->stopTakingSnapShots();
    // While stopped, even a full second adds no sample.
    manualClock().advanceSeconds(1.0);
    view->trajectorySampleStep();
    EXPECT_EQ(view->getSnapShotCounterInt(), 2);
    view->startTakingSnapShots();
    manualClock().advanceSeconds(0.06);
    view->trajectorySampleStep();
    // The counter and data run on from 2, because a start does not clear them.
    EXPECT_EQ(view->getSnapShotCounterInt(), 3) << "a new start appends";
    // The reset clears the samples and the counter and also stops the sampling.
    view->resetSnapShotData();
    EXPECT_EQ(view->getSnapShotCounterInt(), 0);
    EXPECT_TRUE(view->snapShotData.empty());
    EXPECT_FALSE(view->isTakingSnapShots());
}

TEST_F(RecordingViewTest, SavedTrajectoryHasItsCopyBesideItAndNeverOverwritesTheSource)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    ScratchDir in("traj-in"), out("traj-out");
    loadMolecule(in);
    attachDevice({0, 0, 0});
    view->snapShotData = {{15.0f, -20.0f, 1000.0f}, {0, 0, 0}, {1, 2, 3}};
    // The counter is set by hand to match the three samples.
    view->snapShotCounter = 3;
    const std::string original = readWholeFile(source);

    ASSERT_TRUE(view->saveSnapShots(out.path.string()));
    // The trajectory name is probeTrajectory_, the base name, _1_ and the sample count, then .pdb.
    const std::string trajectory = readWholeFile(out.file("probeTrajectory_1abc_1_3.pdb"));
    // Every record is 81 bytes: 80 columns and a newline.
    EXPECT_EQ(trajectory.substr(0, 81), "MODEL        0" + std::string(66, ' ') + "\n");
    EXPECT_EQ(trajectory.substr(81, 81),
              "HETATM    1  O   HOH     1      11.500  18.000  70.000  1.00 67.53           O  \n");
    // Each sample takes three 81-byte records: 3 * 81 = 243 bytes.
    EXPECT_EQ(trajectory.size(), 3u * 243u);
    EXPECT_EQ(readWholeFile(out.file("1abc.pdb")), original);

    // Saved into the loaded file's own folder: the trajectory is written, the source stays whole.
    ASSERT_TRUE(view->saveSnapShots(in.path.string()));
    // Saving into the source's own folder still leaves the loaded file whole.
    EXPECT_EQ(readWholeFile(source), original);
    EXPECT_TRUE(fs::exists(in.file("probeTrajectory_1abc_1_3.pdb")));
    EXPECT_TRUE(messages().texts.empty());

    // A folder that does not exist: both failures are said, nothing looks saved.
    EXPECT_FALSE(view->saveSnapShots(out.file("missing")));
    ASSERT_EQ(messages().texts.size(), 2u);
    EXPECT_NE(messages().texts[0].find("copy of the PDB file"), std::string::npos);
    EXPECT_NE(messages().texts[1].find("probe trajectory"), std::string::npos);
    EXPECT_EQ(view->getSnapShotCounterInt(), 3) << "saving keeps the samples";
}

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const std::string& path)
{
    std::string bytes = readWholeFile(path);
    // The first 24 bytes must be present: the PNG signature (8), the header chunk's length and
    // type (8), then width and height.
    if (bytes.size() < 24)
        return {0, 0};
    auto be32 = [&](size_t at) {
        // PNG stores width and height as big-endian 32-bit values at bytes 16 and 20.
        return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
               int(uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST_F(RecordingViewTest, ImageSequenceNumbersOnAcrossStopAndStartUntilReset)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    ScratchDir in("png-in"), out("png-out");
    loadMolecule(in);
    // With the upper edges exclusive, this area is 201 x 100 pixels.
    area(20, 10, 221, 110);
    view->SetExportToMovie(false);
    view->SetExportToImages(true);
    view->setImageCaptureInterval(0.03f);
    // Choosing the folder sets the file-name prefix and copies the loaded PDB file beside the
    // images.
    ASSERT_TRUE(view->setDestinationFolderForImageDirectory(out.path.string()));
    EXPECT_EQ(view->directoryNameForImageExport, out.path.string() + "/imageSequence_1abc_");
    EXPECT_EQ(readWholeFile(out.file("1abc.pdb")), readWholeFile(source));
    paint(0.2f, 0.4f, 0.6f);

    view->startCapturingImages();
    frameAfter(0.02);
    EXPECT_EQ(view->getImageCaptureCounterInt(), 0) << "before the interval";
    // After 0.02 + 0.02 = 0.04 s the 0.03 s interval is exceeded and the first image is taken; the
    // next 0.031 s takes the second.
    frameAfter(0.02);
    frameAfter(0.031);
    EXPECT_EQ(view->getImageCaptureCounterInt(), 2);
    view->stopCapturingImages();
    frameAfter(1.0);
    EXPECT_EQ(view->getImageCaptureCounterInt(), 2);
    // While frames exist the recorded area stays as it was set up, whatever happens to the live one.
    area(0, 0, 50, 50);
    // The frozen area still reports 201 wide, although the live area is now 50 wide.
    EXPECT_EQ(view->captureRect(), (recording::CaptureRect{20, 10, 221, 110}));
    EXPECT_EQ(view->getCaptureWidth(), "0201");
    view->startCapturingImages();
    frameAfter(0.031);
    // Numbering runs on across the stop and start, so files 0, 1 and 2 exist.
    EXPECT_EQ(view->getImageCaptureCounter(), "0003");
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(pngSize(out.file("imageSequence_1abc_" + std::to_string(n) + ".png")), std::make_pair(201, 100))
            << n;
    EXPECT_FALSE(fs::exists(out.file("imageSequence_1abc_3.png")));

    view->resetImageCapture();
    EXPECT_EQ(view->getImageCaptureCounterInt(), 0);
    // The reset frees the read-back buffer and lets captureRect follow the live area again.
    EXPECT_TRUE(view->image_data.empty());
    EXPECT_EQ(view->captureRect(), (recording::CaptureRect{0, 0, 50, 50})) << "editable again after the reset";
    EXPECT_TRUE(messages().texts.empty());
}

TEST_F(RecordingViewTest, FailedImageWriteStopsTheCaptureWithOneMessage)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    ScratchDir out("png-fail");
    area(10, 0, 110, 100);
    view->SetExportToMovie(false);
    view->SetExportToImages(true);
    const std::string folder = out.file("sequence");
    fs::create_directory(folder);
    ASSERT_TRUE(view->setDestinationFolderForImageDirectory(folder));
    // The folder is removed after it was accepted, so the first image write fails.
    fs::remove(folder);
    paint(1, 1, 1);
    view->startCapturingImages();
    for (int i = 0; i < 5; ++i)
        frameAfter(0.05);
    // Five frames produce one message, because the first failed write stops the capture.
    ASSERT_EQ(messages().texts.size(), 1u);
    EXPECT_EQ(messages().texts[0], "Image Writing Failed");
    EXPECT_FALSE(view->isCapturingImages());
    EXPECT_EQ(view->getImageCaptureCounterInt(), 0) << "the frame that was not written is not counted";
}

TEST_F(RecordingViewTest, MovieOfTheCaptureAreaDecodesWithItsFramesSizeAndRate)
{
    VIEW_OR_UNAVAILABLE(900, 400);
    ScratchDir out("movie-view");
    const std::string path = out.file("capture.wmv");
    // A 700 x 300 area, which the size ladder makes an 800 x 360 movie.
    area(10, 0, 710, 300);
    view->setImageCaptureInterval(0.1f);
    ASSERT_TRUE(view->saveMovie(path)) << (messages().texts.empty() ? "" : messages().texts[0]);
    EXPECT_EQ(view->VIDEO_WIDTH, 800);
    EXPECT_EQ(view->VIDEO_HEIGHT, 360);
    // The read-back buffer holds the area as RGBA: 700 * 300 * 4 = 840000 bytes.
    EXPECT_EQ(view->image_data.size(), 700u * 300u * 4u);

    view->startCapturingImages();
    for (int k = 0; k < 12; ++k) {
        // Red alternates between 0.1 and 0.9 each frame, and every 0.101 s step passes the 0.1 s
        // interval once.
        paint(k % 2 ? 0.9f : 0.1f, 0.2f, 0.8f);
        frameAfter(0.101);
    }
    EXPECT_EQ(view->getImageCaptureCounterInt(), 12);
    view->stopCapturingImages();
    view->resetImageCapture();  // finishes the file
    EXPECT_TRUE(messages().texts.empty());

    DecodedMovie movie = decodeMovie(path);
    ASSERT_EQ(movie.error, "");
    EXPECT_EQ(movie.width, 800);
    EXPECT_EQ(movie.height, 360);
    EXPECT_EQ(movie.frames.size(), 12u);
    EXPECT_NEAR(movie.frameRate, 10.0, 0.01);
    ASSERT_EQ(movie.frames.size(), 12u);
    for (int k : {0, 1}) {
        const std::vector<uint8_t>& f = movie.frames[size_t(k)];
        auto at = [&](int x, int yFromTop) { return &f[(size_t(yFromTop) * 800 + size_t(x)) * 3]; };
        // Row 200 from the top is row 159 from the bottom, inside the capture. The expected bytes
        // are blue 0.8 * 255 = 204 first, green 51, and red 26 or 230 last.
        const uint8_t* inside = at(300, 200);
        EXPECT_NEAR(inside[0], 204, 16) << k;
        EXPECT_NEAR(inside[1], 51, 16) << k;
        EXPECT_NEAR(inside[2], k % 2 ? 230 : 26, 16) << k;
        // Column 780 lies right of the 700 columns, and row 20 lies in the 60 rows above the
        // capture.
        for (const uint8_t* white : {at(780, 200), at(300, 20)})
            EXPECT_GT(white[2], 230) << k;
    }
}

TEST_F(RecordingViewTest, CanvasChangesUnderARunningMovieNeverChangeItsFrames)
{
    VIEW_OR_UNAVAILABLE(900, 400);
    ScratchDir out("movie-resize");
    const std::string path = out.file("resized.wmv");
    area(10, 0, 710, 300);
    view->setImageCaptureInterval(0.1f);
    ASSERT_TRUE(view->saveMovie(path));
    view->startCapturingImages();
    paint(0.1f, 0.2f, 0.8f);
    frameAfter(0.101);
    // Fit-to-window on a smaller canvas moves the live area; the recording goes on with the frozen one, read
    // only where the canvas still has pixels.
    view->fitToWindow = true;
    // Fitting to the 300 x 200 canvas moves the live area's right edge to 290, but the recording
    // keeps its frozen area.
    view->ReSizeGLScene(300, 200);
    EXPECT_EQ(view->videoMaxX, 290);
    paint(0.1f, 0.2f, 0.8f);
    frameAfter(0.101);
    view->fitToWindow = false;
    view->ReSizeGLScene(900, 400);
    frameAfter(0.101);
    // After the resizes the frozen area and the buffer size are both unchanged.
    EXPECT_EQ(view->captureRect(), (recording::CaptureRect{10, 0, 710, 300}));
    EXPECT_EQ(view->image_data.size(), 700u * 300u * 4u);
    view->resetImageCapture();
    EXPECT_TRUE(messages().texts.empty());

    DecodedMovie movie = decodeMovie(path);
    ASSERT_EQ(movie.error, "");
    EXPECT_EQ(movie.width, 800);
    EXPECT_EQ(movie.height, 360);
    ASSERT_EQ(movie.frames.size(), 3u);
    // In the small canvas's frame, what lay outside it is white.
    const std::vector<uint8_t>& small = movie.frames[1];
    auto at = [&](int x, int yFromTop) { return &small[(size_t(yFromTop) * 800 + size_t(x)) * 3]; };
    // Frame column 100 is canvas column 110 (the area starts at 10), which lies inside the
    // 300-wide canvas.
    EXPECT_LT(at(100, 300)[2], 60) << "inside the small canvas: the painted blue";
    // Frame column 500 is canvas column 510, which lies beyond the small canvas, so that part of
    // the frame is white.
    EXPECT_GT(at(500, 300)[2], 230) << "beyond the small canvas: white";
}

TEST_F(RecordingViewTest, MovieSetUpRefusesWithItsTexts)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    ScratchDir out("movie-refused");
    // At 1921 wide the area is past the largest movie width; at 1201 high it is past the largest
    // movie height.
    area(0, 0, 1921, 300);
    EXPECT_FALSE(view->saveMovie(out.file("wide.wmv")));
    area(0, 0, 300, 1201);
    EXPECT_FALSE(view->saveMovie(out.file("tall.wmv")));
    area(10, 0, 310, 200);
    // A name the writer cannot take.
    EXPECT_FALSE(view->saveMovie(out.file(std::string(1100, 'm') + ".wmv")));
    ASSERT_EQ(messages().texts.size(), 3u);
    EXPECT_EQ(messages().texts[0], recording::kMovieTooLarge);
    EXPECT_EQ(messages().texts[1], recording::kMovieTooLarge);
    EXPECT_EQ(messages().texts[2], recording::kMovieNotCreated);
    // No set-up freezes the area, so it still follows the live edges.
    EXPECT_EQ(view->captureRect(), (recording::CaptureRect{10, 0, 310, 200})) << "nothing frozen";
    messages().clear();

    // A folder that does not exist shows itself at the first frame: the movie is abandoned, counting goes on.
    // A frame drawn while the first message is open appends nothing more.
    ASSERT_TRUE(view->saveMovie(out.file("missing/folder.wmv")));
    view->startCapturingImages();
    paint(1, 1, 1);
    // A frame runs while the first message is open, as it would during a live frame loop.
    messages().whileOpen = [&] { frameAfter(0.05); };
    frameAfter(0.05);
    ASSERT_EQ(messages().texts.size(), 2u);
    EXPECT_EQ(messages().texts[0], recording::kImageAppendFailed);
    EXPECT_EQ(messages().texts[1], recording::kMovieAbandoned);
    EXPECT_EQ(view->wmvFile, nullptr);
    // Both frames are counted, the inner one included, although the movie was abandoned.
    EXPECT_EQ(view->getImageCaptureCounterInt(), 2);
    view->resetImageCapture();

    // At an interval of 0 the movie gets the fastest rate instead of an infinite one.
    view->setImageCaptureInterval(0.0f);
    ASSERT_TRUE(view->saveMovie(out.file("fast.wmv")));
    // movieFrameRate caps an interval of 0 at 1000 frames per second.
    EXPECT_EQ(view->wmvFile->frameRate, 1000u);
}

TEST_F(RecordingViewTest, OverlayLandsOnTheCanvasInTheColoursOfTheState)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    ScratchDir in("overlay");
    loadMolecule(in);
    view->showCaptureArea = true;
    area(100, 50, 401, 250);
    auto probe = [&](int x, int y) {
        std::array<uint8_t, 4> p{};
        glReadBuffer(GL_BACK);
        // The y given is counted from the canvas bottom and shifted by the difference between
        // cpHeight and ScreenHeight, to give window rows.
        glReadPixels(x, y + (cpHeight - ScreenHeight), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    paint(1, 1, 1);
    view->captureAreaOverlayStep();
    // Pixel (200, 50) lies on the area's bottom edge.
    EXPECT_EQ(probe(200, 50), (std::array<int, 3>{255, 0, 0})) << "red outline while editable";
    // A point 10 pixels inside the lower-left corner falls on a corner mark.
    EXPECT_EQ(probe(110, 60), (std::array<int, 3>{0, 0, 0})) << "black corner mark";
    EXPECT_EQ(probe(200, 150), (std::array<int, 3>{255, 255, 255}));

    view->SetExportToMovie(false);
    view->SetExportToImages(true);
    ScratchDir out("overlay-png");
    ASSERT_TRUE(view->setDestinationFolderForImageDirectory(out.path.string()));
    view->startCapturingImages();
    paint(1, 1, 1);
    view->captureAreaOverlayStep();
    EXPECT_EQ(probe(200, 50), (std::array<int, 3>{0, 255, 0})) << "green while capturing";
    // Half grey reads back as 128.
    EXPECT_EQ(probe(110, 60), (std::array<int, 3>{128, 128, 128}));
    view->showCaptureArea = false;
    paint(1, 1, 1);
    view->captureAreaOverlayStep();
    EXPECT_EQ(probe(200, 50), (std::array<int, 3>{255, 255, 255})) << "hidden";
}

}  // namespace

namespace {

TEST_F(RecordingViewTest, InsetSitsTopLeftWithItsOutlineAndAFixedSizeHandle)
{
    VIEW_OR_UNAVAILABLE(640, 400);
    ScratchDir in("inset");
    loadMolecule(in);
    // Far from the molecule, so that the inset shows its background alone.
    attachDevice({0.0f, 0.0f, 5000.0f});
    view->setBackgroundColor(Vector3d(0.0f, 1.0f, 0.0f));
    view->setShowProbeCamView(true);
    // Shadows are switched on so the test can check that the inset step restores them.
    view->shadows = true;
    // The device was never started, so it has no display lists for its box.
    view->showWorkspace = false;
    // A plain blue handle icon shows where the handle lands.
    std::vector<uint8_t> blue(16 * 16 * 4);
    for (size_t i = 0; i < blue.size(); i += 4)
        blue[i + 2] = blue[i + 3] = 255;
    GLuint icon = 0;
    glGenTextures(1, &icon);
    glBindTexture(GL_TEXTURE_2D, icon);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue.data());
    // The swap installs the blue icon and keeps the view's own texture id in `icon`, so the second
    // swap can restore it and delete the test's texture.
    std::swap(view->resizeWindowHandleTexture, icon);

    auto probe = [&](int x, int yFromTop) {
        std::array<uint8_t, 4> p{};
        glReadBuffer(GL_BACK);
        // Rows are counted from the window's top, so the read row is cpHeight - 1 - yFromTop.
        glReadPixels(x, cpHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> white{255, 255, 255}, green{0, 255, 0}, grey{128, 128, 128}, handle{0, 0, 255};
    // At both widths the handle is expected to stay 32 x 32.
    for (float width : {128.0f, 300.0f}) {
        SCOPED_TRACE(width);
        view->camViewWidth = width;
        view->camViewHeight = 100.0f;
        paint(1, 1, 1);
        // The error queue is drained first, so the check after the inset sees only errors the
        // inset step raised.
        while (glGetError() != GL_NO_ERROR) {
        }
        view->probeCamInsetStep();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const int w = int(width);
        EXPECT_EQ(probe(w / 2, 1), grey) << "the outline along the top";
        EXPECT_EQ(probe(1, 50), grey);
        EXPECT_EQ(probe(w / 2, 50), green) << "the background inside";
        EXPECT_EQ(probe(w + 3, 50), white) << "nothing beyond the inset";
        EXPECT_EQ(probe(w / 2, 103), white);
        // The handle: 32 x 32 pixels in the lower right corner.
        EXPECT_EQ(probe(w - 16, 100 - 16), handle);
        EXPECT_EQ(probe(w - 30, 100 - 30), handle);
        EXPECT_EQ(probe(w - 36, 100 - 16), green);
        EXPECT_EQ(probe(w - 16, 100 - 36), green);
        EXPECT_TRUE(view->shadows) << "shadows come back after the inset";
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        // The inset step must leave the viewport at the full screen size.
        EXPECT_EQ(vp[2], ScreenWidth);
        EXPECT_EQ(vp[3], ScreenHeight);
    }
    std::swap(view->resizeWindowHandleTexture, icon);
    glDeleteTextures(1, &icon);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
