/*
 * Clips a capture rectangle to the visible canvas to plan which pixels to read back and where they
 * go, and picks the overlay's colours from the capture state.
 */
#include "view/CaptureArea.h"

#include <algorithm>

namespace recording {

ReadBack planReadBack(const CaptureRect& rect, const CaptureRect& visible)
{
    int x0 = std::max(rect.minX, visible.minX), y0 = std::max(rect.minY, visible.minY);
    int x1 = std::min(rect.maxX, visible.maxX), y1 = std::min(rect.maxY, visible.maxY);
    ReadBack plan;
    // No overlap gives the all-zero plan, whose empty() is true. Example: rect x 10..50 and
    // visible x 20..100 give canvasX 20, width 30 and bufferX 10.
    if (x1 <= x0 || y1 <= y0)
        return plan;
    plan.canvasX = x0;
    plan.canvasY = y0;
    plan.width = x1 - x0;
    plan.height = y1 - y0;
    plan.bufferX = x0 - rect.minX;
    plan.bufferY = y0 - rect.minY;
    return plan;
}

OverlayColours overlayColours(bool capturing, int framesCaptured)
{
    constexpr OverlayColour red{1, 0, 0}, green{0, 1, 0}, grey{0.5f, 0.5f, 0.5f}, black{0, 0, 0};
    if (capturing)
        return {green, grey};
    if (framesCaptured > 0)
        return {grey, grey};
    return {red, black};
}

} // namespace recording
