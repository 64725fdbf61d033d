/*
 * Turns a UI draw list into indexed GL draws, one for each run of quads that can share a texture.
 * init() builds the program and the vertex layout once and has to succeed first; without a working
 * program draw() returns at once. Each draw() filters the quads, writes four vertices for each one
 * it keeps into vertices_, groups them in batches_, then uploads and draws them in list order.
 * Fill mode and sampling kind travel in the vertices, not in uniforms, so quads that differ in
 * them still fit in one batch.
 */
#include "platform/render/gl/GlUiPass.h"

#include "platform/render/Font.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ww::gl {

namespace {

// Maps window pixels, y down, to clip space, y up. In a window 800 wide uViewScale.x is 0.0025, so
// x = 200 lands at -0.5; y = 0 lands at +1, the top edge.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform vec2 uViewScale;  // 2 / window size
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
void main() {
    gl_Position = vec4(aPosition.x * uViewScale.x - 1.0, 1.0 - aPosition.y * uViewScale.y, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
}
)";

// A glyph takes its coverage from the red channel, and a hidden fragment is multiplied to zero in
// all four channels, which under premultiplied blending leaves the target unchanged. Radial
// example: with origin 2 a fragment straight to the right of the centre has clockwise = PI / 2, so
// it shows once amount reaches 0.25.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
uniform sampler2D uTexture;
out vec4 outColor;
const float PI = 3.14159265358979;

// 1 where the fill shows this fragment. Horizontal: origin 0 grows from the
// left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
// Radial: clockwise from the bottom (0), right (1), top (2) or left (3).
float fillMask() {
    int mode = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (mode == 1) return step(origin == 0 ? vLocal.x : 1.0 - vLocal.x, amount);
    if (mode == 2) return step(origin == 0 ? 1.0 - vLocal.y : vLocal.y, amount);
    if (mode == 3) {
        vec2 d = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
        float start = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
        float clockwise = mod(start - atan(d.y, d.x), 2.0 * PI);
        return step(clockwise, amount * 2.0 * PI);
    }
    return 1.0;
}

void main() {
    int kind = int(vFill.w + 0.5);
    vec4 c = vColor;
    if (kind == 1) c *= texture(uTexture, vUv);
    else if (kind == 2) c *= texture(uTexture, vUv).r;
    outColor = c * fillMask();
}
)";

// Needed besides the size test in draw(): comparisons with NaN are false, so a NaN corner would
// pass for a valid rectangle.
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The names stay 0 if init() never got as far as creating them. The GL context must still be
// current here.
UiPass::~UiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

bool UiPass::init() {
    if (!program_.build("ui", kUiVertex, kUiFragment)) return false;
    viewScale_ = program_.uniform("uViewScale");
    program_.use();
    // glUniform1i writes to the program in use, hence use() just before. Unit 0 is the one draw()
    // binds its textures to.
    glUniform1i(program_.uniform("uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so vbo_ must be bound first. The indices are the layout locations in kUiVertex; change both
    // together with Vertex.
    const auto attrib = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, position));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    attrib(3, 2, offsetof(Vertex, local));
    attrib(4, 4, offsetof(Vertex, fill));
    // The element buffer binding is stored in the vertex array, so draw() gets ebo_ back just by
    // binding vao_. It must be unbound after the vertex array, not before.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBindVertexArray(0);
    return true;
}

void UiPass::draw(const UIDrawList& list, glm::vec2 windowSize, glm::ivec2 viewport, ResourceCache& cache,
                  GlFrameStats& stats) {
    if (list.quads.empty() || !program_.ok()) return;
    vertices_.clear();
    batches_.clear();
    for (const UIQuad& q : list.quads) {
        if (!finite(q.min) || !finite(q.max) || q.max.x <= q.min.x || q.max.y <= q.min.y) continue;
        const glm::vec4 straight = glm::clamp(q.color, glm::vec4(0.0f), glm::vec4(1.0f));
        // Written as a negation so that a NaN alpha is dropped too.
        if (!(straight.w > 0.0f)) continue;
        // A fill amount that is not finite counts as full. An amount of 0 drops the quad only when
        // it has a fill mode, since the shader ignores the amount otherwise.
        const float amount = std::isfinite(q.fillAmount) ? std::clamp(q.fillAmount, 0.0f, 1.0f) : 1.0f;
        if (q.fill != UIFill::none && amount <= 0.0f) continue;

        GLuint texture = 0;
        float kind = 0.0f;
        if (q.font) {
            texture = cache.fontAtlas(*q.font);
            if (!texture) continue;
            kind = 2.0f;
        } else if (q.texture) {
            texture = cache.texture(q.texture);
            kind = 1.0f;
        }
        // Texture 0 fits any batch, so only two different real textures force a split. Quads with
        // none, A, none, A, B give two batches: four quads with A, then one with B. The first quad
        // index is read before this quad's vertices are added.
        if (batches_.empty() ||
            (texture != 0 && batches_.back().texture != 0 && batches_.back().texture != texture))
            batches_.push_back({texture, static_cast<GLsizei>(vertices_.size() / 4), 0});
        Batch& batch = batches_.back();
        // A batch opened by an untextured quad adopts the first real texture that joins it.
        if (batch.texture == 0) batch.texture = texture;
        ++batch.quadCount;

        // Premultiplies: (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0, 0.5), as the GL_ONE
        // source factor below expects.
        const glm::vec4 color(glm::vec3(straight) * straight.w, straight.w);
        const float mode = q.fill == UIFill::horizontal ? 1.0f
                           : q.fill == UIFill::vertical ? 2.0f
                           : q.fill == UIFill::radial360 ? 3.0f
                                                         : 0.0f;
        const glm::vec4 fill(mode, amount, static_cast<float>(std::clamp(q.fillOrigin, 0, 3)), kind);
        // Corners go top left, top right, bottom right, bottom left; the index pattern 0 1 2, 0 2
        // 3 relies on this order.
        vertices_.push_back({q.min, q.uvMin, color, {0.0f, 0.0f}, fill});
        vertices_.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, color, {1.0f, 0.0f}, fill});
        vertices_.push_back({q.max, q.uvMax, color, {1.0f, 1.0f}, fill});
        vertices_.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, color, {0.0f, 1.0f}, fill});
    }
    const std::size_t quads = vertices_.size() / 4;
    if (quads == 0) return;

    glBindVertexArray(vao_);
    // The indices depend only on the quad count, so they are rebuilt only when a frame outgrows
    // them, at least doubling: with room for 100, 101 quads make it 200. Quad 1 gets 4 5 6, 4 6 7.
    // vao_ must be bound here, or the data would go to another element buffer.
    if (quads > quadCapacity_) {
        const std::size_t capacity = std::max<std::size_t>(quads, quadCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(capacity * 6);
        for (std::uint32_t i = 0; i < capacity; ++i)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(i * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        quadCapacity_ = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    // With depth testing off, list order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(viewScale_, 2.0f / std::max(windowSize.x, 1.0f), 2.0f / std::max(windowSize.y, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        // A batch that never met a texture binds the white one.
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : cache.white());
        // The offset is in bytes: a batch starting at quad 3 begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    stats.uiQuads += static_cast<int>(quads);
    stats.uiBatches += static_cast<int>(batches_.size());
    // Only blending, the depth mask, the vertex array and the program are reset. Depth test and
    // face culling stay off, and the framebuffer and viewport stay as set, so a later pass must
    // set what it needs.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace ww::gl
