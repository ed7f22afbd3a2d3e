// Inset and capture-area handles: hit tests and cursor choice, grabbing, dragging within the limits, release.
#include <gtest/gtest.h>

#include "ViewFields.h"
#include "view/input/HandleControls.h"

using namespace view;
using viewtest::ViewFields;

namespace {

// This is the canvas size passed to every hit test and drag, so both edge limits and y flipping
// use 1900 and 860.
constexpr CanvasSize kCanvas{1900, 860};

// Client coordinates of a canvas point given with y upward from the bottom, as the capture area counts it.
int clientX(int cx) { return cx + 10; }
// The canvas starts at client (10, 32) and counts y upward: canvas y 0 is client row 860 + 32 =
// 892, and canvas y 860 is client row 32.
int clientY(int cyUp) { return kCanvas.height - cyUp + 32; }

// Each test starts with a visible, editable capture area from (100, 50) to (500, 300) in upward
// canvas coordinates.
class Handles : public ::testing::Test {
protected:
    Handles()
    {
        v.showCaptureArea = true;
        v.videoMinX = 100;
        v.videoMinY = 50;
        v.videoMaxX = 500;
        v.videoMaxY = 300;
    }

    // The hit tests take no coordinates, so the pointer position they check is the one this drag
    // call leaves in the fields.
    void hover(int cx, int cyUp) { handles::drag(v, clientX(cx), clientY(cyUp), kCanvas); }
    CursorShape cursor() const
    {
        return chooseCursor(handles::overNWSE(v, kCanvas), handles::overNESW(v, kCanvas),
                            handles::overMove(v, kCanvas), handles::inCanvas(v, kCanvas));
    }
    // Hover, press and drag to a canvas point; returns what motion returned.
    void pressAt(int cx, int cyUp)
    {
        hover(cx, cyUp);
        handles::grab(v, clientX(cx), clientY(cyUp), kCanvas);
    }
    // The result is whether drag reported the motion as handled by a held handle.
    bool dragTo(int cx, int cyUp) { return handles::drag(v, clientX(cx), clientY(cyUp), kCanvas); }

    ViewFields v;
};

TEST(MouseMapping, ClientToCanvas)
{
    // These match clientX and clientY above: client x 10 is canvas x 0, and client rows 892 and 32
    // are the bottom and top of an 860-row canvas.
    EXPECT_EQ(canvasX(10), 0);
    EXPECT_EQ(canvasYUp(892, 860), 0);
    EXPECT_EQ(canvasYUp(32, 860), 860);
    EXPECT_EQ(insetY(32), 0);
}

TEST_F(Handles, CursorFollowsTheHandleUnderThePointer)
{
    struct Case {
        int cx, cy;
        CursorShape expected;
        const char* what;
    };
    // Corner bands reach 19 pixels inside the area with exclusive bounds, so 101 to 119 hit and
    // 100 and 120 miss; the move handle allows up to 15 pixels from the centre (300, 175); client
    // x 5 lies left of the canvas, so the cursor is left unchanged.
    const Case cases[] = {
        {105, 55, CursorShape::SizeNESW, "bottom-left corner"},
        {495, 55, CursorShape::SizeNWSE, "bottom-right corner"},
        {105, 295, CursorShape::SizeNWSE, "top-left corner"},
        {495, 295, CursorShape::SizeNESW, "top-right corner"},
        {100, 55, CursorShape::Arrow, "on the left edge: bounds are exclusive"},
        {120, 55, CursorShape::Arrow, "20 px in: outside the corner"},
        {119, 69, CursorShape::SizeNESW, "innermost pixel of the corner"},
        {300, 175, CursorShape::Move, "centre"},
        {315, 160, CursorShape::Move, "15 px off the centre"},
        {316, 175, CursorShape::Arrow, "16 px off the centre"},
        {800, 600, CursorShape::Arrow, "elsewhere on the canvas"},
        {5, 600, CursorShape::Unchanged, "left margin, outside the canvas"},
    };
    for (const Case& c : cases) {
        hover(c.cx, c.cy);
        EXPECT_EQ(cursor(), c.expected) << c.what;
    }
}

TEST_F(Handles, InsetHandleIsTheLowerRightSquareOfTheInset)
{
    // The cases put the handle at inset x 349 to 379 and y 141 and beyond, the lower-right corner
    // of the 380 x 172 inset.
    v.showProbeCamView = true; // inset 380 x 172 at the top-left
    struct Case {
        int x, y; // client coordinates
        bool hit;
    };
    const Case cases[] = {{10 + 370, 32 + 160, true}, {10 + 349, 32 + 160, true},  {10 + 348, 32 + 160, false},
                          {10 + 380, 32 + 160, false}, {10 + 370, 32 + 141, true}, {10 + 370, 32 + 140, false}};
    for (const Case& c : cases) {
        handles::drag(v, c.x, c.y, kCanvas);
        EXPECT_EQ(handles::overNWSE(v, kCanvas), c.hit) << c.x << "," << c.y;
    }
    v.showProbeCamView = false;
    handles::drag(v, 10 + 370, 32 + 160, kCanvas);
    EXPECT_FALSE(handles::overNWSE(v, kCanvas));
}

TEST_F(Handles, AreaThatCannotBeEditedHasNoHandles)
{
    struct Case {
        bool show, capturing;
        int captured;
        const char* what;
    };
    const Case cases[] = {{false, false, 0, "hidden"}, {true, true, 0, "capture running"},
                          {true, false, 3, "frames already captured"}};
    for (const Case& c : cases) {
        v.showCaptureArea = c.show;
        v.capturingImages = c.capturing;
        v.imageCaptureCounter = c.captured;
        pressAt(105, 55);
        EXPECT_EQ(cursor(), CursorShape::Arrow) << c.what;
        EXPECT_FALSE(v.leftMouseButtonOnBottomLeftVideoHandle) << c.what;
        EXPECT_FALSE(dragTo(50, 20)) << c.what;
        EXPECT_EQ(v.videoMinX, 100) << c.what;
        // Releasing between cases clears any held flag, so one case cannot leak a grab into the
        // next.
        handles::release(v, 0, 0);
    }
}

TEST_F(Handles, BottomLeftDragStopsAtTheCanvasLeftEdge)
{
    pressAt(105, 55);
    ASSERT_TRUE(v.leftMouseButtonOnBottomLeftVideoHandle);
    // The grab stores the corner's starting minX and minY as the previous width and height values.
    EXPECT_EQ(v.prevCamWidth, 100.0f);
    EXPECT_EQ(v.prevCamHeight, 50.0f);

    // The press was 5 pixels inside the corner in both directions, so a drag to (55, 35) puts the
    // corner at (50, 30).
    EXPECT_TRUE(dragTo(55, 35));
    EXPECT_EQ(v.videoMinX, 50);
    EXPECT_EQ(v.videoMinY, 30);
    EXPECT_TRUE(dragTo(1, 35));
    EXPECT_EQ(v.videoMinX, -4); // the handle's grab offset carries over; the cursor's x is still inside
    // From canvas x 0 on, the corner no longer follows, but the handle stays held.
    EXPECT_TRUE(dragTo(0, 35));
    EXPECT_EQ(v.videoMinX, -4);
    EXPECT_TRUE(dragTo(-30, 35));
    EXPECT_EQ(v.videoMinX, -4);
}

TEST_F(Handles, TopEdgeStopsAtTheCanvasHeight)
{
    pressAt(495, 295);
    ASSERT_TRUE(v.leftMouseButtonOnTopRightVideoHandle);
    // The grab was 5 pixels below the top edge: a drag to 859 gives 859 + 5 = 864, while at 860,
    // the canvas height, the edge stops following.
    EXPECT_TRUE(dragTo(495, 859));
    EXPECT_EQ(v.videoMaxY, 300 + 564);
    EXPECT_TRUE(dragTo(495, 860));
    EXPECT_EQ(v.videoMaxY, 864);
    EXPECT_TRUE(dragTo(495, 900)); // above the canvas: still held, nothing moves
    EXPECT_EQ(v.videoMaxY, 864);
    EXPECT_EQ(v.videoMaxX, 500);
}

TEST_F(Handles, CornersKeepClearOfTheOppositeEdge)
{
    pressAt(495, 55); // bottom-right
    ASSERT_TRUE(v.leftMouseButtonOnBottomRightVideoHandle);
    dragTo(200, 100);
    // The grab offsets of +5 in x and −5 in y carry over: a drag to (200, 100) gives maxX 205 and
    // minY 95.
    EXPECT_EQ(v.videoMaxX, 205);
    EXPECT_EQ(v.videoMinY, 95);
    dragTo(110, 290); // x not beyond minX + 10, y not within 20 of maxY: neither moves
    EXPECT_EQ(v.videoMaxX, 205);
    EXPECT_EQ(v.videoMinY, 95);
}

TEST_F(Handles, MoveHandleShiftsTheWholeAreaFromThePressPoint)
{
    // This release leaves (1500, 700) as the stored mouse position; the move below must measure
    // from its own press point, not from there.
    handles::release(v, 1500, 700); // an earlier click far away
    pressAt(300, 175);
    ASSERT_TRUE(v.leftMouseButtonOnMovingVideoHandle);
    EXPECT_TRUE(dragTo(300, 175));
    EXPECT_EQ(v.videoMinX, 100);
    EXPECT_EQ(v.videoMinY, 50);
    // A drag of +40 in x and +20 in y shifts all four edges by the same amounts, keeping the 400 x
    // 250 size.
    dragTo(340, 195);
    EXPECT_EQ(v.videoMinX, 140);
    EXPECT_EQ(v.videoMaxX, 540);
    EXPECT_EQ(v.videoMinY, 70);
    EXPECT_EQ(v.videoMaxY, 320);
    // Half the area past the left edge: x stays, y still follows.
    dragTo(150, 205);
    EXPECT_EQ(v.videoMinX, 140);
    EXPECT_EQ(v.videoMinY, 80);
}

TEST_F(Handles, FitToWindowKeepsCornersButNotTheCentre)
{
    // With fitToWindow on, the centre handle cannot be grabbed, but a corner still can, and
    // grabbing one turns fitToWindow off.
    v.fitToWindow = true;
    pressAt(300, 175);
    EXPECT_FALSE(v.leftMouseButtonOnMovingVideoHandle);
    EXPECT_FALSE(dragTo(320, 175));
    handles::release(v, 0, 0);

    pressAt(105, 295);
    EXPECT_TRUE(v.leftMouseButtonOnTopLeftVideoHandle);
    EXPECT_FALSE(v.fitToWindow);
}

TEST_F(Handles, OverlappingHandlesAreAllHeldAndTheFirstInOrderMoves)
{
    v.videoMaxX = 130; // 30 px wide: the left and right bands overlap at 111 to 119
    pressAt(115, 55);
    EXPECT_TRUE(v.leftMouseButtonOnBottomLeftVideoHandle);
    EXPECT_TRUE(v.leftMouseButtonOnBottomRightVideoHandle);
    EXPECT_EQ(v.prevCamWidth, 100.0f); // the last corner grabbed sets the start values
    dragTo(105, 55);
    // Both corners are held, but only the bottom-left moves: minX follows the 10-pixel drag to 90,
    // and maxX stays at 130.
    EXPECT_EQ(v.videoMinX, 90);
    EXPECT_EQ(v.videoMaxX, 130);

    handles::release(v, 7, 9);
    EXPECT_FALSE(v.leftMouseButtonOnBottomLeftVideoHandle || v.leftMouseButtonOnBottomRightVideoHandle ||
                 v.leftMouseButtonOnTopLeftVideoHandle || v.leftMouseButtonOnTopRightVideoHandle ||
                 v.leftMouseButtonOnMovingVideoHandle || v.leftMouseButtonProbeCamHandle);
    // Release stores its coordinates as the last mouse position.
    EXPECT_EQ(v.mouseX, 7);
    EXPECT_EQ(v.mouseY, 9);
}

TEST_F(Handles, InsetResizesWithinItsLimits)
{
    v.showProbeCamView = true;
    const int x = 10 + 370, y = 32 + 160;
    handles::drag(v, x, y, kCanvas);
    handles::grab(v, x, y, kCanvas);
    ASSERT_TRUE(v.leftMouseButtonProbeCamHandle);
    // A drag of +100 and +50 client pixels grows the 380 x 172 inset to 480 x 222.
    EXPECT_TRUE(handles::drag(v, x + 100, y + 50, kCanvas));
    EXPECT_EQ(v.camViewWidth, 480.0f);
    EXPECT_EQ(v.camViewHeight, 222.0f);
    EXPECT_TRUE(handles::drag(v, x + 100, 40, kCanvas)); // y not above 50: unchanged
    EXPECT_EQ(v.camViewHeight, 222.0f);
    EXPECT_TRUE(handles::drag(v, 1900 - 40, y, kCanvas)); // too near the right edge
    EXPECT_EQ(v.camViewWidth, 480.0f);
}

} // namespace
