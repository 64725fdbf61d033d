#pragma once
// A linked GLSL program, built from source strings at start-up. Internal to
// the GL backend: includes GL headers, so only backends/gl sources include it.

#include "platform/backends/gl/GlApi.h"

#include <string>

namespace ww::gl {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Compiles and links; on failure logs the driver's message with `name`
    // and returns false (the program stays unusable).
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool ok() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // -1 for a uniform the driver optimised away; glUniform* ignores -1.
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace ww::gl
