#pragma once
// A colour and depth buffer the scene is drawn into instead of the window,
// then copied (and, multisampled, resolved) into another framebuffer: the
// window's back buffer, where the UI is drawn on top and screenshots read.
// Internal to the GL backend.

#include "platform/backends/gl/GlApi.h"

#include <glm/glm.hpp>

namespace ww::gl {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    // Makes the buffers `size` pixels with up to `samples` samples (fewer
    // when the driver allows fewer; 0: one plain sample). False, logged
    // once, when the driver cannot: the caller then draws straight into the
    // window.
    bool ensure(glm::ivec2 size, int samples);
    GLuint framebuffer() const { return fbo_; }
    // Copies the colour (averaging the samples) into framebuffer `target`.
    void copyTo(GLuint target) const;
    // Copies framebuffer `source`'s colour (of this target's size) in.
    void copyFrom(GLuint source) const;
    // Copies the colour into `size` pixels of framebuffer `target`,
    // stretched with bilinear filtering.
    void stretchTo(GLuint target, glm::ivec2 size) const;
    // Frees the buffers.
    void release();

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
    bool failed_ = false;
};

}  // namespace ww::gl
