#pragma once
// Scene queries against the physics world of the running engine
// (PhysicsWorld, created on first use).

#include <glm/glm.hpp>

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
    // The world's gravity, m/s² ((0, -9.81, 0) unless set otherwise).
    static glm::vec3 gravity();
};

}  // namespace ww
