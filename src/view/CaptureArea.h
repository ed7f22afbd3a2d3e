// The capture area as the recorders use it: the rectangle, its read-back against the canvas and its overlay colours.
#pragma once

namespace recording {

// Canvas pixels, x from the left edge, y upward from the bottom edge; max exclusive.
struct CaptureRect {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;

    int width() const { return maxX - minX; }
    int height() const { return maxY - minY; }
    bool operator==(const CaptureRect&) const = default;
};

// What to read of a capture rectangle: the part inside `visible` (the canvas pixels the window really has), in
// canvas pixels, and where it goes in the rectangle's own buffer (offsets from its lower-left corner).
struct ReadBack {
    int canvasX = 0, canvasY = 0;
    int width = 0, height = 0;
    int bufferX = 0, bufferY = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

ReadBack planReadBack(const CaptureRect& rect, const CaptureRect& visible);

struct OverlayColour {
    float r, g, b;
    bool operator==(const OverlayColour&) const = default;
};

// Outline and corner-mark colours: red and black while the area can be edited (no capture running, none
// captured), grey and grey while frames exist but no capture runs, green and grey while a capture runs.
struct OverlayColours {
    OverlayColour outline;
    OverlayColour marks;
};
OverlayColours overlayColours(bool capturing, int framesCaptured);

} // namespace recording
