#pragma once
// Geometry checks shared by the art tests.

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace art::test {

// Volume enclosed by a closed mesh: positive when its triangles face outward
// (each facing where cross(b - a, c - a) points).
inline double signedVolume(const ww::Mesh& m) {
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Why a mesh is unusable, or "" when it is fine: indices in range, whole
// triangles, finite positions and UVs, unit normals.
inline std::string meshProblem(const ww::Mesh& m) {
    if (m.indices.size() % 3 != 0) return "index count not a multiple of 3";
    for (std::uint32_t i : m.indices)
        if (i >= m.vertices.size()) return "index out of range";
    for (const ww::Vertex& v : m.vertices) {
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(v.position[k])) return "position not finite";
        if (!std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) return "uv not finite";
        if (std::abs(glm::length(v.normal) - 1.0f) > 1e-3f) return "normal not unit";
    }
    return "";
}

// Share of triangles whose vertex normals agree with their winding.
inline double normalsAgreeWithWinding(const ww::Mesh& m) {
    std::size_t agree = 0, total = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const ww::Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-9f) continue;
        ++total;
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0.0f) ++agree;
    }
    return total ? static_cast<double>(agree) / total : 1.0;
}

inline const ww::Mesh* meshOf(const ww::SceneObject* o) {
    if (!o) return nullptr;
    const auto* r = o->getComponent<ww::MeshRenderer>();
    return r && r->mesh ? r->mesh.get() : nullptr;
}

inline ww::MaterialPtr materialOf(const ww::SceneObject* o) {
    const auto* r = o ? o->getComponent<ww::MeshRenderer>() : nullptr;
    return r ? r->material : nullptr;
}

// Every MeshRenderer at or below `o`, active or not.
inline void collectRenderers(const ww::SceneObject& o, std::vector<const ww::MeshRenderer*>& out) {
    if (const auto* r = o.getComponent<ww::MeshRenderer>()) out.push_back(r);
    for (const ww::Transform* c : o.transform().children()) collectRenderers(c->object(), out);
}

}  // namespace art::test
