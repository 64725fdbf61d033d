/*
 * Keeps a framebuffer with a colour and a depth renderbuffer, and blits colour between it and
 * other framebuffers. ensure() must have succeeded before a copy, because the copies rely on the
 * handle and size it stored. It rebuilds only when the size or the sample count changes. A rebuild
 * and each copy leave framebuffer 0 bound.
 */
#include "platform/backends/gl/GlOffscreenTarget.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ww::gl {

OffscreenTarget::~OffscreenTarget() { release(); }

void OffscreenTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed handles make a second release() harmless and force the next ensure() to build again.
    fbo_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool OffscreenTarget::ensure(glm::ivec2 size, int samples) {
    if (failed_) return false;
    // Asked only for multisampling: a one-sample target is checked every frame.
    GLint most = 0;
    if (samples > 0) glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Clamped before the comparison below, so a request above the limit still matches what was
    // built: asking for 8 where the driver allows 4 gives 4 each time, without a rebuild.
    samples = std::clamp(samples, 0, std::max(most, 0));
    if (fbo_ && size == size_ && samples == samples_) return true;
    release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("Renderer: an offscreen buffer with ", samples, " samples is not usable here",
                   samples > 0 ? "; edges are not smoothed" : "");
        release();
        // release() does not clear this, so later calls return at once without building or logging
        // again, whatever size or sample count they ask for.
        failed_ = true;
        return false;
    }
    size_ = size;
    samples_ = samples;
    return true;
}

void OffscreenTarget::copyTo(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Resolving a multisampled buffer requires source and destination rectangles of equal size.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::stretchTo(GLuint target, glm::ivec2 size) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL refuses to scale a multisampled source, so this needs a target built with 0 samples.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::copyFrom(GLuint source) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ww::gl
