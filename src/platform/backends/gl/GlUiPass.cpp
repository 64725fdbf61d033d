/*
 * Turns a UI draw list into a few OpenGL draws over the default framebuffer. init builds the
 * shader variants and the vertex layout, and must succeed before draw has anything to work with.
 * Each draw empties the shared vertex and batch lists, lets append turn quads into four vertices
 * and a batch entry, has upload send them to the GPU, then walks the batches in list order. The
 * variant key that append computes picks the program, so the flags, the shader defines and the
 * vertex fields have to change together.
 */
#include "platform/backends/gl/GlUiPass.h"

#include "platform/backends/gl/GlRenderer.h"
#include "platform/render/Font.h"
#include "platform/render/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ww::gl {

namespace {

// Both stages are prefixed with the variant's #defines: TEXTURED (images and
// glyphs, whose atlas samples as premultiplied white), SHAPE (a textured quad
// that keeps only the texels' alpha: premultiplied white in the sprite's
// shape), and LINEAR_FILL or RADIAL_FILL. A SIMD rasteriser runs both sides of every branch, so a
// plain panel must not pay for a texture fetch or a fill's arctangent.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform vec2 uViewScale;  // 2 / window size
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LINEAR_FILL
out float vFillAt;        // where this fragment sits along the fill, 0..1
flat out float vAmount;
#endif
#ifdef RADIAL_FILL
out vec2 vLocal;
flat out vec2 vRadial;    // amount, start angle
#endif
void main() {
    gl_Position = vec4(aPosition.x * uViewScale.x - 1.0, 1.0 - aPosition.y * uViewScale.y, 0.0, 1.0);
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef LINEAR_FILL
    vFillAt = aFill.x;
    vAmount = aFill.y;
#endif
#ifdef RADIAL_FILL
    vLocal = aLocal;
    vRadial = aFill.yz;
#endif
}
)";

// The colour is premultiplied, so multiplying all four channels by the 0 or 1 from step either
// keeps a fragment or makes it fully transparent. For a radial fill from the top with amount 0.25,
// the start is pi/2; a fragment straight to the right has angle 0, so it lies pi/2 clockwise, just
// on the edge of the filled quarter.
const char* kUiFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;  // premultiplied
#endif
#ifdef LINEAR_FILL
in float vFillAt;
flat in float vAmount;
#endif
#ifdef RADIAL_FILL
in vec2 vLocal;
flat in vec2 vRadial;
const float PI = 3.14159265358979;
#endif
out vec4 outColor;

void main() {
    vec4 c = vColor;
#ifdef SHAPE
    c *= texture(uTexture, vUv).aaaa;
#elif defined(TEXTURED)
    c *= texture(uTexture, vUv);
#endif
#ifdef LINEAR_FILL
    c *= step(vFillAt, vAmount);
#endif
#ifdef RADIAL_FILL
    // Clockwise from the start angle.
    vec2 d = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
    float clockwise = mod(vRadial.y - atan(d.y, d.x), 2.0 * PI);
    c *= step(clockwise, vRadial.x * 2.0 * PI);
#endif
    outColor = c;
}
)";

constexpr float kPi = 3.14159265358979f;

// Where each corner (0..1 across, y down) sits along a linear fill: the
// fill shows where this is at most the amount. Horizontal: origin 0 grows
// from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
float linearFillAt(UIFill fill, int origin, glm::vec2 local) {
    // With origin 1 the left edge gives 1 and the right edge 0, so an amount of 0.25 shows the
    // rightmost quarter.
    if (fill == UIFill::horizontal) return origin == 0 ? local.x : 1.0f - local.x;
    return origin == 0 ? 1.0f - local.y : local.y;
}

// Radial fills start at the bottom (0), right (1), top (2) or left (3).
float radialStart(int origin) {
    // These are angles with y up, as the fragment shader's atan sees them after it flips the local
    // y. The origin must already be within 0..3, since it indexes the table directly; append
    // clamps it.
    static constexpr float kStarts[] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    return kStarts[origin];
}

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

UiPass::~UiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

bool UiPass::init() {
    // The keys that get a program are 0 to 5 and 9 (shape plus texture). The other slots stay
    // unbuilt, which holds as long as append never yields such a key.
    for (int key = 0; key < kVariants; ++key) {
        std::string defines = kShaderPrelude;
        // A shape needs its texture and is drawn whole: each program costs the
        // driver memory for the whole run, so only the one outlines use is made.
        if ((key & kShape) && key != (kShape | kTextured)) continue;
        if (key & kTextured) defines += "#define TEXTURED\n";
        if (key & kShape) defines += "#define SHAPE\n";
        if ((key & kFillMask) == kLinearFill) defines += "#define LINEAR_FILL\n";
        if ((key & kFillMask) == kRadialFill) defines += "#define RADIAL_FILL\n";
        const std::string vs = defines + kUiVertex, fs = defines + kUiFragment;
        Variant& v = variants_[key];
        if ((key & kFillMask) == kFillMask) continue;  // no such fill
        if (!v.program.build("ui variant " + std::to_string(key), vs.c_str(), fs.c_str())) return false;
        v.viewScale = v.program.uniform("uViewScale");
        v.program.use();
        // The sampler reads texture unit 0, the one draw activates. In variants without a texture
        // the uniform does not exist, and glUniform1i ignores location -1.
        glUniform1i(v.program.uniform("uTexture"), 0);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the vertex buffer has to be bound before these run.
    const auto attrib = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, position));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    attrib(3, 2, offsetof(Vertex, local));
    attrib(4, 4, offsetof(Vertex, fill));
    // The element buffer binding belongs to the vertex array. Made while that is bound, it comes
    // back with it, which is why upload fills the index buffer without binding it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBindVertexArray(0);
    return true;
}

bool UiPass::append(const UIQuad& q, ResourceCache& cache) {
    // The finite checks are needed as well as the size checks: every comparison with NaN is false,
    // so a NaN corner would slip past the latter.
    if (!finite(q.min) || !finite(q.max) || q.max.x <= q.min.x || q.max.y <= q.min.y) return false;
    const glm::vec4 straight = glm::clamp(q.color, glm::vec4(0.0f), glm::vec4(1.0f));
    // Written as a negated test so that a NaN alpha is dropped too.
    if (!(straight.w > 0.0f)) return false;
    const float amount = std::isfinite(q.fillAmount) ? std::clamp(q.fillAmount, 0.0f, 1.0f) : 1.0f;
    // Quads drawn as a shape ignore their fill, so an amount of 0 does not hide them.
    if (q.fill != UIFill::none && amount <= 0.0f && !(q.shapeOnly && q.texture)) return false;

    GLuint texture = 0;
    if (q.font) {
        texture = cache.fontAtlas(*q.font);
        if (!texture) return false;
    } else if (q.texture) {
        texture = cache.texture(q.texture);
    }
    const bool shape = texture && q.shapeOnly && !q.font;
    // A full fill is no fill: the plain variant draws it for less.
    const UIFill fill = amount >= 1.0f || shape ? UIFill::none : q.fill;
    // A plain half-filled horizontal bar gets key 2, the same bar with a texture 3, and a sprite
    // drawn as a shape 9.
    const int key = (texture ? kTextured : 0) | (shape ? kShape : 0) |
                    (fill == UIFill::radial360 ? kRadialFill
                     : fill == UIFill::none    ? 0
                                               : kLinearFill);
    // Only the last batch may grow; joining an earlier one would break the painter's order. This
    // must run before the corners are pushed: with 12 vertices stored, the new batch starts at
    // quad 3.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().variant != key)
        batches_.push_back({texture, key, static_cast<GLsizei>(vertices_.size() / 4), 0});
    ++batches_.back().quadCount;

    // Premultiplies to suit the blend function in draw: (1, 0.5, 0) at alpha 0.5 becomes (0.5,
    // 0.25, 0, 0.5).
    const glm::vec4 color(glm::vec3(straight) * straight.w, straight.w);
    const int origin = std::clamp(q.fillOrigin, 0, 3);
    const auto corner = [&](glm::vec2 position, glm::vec2 uv, glm::vec2 local) {
        const float at = fill == UIFill::none ? 0.0f : linearFillAt(fill, origin, local);
        vertices_.push_back({position, uv, color, local, {at, amount, radialStart(origin), 0.0f}});
    };
    // The corners go clockwise from the top left, the order that the index pattern in upload
    // relies on.
    corner(q.min, q.uvMin, {0.0f, 0.0f});
    corner({q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, {1.0f, 0.0f});
    corner(q.max, q.uvMax, {1.0f, 1.0f});
    corner({q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, {0.0f, 1.0f});
    return true;
}

void UiPass::upload() {
    const std::size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    // Indices depend only on the quad count, so they are rebuilt just when it outgrows the buffer.
    // At least doubling keeps that rare: a capacity of 100 meeting 101 quads becomes 200.
    if (quads > quadCapacity_) {
        const std::size_t capacity = std::max<std::size_t>(quads, quadCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(capacity * 6);
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6, 4, 6,
        // 7.
        for (std::uint32_t i = 0; i < capacity; ++i)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(i * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        quadCapacity_ = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
}

void UiPass::draw(const UIDrawList& list, glm::vec2 windowSize, glm::ivec2 viewport, ResourceCache& cache,
                  GlFrameStats& stats) {
    if (list.quads.empty() || !variants_[0].program.ok()) return;
    vertices_.clear();
    batches_.clear();
    for (const UIQuad& q : list.quads) append(q, cache);
    const std::size_t quads = vertices_.size() / 4;
    if (quads == 0) return;
    upload();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    // Order alone decides what covers what, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // In a window 1280 wide, x = 640 scales to 1 and lands at clip 0, the middle. The floor of 1
    // avoids a division by zero.
    const glm::vec2 scale(2.0f / std::max(windowSize.x, 1.0f), 2.0f / std::max(windowSize.y, 1.0f));
    int current = -1;
    for (const Batch& b : batches_) {
        if (b.variant != current) {
            const Variant& v = variants_[b.variant];
            v.program.use();
            glUniform2f(v.viewScale, scale.x, scale.y);
            current = b.variant;
        }
        // A plain batch may leave an earlier texture bound, because its program has no sampler.
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        // The offset counts bytes into the index buffer: a batch starting at quad 3 begins at 3 *
        // 6 * 4 = 72.
        glDrawElements(
            GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    stats.uiQuads += static_cast<int>(quads);
    stats.uiBatches += static_cast<int>(batches_.size());
    glDisable(GL_BLEND);
    // Depth writes have to come back on, as glClear obeys the same mask for the depth buffer.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace ww::gl
