#pragma once
// A multisampled colour and depth buffer the scene is drawn into, then
// resolved into the window's back buffer (where the UI is drawn on top, and
// where screenshots read). Internal to the GL backend.

#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace ww::gl {

class MsaaTarget {
public:
    MsaaTarget() = default;
    MsaaTarget(const MsaaTarget&) = delete;
    MsaaTarget& operator=(const MsaaTarget&) = delete;
    ~MsaaTarget();

    // Makes the buffers `size` pixels with up to `samples` samples (fewer
    // when the driver allows fewer). False, logged once, when the driver
    // cannot: the caller then draws straight into the window.
    bool ensure(glm::ivec2 size, int samples);
    GLuint framebuffer() const { return fbo_; }
    // Averages the samples into the window's back buffer.
    void resolve() const;
    // Frees the buffers (quality lowered).
    void release();

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
    bool failed_ = false;
};

}  // namespace ww::gl
