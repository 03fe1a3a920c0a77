/*
 * Builds a GL program from a vertex and a fragment shader file and sets its uniforms by name. Load
 * compiles both stages through Compile, links them and returns an object only if every step
 * succeeded; otherwise it returns null, with the reason in the error string if one was given.
 * Uniforms go to the program currently in use, so Use has to precede Set.
 */
#include "engine/render/gl/GlShader.h"

#include <fstream>
#include <sstream>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// The reported length includes the terminating zero and may be 0, hence the minimum of one
// character. Trailing zeros and newlines are trimmed so the text can end a message.
std::string InfoLog(GLuint object, bool program) {
    GLint len = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    program ? glGetProgramInfoLog(object, len, nullptr, log.data()) : glGetShaderInfoLog(object, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// The shader files hold only the bodies; each backend puts its own language line in
// front, so the same files serve OpenGL 3.3 core and WebGL 2.
#ifdef __EMSCRIPTEN__
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
// The version directive must come before anything else in the source, so shader files must not
// carry one of their own.
constexpr const char* kHeader = "#version 330 core\n";
#endif

} // namespace

// Returns 0 on failure, which is never the name of a real shader. On success the caller owns the
// shader and must delete it.
GLuint GlShader::Compile(GLenum stage, const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file.string() + ": cannot open the shader";
        return 0;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string source = ss.str();
    // The line directive restarts the count after the header, so line numbers in compiler messages
    // match the file on disk.
    const char* texts[] = {kHeader, "#line 1\n", source.c_str()};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, texts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = file.string() + ": " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::unique_ptr<GlShader> GlShader::Load(const std::filesystem::path& vertexFile,
                                         const std::filesystem::path& fragmentFile, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexFile, error);
    if (!vs) return nullptr;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentFile, error);
    if (!fs) {
        // The vertex shader has already compiled and would leak without this.
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program. Doing it
    // before the link check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = vertexFile.string() + " + " + fragmentFile.filename().string() + ": " + InfoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlShader>(new GlShader(program));
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

// Asks the driver once per name and remembers the answer, including -1 for a uniform the linked
// program does not have. GL silently ignores writes to -1, so setting an unused uniform is
// harmless.
GLint GlShader::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
    return loc;
}

void GlShader::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlShader::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlShader::Set(const char* name, const Vector2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const Vector3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
// glm stores matrices by column, as GL expects, so no transpose is requested.
void GlShader::Set(const char* name, const Matrix4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace engine
