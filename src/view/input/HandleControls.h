// The probe-camera inset's resize handle and the capture area's corner and move handles: hit tests, grab,
// drag and release. Written over any holder of the view's handle fields (the view itself, or a test struct).
#pragma once

namespace view {

// Mouse positions arrive in the main window's client coordinates; the canvas sits at (10, 30) in it.
inline int canvasX(int x) { return x - 10; }
inline int canvasYUp(int y, int screenHeight) { return screenHeight - y + 32; } // y upward from the bottom
inline int insetY(int y) { return y - 32; }                                   // y downward from the top

inline constexpr int kInsetHandle = 32;
inline constexpr int kCornerHandle = 20;
inline constexpr int kMoveHalf = 16;

struct CanvasSize {
    int width;  // ScreenWidth
    int height; // ScreenHeight
};

enum class CursorShape { Unchanged, SizeNWSE, SizeNESW, Move, Arrow };

// The first true test picks the cursor; none leaves it as it is.
inline CursorShape chooseCursor(bool nwse, bool nesw, bool move, bool inCanvas)
{
    if (nwse)
        return CursorShape::SizeNWSE;
    if (nesw)
        return CursorShape::SizeNESW;
    if (move)
        return CursorShape::Move;
    if (inCanvas)
        return CursorShape::Arrow;
    return CursorShape::Unchanged;
}

namespace handles {

// Frames already captured would no longer match an area that moved.
template <class V>
bool editable(const V& v)
{
    return v.showCaptureArea && !v.capturingImages && v.imageCaptureCounter == 0;
}

template <class V>
bool onInsetHandle(const V& v, int x, int y)
{
    const int cx = canvasX(x), iy = insetY(y);
    return v.showProbeCamView && v.camViewWidth - kInsetHandle < cx && cx < v.camViewWidth &&
           v.camViewHeight - kInsetHandle < iy && iy < v.camViewHeight;
}

// Corner bands in canvas pixels (cx right, cy up).
template <class V>
bool leftBand(const V& v, int cx) { return v.videoMinX < cx && cx < v.videoMinX + kCornerHandle; }
template <class V>
bool rightBand(const V& v, int cx) { return v.videoMaxX - kCornerHandle < cx && cx < v.videoMaxX; }
template <class V>
bool bottomBand(const V& v, int cy) { return v.videoMinY < cy && cy < v.videoMinY + kCornerHandle; }
template <class V>
bool topBand(const V& v, int cy) { return v.videoMaxY - kCornerHandle < cy && cy < v.videoMaxY; }

template <class V>
bool onMoveHandle(const V& v, int cx, int cy)
{
    const int midX = (v.videoMinX + v.videoMaxX) / 2, midY = (v.videoMinY + v.videoMaxY) / 2;
    const int ax = cx - midX, ay = cy - midY;
    return (ax < 0 ? -ax : ax) < kMoveHalf && (ay < 0 ? -ay : ay) < kMoveHalf;
}

// Cursor tests on the last cursor position.
template <class V>
bool overNWSE(const V& v, CanvasSize s)
{
    if (onInsetHandle(v, v.currentMouseX, v.currentMouseY))
        return true;
    if (!editable(v))
        return false;
    const int cx = canvasX(v.currentMouseX), cy = canvasYUp(v.currentMouseY, s.height);
    return (leftBand(v, cx) && topBand(v, cy)) || (rightBand(v, cx) && bottomBand(v, cy));
}

template <class V>
bool overNESW(const V& v, CanvasSize s)
{
    if (!editable(v))
        return false;
    const int cx = canvasX(v.currentMouseX), cy = canvasYUp(v.currentMouseY, s.height);
    return (rightBand(v, cx) && topBand(v, cy)) || (leftBand(v, cx) && bottomBand(v, cy));
}

template <class V>
bool overMove(const V& v, CanvasSize s)
{
    return editable(v) && onMoveHandle(v, canvasX(v.currentMouseX), canvasYUp(v.currentMouseY, s.height));
}

template <class V>
bool inCanvas(const V& v, CanvasSize s)
{
    const int cx = v.currentMouseX - 10, iy = v.currentMouseY - 32;
    return 10 < cx && cx < s.width && 10 < iy && iy < s.height;
}

// A button press at (x, y). The capture-area tests use the last cursor position, as the cursor shows them.
template <class V>
void grab(V& v, int x, int y, CanvasSize s)
{
    if (v.showProbeCamView && onInsetHandle(v, x, y)) {
        v.leftMouseButtonProbeCamHandle = true;
        v.prevCamWidth = v.camViewWidth;
        v.prevCamHeight = v.camViewHeight;
        v.mouseX = x;
        v.mouseY = y;
    }
    if (!editable(v))
        return;
    const int cx = canvasX(v.currentMouseX), cy = canvasYUp(v.currentMouseY, s.height);
    auto corner = [&](bool hit, bool& held, int cornerX, int cornerY) {
        if (!hit)
            return;
        held = true;
        v.fitToWindow = false;
        v.prevCamWidth = float(cornerX);
        v.prevCamHeight = float(cornerY);
        v.mouseX = x;
        v.mouseY = y;
    };
    corner(rightBand(v, cx) && bottomBand(v, cy), v.leftMouseButtonOnBottomRightVideoHandle, v.videoMaxX, v.videoMinY);
    corner(leftBand(v, cx) && bottomBand(v, cy), v.leftMouseButtonOnBottomLeftVideoHandle, v.videoMinX, v.videoMinY);
    corner(leftBand(v, cx) && topBand(v, cy), v.leftMouseButtonOnTopLeftVideoHandle, v.videoMinX, v.videoMaxY);
    corner(rightBand(v, cx) && topBand(v, cy), v.leftMouseButtonOnTopRightVideoHandle, v.videoMaxX, v.videoMaxY);
    if (!v.fitToWindow && onMoveHandle(v, cx, cy)) {
        v.leftMouseButtonOnMovingVideoHandle = true;
        v.prevVidMinX = float(v.videoMinX);
        v.prevVidMinY = float(v.videoMinY);
        v.prevVidMaxX = float(v.videoMaxX);
        v.prevVidMaxY = float(v.videoMaxY);
        // The drag measures from here, not from the last release.
        v.mouseX = x;
        v.mouseY = y;
    }
}

// A mouse move to (x, y): serves the first held handle; true while any is held, also when the limits
// leave everything where it is.
template <class V>
bool drag(V& v, int x, int y, CanvasSize s)
{
    v.currentMouseX = x;
    v.currentMouseY = y;
    const int dx = x - v.mouseX, dy = y - v.mouseY;
    const int cx = canvasX(x), cy = canvasYUp(y, s.height);
    // Corner edges: the cursor keeps a corner inside the canvas and clear of the opposite one.
    auto moveMinX = [&] {
        if (0 < cx && cx < v.videoMaxX - kCornerHandle)
            v.videoMinX = int(v.prevCamWidth + float(dx));
    };
    auto moveMaxX = [&] {
        if (v.videoMinX + 10 < cx && cx < s.width - kCornerHandle)
            v.videoMaxX = int(v.prevCamWidth + float(dx));
    };
    auto moveMinY = [&] {
        if (kCornerHandle < cy && cy < v.videoMaxY - kCornerHandle)
            v.videoMinY = int(v.prevCamHeight - float(dy));
    };
    auto moveMaxY = [&] {
        if (v.videoMinY + kCornerHandle < cy && cy < s.height)
            v.videoMaxY = int(v.prevCamHeight - float(dy));
    };

    if (v.leftMouseButtonProbeCamHandle) {
        if (y > 50 && y + 33 < s.height && 30 < cx && cx < s.width - 50) {
            v.camViewWidth = v.prevCamWidth + float(dx);
            v.camViewHeight = v.prevCamHeight + float(dy);
        }
    } else if (v.leftMouseButtonOnBottomLeftVideoHandle) {
        moveMinX();
        moveMinY();
    } else if (v.leftMouseButtonOnBottomRightVideoHandle) {
        moveMaxX();
        moveMinY();
    } else if (v.leftMouseButtonOnTopLeftVideoHandle) {
        moveMinX();
        moveMaxY();
    } else if (v.leftMouseButtonOnTopRightVideoHandle) {
        moveMaxX();
        moveMaxY();
    } else if (v.leftMouseButtonOnMovingVideoHandle) {
        const int hw = (v.videoMaxX - v.videoMinX) / 2, hh = (v.videoMaxY - v.videoMinY) / 2;
        if (cx - hw > 0 && cx + hw < s.width - kCornerHandle) {
            v.videoMinX = int(v.prevVidMinX + float(dx));
            v.videoMaxX = int(v.prevVidMaxX + float(dx));
        }
        if (cy - hh > kCornerHandle && cy + hh < s.height) {
            v.videoMinY = int(v.prevVidMinY - float(dy));
            v.videoMaxY = int(v.prevVidMaxY - float(dy));
        }
    } else {
        return false;
    }
    return true;
}

template <class V>
void release(V& v, int x, int y)
{
    v.leftMouseButtonProbeCamHandle = false;
    v.leftMouseButtonOnBottomLeftVideoHandle = false;
    v.leftMouseButtonOnBottomRightVideoHandle = false;
    v.leftMouseButtonOnTopLeftVideoHandle = false;
    v.leftMouseButtonOnTopRightVideoHandle = false;
    v.leftMouseButtonOnMovingVideoHandle = false;
    v.mouseX = x;
    v.mouseY = y;
}

} // namespace handles
} // namespace view
