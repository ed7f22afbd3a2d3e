// Offscreen OpenGL for the drawing tests: a GLX compatibility context, a small frame buffer, read-back and PNGs.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "support/Require.h"

#include <cstddef>
#include <string>
#include <vector>

namespace glharness {

// Makes a fresh compatibility context current on this thread, replacing the harness's previous one, and
// initialises GLEW for it. Returns an empty text on success, else why no context could be made.
std::string makeContext();
// Releases the harness's context (nothing happens when there is none).
void releaseContext();
bool hasContext();
// "renderer, version" of the current context, for test logs.
std::string contextDescription();

// Pixels as glReadPixels gives them: bottom row first, four floats per pixel in 0..1 (or beyond for float buffers).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;

    const float* pixel(int x, int y) const { return &rgba[4 * (std::size_t(y) * std::size_t(width) + std::size_t(x))]; }
    float* pixel(int x, int y) { return &rgba[4 * (std::size_t(y) * std::size_t(width) + std::size_t(x))]; }
};

// A frame buffer object with a colour texture and a depth-stencil buffer, in whatever context is current (the
// harness's or a test's own). Construction binds it as the draw and read frame buffer and sets the viewport to
// its size. RGBA32F keeps fragment colours unrounded and unclamped.
class Framebuffer {
public:
    enum class Format { RGBA8, RGBA32F };

    Framebuffer(int width, int height, Format format = Format::RGBA8);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    bool complete() const { return complete_; }
    void bind() const;  // binds it again and restores its viewport
    GLuint id() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Image read() const;

private:
    int width_, height_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
};

// Reads a rectangle of the bound read frame buffer.
Image readPixels(int x, int y, int width, int height);

// Writes an 8-bit RGBA PNG, top row first (the image is flipped from GL's order); values are clamped to 0..1.
// Without keepAlpha every pixel is written opaque, since blending often leaves an alpha no viewer should apply.
bool writePng(const Image& image, const std::string& path, bool keepAlpha = false);
// Writes <build dir>/test-images/<name>.png for a person to look at; returns the path, or "" when it failed.
std::string savePng(const Image& image, const std::string& name, bool keepAlpha = false);

// Fixture for GL tests: a fresh context per test; when none can be made the test fails under the test command
// and skips with the reason by hand (support/Require.h).
// Destroy GL objects inside the test body; the context is gone once TearDown has run.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace glharness

// For tests without the fixture: a context, or the test ends as TESSOMAR_UNAVAILABLE says.
#define TESSOMAR_REQUIRE_GL()                                      \
    do {                                                           \
        std::string glharnessReason_ = ::glharness::makeContext(); \
        if (!glharnessReason_.empty())                             \
            TESSOMAR_UNAVAILABLE(glharnessReason_);                \
    } while (false)
