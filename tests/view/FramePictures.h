// A view's frame as the timer tick draws it, and what its picture holds.
#pragma once
#include <GL/glew.h>

#include "GlHarness.h"
#include "view/COpenGL.h"

namespace viewtest {

// The frame's idle step and drawing, without the swap.
inline void drawFrame(OpenGLForm::COpenGL& view)
{
    view.makeCurrent();
    view.Idle();
    if (view.renderingBackbone)
        view.RenderTraceBackbone();
    else
        view.Render();
}

// The canvas as the back buffer holds it before the swap.
inline glharness::Image readBackBuffer()
{
    glReadBuffer(GL_BACK);
    return glharness::readPixels(0, 0, OpenGLForm::ScreenWidth, OpenGLForm::ScreenHeight);
}

inline bool isWhite(const float* p) { return p[0] > 0.99f && p[1] > 0.99f && p[2] > 0.99f; }

inline int nonWhitePixels(const glharness::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            n += isWhite(image.pixel(x, y)) ? 0 : 1;
    return n;
}

}  // namespace viewtest
