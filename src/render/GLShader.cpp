// GL program and shader stage objects; every entry point above OpenGL 1.1 is checked before it is called.
#include "render/GLShader.h"

#include <iostream>
#include <new>

namespace GLSL {

// Calls a GLEW entry point only when the driver provides it.
#define GLSL_CALL(fn, ...) \
    do {                   \
        if (fn)            \
            fn(__VA_ARGS__); \
    } while (false)

// GLEW leaves entry points the driver lacks as null pointers; the constructor creates a program
// only when all of these are loaded, so a program object never exists without the calls needed to
// build and use it.
bool shaderEntryPointsPresent()
{
    return glCreateProgram && glDeleteProgram && glCreateShader && glDeleteShader && glShaderSource &&
           glCompileShader && glGetShaderiv && glGetShaderInfoLog && glAttachShader && glDetachShader &&
           glLinkProgram && glGetProgramiv && glGetProgramInfoLog && glUseProgram && glGetUniformLocation &&
           glGetAttribLocation && glBindAttribLocation;
}

ShaderObject::~ShaderObject()
{
    // The GL object stays alive while a program holds it; deleting here only drops our name for it.
    if (shaderId != 0 && glDeleteShader)
        glDeleteShader(shaderId);
}

// Without glCreateShader the id stays 0, and compileShaderSource then refuses to compile.
void ShaderObject::createOfKind(GLenum kind)
{
    if (glCreateShader)
        shaderId = glCreateShader(kind);
}

// The text is copied into a NUL-terminated buffer because compileShaderSource measures its length
// up to the terminator; on -2 any previous source is kept.
int ShaderObject::loadStringIntoShader(std::string source)
{
    if (source.empty())
        return -2;
    shaderSource = std::make_unique<char[]>(source.size() + 1);
    source.copy(shaderSource.get(), source.size());
    shaderSource[source.size()] = '\0';
    return 0;
}

// Measures by seeking to the end, then rewinds for the reader; 0 doubles as the error value for a
// bad stream, an empty file, a failed tellg (which gives -1) or a length too large for the
// uint32_t count.
uint32_t ShaderObject::getFileLength(std::ifstream& file)
{
    if (!file.good())
        return 0;
    file.seekg(0, std::ios::end);
    std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    if (end <= 0 || end > std::streamoff(UINT32_MAX - 1))
        return 0;
    return uint32_t(end);
}

int ShaderObject::loadFileIntoString(const char* fileName)
{
    // Opened in text mode, so fewer characters than the measured length can be read; the
    // terminator is placed after what was actually read.
    std::ifstream file(fileName);
    if (!file.is_open())
        return -1;
    uint32_t length = getFileLength(file);
    if (length == 0)
        return -2;
    // nothrow new yields null instead of throwing, which becomes -3; on every error return
    // shaderSource keeps its previous contents.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[std::size_t(length) + 1]);
    if (!buffer)
        return -3;
    std::size_t count = 0;
    char c;
    // Bounded by the length measured: a file that grows meanwhile cannot overrun the buffer.
    while (count < length && file.get(c))
        buffer[count++] = c;
    buffer[count] = '\0';
    shaderSource = std::move(buffer);
    return 0;
}

bool ShaderObject::compileShaderSource()
{
    // Cleared first, so each early return below leaves the stage reported as not compiled.
    compiled = false;
    if (!shaderSource || shaderId == 0 || !glShaderSource || !glCompileShader || !glGetShaderiv)
        return false;
    const GLchar* text = shaderSource.get();
    // The length is passed explicitly, counted up to the terminator.
    GLint length = GLint(std::char_traits<char>::length(text));
    glShaderSource(shaderId, 1, &text, &length);
    glCompileShader(shaderId);
    GLint status = 0;
    glGetShaderiv(shaderId, GL_COMPILE_STATUS, &status);
    compiled = status == GL_TRUE;
    if (!compiled) {
        // The log is fetched and printed only on failure; after a successful compile infoLog keeps
        // whatever it held before.
        getInfoLog();
        std::cerr << "GLSL compile failed: " << infoLog << '\n';
    }
    return compiled;
}

void ShaderObject::getInfoLog()
{
    infoLog.clear();
    if (shaderId == 0 || !glGetShaderiv || !glGetShaderInfoLog)
        return;
    GLint length = 0;
    // GL_INFO_LOG_LENGTH counts the terminating NUL, so a buffer of that size suffices and
    // resizing to the written count drops the NUL; a length of 0 leaves infoLog empty.
    glGetShaderiv(shaderId, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return;
    std::string log(std::size_t(length), '\0');
    GLsizei written = 0;
    glGetShaderInfoLog(shaderId, length, &written, log.data());
    log.resize(std::size_t(written > 0 ? written : 0));
    infoLog = std::move(log);
}

GLShader::GLShader()
{
    if (shaderEntryPointsPresent())
        program = glCreateProgram();
}

GLShader::~GLShader()
{
    if (program != 0 && glDeleteProgram)
        glDeleteProgram(program);
}

std::unique_ptr<GLShader> GLShader::loadFromTwoStrings(std::string vertexSource, std::string fragmentSource,
                                                       const std::vector<AttribBinding>& bindings)
{
    // The constructor leaves program 0 when shaderEntryPointsPresent is false, and the early
    // return hands back that unlinked object.
    auto shader = std::make_unique<GLShader>();
    if (shader->program == 0)
        return shader;  // no shading entry points: stays unlinked, fixed-function lighting in use and stop

    VertexShader vertex;
    vertex.createShader();
    // A stage whose text is empty or fails to compile is not attached; linking still proceeds with
    // whichever stage compiled, and with neither, link returns without trying, linked stays false
    // and no link message is printed.
    if (vertex.loadStringIntoShader(std::move(vertexSource)) == 0 && vertex.compileShaderSource())
        shader->attachShader(vertex);

    FragmentShader fragment;
    fragment.createShader();
    if (fragment.loadStringIntoShader(std::move(fragmentSource)) == 0 && fragment.compileShaderSource())
        shader->attachShader(fragment);

    // Bindings must come before link, since GL applies attribute locations only when the program
    // is linked.
    for (const AttribBinding& b : bindings)
        shader->bindAttribLocation(b.index, b.name);
    shader->link();
    shader->getInfoLog();
    if (shader->shadersAttached && !shader->linked)
        std::cerr << "GLSL link failed: " << shader->infoLog << '\n';
    return shader;  // the stage objects go; their GL shaders live on inside the program
}

void GLShader::attachShader(ShaderObject& stage)
{
    GLSL_CALL(glAttachShader, program, stage.shaderId);
    shadersAttached = true;
}

// The GL shader is deleted here and the id zeroed, so the stage's destructor does not delete that
// name a second time.
void GLShader::detachShader(ShaderObject& stage)
{
    GLSL_CALL(glDetachShader, program, stage.shaderId);
    GLSL_CALL(glDeleteShader, stage.shaderId);
    stage.shaderId = 0;  // deleted: the stage must not delete the name again
    shadersAttached = false;
}

void GLShader::bindAttribLocation(GLuint index, const char* name)
{
    // GLSL_CALL expands to a do/while block, a single statement, so it can follow this unbraced if
    // without its own if swallowing a later else.
    if (program != 0)
        GLSL_CALL(glBindAttribLocation, program, index, name);
}

// Only records the values; they reach GL at the next link, and only if glProgramParameteriEXT is
// present.
void GLShader::setGeometryShaderVars(int32_t inputType, int32_t outputType, int32_t outputVertices)
{
    geometryInputType = inputType;
    geometryOutputType = outputType;
    geometryOutputVertices = outputVertices;
    hasGeometryShader = true;
}

void GLShader::link()
{
    // The geometry parameters are set before glLinkProgram because the extension reads them at
    // link time.
    if (hasGeometryShader && glProgramParameteriEXT) {
        glProgramParameteriEXT(program, GL_GEOMETRY_INPUT_TYPE_EXT, geometryInputType);
        glProgramParameteriEXT(program, GL_GEOMETRY_OUTPUT_TYPE_EXT, geometryOutputType);
        glProgramParameteriEXT(program, GL_GEOMETRY_VERTICES_OUT_EXT, geometryOutputVertices);
    }
    if (!shadersAttached || program == 0 || !glLinkProgram || !glGetProgramiv)
        return;
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    // A failed relink leaves GL with no executable for the program, so it is no longer usable either.
    linked = status == GL_TRUE;
}

// Without a linked program the fixed-function path is used, enabling lighting and colour material
// so glColor drives the material.
void GLShader::use()
{
    if (linked && glUseProgram) {
        glUseProgram(program);
    } else {
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
    }
}

// Reverses what use did, provided linked has not changed between the two calls, so the pair should
// not straddle a link.
void GLShader::stop()
{
    if (linked && glUseProgram) {
        glUseProgram(0);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
}

void GLShader::getInfoLog()
{
    infoLog.clear();
    if (program == 0 || !glGetProgramiv || !glGetProgramInfoLog)
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return;
    std::string log(std::size_t(length), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, log.data());
    log.resize(std::size_t(written > 0 ? written : 0));
    infoLog = std::move(log);
}

// Returns -1 for an unlinked program rather than querying a program that has no executable.
GLint GLShader::getUniLoc(const char* name)
{
    return linked && glGetUniformLocation ? glGetUniformLocation(program, name) : -1;
}

GLint GLShader::getAttribLoc(const char* name)
{
    return linked && glGetAttribLocation ? glGetAttribLocation(program, name) : -1;
}

// The uniform setters write to whichever program is current in GL, so use must be called first for
// them to reach this program; each does nothing when its entry point is missing.
void GLShader::setUniform1f(GLint loc, GLfloat v0) { GLSL_CALL(glUniform1f, loc, v0); }
void GLShader::setUniform2f(GLint loc, GLfloat v0, GLfloat v1) { GLSL_CALL(glUniform2f, loc, v0, v1); }
void GLShader::setUniform3f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2) { GLSL_CALL(glUniform3f, loc, v0, v1, v2); }
void GLShader::setUniform4f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    GLSL_CALL(glUniform4f, loc, v0, v1, v2, v3);
}
void GLShader::setUniform1i(GLint loc, GLint v0) { GLSL_CALL(glUniform1i, loc, v0); }
void GLShader::setUniform2i(GLint loc, GLint v0, GLint v1) { GLSL_CALL(glUniform2i, loc, v0, v1); }
void GLShader::setUniform3i(GLint loc, GLint v0, GLint v1, GLint v2) { GLSL_CALL(glUniform3i, loc, v0, v1, v2); }
void GLShader::setUniform4i(GLint loc, GLint v0, GLint v1, GLint v2, GLint v3)
{
    GLSL_CALL(glUniform4i, loc, v0, v1, v2, v3);
}
// The unsigned setters use the GL_EXT_gpu_shader4 entry points, which stay null on drivers without
// that extension, making these calls no-ops there.
void GLShader::setUniform1ui(GLint loc, GLuint v0) { GLSL_CALL(glUniform1uiEXT, loc, v0); }
void GLShader::setUniform2ui(GLint loc, GLuint v0, GLuint v1) { GLSL_CALL(glUniform2uiEXT, loc, v0, v1); }
void GLShader::setUniform3ui(GLint loc, GLuint v0, GLuint v1, GLuint v2)
{
    GLSL_CALL(glUniform3uiEXT, loc, v0, v1, v2);
}
void GLShader::setUniform4ui(GLint loc, GLuint v0, GLuint v1, GLuint v2, GLuint v3)
{
    GLSL_CALL(glUniform4uiEXT, loc, v0, v1, v2, v3);
}
void GLShader::setUniform1fv(GLint loc, GLsizei n, const GLfloat* v) { GLSL_CALL(glUniform1fv, loc, n, v); }
void GLShader::setUniform2fv(GLint loc, GLsizei n, const GLfloat* v) { GLSL_CALL(glUniform2fv, loc, n, v); }
void GLShader::setUniform3fv(GLint loc, GLsizei n, const GLfloat* v) { GLSL_CALL(glUniform3fv, loc, n, v); }
void GLShader::setUniform4fv(GLint loc, GLsizei n, const GLfloat* v) { GLSL_CALL(glUniform4fv, loc, n, v); }
void GLShader::setUniform1iv(GLint loc, GLsizei n, const GLint* v) { GLSL_CALL(glUniform1iv, loc, n, v); }
void GLShader::setUniform2iv(GLint loc, GLsizei n, const GLint* v) { GLSL_CALL(glUniform2iv, loc, n, v); }
void GLShader::setUniform3iv(GLint loc, GLsizei n, const GLint* v) { GLSL_CALL(glUniform3iv, loc, n, v); }
void GLShader::setUniform4iv(GLint loc, GLsizei n, const GLint* v) { GLSL_CALL(glUniform4iv, loc, n, v); }
void GLShader::setUniform1uiv(GLint loc, GLsizei n, const GLuint* v) { GLSL_CALL(glUniform1uivEXT, loc, n, v); }
void GLShader::setUniform2uiv(GLint loc, GLsizei n, const GLuint* v) { GLSL_CALL(glUniform2uivEXT, loc, n, v); }
void GLShader::setUniform3uiv(GLint loc, GLsizei n, const GLuint* v) { GLSL_CALL(glUniform3uivEXT, loc, n, v); }
void GLShader::setUniform4uiv(GLint loc, GLsizei n, const GLuint* v) { GLSL_CALL(glUniform4uivEXT, loc, n, v); }
void GLShader::setUniformMatrix2fv(GLint loc, GLsizei n, GLboolean transpose, const GLfloat* v)
{
    GLSL_CALL(glUniformMatrix2fv, loc, n, transpose, v);
}
void GLShader::setUniformMatrix3fv(GLint loc, GLsizei n, GLboolean transpose, const GLfloat* v)
{
    GLSL_CALL(glUniformMatrix3fv, loc, n, transpose, v);
}
void GLShader::setUniformMatrix4fv(GLint loc, GLsizei n, GLboolean transpose, const GLfloat* v)
{
    GLSL_CALL(glUniformMatrix4fv, loc, n, transpose, v);
}
// Unlike the setters, the getters name this program explicitly and need no use; values must have
// room for every component of the uniform's type.
void GLShader::getUniformfv(GLint loc, GLfloat* v) { GLSL_CALL(glGetUniformfv, program, loc, v); }
void GLShader::getUniformiv(GLint loc, GLint* v) { GLSL_CALL(glGetUniformiv, program, loc, v); }
void GLShader::getUniformuiv(GLint loc, GLuint* v) { GLSL_CALL(glGetUniformuivEXT, program, loc, v); }

// A generic attribute index of -1 is not a location: GL would raise an error for it.
void GLShader::setVertexAttrib1f(GLint loc, GLfloat v0)
{
    if (loc >= 0)
        GLSL_CALL(glVertexAttrib1f, GLuint(loc), v0);
}
void GLShader::setVertexAttrib2f(GLint loc, GLfloat v0, GLfloat v1)
{
    if (loc >= 0)
        GLSL_CALL(glVertexAttrib2f, GLuint(loc), v0, v1);
}
void GLShader::setVertexAttrib3f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2)
{
    if (loc >= 0)
        GLSL_CALL(glVertexAttrib3f, GLuint(loc), v0, v1, v2);
}
void GLShader::setVertexAttrib4f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    if (loc >= 0)
        GLSL_CALL(glVertexAttrib4f, GLuint(loc), v0, v1, v2, v3);
}

}  // namespace GLSL
