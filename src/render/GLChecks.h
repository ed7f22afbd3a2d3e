// Finds out once the view's context exists whether GLSL programs and stereo buffers are available.
#pragma once

class GLChecks {
public:
    bool quadBufferSupported = false;

    // Needs only OpenGL 1.1, so it may run before GLEW is initialised.
    bool queryStereoBuffer();
    // Initialises GLEW for the current context; true when OpenGL 2.0 (and so GLSL) is supported.
    bool checkOpenGLExtensions();
    // Writes the pending GL error, if any, to standard error.
    void checkGLError();
};
