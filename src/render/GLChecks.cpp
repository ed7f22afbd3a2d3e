// OpenGL version, extension and stereo checks for the view.
#include "render/GLChecks.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <unistd.h>

#include <cstdio>

bool GLChecks::queryStereoBuffer()
{
    GLboolean stereo = GL_FALSE;
    glGetBooleanv(GL_STEREO, &stereo);
    quadBufferSupported = stereo == GL_TRUE;
    return quadBufferSupported;
}

bool GLChecks::checkOpenGLExtensions()
{
    if (glewInit() != GLEW_OK)
        return false;
    // Queried for diagnostics only; none of them changes the answer.
    (void)glGetString(GL_SHADING_LANGUAGE_VERSION);
    (void)glewGetExtension("GL_ARB_fragment_shader");
    (void)glewGetExtension("GL_ARB_vertex_shader");
    (void)glewGetExtension("GL_EXT_geometry_shader4");
    (void)glewGetExtension("GL_ARB_shader_objects");
    return glewIsSupported("GL_VERSION_2_0");
}

void GLChecks::checkGLError()
{
    GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const GLubyte* text = gluErrorString(error);
    // Red on white when a person is watching the terminal, as the console colours did.
    bool colour = isatty(STDERR_FILENO);
    std::fprintf(stderr, "%sOpenGL Error: %s%s\n", colour ? "\033[91;107m" : "",
                 text ? reinterpret_cast<const char*>(text) : "unknown error", colour ? "\033[0m" : "");
}
