#pragma once
// Damage on meshes: dents pushed into panels around impact points, and
// crumpling that wrinkles a whole area. Both move each vertex by a function
// of its own position only, so separate meshes that share an edge (a door and
// the body beside it) stay joined when deformed with the same dents.
// Everything is seeded by the caller; nothing reads global random state.

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace art {

// An impact: vertices within `radius` metres of `center` move along
// `direction` (unit, pointing into the panel) by up to `depth` metres at the
// centre, easing to nothing at the rim.
struct Dent {
    glm::vec3 center{0.0f};
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    float radius = 0.2f;
    float depth = 0.05f;
};

// A wrinkled area: within `radius` of `center`, vertices move along
// `direction` by seeded noise of wavelength `wavelength` and peak `amplitude`,
// mostly inward, fading at the rim.
struct Crumple {
    glm::vec3 center{0.0f};
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    float radius = 0.4f;
    float amplitude = 0.04f;
    float wavelength = 0.18f;
    std::uint64_t seed = 1;
};

// A place on a surface where a dent may land.
struct DentSite {
    glm::vec3 point{0.0f};
    glm::vec3 inward{0.0f, -1.0f, 0.0f};
};

// How far the dents and crumples move a point at `p`.
glm::vec3 damageOffset(glm::vec3 p, std::span<const Dent> dents, std::span<const Crumple> crumples = {});

// Moves every vertex by damageOffset and recomputes smooth normals (shading
// is what makes a shallow dent visible). With `scuff` > 0 the vertex colour
// also darkens with the depth pushed in, by up to that fraction at
// `scuffDepth` metres and beyond, so damage reads under any light.
void applyDamage(ww::Mesh& mesh, std::span<const Dent> dents, std::span<const Crumple> crumples = {},
                 float scuff = 0.0f, float scuffDepth = 0.08f);

// Picks `count` dents at distinct sites (all of them if there are fewer),
// each with a radius and depth drawn from the given ranges and its centre
// nudged along the surface by up to `jitter` metres. The same seed gives the
// same dents.
std::vector<Dent> pickDents(std::uint64_t seed, std::span<const DentSite> sites, int count,
                            glm::vec2 radiusRange, glm::vec2 depthRange, float jitter = 0.0f);

}  // namespace art
