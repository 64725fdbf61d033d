#pragma once
// Scene queries against the physics world of the running engine.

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
    // here) up to `maxDistance`. Trigger volumes are never hit, nor is the
    // collider the ray starts inside of, nor `ignore` (and the other
    // colliders of its rigid body). Returns whether something was hit.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit* hit = nullptr, const Collider* ignore = nullptr);
    static glm::vec3 gravity();
};

}  // namespace ww
