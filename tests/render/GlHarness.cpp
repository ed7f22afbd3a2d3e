// GLX context under the test display, frame buffers, read-back and PNG output for the GL tests.
#include "GlHarness.h"

#include "support/Require.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <GL/glx.h>

// Creating a GLX context can hold more locks at once than ThreadSanitizer's deadlock detector tracks (64),
// which stops the process with an internal CHECK; races are still reported.
extern "C" const char* __tsan_default_options() { return "detect_deadlocks=0"; }

namespace glharness {
namespace {

// Process-wide X and GLX objects made by prepareDisplay. drawable is the window or pbuffer that
// contexts are made current on, and a non-empty failure makes every later call return that reason
// at once.
struct X11State {
    Display* display = nullptr;
    GLXFBConfig config = nullptr;
    GLXPbuffer pbuffer = 0;
    Window window = 0;
    Colormap colormap = 0;
    GLXDrawable drawable = 0;
    std::string failure;  // set once when the display cannot serve GL at all
};

X11State& x11()
{
    // A function-local static is built on first use, so the state needs no initialisation order
    // relative to other globals.
    static X11State state;
    return state;
}

// The one context the harness owns; releaseContext destroys only this one, never a context a test
// made itself.
GLXContext currentContext = nullptr;
// Set by recordXError and read only after XSync, which makes the server report errors from earlier
// requests before the check.
bool xErrorSeen = false;

// Installed around GLX calls whose errors X reports asynchronously; it records the error instead
// of letting Xlib's default handler end the process.
int recordXError(Display*, XErrorEvent*)
{
    xErrorSeen = true;
    return 0;
}

// Opens the display and a drawable once per process; "" when GL can be tried.
std::string prepareDisplay()
{
    X11State& s = x11();
    // A drawable means the display is ready, and a remembered failure is returned without a retry,
    // so each process tries to open the display at most once.
    if (s.drawable)
        return "";
    if (!s.failure.empty())
        return s.failure;

    // The tests' small frames lose nothing by rasterising on the calling thread, and parallel test processes then
    // do not each start a llvmpipe thread per core. (It does not prevent LeakSanitizer's crash at exit in
    // processes that load Mesa: that is the __tls_get_addr interception, off in cmake/SanitizerDefaults.cpp.)
    setenv("LP_NUM_THREADS", "0", 0);

    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display.
    if (!name || !*name)
        return s.failure = "no X display (run the tests through scripts/with-display.sh)";
    s.display = XOpenDisplay(nullptr);
    if (!s.display)
        return s.failure = std::string("cannot open X display ") + name;
    int errorBase = 0, eventBase = 0;
    // The query needs somewhere to write errorBase and eventBase, which are not used afterwards.
    if (!glXQueryExtension(s.display, &errorBase, &eventBase))
        return s.failure = "the X display has no GLX extension";

    // Asks for 8 bits per colour channel, 24-bit depth and 8-bit stencil, usable for both pbuffers
    // and windows; None ends the list.
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT | GLX_WINDOW_BIT, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
                              8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(s.display, DefaultScreen(s.display), attributes, &count);
    // An array that comes back with a count of zero still has to be freed.
    if (!configs || count == 0) {
        if (configs)
            XFree(configs);
        return s.failure = "no GLX frame-buffer configuration with RGBA8, depth 24 and stencil 8";
    }
    s.config = configs[0];
    XFree(configs);

    // An unmapped window: tests draw into FBOs, and Mesa's software path cannot flush into a pbuffer on Xvfb
    // (BadMatch from XShmPutImage), so a pbuffer is only the fallback.
    auto* oldHandler = XSetErrorHandler(recordXError);
    // From here until the handler is restored, X errors only set xErrorSeen, and each XSync below
    // makes them arrive before the flag is read.
    xErrorSeen = false;
    XVisualInfo* visual = glXGetVisualFromFBConfig(s.display, s.config);
    if (visual) {
        Window root = RootWindow(s.display, visual->screen);
        s.colormap = XCreateColormap(s.display, root, visual->visual, AllocNone);
        XSetWindowAttributes wa{};
        wa.colormap = s.colormap;
        wa.border_pixel = 0;
        // A 16 x 16 window that is never mapped; it only has to be a valid drawable so a context
        // can be made current on it.
        s.window = XCreateWindow(s.display, root, 0, 0, 16, 16, 0, visual->depth, InputOutput, visual->visual,
                                 CWColormap | CWBorderPixel, &wa);
        // The visual info is freed once the window exists; the colormap stays in the state.
        XFree(visual);
        XSync(s.display, False);
        if (!xErrorSeen && s.window)
            s.drawable = s.window;
    }
    // Reached when there was no visual or the window failed; clearing xErrorSeen keeps an error
    // from the window attempt from also failing the pbuffer.
    if (!s.drawable) {
        xErrorSeen = false;
        const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
        s.pbuffer = glXCreatePbuffer(s.display, s.config, pbufferAttributes);
        XSync(s.display, False);
        if (!xErrorSeen && s.pbuffer)
            s.drawable = s.pbuffer;
    }
    // The previous handler is restored whatever the outcome, before any return.
    XSetErrorHandler(oldHandler);
    if (!s.drawable)
        return s.failure = "neither a GLX pbuffer nor a window could be created";
    return "";
}

}  // namespace

// Each call first drops the harness's previous context, so a failure below leaves no harness
// context current.
std::string makeContext()
{
    releaseContext();
    std::string why = prepareDisplay();
    if (!why.empty())
        return why;
    X11State& s = x11();

    auto* oldHandler = XSetErrorHandler(recordXError);
    xErrorSeen = false;
    // Requests direct rendering with no shared context; the XSync under the recording handler
    // turns an asynchronous creation error into xErrorSeen.
    GLXContext context = glXCreateNewContext(s.display, s.config, GLX_RGBA_TYPE, nullptr, True);
    XSync(s.display, False);
    XSetErrorHandler(oldHandler);
    // A context that came back together with an X error is destroyed rather than used.
    if (!context || xErrorSeen) {
        if (context)
            glXDestroyContext(s.display, context);
        return "glXCreateNewContext failed";
    }
    if (!glXMakeContextCurrent(s.display, s.drawable, s.drawable, context)) {
        glXDestroyContext(s.display, context);
        return "glXMakeContextCurrent failed";
    }
    // Recorded only once the context is current, so from here on every failure is cleaned up
    // through releaseContext.
    currentContext = context;

    // GLEW loads its entry points from the current context, so it has to run after
    // glXMakeContextCurrent.
    GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        std::string text = "glewInit failed: ";
        text += reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
        releaseContext();
        return text;
    }
    // The message is built before the release because contextDescription queries the context that
    // is about to go.
    if (!GLEW_VERSION_2_0) {
        std::string text = "the context offers no OpenGL 2.0: " + contextDescription();
        releaseContext();
        return text;
    }
    // Entry points that GLEW left null mean the driver lacks the frame buffer objects Framebuffer
    // relies on.
    if (!glGenFramebuffers || !glFramebufferTexture2D || !glCheckFramebufferStatus) {
        releaseContext();
        return "the context has no frame buffer objects";
    }
    // Drains errors left over from setup, so a test's first glGetError reports only its own calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    return "";
}

void releaseContext()
{
    // Does nothing without a harness context, so calling it twice or before makeContext is
    // allowed.
    if (!currentContext)
        return;
    X11State& s = x11();
    // Made not current before it is destroyed, so no deleted context stays current on this thread.
    glXMakeContextCurrent(s.display, None, None, nullptr);
    glXDestroyContext(s.display, currentContext);
    currentContext = nullptr;
}

bool hasContext()
{
    return currentContext != nullptr;
}

std::string contextDescription()
{
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // A null string, for example when there is no current context, is shown as ?.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

// Nearest filtering needs no mipmap levels for the texture to be complete and reads texels
// exactly.
Framebuffer::Framebuffer(int width, int height, Format format) : width_(width), height_(height)
{
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // RGBA32F stores float colours; the other format stores 8 bits per channel.
    if (format == Format::RGBA32F)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // An incomplete buffer is only recorded for complete(); construction itself does not fail.
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Turns off read clamping so glReadPixels can return values outside 0..1 from a float buffer;
    // skipped when the driver offers no glClampColor.
    if (format == Format::RGBA32F && glClampColor)
        glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
    glViewport(0, 0, width, height);
}

Framebuffer::~Framebuffer()
{
    // Any current context will do (a test may have made its own); without one there is nothing to delete.
    if (!glXGetCurrentContext())
        return;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (GLuint(bound) == fbo_)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &color_);
}

void Framebuffer::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

Image Framebuffer::read() const
{
    GLint bound = 0;
    // Saves the read binding and restores it after the read, so reading does not disturb what a
    // test has bound.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    Image image = readPixels(0, 0, width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
    return image;
}

Image readPixels(int x, int y, int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    // Zero-filled first, so any part that glReadPixels does not write stays 0.
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0.0f);
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    // Alignment 1 packs rows tightly, and the caller's setting is restored afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, image.rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    return image;
}

namespace {

// Kept apart from anything with a destructor: libpng reports errors by longjmp.
bool writePngRows(png_structp png, png_infop info, std::FILE* file, const Image& image, bool keepAlpha,
                  png_byte* row)
{
    // setjmp returns nonzero when libpng jumps back after an error, so the function reports
    // failure instead of continuing.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    // Rows go from last to first because Image stores the bottom row first and PNG stores the top
    // row first.
    for (int y = image.height - 1; y >= 0; --y) {
        const float* src = image.pixel(0, y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = (i % 4 == 3 && !keepAlpha) ? 255 : png_byte(std::clamp(src[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writePng(const Image& image, const std::string& path, bool keepAlpha)
{
    // Refuses an empty size, or an rgba vector too short for width x height pixels, before any
    // file is created.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < std::size_t(image.width) * image.height * 4)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // With null error callbacks libpng reports errors by longjmp to the buffer that writePngRows
    // sets.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The row buffer is allocated here, outside the setjmp function, so a longjmp never skips its
    // destructor.
    std::vector<png_byte> row(std::size_t(image.width) * 4);
    bool ok = info && writePngRows(png, info, file, image, keepAlpha, row.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // The file is closed in every case once it has been opened, and a failed close also counts as
    // a failure.
    return std::fclose(file) == 0 && ok;
}

std::string savePng(const Image& image, const std::string& name, bool keepAlpha)
{
    // The folder's creation error is ignored here; if the folder is missing, writePng's fopen
    // fails and "" is returned.
    std::filesystem::path dir = std::filesystem::path(TESSOMAR_BINARY_DIR) / "test-images";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    return writePng(image, path, keepAlpha) ? path : std::string();
}

void GlTest::SetUp()
{
    std::string why = makeContext();
    // Ends the test with the reason makeContext gave.
    if (!why.empty())
        TESSOMAR_UNAVAILABLE(why);
}

void GlTest::TearDown()
{
    // After this, a Framebuffer destroyed with no other context current deletes nothing.
    releaseContext();
}

}  // namespace glharness
