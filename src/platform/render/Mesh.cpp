/*
 * Scans every vertex on each call to find a corner of the mesh's bounding box; an empty mesh gives
 * zero.
 */
#include "platform/render/Mesh.h"

#include <limits>

namespace ww {

glm::vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::max());
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    // min() would be the smallest positive float and hide all-negative coordinates.
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

}  // namespace ww
