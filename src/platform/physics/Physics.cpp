/*
 * Forwards static scene queries to the physics world of the current engine, so callers need no
 * reference to either. Each query checks that an engine exists before asking for the current one;
 * without it the casts log an error and report nothing, while gravity quietly gives a default.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace ww {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                      const Collider* ignore) {
    // On this path `hit` is left untouched, so callers must go by the return value.
    if (!Engine::exists()) {
        Log::error("Physics::raycast with no engine running; nothing hit");
        return false;
    }
    return Engine::current().service<PhysicsWorld>().raycast(origin, direction, maxDistance, hit, ignore);
}

bool Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit* hit, const Collider* ignore, const ColliderFilter& skip) {
    if (!Engine::exists()) {
        Log::error("Physics::sphereCast with no engine running; nothing hit");
        return false;
    }
    return Engine::current().service<PhysicsWorld>().impl().sphereCast(origin, radius, direction, maxDistance,
                                                                       hit, ignore, skip);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, const Collider* ignore) {
    // An empty list stands for both no engine and no hits; only the log tells them apart.
    if (!Engine::exists()) {
        Log::error("Physics::raycastAll with no engine running; nothing hit");
        return {};
    }
    return Engine::current().service<PhysicsWorld>().impl().raycastAll(origin, direction, maxDistance,
                                                                       ignore);
}

glm::vec3 Physics::gravity() {
    // Matches the world's usual gravity, so calculations made before an engine runs still get a
    // usable vector.
    if (!Engine::exists()) return {0.0f, -9.81f, 0.0f};
    return Engine::current().service<PhysicsWorld>().gravity();
}

}  // namespace ww
