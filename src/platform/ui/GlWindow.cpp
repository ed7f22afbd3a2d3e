/*
 * Turns a pixel format request into a GL 2.1 compatibility surface format, then takes a QWindow
 * through the four steps that give it a current context: choose the format, build the native
 * window with it, create the context, make it current. The chosen format in chosen_ carries from
 * step to step, so the steps must run in that order. A refused stereo request rewrites that format
 * to mono before the context is made. A file-wide test hook can make any one step fail. GlSurface
 * puts the window into a widget container inside the parent and forwards the context calls,
 * answering null, false or zero once the window is gone.
 */
#include "platform/ui/GlWindow.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWidget>

namespace ui {

namespace {
// Empty in normal runs. When set, the matching step returns false before doing anything.
std::optional<PixelFormatStep> simulatedFailure;
bool fails(PixelFormatStep step) { return simulatedFailure && *simulatedFailure == step; }
}  // namespace

void simulatePixelFormatFailure(std::optional<PixelFormatStep> step) { simulatedFailure = step; }

QSurfaceFormat surfaceFormatFor(const PixelFormatRequest& request)
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    // 2.1 compatibility: Mesa hands out its newest compatibility context, and every fixed-function call works.
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setOption(QSurfaceFormat::DeprecatedFunctions);
    f.setSwapBehavior(request.doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    f.setStereo(request.stereo);
    f.setDepthBufferSize(request.depthBits);
    f.setStencilBufferSize(request.stencilBits);
    f.setSwapInterval(0);  // the frame timer paces the frames
    return f;
}

GlWindow::GlWindow()
{
    setSurfaceType(QSurface::OpenGLSurface);
    // The main window takes the mouse and the keys in its own coordinates.
    setFlag(Qt::WindowTransparentForInput, true);
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

// The context is released only when it is current on this thread, and is deleted before the window
// goes.
GlWindow::~GlWindow()
{
    if (context_ && QOpenGLContext::currentContext() == context_.get())
        context_->doneCurrent();
    context_.reset();
}

bool GlWindow::choosePixelFormat(const PixelFormatRequest& request)
{
    if (fails(PixelFormatStep::ChooseFormat))
        return false;
    // The platform's GL capability, for an OpenGL surface.
    if (qGuiApp == nullptr || !supportsOpenGL())
        return false;
    request_ = request;
    chosen_ = surfaceFormatFor(request);
    return true;
}

// A QWindow takes its format when its native window is created, so an existing one is destroyed
// and made again. A window that was shown before is shown again.
bool GlWindow::createNative(const QSurfaceFormat& format)
{
    const bool wasVisible = isVisible();
    if (handle() != nullptr)
        destroy();
    setFormat(format);
    create();
    if (handle() == nullptr)
        return false;
    if (wasVisible)
        setVisible(true);
    return true;
}

bool GlWindow::setPixelFormat()
{
    if (fails(PixelFormatStep::SetFormat))
        return false;
    stereoRefused_ = false;
    if (!createNative(chosen_))
        return false;
    // Example: stereo was asked for, but the window came without stereo or without a depth buffer.
    // The native window is rebuilt in mono with the same depth and stencil, and chosen_ turns mono
    // so createContext asks for mono too.
    if (chosen_.stereo()) {
        const QSurfaceFormat got = format();
        if (!got.stereo() || got.depthBufferSize() < 1) {
            QSurfaceFormat mono = chosen_;
            mono.setStereo(false);
            stereoRefused_ = true;
            chosen_ = mono;
            return createNative(mono);
        }
    }
    return true;
}

bool GlWindow::createContext()
{
    if (fails(PixelFormatStep::CreateContext))
        return false;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(chosen_);
    // On failure context_ keeps whatever context it already had.
    if (!context->create())
        return false;
    context_ = std::move(context);
    return true;
}

bool GlWindow::makeCurrent()
{
    if (fails(PixelFormatStep::MakeCurrent))
        return false;
    return context_ && handle() != nullptr && context_->makeCurrent(this);
}

void GlWindow::doneCurrent()
{
    if (context_)
        context_->doneCurrent();
}

void GlWindow::swapBuffers()
{
    if (context_ && handle() != nullptr) {
        context_->swapBuffers(this);
        ++swaps_;
    }
}

QSurfaceFormat GlWindow::actualFormat() const { return format(); }

bool GlWindow::isCurrent() const { return context_ && QOpenGLContext::currentContext() == context_.get(); }

GlSurface::GlSurface(const CreateParams& cp)
{
    auto* window = new GlWindow;
    window_ = window;
    // The container owns the window from here on.
    QWidget* container = QWidget::createWindowContainer(window, cp.Parent, Qt::Widget);
    container_ = container;
    container->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    container->setFocusPolicy(Qt::NoFocus);
    container->setGeometry(cp.X, cp.Y, cp.Width, cp.Height);
    window->resize(cp.Width, cp.Height);
}

GlSurface::~GlSurface()
{
    // The parent may already have deleted both; otherwise the container takes the window with it.
    if (container_)
        delete container_.data();
    else if (window_)
        delete window_.data();
}

QOpenGLContext* GlSurface::context() const { return window_ ? window_->context() : nullptr; }

bool GlSurface::makeCurrent() { return window_ && window_->makeCurrent(); }

bool GlSurface::isCurrent() const { return window_ && window_->isCurrent(); }

void GlSurface::swapBuffers()
{
    if (window_)
        window_->swapBuffers();
}

std::uint64_t GlSurface::swapCount() const { return window_ ? window_->swapCount() : 0; }

}  // namespace ui
