/*
 * Fills, reads and writes an RGBA8 image held in memory row by row. Reads outside it give
 * transparent black and writes outside it are dropped, so callers need not clip.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace ww {

Texture::Texture(std::string n, int w, int h, glm::u8vec4 fill)
    : name(std::move(n)), width(std::max(w, 0)), height(std::max(h, 0)) {
    // Uses the clamped members, so a negative size gives an empty buffer.
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.x;
        rgba[i + 1] = fill.y;
        rgba[i + 2] = fill.z;
        rgba[i + 3] = fill.w;
    }
}

glm::u8vec4 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Texture::setPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[i] = c.x;
    rgba[i + 1] = c.y;
    rgba[i + 2] = c.z;
    rgba[i + 3] = c.w;
}

}  // namespace ww
