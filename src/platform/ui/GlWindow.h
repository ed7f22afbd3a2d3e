// The view's native child window with its own GL context: a QWindow inside a widget container, so that the
// frame draws into the window's own back buffers (left and right in stereo) and swaps them itself.
#pragma once
#include <QPointer>
#include <QWidget>
#include <QSurfaceFormat>
#include <QWindow>

#include <cstdint>
#include <memory>
#include <optional>

class QOpenGLContext;

namespace ui {

// Where and how the child window is made. The style bits are kept for what they mean: child, visible,
// disabled (no input of its own), clipping siblings and children.
struct CreateParams {
    int X = 10;
    int Y = 30;
    int Width = 0;
    int Height = 0;
    QWidget* Parent = nullptr;
    uint32_t Style = 0x5e000000;
};

// What the view asks of the pixel format.
struct PixelFormatRequest {
    bool doubleBuffer = true;
    bool stereo = false;
    int colorBits = 16;  // a minimum: the window's visual decides
    int depthBits = 16;
    int stencilBits = 1;
};

// The compatibility format for a request (fixed-function calls must keep working).
QSurfaceFormat surfaceFormatFor(const PixelFormatRequest& request);

// The four steps of making the context current, in order.
enum class PixelFormatStep { ChooseFormat, SetFormat, CreateContext, MakeCurrent };
// Tests: make one step fail, to see what the view does then; nullopt restores the real steps.
void simulatePixelFormatFailure(std::optional<PixelFormatStep> step);

class GlWindow final : public QWindow {
    Q_OBJECT
public:
    GlWindow();
    ~GlWindow() override;

    // Step 1: the format for the request; false when the platform cannot give a GL window at all.
    bool choosePixelFormat(const PixelFormatRequest& request);
    // Step 2: the native window with that format. A refused stereo request is made again in mono with depth
    // and stencil kept (asked for stereo, GLX gives up depth and stencil before it gives up stereo).
    bool setPixelFormat();
    // Step 3: the context for the window's format.
    bool createContext();
    // Step 4, and before every tick and every GL release.
    bool makeCurrent();
    void doneCurrent();
    void swapBuffers();
    bool isCurrent() const;
    // The pictures swapped onto the window so far: a look at the screen waits for the next ones.
    std::uint64_t swapCount() const { return swaps_; }

    QOpenGLContext* context() const { return context_.get(); }
    // The format the window really has (after setPixelFormat).
    QSurfaceFormat actualFormat() const;
    // Stereo was asked for and the mono retry was taken.
    bool stereoRefused() const { return stereoRefused_; }

private:
    bool createNative(const QSurfaceFormat& format);

    PixelFormatRequest request_;
    QSurfaceFormat chosen_;
    std::unique_ptr<QOpenGLContext> context_;
    bool stereoRefused_ = false;
    std::uint64_t swaps_ = 0;
};

// The child window and its container widget. The container is placed at (X, Y) with the size of the
// parameters in the parent and passes every mouse and key event on to the parent.
class GlSurface {
public:
    explicit GlSurface(const CreateParams& cp);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    // Null once the parent has destroyed the container (and the window with it).
    GlWindow* window() const { return window_.data(); }
    QWidget* container() const { return container_.data(); }
    QOpenGLContext* context() const;
    bool makeCurrent();
    bool isCurrent() const;
    void swapBuffers();
    std::uint64_t swapCount() const;

private:
    QPointer<GlWindow> window_;
    QPointer<QWidget> container_;
};

}  // namespace ui
