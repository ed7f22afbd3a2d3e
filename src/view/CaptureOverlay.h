// The capture area drawn over the canvas: outline, corner marks and the move icon.
#pragma once
#include <GL/glew.h>

#include "view/CaptureArea.h"

namespace recording {

// Loads an orthographic projection of the canvas (0..width, 0..height pixels, near 0, far 100) with an identity
// model-view and draws rect's outline (width 4), its four corner marks (20-pixel points, 10 pixels in from each
// corner) and the 32 x 32 move icon around its centre. The caller restores viewport and projection.
void drawCaptureAreaOverlay(const CaptureRect& rect, const OverlayColours& colours, GLuint moveIconTexture,
                            int canvasWidth, int canvasHeight);

} // namespace recording
