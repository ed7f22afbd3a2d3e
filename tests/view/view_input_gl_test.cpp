// The view's input members on a real view: handles and cursor tests on its fields and canvas size, zooms,
// forwarding to a device object, the residue commands on a loaded molecule, the stylus with the view's matrices.
#include "support/ViewTestSupport.h"

#include <GL/glu.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include "haptics/Haptics.h"
#include "molecule/Protein.h"
#include "support/RestoreGuard.h"
#include "support/ScratchDir.h"
#include "view/input/ResidueColouring.h"

using namespace OpenGLForm;

namespace {

// Drives the view's pointer handlers on a real canvas and checks what they change: the capture
// area's handles and centre, zoom steps with and without a device object in use, residue lists
// built from a small PDB file written by the test, and the stylus hand projected back through the
// matrices read from the frame. Each test gets its view from VIEW_OR_UNAVAILABLE and puts back any
// global it altered, such as translationVector, chainIDs or the arcball matrices. Points are given
// in canvas pixels counted up from the bottom, and clientX and clientY turn them into client
// coordinates.
class ViewInputTest : public viewtest::ViewTest {
protected:
    // Client coordinates of a canvas point counted upward from the bottom.
    int clientX(int cx) const { return cx + 10; }
    // Flips the upward count into rows down from the client origin; on a 400-pixel-high canvas,
    // point 55 up becomes client row 400 - 55 + 32 = 377.
    int clientY(int cyUp) const { return ScreenHeight - cyUp + 32; }
};

TEST_F(ViewInputTest, CaptureAreaHandlesUseTheViewsCanvas)
{
    VIEW_OR_UNAVAILABLE(600, 400);
    view->setShowCaptureArea(true);
    view->videoMinX = 100;
    view->videoMinY = 50;
    view->videoMaxX = 400;
    view->videoMaxY = 300;

    // (105, 55) lies 5 pixels inside the area's min corner, so hovering reports the NE-SW handle,
    // and motion without a button returns false.
    EXPECT_FALSE(view->motion(clientX(105), clientY(55), false));
    EXPECT_FALSE(view->OverDraggableControlNWSE());
    EXPECT_TRUE(view->OverDraggableControlNESW());
    view->leftMouseDown(clientX(105), clientY(55));
    // The dragged corner moves by the pointer's change: -40 in x and -20 in y take the min corner
    // from (100, 50) to (60, 30).
    EXPECT_TRUE(view->motion(clientX(65), clientY(35), true));
    EXPECT_EQ(view->videoMinX, 60);
    EXPECT_EQ(view->videoMinY, 30);
    view->leftMouseUp(clientX(65), clientY(35));
    // Once the button is released, held-button motion no longer drags anything.
    EXPECT_FALSE(view->motion(clientX(30), clientY(30), true));
    EXPECT_TRUE(view->InCanvas());

    // (230, 165) is the centre of the area that now spans 60..400 by 30..300, which counts as the
    // move control.
    view->motion(clientX(230), clientY(165), false);
    EXPECT_TRUE(view->OverMoveableControl());

    // For this 600-wide canvas the fitted area is expected to end at x 590.
    view->setCaptureAreaToWindow(true);
    EXPECT_EQ(view->videoMinX, 0);
    EXPECT_EQ(view->videoMinY, 0);
    EXPECT_EQ(view->videoMaxX, 590);
    EXPECT_EQ(view->videoMaxY, 400);
}

TEST_F(ViewInputTest, ZoomsAndTheDeviceHooks)
{
    VIEW_OR_UNAVAILABLE(600, 400);
    // translationVector is a global; starting it at zero lets the depth checks read a single
    // scroll step.
    testsupport::RestoreGuard<Vector3d> keep(translationVector, Vector3d(0, 0, 0));
    view->newCamZ = 500.0f;
    view->scrollUpView();
    // Each zoom step is 20.1 units: scrollUpView pulls newCamZ in, and scrollUp without a device
    // moves the molecule's translation z.
    EXPECT_FLOAT_EQ(view->newCamZ, 500.0f - 20.1f);
    view->scrollUp();
    EXPECT_FLOAT_EQ(translationVector.z, 20.1f) << "no device: the view's own depth";

    Haptics device(600.0f, 400.0f, nullptr);
    view->haptics = &device;
    view->usingHaptics = true;
    // With a device in use, the step goes to the device's target translation, and
    // translationVector stays at the earlier 20.1.
    view->scrollUp();
    EXPECT_FLOAT_EQ(device.targetTranslation.z, 20.1f);
    EXPECT_FLOAT_EQ(translationVector.z, 20.1f);
    view->setHapticsTranslate(true);
    EXPECT_TRUE(device.getTranslates());
    EXPECT_TRUE(view->getTranslates());
    view->setHapticTranslateAmount(0.01f);
    EXPECT_FLOAT_EQ(device.transformAmount, 0.01f);
    view->mouseDownTranslate(100, 50);
    view->updateMoleculeTranslation(150, 50);
    // A 50-pixel move along x with transform amount 0.01 is expected to give a target x of 1.0.
    EXPECT_FLOAT_EQ(device.targetTranslation.x, 1.0f);
    device.rotationReleased = true;
    // checkToggle reports a released rotation once; the second call reads false, so the first call
    // consumes the flag.
    EXPECT_TRUE(view->checkToggle());
    EXPECT_FALSE(view->checkToggle());

    view->usingHaptics = false; // a device object not in use: the view's arcball turns
    const float before = Transform.M[0];
    view->mouseDownRotate(300, 200);
    view->updateMoleculePosition(400, 200);
    EXPECT_NE(Transform.M[0], before);
    // Transform, LastRot and ThisRot are globals, so the rotation is undone here to keep it out of
    // later tests.
    Transform = initTransform;
    LastRot = initLastRot;
    ThisRot = initThisRot;
    // The device object is local, so the view must drop its address before the scope ends.
    view->haptics = nullptr;
}

TEST_F(ViewInputTest, ResidueCommandsOnTheLoadedMolecule)
{
    VIEW_OR_UNAVAILABLE(600, 400);
    testsupport::ScratchDir dir("view-residues");
    const std::string path = dir.file("chains.pdb");
    {
        std::ofstream out(path);
        // Two atoms are in chain A, one is in C with number 250, and one has a blank chain, so the
        // per-chain and overall maxima differ.
        const char chains[] = {'A', 'A', 'C', ' '};
        const int numbers[] = {3, 9, 250, 7};
        for (int i = 0; i < 4; ++i) {
            char line[100];
            // Fixed PDB columns; the atoms sit 4 units apart along x.
            std::snprintf(line, sizeof line,
                          "ATOM  %5d  N   ALA %c%4d    %8.3f%8.3f%8.3f  1.00  0.00           N", i + 1, chains[i],
                          numbers[i], 4.0 * i, 0.0, 0.0);
            out << line << "\n";
        }
    }
    view->protein = std::make_unique<Protein>();
    view->protein->init(path);
    ASSERT_TRUE(view->protein->isInit());
    // The chain list and the per-chain maxima are filled from the molecule, and the largest
    // residue number overall is returned.
    view->maxResNumber = view::buildChainLists(*view->protein, view->listOfChainIDs, view->maxResNumbers);
    // The blank chain is listed as a NUL character, hence the explicit length of 8.
    EXPECT_EQ(view->getListOfChains(), std::string("A, C, \0.", 8));
    EXPECT_EQ(view->maxResNumber, 250);
    EXPECT_EQ(view->findMaxRes('A'), 9);

    // chainIDs is a global; it starts empty here.
    testsupport::RestoreGuard<std::vector<char>> keep(chainIDs, {});
    // Residue 7 exists only in the blank chain, so '\0' is the only chain recorded.
    EXPECT_TRUE(view->checkResiduesInAllChains("7", 7, Vector3d(1, 0, 0))) << "only the blank chain has 7";
    EXPECT_EQ(chainIDs, std::vector<char>{'\0'});
    EXPECT_TRUE(view->addAllResidues('A', Vector3d(0, 1, 0)));
    // Each recorded chain gives one line of its residues, and the list always ends with an extra
    // line break.
    EXPECT_EQ(view->updateLists(), "3A, 9A, \r\n7, \r\n\r\n");
    EXPECT_TRUE(view->removeResidue("7", 7, false));
    view->removeAllResidues();
    EXPECT_EQ(view->updateLists(), "\r\n");
    EXPECT_TRUE(chainIDs.empty());
}

TEST_F(ViewInputTest, StylusFollowsThePointerThroughTheFramesMatrices)
{
    VIEW_OR_UNAVAILABLE(600, 400);
    // The frame's camera: a look-at straight down -z from 400 in front, read back as the frame does.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 400, 0, 0, 1, 0, 1, 0);
    view->readBackMatrices();

    std::vector<std::array<double, 3>> hands;
    uint64_t ticks = 0;
    // The callback records each hand position the stylus emits, and the clock lambda lets the test
    // advance time through ticks.
    view->mouseStylus = view::MouseStylus([&](const double p[3], int) { hands.push_back({p[0], p[1], p[2]}); },
                                          true, [&] { return ticks; });
    // Client coordinates include the canvas origin (10, 30); the target is canvas pixel (450, 100)
    // counted from the top.
    ASSERT_TRUE(view->stylusMouseMove(10 + 450, 30 + 100, true));
    ASSERT_EQ(hands.size(), 1u) << "the hand sets out toward the pointer";
    for (int i = 0; i < 200; ++i) { // frames: the idle step takes the hand on
        ticks += 10;
        view->Idle();
    }
    double window[3];
    // Projecting the final hand position through the shared matrices lands back on the pointer's
    // pixel.
    ASSERT_TRUE(projectToWindow(hands.back().data(), sharedViewMatrices.copy(), window));
    EXPECT_NEAR(window[0], 450.0, 1e-6);
    EXPECT_NEAR(cpHeight - window[1], 100.0, 1e-6) << "rows down from the child window's top";
    // With the last argument false, the move and wheel handlers return false.
    EXPECT_FALSE(view->stylusMouseMove(10 + 450, 30 + 100, false));
    EXPECT_TRUE(view->stylusMouseWheel(120, true));
    EXPECT_FALSE(view->stylusMouseWheel(120, false));
    EXPECT_TRUE(view->stylusMouseDown(10 + 300, 30 + 200, true, true));
    EXPECT_TRUE(view->stylusMouseUp(10 + 300, 30 + 200, true));
}

} // namespace
