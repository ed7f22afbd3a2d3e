// The main window's view controls on the real view (xcb under Xvfb): for each control, what it sets in the
// view and what the next frame then draws. The servo loop runs on the manual clock, so that a frame changes
// only with the control.
#include "support/ViewTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GlHarness.h"
#include "view/FramePictures.h"
#include "app/MainWindow.h"
#include "app/StatusText.h"
#include "haptics/ViewMatrices.h"
#include "platform/ui/FrameTimer.h"
#include "support/ScratchDir.h"
#include "support/WaitFor.h"

using OpenGLForm::COpenGL;
using OpenGLForm::FrameStep;
using Qen::Form1;

namespace {

// Carbons in two layers with a hydrogen on each front atom, and three waters in front of them.
std::string molecule()
{
    // The text is built as fixed-column PDB records, one per call of atom; serial counts every
    // record, while residue is advanced by the loops below, so a carbon and its hydrogen share one
    // residue number.
    std::string text;
    int serial = 1, residue = 1;
    auto atom = [&](const char* record, const char* name, const char* resName, double x, double y, double z,
                    const char* element) {
        char line[100];
        // The fields land in PDB columns: record name padded to six, serial in five, atom name,
        // residue name, chain A, residue number, then x, y and z in eight characters with three
        // decimals, occupancy, B-factor and the element at the end; one record is 78 characters
        // and a newline, well inside the buffer, and snprintf truncates rather than overruns
        // should a field grow.
        std::snprintf(line, sizeof line, "%-6s%5d  %-3s %3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                      record, serial++, name, resName, residue, x, y, z, element);
        text += line;
    };
    // Two layers of a 3 by 3 grid spaced 3 apart give 18 carbons, layer 0 at z = 0 in front of
    // layer 1 at z = -3.
    for (int layer = 0; layer < 2; ++layer)
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                const double x = 3.0 * i, y = 3.0 * j, z = -3.0 * layer;
                atom("ATOM", "C", "ALA", x, y, z, "C");
                // Only front-layer carbons get a hydrogen, offset by (0.4, 0.4, 1.6), so nine
                // hydrogens; the test requires a nonzero hydrogen count after loading.
                if (layer == 0)
                    atom("ATOM", "H", "ALA", x + 0.4, y + 0.4, z + 1.6, "H");
                ++residue;
            }
    // The three waters sit at z = 3, ahead of the hydrogens at z = 1.6, and each lies outside the
    // grid's ±3 square in x or y.
    for (const std::array<double, 3>& w : {std::array<double, 3>{-6.5, 4.0, 3.0}, {6.5, -4.0, 3.0}, {0, -6.5, 3.0}}) {
        atom("HETATM", "O", "HOH", w[0], w[1], w[2], "O");
        ++residue;
    }
    return text;
}

// Records each step the frame reports, in order; frame() attaches it only around the one draw it
// keeps.
struct StepRecorder final : OpenGLForm::FrameObserver {
    std::vector<FrameStep> steps;
    GLint program = -1;  // current once the frame has made its program current
    void frameStep(FrameStep step) override
    {
        // The program is queried inside the callback because the one bound at this step is what
        // the two-light row compares; if the step never comes, program stays -1.
        if (step == FrameStep::CameraMatrices)
            glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        steps.push_back(step);
    }
};

// One kept frame plus the view state read right after it, so each row can compare a before and an
// after.
struct Frame {
    glharness::Image image;
    std::vector<float> depth;
    std::vector<FrameStep> steps;
    GLint program = -1;
    float cameraZ = 0;  // of the published model-view matrix
    // newCamZ serves the zoom rows; slabAmount and planeHeight serve the wheel rows, which require
    // the view value unchanged.
    float newCamZ = 0;
    float slabAmount = 0, planeHeight = 0;
    bool has(FrameStep s) const { return std::find(steps.begin(), steps.end(), s) != steps.end(); }
};

// A pixel counts as changed when its summed absolute RGB difference exceeds 0.02: (0.01, 0.01,
// 0.005) sums to 0.025 and counts, 0.01 in one channel alone does not; frames of different size
// count as wholly changed, the first frame's area.
int changedPixels(const Frame& a, const Frame& b)
{
    if (a.image.width != b.image.width || a.image.height != b.image.height)
        return a.image.width * a.image.height;
    int n = 0;
    for (int y = 0; y < a.image.height; ++y)
        for (int x = 0; x < a.image.width; ++x) {
            const float* p = a.image.pixel(x, y);
            const float* q = b.image.pixel(x, y);
            n += std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]) > 0.02f ? 1 : 0;
        }
    return n;
}

// The stylus points into the screen, so its arrow is seen end on, in the probe's colour: it shows in depth.
testing::AssertionResult nearerSomewhere(const Frame& before, const Frame& after)
{
    // Depths are compared index by index over the shorter buffer; a pixel counts only if it came
    // nearer by more than 1e-5, and 20 such pixels pass.
    int n = 0;
    for (size_t i = 0; i < std::min(before.depth.size(), after.depth.size()); ++i)
        n += after.depth[i] + 1e-5f < before.depth[i] ? 1 : 0;
    if (n >= 20)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the next frame drew nearer at " << n << " pixels";
}

using Check = std::function<testing::AssertionResult(Form1&, COpenGL&, const Frame& before, const Frame& after)>;

// Rows whose control adds a large picture pass a higher bar than the default of 20 pixels.
testing::AssertionResult changes(const Frame& before, const Frame& after, int atLeast = 20)
{
    const int n = changedPixels(before, after);
    if (n >= atLeast)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the next frame changed " << n << " pixels";
}

// Exact: no pixel may pass the 0.02 threshold, for controls that must not reach the view.
testing::AssertionResult same(const Frame& before, const Frame& after)
{
    const int n = changedPixels(before, after);
    if (n == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the next frame changed " << n << " pixels";
}

testing::AssertionResult that(bool holds, const char* what)
{
    return holds ? testing::AssertionSuccess() : testing::AssertionFailure() << what;
}

// One wheel notch upward (angle delta 120, no pixel delta) at local (5, 5), sent straight to the
// widget with sendEvent, so it gets the event whatever is under the real cursor.
void wheelOver(QWidget* w)
{
    QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

// One control under test: prepare may be null, act is the user's action, and the two checks see
// the frames from before and after it.
struct Row {
    const char* control;
    std::function<void(Form1&)> prepare;  // before the frame the row compares with
    std::function<void(Form1&)> act;
    Check sets;  // what the view holds afterwards
    Check next;  // what the next frame draws
};

class ViewControls : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        if (window) {
            // The timer stops first so no tick draws while the device is released and the window
            // destroyed.
            window->frameTimer().stop();
            if (window->OpenGL)
                viewtest::releaseDevice(window->OpenGL, device);
        }
        // The window goes before the base fixture's teardown.
        window.reset();
        viewtest::ViewTest::TearDown();
    }

    // The frame the tick draws, once the camera has eased onto its zoom target.
    Frame frame()
    {
        COpenGL& v = *window->OpenGL;
        // Draws and swaps until currentCamZ equals newCamZ exactly, at most 200 times; if the
        // camera has not arrived by then the frame is taken anyway and the zoom rows judge what it
        // shows.
        for (int i = 0; i < 200 && v.currentCamZ != v.newCamZ; ++i) {
            viewtest::drawFrame(v);
            v.SwapOpenGLBuffers();
        }
        StepRecorder recorder;
        // The observer is attached only for this draw, so the recorded steps belong to the kept
        // frame alone.
        v.frameObserver = &recorder;
        viewtest::drawFrame(v);
        v.frameObserver = nullptr;
        Frame f;
        // Colour and depth are both read before the swap at the end, while the back buffer still
        // holds this frame.
        f.image = viewtest::readBackBuffer();
        f.depth.resize(size_t(f.image.width) * size_t(f.image.height));
        glReadPixels(0, 0, f.image.width, f.image.height, GL_DEPTH_COMPONENT, GL_FLOAT, f.depth.data());
        f.steps = recorder.steps;
        f.program = recorder.program;
        // Index 14 of the published model-view matrix is what the zoom rows read as the camera's
        // z.
        f.cameraZ = sharedViewMatrices.copy().modelView[14];
        f.newCamZ = v.newCamZ;
        f.slabAmount = v.slabAmount;
        f.planeHeight = v.planeHeightOffset;
        // Any GL error from the draw or the readbacks fails here, tagged with the row's trace.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        v.SwapOpenGLBuffers();
        return f;
    }

    std::unique_ptr<Form1> window;
    std::unique_ptr<SensAbleHaptics> device;
};

// A missing shader gives 0, the value glGetIntegerv reports when no program is current.
GLuint programOf(const std::unique_ptr<GLSL::GLShader>& p) { return p ? p->program : 0; }

TEST_F(ViewControls, EachControlSetsTheViewAndChangesTheNextFrame)
{
    window = std::make_unique<Form1>();
    Form1& w = *window;
    // With the timer stopped, frames come only from frame(), so nothing moves between a row's
    // before and after except its control.
    w.frameTimer().stop();
    // A display without a GL context skips the test instead of failing it.
    if (!w.OpenGL || !w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("the view made no GL context on this display");
    w.setGeometry(0, 0, 900, 600);
    w.show();
    // The window must be exposed before the view's context can be made current.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testsupport::kWaitBoundMs));
    QCoreApplication::processEvents();
    COpenGL& v = *w.OpenGL;
    ASSERT_TRUE(v.makeCurrent());
    ASSERT_TRUE(v.shaderYESNO) << "the programs need OpenGL 2.0";

    testsupport::ScratchDir dir("controls");
    const std::string file = dir.file("hydrated.pdb");
    ASSERT_TRUE(testsupport::writeWholeFile(file, molecule()));
    ASSERT_TRUE(viewtest::loadIntoView(v, file));
    ASSERT_GT(v.protein->hydrogenCount, 0);
    device = viewtest::attachDevice(v);
    ASSERT_TRUE(device) << "the simulated device did not start";
    // The hand is placed at the origin before any frame is kept, so the probe stands still across
    // all rows.
    viewtest::moveHand(Vector3d(0, 0, 0), 200);
    // The probe's path through the front atoms, for the trajectory.
    v.snapShotData.clear();
    // Thirteen points on the diagonal from (-60, -60, 20) to (60, 60, 20), 10 apart, at a depth in
    // front of the molecule.
    for (int i = -6; i <= 6; ++i)
        v.snapShotData.push_back(Vector3d(10.0f * i, 10.0f * i, 20.0f));
    w.setExplorationPagesEnabled(true);

    // Rows run in order and leave their controls on, so each before frame already holds every
    // earlier row's effect; the zoom rows, for instance, draw with the light, inset, arrow, water
    // and hydrogens shown.
    const Row rows[] = {
        {"Show Haptic Light", nullptr, [](Form1& w) { w.showHapticLight->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.showHapticLight->isChecked() && v.haptics->isHapticLightEnabled(), "haptic light on");
         },
         [](Form1&, COpenGL& v, const Frame& before, const Frame& after) {
             // The program current at the camera-matrix step must be the two-light shader's, not
             // just any program that happens to change pixels.
             if (after.program != GLint(programOf(v.perPixelTwoLight)))
                 return testing::AssertionFailure() << "program " << after.program << " is not the two-light one";
             return changes(before, after);
         }},
        {"Show Probe Camera", nullptr, [](Form1& w) { w.showProbeCamera->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.showProbeCamera->isChecked() && v.showProbeCamView, "inset on");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) {
             // The step must be missing before and present after, so the click itself adds the
             // inset; 1000 pixels asks for a whole picture, not a few edge pixels.
             if (before.has(FrameStep::ProbeCamInset) || !after.has(FrameStep::ProbeCamInset))
                 return testing::AssertionFailure() << "the inset step was not added";
             return changes(before, after, 1000);
         }},
        {"Show Device Direction", nullptr, [](Form1& w) { w.showDeviceDirection->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.showDeviceDirection->isChecked() && v.showDeviceDirection, "direction on");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return nearerSomewhere(before, after); }},
        {"Show \"Ghost\" Water", nullptr, [](Form1& w) { w.toggleWater->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.toggleWater->isChecked() && v.waters, "waters on");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return changes(before, after); }},
        {"Show Hydrogens", nullptr, [](Form1& w) { w.toggleHydro->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.toggleHydro->isChecked() && v.hydrogens, "hydrogens on");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return changes(before, after); }},
        {"base-plane track bar", [](Form1& w) { w.showbaseplane->setChecked(true); },
         [](Form1& w) { w.basePlaneTrackBar->setValue(-60); },
         [](Form1&, COpenGL& v, const Frame&, const Frame&) {
             // The plane must be on, which prepare ensured, and hold the track value -60 as a
             // float offset.
             return that(v.showBasePlane && v.planeHeightOffset == -60.0f, "plane offset -60");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return changes(before, after); }},
        {"Quad Buffer 3D", nullptr,
         // Disabled where the format has no stereo: the program's own change runs the same handler.
         [](Form1& w) { w.render3DMode2->setChecked(!w.render3DMode2->isChecked()); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.render3DMode2->isChecked() && v.render3DMode, "stereo mode on");
         },
         [](Form1&, COpenGL& v, const Frame& before, const Frame& after) {
             // Without stereo support the mode turns on but the frame must stay identical.
             return v.getStereoSupport() ? changes(before, after) : same(before, after);
         }},
        {"zoom +", nullptr, [](Form1& w) { w.zoomViewIn->click(); },
         [](Form1&, COpenGL& v, const Frame& before, const Frame&) {
             // The targets are compared because frame() has already eased the camera onto the new
             // one; a nearer target means a smaller newCamZ while the model-view z grows.
             return that(v.newCamZ < before.newCamZ, "the camera target comes nearer");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) {
             if (!(after.cameraZ > before.cameraZ))
                 return testing::AssertionFailure() << "camera z " << before.cameraZ << " -> " << after.cameraZ;
             return changes(before, after);
         }},
        {"zoom -", nullptr, [](Form1& w) { w.zoomViewOut->click(); },
         [](Form1&, COpenGL& v, const Frame& before, const Frame&) {
             // Zoom out undoes zoom in, so both signs flip against the previous row.
             return that(v.newCamZ > before.newCamZ, "the camera target goes back");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) {
             if (!(after.cameraZ < before.cameraZ))
                 return testing::AssertionFailure() << "camera z " << before.cameraZ << " -> " << after.cameraZ;
             return changes(before, after);
         }},
        {"Show Trajectory", nullptr, [](Form1& w) { w.showTrajectory->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             return that(w.showTrajectory->isChecked() && v.showProbeTrajectory, "trajectory on");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return changes(before, after); }},
        // The scene left at another size than the window's: the box sizes it to the window again.
        {"Show Capture Area after a resize",
         [](Form1& w) {
             // The window and the scene are left at sizes that disagree, so the check below can
             // only pass if the click resizes the scene.
             w.resize(940, 620);
             w.OpenGL->ReSizeGLScene(400, 300);
         },
         [](Form1& w) { w.showVideoCapture->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             const QSize outer = w.outerSize();
             // The canvas must be the outer size less 20 wide and 220 tall: an outer 940 by 620
             // gives 920 by 400.
             if (OpenGLForm::ScreenWidth != outer.width() - 20 || OpenGLForm::ScreenHeight != outer.height() - 220)
                 return testing::AssertionFailure() << "canvas " << OpenGLForm::ScreenWidth << "x"
                                                    << OpenGLForm::ScreenHeight;
             return that(w.showVideoCapture->isChecked() && v.showCaptureArea, "capture area shown");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) {
             // As with the inset, the overlay step must be added by the click itself.
             if (before.has(FrameStep::CaptureOverlay) || !after.has(FrameStep::CaptureOverlay))
                 return testing::AssertionFailure() << "the overlay step was not added";
             return changes(before, after);
         }},
        {"Fit capture area to window", nullptr, [](Form1& w) { w.fittowindow->click(); },
         [](Form1& w, COpenGL& v, const Frame&, const Frame&) {
             // Fitting sets the area from (0, 0) to (ScreenWidth - 10, ScreenHeight): with a 920
             // by 400 canvas it runs to (910, 400).
             if (!v.fitToWindow || v.videoMinX != 0 || v.videoMinY != 0 ||
                 v.videoMaxX != OpenGLForm::ScreenWidth - 10 || v.videoMaxY != OpenGLForm::ScreenHeight)
                 return testing::AssertionFailure() << "area " << v.videoMinX << "," << v.videoMinY << " to "
                                                    << v.videoMaxX << "," << v.videoMaxY;
             // The labels must read exactly what StatusText makes of the view's own width and
             // height strings.
             const QString width = QString::fromStdString(Qen::StatusText::captureWidth(v.getCaptureWidth()));
             const QString height = QString::fromStdString(Qen::StatusText::captureHeight(v.getCaptureHeight()));
             if (w.captureWidth->text() != width || w.captureHeight->text() != height)
                 return testing::AssertionFailure() << "labels " << w.captureWidth->text().toStdString() << " / "
                                                    << w.captureHeight->text().toStdString();
             // The width string is parsed with stoi, which throws, failing the test, if it holds
             // no number.
             return that(std::stoi(v.getCaptureWidth()) == OpenGLForm::ScreenWidth - 10, "full width");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return changes(before, after); }},
        {"wheel over the slab slider", [](Form1& w) { w.slabMode->setChecked(true); },
         [](Form1& w) { wheelOver(w.slabSlider); },
         [](Form1& w, COpenGL& v, const Frame& before, const Frame&) {
             // The wheel must not move the slider from 470 nor the view's slab amount; it only
             // takes the focus to the slab box.
             if (w.slabSlider->value() != 470 || v.slabAmount != before.slabAmount)
                 return testing::AssertionFailure() << "slider " << w.slabSlider->value() << ", view " << v.slabAmount;
             return that(w.focusWidget() == w.slabMode, "focus on the slab box");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return same(before, after); }},
        {"wheel over the base-plane track bar", nullptr, [](Form1& w) { wheelOver(w.basePlaneTrackBar); },
         [](Form1& w, COpenGL& v, const Frame& before, const Frame&) {
             // The track bar keeps the -60 an earlier row gave it, and the plane offset stays as
             // it was.
             if (w.basePlaneTrackBar->value() != -60 || v.planeHeightOffset != before.planeHeight)
                 return testing::AssertionFailure() << "track bar " << w.basePlaneTrackBar->value() << ", view "
                                                    << v.planeHeightOffset;
             return that(w.focusWidget() == w.showbaseplane, "focus on the base-plane box");
         },
         [](Form1&, COpenGL&, const Frame& before, const Frame& after) { return same(before, after); }},
    };

    for (const Row& row : rows) {
        // Failures from the checks and from frame() carry the control's name.
        SCOPED_TRACE(row.control);
        if (row.prepare) {
            row.prepare(w);
            // Events are processed so prepare's effects reach the view before the before frame is
            // drawn.
            QCoreApplication::processEvents();
        }
        const Frame before = frame();
        row.act(w);
        const Frame after = frame();
        // EXPECT rather than ASSERT, so a failing row still lets the later rows run.
        EXPECT_TRUE(row.sets(w, v, before, after));
        EXPECT_TRUE(row.next(w, v, before, after));
    }
}

}  // namespace
