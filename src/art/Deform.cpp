/*
 * Turns dents and crumples into vertex offsets and bakes them into a mesh. damageOffset sums the
 * faded push of every dent and crumple at a point, and applyDamage adds that sum to each vertex
 * before rebuilding the normals. pickDents makes a list of dents to feed them; its choices come
 * from one seeded generator, so the order of its draws is part of the result.
 */
#include "art/Deform.h"

#include "art/MeshBuilder.h"
#include "art/Noise.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// 1 at the centre, 0 at and beyond the rim, flat at both ends so the dent
// has no crease at its edge.
float falloff(float distance, float radius) {
    // The radius test comes first so that a zero radius never reaches the division. At distance
    // 0.05 with radius 0.2, t is 0.75 and the weight 0.84.
    if (radius <= 0.0f || distance >= radius) return 0.0f;
    const float t = 1.0f - distance / radius;
    return t * t * (3.0f - 2.0f * t);
}

// A zero vector stays zero, so a dent without a direction moves nothing instead of spreading NaN
// through the mesh.
glm::vec3 safeDirection(glm::vec3 d) {
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f);
}

}  // namespace

glm::vec3 damageOffset(glm::vec3 p, std::span<const Dent> dents, std::span<const Crumple> crumples) {
    glm::vec3 offset(0.0f);
    for (const Dent& d : dents)
        offset += safeDirection(d.direction) * d.depth * falloff(glm::distance(p, d.center), d.radius);
    for (const Crumple& c : crumples) {
        const float w = falloff(glm::distance(p, c.center), c.radius);
        if (w <= 0.0f) continue;
        // Noise is sampled in wavelengths, from the position before any dent moves it; the 1 mm
        // floor prevents a division by zero.
        const glm::vec3 q = p / std::max(c.wavelength, 1e-3f);
        // Biased inward: crushed metal folds in more than it bulges out.
        const float n = 0.35f + 0.65f * valueNoise3(c.seed, q.x, q.y, q.z);
        offset += safeDirection(c.direction) * c.amplitude * n * w;
    }
    return offset;
}

void applyDamage(ww::Mesh& mesh, std::span<const Dent> dents, std::span<const Crumple> crumples, float scuff,
                 float scuffDepth) {
    // Without damage the mesh keeps its own normals as well as its positions.
    if (dents.empty() && crumples.empty()) return;
    for (ww::Vertex& v : mesh.vertices) {
        const glm::vec3 offset = damageOffset(v.position, dents, crumples);
        v.position += offset;
        if (scuff > 0.0f) {
            // With scuff 0.5 and scuffDepth 0.08, a 0.04 m offset gives k = 0.75; alpha is kept.
            const float k = 1.0f - scuff * std::min(glm::length(offset) / std::max(scuffDepth, 1e-4f), 1.0f);
            v.color = glm::vec4(glm::vec3(v.color) * k, v.color.w);
        }
    }
    computeSmoothNormals(mesh);
}

std::vector<Dent> pickDents(std::uint64_t seed, std::span<const DentSite> sites, int count,
                            glm::vec2 radiusRange, glm::vec2 depthRange, float jitter) {
    std::vector<Dent> out;
    if (sites.empty() || count <= 0) return out;
    Rng rng(seed);
    std::vector<std::size_t> order(sites.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Fisher-Yates with our own generator: std::shuffle's result differs
    // between standard libraries.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(rng.below(0, static_cast<int>(i)))]);
    const std::size_t n = std::min(order.size(), static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < n; ++k) {
        const DentSite& s = sites[order[k]];
        const glm::vec3 inward = safeDirection(s.inward);
        // Nudge within the surface's tangent plane.
        const glm::vec3 helper = std::abs(inward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        // The helper axis is never near parallel to inward, which would make this cross product
        // vanish.
        const glm::vec3 t1 = safeDirection(glm::cross(helper, inward));
        const glm::vec3 t2 = glm::cross(inward, t1);
        // Drawn even when jitter is 0, so changing jitter leaves the radii and depths of a seed
        // unchanged.
        const float a = rng.range(-1.0f, 1.0f), b = rng.range(-1.0f, 1.0f);
        const glm::vec3 nudge = (t1 * a + t2 * b) * jitter;
        Dent d;
        d.center = s.point + nudge;
        d.direction = inward;
        d.radius = rng.range(radiusRange.x, radiusRange.y);
        d.depth = rng.range(depthRange.x, depthRange.y);
        out.push_back(d);
    }
    return out;
}

}  // namespace art
