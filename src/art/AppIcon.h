#pragma once
// The game's badge: a wrench over a tyre on a dark tile framed in the
// splash's orange. It is the desktop icon, the window icon and the splash
// art. The badge is a short list of plain shapes in a 128-unit square, so a
// PNG of any size is drawn at that size (not scaled from another) and the
// scalable SVG is written from the very same geometry.

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace art {

inline constexpr float kAppIconDesignSize = 128.0f;

struct IconShape {
    enum class Kind { roundedRect, circle, ring, segment, polygon };
    Kind kind = Kind::circle;
    glm::vec2 a{0.0f};              // rounded rect and circle/ring: centre; segment: one end
    glm::vec2 b{0.0f};              // rounded rect: half size; segment: the other end
    float radius = 0.0f;            // circle/ring radius, corner radius, or a segment's half width
    float halfWidth = 0.0f;         // ring only
    std::vector<glm::vec2> points;  // polygon only
    float grow = 0.0f;              // outset of the whole shape, for outlines
    glm::vec4 colour{1.0f};         // straight alpha, painted over what is below
};

// The badge, bottom shape first.
const std::vector<IconShape>& appIconShapes();

// The badge as a size × size RGBA image, transparent outside the tile.
ww::TexturePtr appIconImage(int size);

// The badge as a standalone SVG document.
std::string appIconSvg();

}  // namespace art
