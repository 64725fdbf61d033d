/*
 * Ties collider components to the physics world and answers questions about them from the scene
 * itself. Enabling registers a collider and disabling or destroying removes it, while the body
 * lookup and the bounds are worked out afresh from the object hierarchy and transform on each
 * call.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

namespace ww {

using namespace physics_detail;

// Points exactly on a face count as inside.
bool Bounds::contains(const glm::vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
}

Collider::~Collider() {
    // onDisable normally took it out already (destruction disables first).
    if (slot_ && Engine::exists()) {
        // findService can come back empty, so removal never needs a world to exist.
        if (auto* world = engine().findService<PhysicsWorld>()) world->impl().removeCollider(*this);
    }
}

void Collider::onEnable() { engine().service<PhysicsWorld>().impl().addCollider(*this); }

void Collider::onDisable() {
    if (auto* world = engine().findService<PhysicsWorld>()) world->impl().removeCollider(*this);
}

// A disabled body does not end the search; a running one higher up is still found.
Rigidbody* Collider::attachedRigidbody() const {
    for (const SceneObject* o = &object(); o; o = o->parentObject()) {
        if (Rigidbody* rb = o->getComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Pose pose = worldPose(transform());
    // Not the physics slot: a component created before its collider on the
    // same object reads the bounds while the collider waits for its onEnable.
    if (!isActiveAndEnabled()) return {pose.position, glm::vec3(0.0f)};
    bool bad = false;
    const ScaledShape s = scaleShape(shape(), pose.scale, bad);
    const glm::mat3 r = glm::mat3_cast(pose.rotation);
    Bounds b;
    b.center = pose.position + pose.rotation * s.center;
    switch (s.kind) {
        case Shape::Kind::box: {
            // Absolute rotation columns give the tightest world box: half extents (2, 1, 1) turned
            // 90 degrees about y become (1, 1, 2).
            const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
            b.extents = a * s.halfExtents;
            break;
        }
        case Shape::Kind::sphere:
            b.extents = glm::vec3(s.radius);
            break;
        case Shape::Kind::capsule:
            // Takes the reach of the core segment along the turned y axis, then adds the radius on
            // every side for the caps.
            b.extents = glm::abs(r[1]) * s.halfHeight + glm::vec3(s.radius);
            break;
    }
    return b;
}

}  // namespace ww
