#pragma once
// Scene queries against the physics world of the running engine
// (PhysicsWorld, created on first use).

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace ww {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    // Casts a ray from `origin` along `direction` (any length, normalised
    // here) up to `maxDistance` metres (infinity is allowed and means
    // 100 km). Trigger volumes are never hit, nor is the collider the ray
    // starts inside of, nor `ignore` (and the other colliders of its rigid
    // body). Returns whether something was hit; `hit`, when given, then gets
    // the closest collider (for a body of several colliders, the one hit),
    // the world point, the surface normal and the distance from `origin`.
    // A zero or non-finite direction or origin is logged and hits nothing.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit* hit = nullptr, const Collider* ignore = nullptr);
    // Colliders a cast passes through besides triggers and `ignore`: true skips.
    using ColliderFilter = std::function<bool(const Collider&)>;
    // Sweeps a sphere of `radius` metres from `origin` along `direction` up
    // to `maxDistance` metres and reports the first solid collider it
    // touches: `hit->distance` is how far the centre travelled until then,
    // `hit->point` the contact. Colliders the sphere overlaps at `origin`,
    // triggers, `ignore` (with its body) and those `skip` accepts are passed
    // through. A bad origin, direction or radius is logged and hits nothing.
    static bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, RaycastHit* hit = nullptr, const Collider* ignore = nullptr,
                           const ColliderFilter& skip = {});
    // Every solid collider along the ray (rules of raycast), nearest first.
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, const Collider* ignore = nullptr);
    // The world's gravity, m/s² ((0, -9.81, 0) unless set otherwise).
    static glm::vec3 gravity();
};

}  // namespace ww
