#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace ww {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit* hit, const Collider* ignore) {
    if (!Engine::exists()) {
        Log::error("Physics::raycast with no engine running; nothing hit");
        return false;
    }
    return Engine::current().service<PhysicsWorld>().raycast(origin, direction, maxDistance, hit, ignore);
}

glm::vec3 Physics::gravity() {
    if (!Engine::exists()) return {0.0f, -9.81f, 0.0f};
    return Engine::current().service<PhysicsWorld>().gravity();
}

}  // namespace ww
