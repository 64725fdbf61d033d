#pragma once
// Signed distances for shapes drawn by distance field: negative inside, in
// the units of the points given.

#include <glm/glm.hpp>

#include <span>

namespace art {

// Exact distance from `p` to a simple polygon (either winding).
float polygonDistance(glm::vec2 p, std::span<const glm::vec2> points);

}  // namespace art
