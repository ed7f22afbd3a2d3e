// One GL program object and its shader stages, built from two source texts.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GLSL {

// True when the current context offers every entry point a program needs (OpenGL 2.0 shading).
bool shaderEntryPointsPresent();

class ShaderObject {
public:
    int32_t shaderType = 0;  // 1 vertex, 2 geometry, 3 fragment
    GLuint shaderId = 0;
    std::unique_ptr<char[]> shaderSource;
    bool compiled = false;
    std::string infoLog;  // compile log of the last failed compile

    virtual ~ShaderObject();
    virtual void createShader() {}

    // 0 when loaded, -2 for an empty text.
    int loadStringIntoShader(std::string source);
    // 0 read, -1 not opened, -2 empty or unreadable, -3 no memory.
    int loadFileIntoString(const char* fileName);
    static uint32_t getFileLength(std::ifstream& file);
    bool compileShaderSource();
    void getInfoLog();

protected:
    explicit ShaderObject(int32_t type) : shaderType(type) {}
    void createOfKind(GLenum kind);
};

class VertexShader : public ShaderObject {
public:
    VertexShader() : ShaderObject(1) {}
    void createShader() override { createOfKind(GL_VERTEX_SHADER); }
};

class GeometryShader : public ShaderObject {
public:
    GeometryShader() : ShaderObject(2) {}
    void createShader() override { createOfKind(GL_GEOMETRY_SHADER_EXT); }
};

class FragmentShader : public ShaderObject {
public:
    FragmentShader() : ShaderObject(3) {}
    void createShader() override { createOfKind(GL_FRAGMENT_SHADER); }
};

// A generic vertex input fixed to a location before linking.
struct AttribBinding {
    GLuint index;
    const char* name;
};

class GLShader {
public:
    GLuint program = 0;
    bool hasGeometryShader = false;
    int32_t geometryInputType = 0;
    int32_t geometryOutputType = 0;
    int32_t geometryOutputVertices = 0;
    bool shadersAttached = false;
    bool linked = false;  // the last link succeeded: only then is the program used
    std::string infoLog;  // link log of the last failed link

    GLShader();  // creates the GL program when the entry points are present, else leaves it 0
    ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    // Always returns a program object; it is usable only when `linked`.
    static std::unique_ptr<GLShader> loadFromTwoStrings(std::string vertexSource, std::string fragmentSource,
                                                        const std::vector<AttribBinding>& bindings = {});

    void attachShader(ShaderObject& stage);
    void detachShader(ShaderObject& stage);
    void bindAttribLocation(GLuint index, const char* name);
    void setGeometryShaderVars(int32_t inputType, int32_t outputType, int32_t outputVertices);
    void link();
    void use();
    void stop();
    void getInfoLog();

    // -1 (which GL ignores and callers never enable) unless linked and the name is active.
    GLint getUniLoc(const char* name);
    GLint getAttribLoc(const char* name);

    void setUniform1f(GLint loc, GLfloat v0);
    void setUniform2f(GLint loc, GLfloat v0, GLfloat v1);
    void setUniform3f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2);
    void setUniform4f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
    void setUniform1i(GLint loc, GLint v0);
    void setUniform2i(GLint loc, GLint v0, GLint v1);
    void setUniform3i(GLint loc, GLint v0, GLint v1, GLint v2);
    void setUniform4i(GLint loc, GLint v0, GLint v1, GLint v2, GLint v3);
    void setUniform1ui(GLint loc, GLuint v0);
    void setUniform2ui(GLint loc, GLuint v0, GLuint v1);
    void setUniform3ui(GLint loc, GLuint v0, GLuint v1, GLuint v2);
    void setUniform4ui(GLint loc, GLuint v0, GLuint v1, GLuint v2, GLuint v3);
    void setUniform1fv(GLint loc, GLsizei count, const GLfloat* values);
    void setUniform2fv(GLint loc, GLsizei count, const GLfloat* values);
    void setUniform3fv(GLint loc, GLsizei count, const GLfloat* values);
    void setUniform4fv(GLint loc, GLsizei count, const GLfloat* values);
    void setUniform1iv(GLint loc, GLsizei count, const GLint* values);
    void setUniform2iv(GLint loc, GLsizei count, const GLint* values);
    void setUniform3iv(GLint loc, GLsizei count, const GLint* values);
    void setUniform4iv(GLint loc, GLsizei count, const GLint* values);
    void setUniform1uiv(GLint loc, GLsizei count, const GLuint* values);
    void setUniform2uiv(GLint loc, GLsizei count, const GLuint* values);
    void setUniform3uiv(GLint loc, GLsizei count, const GLuint* values);
    void setUniform4uiv(GLint loc, GLsizei count, const GLuint* values);
    void setUniformMatrix2fv(GLint loc, GLsizei count, GLboolean transpose, const GLfloat* values);
    void setUniformMatrix3fv(GLint loc, GLsizei count, GLboolean transpose, const GLfloat* values);
    void setUniformMatrix4fv(GLint loc, GLsizei count, GLboolean transpose, const GLfloat* values);
    void getUniformfv(GLint loc, GLfloat* values);
    void getUniformiv(GLint loc, GLint* values);
    void getUniformuiv(GLint loc, GLuint* values);
    void setVertexAttrib1f(GLint loc, GLfloat v0);
    void setVertexAttrib2f(GLint loc, GLfloat v0, GLfloat v1);
    void setVertexAttrib3f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2);
    void setVertexAttrib4f(GLint loc, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
};

}  // namespace GLSL
