// Before a step the world follows what the game changed (fields, moved
// objects, kinematic targets, forces); after it the dynamic bodies' poses go
// back to their objects.

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

namespace ww {

using namespace physics_detail;

// Changed fields, and a standalone collider the game moved.
// Inline: it runs for every collider every step, and most of them (static,
// never moved) leave at once.
inline void PhysicsWorld::Impl::syncCollider(ColliderSlot& c) {
    if (c.pending) return;
    const Collider& collider = *c.collider;
    if (collider.isTrigger != c.trigger) {
        requeue(c);
        dirty = true;
        return;
    }
    const Collider::Shape desc = collider.shape();
    if (c.body) {
        if (desc != c.shapeDesc) {
            c.shapeDesc = desc;
            c.body->shapeDirty = true;
        }
        return;
    }
    // Most colliders are static and never move: no pose to work out again.
    if (desc == c.shapeDesc && !collider.transform().changedSince(c.syncedAt)) return;
    moveStandalone(c, desc);
}

void PhysicsWorld::Impl::syncBeforeStep() {
    resolve();
    // Colliders first: one that turned trigger or solid is rebuilt before the bodies follow.
    for (std::size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
    resolve();
    for (auto& b : bodies)
        if (b->body) syncBody(*b);
}

void PhysicsWorld::Impl::moveStandalone(ColliderSlot& c, const Collider::Shape& desc) {
    c.syncedAt = Transform::changeClock();
    const Pose pose = worldPose(c.collider->transform());
    const bool reshaped = desc != c.shapeDesc || pose.scale != c.builtScale;
    if (!reshaped && samePose(pose, c.lastPose)) return;
    c.lastPose = pose;
    if (reshaped) {
        // A new shape may need a different collision algorithm: re-add.
        c.shapeDesc = desc;
        const int group = c.object->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = c.object->getBroadphaseHandle()->m_collisionFilterMask;
        world.removeCollisionObject(c.object.get());
        buildShape(c, pose.scale);
        c.object->setCollisionShape(c.shape.get());
        world.addCollisionObject(c.object.get(), group, mask);
        if (!c.trigger) c.object->setActivationState(ISLAND_SLEEPING);
    }
    c.object->setWorldTransform(shapeTransform(pose, c.shapeDesc));
    world.updateSingleAabb(c.object.get());
}

// A body moved by the game, or kinematic and following its transform.
void PhysicsWorld::Impl::syncBody(BodySlot& b) {
    const Pose pose = worldPose(b.rigidbody->transform());
    if (pose.scale != b.lastPose.scale) b.shapeDirty = true;
    if (!b.shapeDirty) followMembers(b, pose);
    if (b.shapeDirty) rebuildBody(b);
    applyParameters(b);
    followTransform(b, pose);
    applyPendingForce(b);
}

// Child colliders that moved within the body move the compound's children;
// any other change of its members rebuilds the body's shape.
void PhysicsWorld::Impl::followMembers(BodySlot& b, const Pose& bodyPose) {
    const Transform& frame = b.rigidbody->transform();
    for (std::size_t k = 0; k < b.members.size(); ++k) {
        ColliderSlot& m = *b.members[k];
        if (&m.collider->transform() == &frame) continue;
        const Pose rel = memberPose(m.collider->transform(), frame, bodyPose.scale);
        if (samePose(rel, m.relativePose)) continue;
        if (!b.compound || rel.scale != m.relativePose.scale) {
            b.shapeDirty = true;
            return;
        }
        b.compound->updateChildTransform(static_cast<int>(k), shapeTransform(rel, m.shapeDesc));
        m.relativePose = rel;
        if (!b.kinematic) b.body->activate(true);  // its box in the broadphase changed
    }
}

void PhysicsWorld::Impl::followTransform(BodySlot& b, const Pose& pose) {
    if (b.kinematic) {
        b.motion->pose = toBt(pose);
        b.lastPose = pose;
    } else if (!samePose(pose, b.lastPose)) {
        if (sameRigidPose(pose, b.body->getWorldTransform())) {
            b.lastPose = pose;  // moved through the body (moveRotation)
        } else {
            teleport(b, pose);
        }
    }
}

void PhysicsWorld::Impl::applyPendingForce(BodySlot& b) {
    glm::vec3& force = Access::pendingForce(*b.rigidbody);
    if (force == glm::vec3(0.0f)) return;
    if (!b.kinematic) {
        b.body->applyCentralForce(toBt(force));
        b.body->activate(true);
    }
    force = glm::vec3(0.0f);
}

void PhysicsWorld::Impl::updateActions() {
    for (auto& b : bodies) {
        if (b->actions.empty()) continue;
        const bool want = b->inWorld && !b->kinematic;
        if (want == b->actionsInWorld) continue;
        for (btActionInterface* a : b->actions) {
            if (want) {
                world.addAction(a);
            } else {
                world.removeAction(a);
            }
        }
        b->actionsInWorld = want;
    }
}

void PhysicsWorld::Impl::writeBack() {
    std::vector<BodySlot*> written;
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic) continue;
        const btTransform& t = b->body->getWorldTransform();
        if (sameRigidPose(b->lastPose, t)) continue;
        b->rigidbody->transform().setPosition(toGlm(t.getOrigin()));
        b->rigidbody->transform().setRotation(toGlm(t.getRotation()));
        written.push_back(b.get());
    }
    // Read back after all writes: a body under another moved with it.
    for (BodySlot* b : written) b->lastPose = worldPose(b->rigidbody->transform());
}

}  // namespace ww
