#pragma once
#include "engine/render/gl/GlApi.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// A linked GLSL program made from a vertex and a fragment source file. Needs a
// current GL context for its whole life.
class GlShader {
public:
    // On failure returns nothing and sets `error` to the file and the compiler's words.
    static std::unique_ptr<GlShader> Load(const std::filesystem::path& vertexFile,
                                          const std::filesystem::path& fragmentFile, std::string* error);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    void Use() const { glUseProgram(program_); }
    // The GL context was lost with the program: it is not deleted when this goes.
    void Forget() { program_ = 0; }
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const Vector2& v);
    void Set(const char* name, const Vector3& v);
    void Set(const char* name, const Matrix4& m);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;

    explicit GlShader(GLuint program) : program_(program) {}
    GLint Location(const char* name);
    static GLuint Compile(GLenum stage, const std::filesystem::path& file, std::string* error);
};

} // namespace engine
