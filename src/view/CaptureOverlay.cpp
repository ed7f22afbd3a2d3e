/*
 * Draws the capture area over the canvas with fixed-function GL. It sets up a pixel-space
 * orthographic projection, then draws the outline loop, the four corner points and a blended,
 * textured move icon at the rectangle's centre. Enable bits are pushed and popped around the
 * drawing, so lighting, fog, culling, texturing and blending return to their earlier state. Line
 * width, point size and depth function are set back by hand.
 */
#include "view/CaptureOverlay.h"

namespace recording {

void drawCaptureAreaOverlay(const CaptureRect& rect, const OverlayColours& colours, GLuint moveIconTexture,
                            int canvasWidth, int canvasHeight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, canvasWidth, 0, canvasHeight, 0, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (glUseProgram)
        glUseProgram(0);
    // Flat colours: neither the scene's lights nor its fog may tint the marks.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Depth testing stays on, but every fragment passes, so the marks lie over the scene whatever
    // depth it left.
    glDepthFunc(GL_ALWAYS);
    glLineWidth(4.0f);

    glColor3f(colours.outline.r, colours.outline.g, colours.outline.b);
    glBegin(GL_LINE_LOOP);
    glVertex2i(rect.minX, rect.minY);
    glVertex2i(rect.maxX, rect.minY);
    glVertex2i(rect.maxX, rect.maxY);
    glVertex2i(rect.minX, rect.maxY);
    glEnd();

    glColor3f(colours.marks.r, colours.marks.g, colours.marks.b);
    glPointSize(20.0f);
    glBegin(GL_POINTS);
    glVertex2i(rect.minX + 10, rect.minY + 10);
    glVertex2i(rect.maxX - 10, rect.minY + 10);
    glVertex2i(rect.maxX - 10, rect.maxY - 10);
    glVertex2i(rect.minX + 10, rect.maxY - 10);
    glEnd();
    glPointSize(1.0f);
    glLineWidth(1.0f);

    // Integer division: an odd width puts the centre half a pixel to the left.
    int cx = (rect.minX + rect.maxX) / 2, cy = (rect.minY + rect.maxY) / 2;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, moveIconTexture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(cx - 16, cy - 16);
    glTexCoord2f(1, 0);
    glVertex2i(cx + 16, cy - 16);
    glTexCoord2f(1, 1);
    glVertex2i(cx + 16, cy + 16);
    glTexCoord2f(0, 1);
    glVertex2i(cx - 16, cy + 16);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glPopAttrib();
    // The depth function is not an enable bit, so the pop leaves GL_ALWAYS in place; it is set to
    // GL_LEQUAL here.
    glDepthFunc(GL_LEQUAL);
}

} // namespace recording
