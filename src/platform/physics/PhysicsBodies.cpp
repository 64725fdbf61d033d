// The world's slots: components registering, Bullet bodies and collision
// objects built from them, and the body state that must reach Bullet at once
// (kinematic switching, teleports, actions).

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace ww {

using namespace physics_detail;

namespace physics_detail {

// Contact and ray hits carry a child index that only means something for a compound. When one
// member is itself the shape, that member is returned whatever the index is.
ColliderSlot* BodySlot::memberAt(int index) const {
    if (!compound) return members.size() == 1 ? members.front() : nullptr;
    if (index < 0 || index >= static_cast<int>(members.size())) return nullptr;
    return members[static_cast<std::size_t>(index)];
}

}  // namespace physics_detail

// Only registers the component. The Bullet body is made by the next resolve(), so b->body stays
// null until then.
void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    if (Access::slot(rb)) return;
    auto b = std::make_unique<BodySlot>();
    b->id = nextId++;
    b->rigidbody = &rb;
    Access::slot(rb) = b.get();
    pendingBodies.push_back(b.get());
    bodies.push_back(std::move(b));
    dirty = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodySlot* b = Access::slot(rb);
    if (!b) return;
    // The slot must outlive the loop below, because requeue() reaches back into it through c->body
    // to drop the member and reset the shape.
    takeOutOfWorld(*b);
    // Its colliders now belong to a body further up, or are static.
    for (auto& c : colliders) {
        // A pending collider has no body yet; assign() will look for one once this slot is gone.
        if (c->pending) continue;
        if (c->body == b || (c->ownerBodyId == b->id && c->trigger)) requeue(*c);
    }
    // The body may be removed before any resolve() has built it.
    std::erase(pendingBodies, b);
    Access::slot(rb) = nullptr;
    // A body taken out of the world comes back at rest.
    Access::velocity(rb) = glm::vec3(0.0f);
    Access::angularVelocity(rb) = glm::vec3(0.0f);
    // The slot's compound is declared after its body and so is destroyed first; the empty shape
    // keeps the body from pointing at freed memory. The body is null if it was never resolved.
    if (b->body) b->body->setCollisionShape(&emptyShape);
    std::erase_if(bodies, [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; });
    dirty = true;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (Access::slot(c)) return;
    auto s = std::make_unique<ColliderSlot>();
    s->id = nextId++;
    s->collider = &c;
    Access::slot(c) = s.get();
    colliderById[s->id] = s.get();
    pendingColliders.push_back(s.get());
    colliders.push_back(std::move(s));
    dirty = true;
}

// No flag is needed for a standalone collider, which simply disappears. For a member of a body,
// detach() sets dirty so that the body is rebuilt without it.
void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderSlot* s = Access::slot(c);
    if (!s) return;
    if (s->pending) std::erase(pendingColliders, s);
    detach(*s);
    colliderById.erase(s->id);
    Access::slot(c) = nullptr;
    std::erase_if(colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
}

// The walk starts at the object itself. A Rigidbody without a slot is not running and is passed
// over, so the collider goes to the next one up, or to none.
BodySlot* PhysicsWorld::Impl::nearestBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parentObject()) {
        if (const Rigidbody* rb = o->getComponent<Rigidbody>())
            if (BodySlot* b = Access::slot(*rb)) return b;
    }
    return nullptr;
}

void PhysicsWorld::Impl::resolve() {
    if (!dirty) return;
    // Cleared before the work, so that a flag raised while it runs, as detach() does, survives to
    // the next call.
    dirty = false;

    if (!pendingBodies.empty()) {
        // Bodies come before colliders: assign() makes colliders members of these slots, and
        // detach() uses b.body of a member's slot without a null check.
        for (BodySlot* b : pendingBodies) createBody(*b);
        pendingBodies.clear();
        // Colliders below a new body that were static or on a body further
        // up now belong to the new one.
        for (auto& c : colliders) {
            if (c->pending) continue;
            const BodySlot* nearest = nearestBody(c->collider->object());
            // The id of the current owner, for solid members and triggers alike; 0 means none,
            // which is free because ids start at 1. A collider on body 3 with a new body 7 nearer
            // to it compares 7 with 3 and is requeued.
            const std::uint64_t now = c->body ? c->body->id : c->ownerBodyId;
            if ((nearest ? nearest->id : 0) != now) requeue(*c);
        }
    }

    // assign() may not queue more, but keep the loop honest if it ever does.
    while (!pendingColliders.empty()) {
        std::vector<ColliderSlot*> batch;
        batch.swap(pendingColliders);
        for (ColliderSlot* c : batch) assign(*c);
    }

    // Rebuilding comes last, so a body that gained three colliders is built once. A new body
    // without colliders is dirty too and enters the world here with the empty shape.
    for (auto& b : bodies)
        if (b->shapeDirty && b->body) rebuildBody(*b);
}

BodySlot* PhysicsWorld::Impl::bodyFor(const Rigidbody& rb) {
    resolve();
    BodySlot* b = Access::slot(rb);
    return b && b->body ? b : nullptr;
}

void PhysicsWorld::Impl::createBody(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    const Pose pose = worldPose(rb.transform());
    b.motion = std::make_unique<MotionState>();
    b.motion->pose = toBt(pose);
    // The mass and inertia are placeholders: b.mass is still -1, so applyMass() replaces them
    // before a dynamic body enters the world. Bullet reads the starting transform from the motion
    // state, which is why its pose is set first.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, b.motion.get(), &emptyShape,
                                                  btVector3(0.1f, 0.1f, 0.1f));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodySlot);
    b.body->setLinearVelocity(toBt(Access::velocity(rb)));
    b.body->setAngularVelocity(toBt(Access::angularVelocity(rb)));
    b.kinematic = Access::kinematic(rb);
    b.lastPose = pose;
    b.shapeDirty = true;
}

// Replaces c.shape and frees the old one, so nothing in the world may still be using it. Returns
// false when a size or centre had to be replaced, which is logged once per slot.
bool PhysicsWorld::Impl::buildShape(ColliderSlot& c, const glm::vec3& scale) {
    bool bad = false;
    const ScaledShape s = scaleShape(c.shapeDesc, scale, bad);
    if (bad && !c.loggedBadSize) {
        c.loggedBadSize = true;
        Log::error("Scene data: ", c.collider->className(), " on '", c.collider->object().name(),
                   "' has a size or centre that is not a positive finite number; using 1 mm");
    }
    switch (s.kind) {
        case Collider::Shape::Kind::box: {
            auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
            // Bullet keeps its margin inside the box; a thin box needs a thin margin.
            const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // A box 0.1 thick has a half extent of 0.05 and gets a margin of 0.01; from a half
            // extent of 0.2 up, the 0.04 limit applies.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            c.shape = std::move(box);
            break;
        }
        case Collider::Shape::Kind::sphere:
            c.shape = std::make_unique<btSphereShape>(s.radius);
            break;
        case Collider::Shape::Kind::capsule:
            // Bullet's capsule height runs between the centres of the caps. A radius of 0.3 and a
            // total height of 1.8 give a halfHeight of 0.6, so 1.2 is passed.
            c.shape = std::make_unique<btCapsuleShape>(s.radius, s.halfHeight * 2.0f);
            break;
    }
    c.builtScale = scale;
    return !bad;
}

void PhysicsWorld::Impl::assign(ColliderSlot& c) {
    Collider& collider = *c.collider;
    c.pending = false;
    c.trigger = collider.isTrigger;
    c.shapeDesc = collider.shape();
    BodySlot* body = nearestBody(collider.object());

    // A solid collider under a body gets no object of its own. Its shape is left to rebuildBody(),
    // which knows the body's frame and scale.
    if (!c.trigger && body) {
        c.body = body;
        body->members.push_back(&c);
        body->shapeDirty = true;
        return;
    }

    const Pose pose = worldPose(collider.transform());
    buildShape(c, pose.scale);
    c.lastPose = pose;
    c.syncedAt = Transform::changeClock();
    c.ownerBodyId = c.trigger && body ? body->id : 0;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kColliderSlot);
    // A Bullet box, sphere or capsule is centred on its object's origin, so the collider's centre
    // offset goes into the object's transform.
    c.object->setWorldTransform(shapeTransform(pose, c.shapeDesc));
    if (c.trigger) {
        c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Triggers stay awake, so a body asleep inside keeps its contact and
        // is not reported as leaving.
        world.addCollisionObject(c.object.get(), kTriggerGroup, kTriggerMask);
    } else {
        world.addCollisionObject(c.object.get(), kStaticGroup, kStaticMask);
        // Bullet skips pairs in which neither object is active, so a body asleep on static ground
        // costs no contact work.
        c.object->setActivationState(ISLAND_SLEEPING);
    }
}

// Undoes either outcome of assign(). A pending slot has neither an object nor a body, so calling
// this on one is harmless.
void PhysicsWorld::Impl::detach(ColliderSlot& c) {
    if (c.object) {
        // The object holds a plain pointer to c.shape, so it leaves the world before the shape is
        // freed below.
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (c.body) {
        BodySlot& b = *c.body;
        std::erase(b.members, &c);
        // The body stays out of the world until resolve() rebuilds it, with the empty shape if
        // this was its last member.
        takeOutOfWorld(b);
        // The compound points at the member's shape: let go of both.
        b.body->setCollisionShape(&emptyShape);
        b.compound.reset();
        b.shapeDirty = true;
        c.body = nullptr;
        dirty = true;
    }
    c.shape.reset();
    c.ownerBodyId = 0;
}

// detach() sets dirty only for a member of a body. For a standalone collider the caller must make
// sure the queue is drained: removeBody() sets dirty, and resolve() empties the queue right after
// requeueing.
void PhysicsWorld::Impl::requeue(ColliderSlot& c) {
    detach(c);
    c.pending = true;
    pendingColliders.push_back(&c);
}

// The two flags make repeated calls harmless and let a slot without a Bullet body through. The
// actions stay listed in the slot; only their place in the world is given up.
void PhysicsWorld::Impl::takeOutOfWorld(BodySlot& b) {
    if (b.actionsInWorld) {
        for (btActionInterface* a : b.actions) world.removeAction(a);
        b.actionsInWorld = false;
    }
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

void PhysicsWorld::Impl::rebuildBody(BodySlot& b) {
    takeOutOfWorld(b);
    Rigidbody& rb = *b.rigidbody;
    const Pose bodyPose = worldPose(rb.transform());
    const Transform& frame = rb.transform();

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &emptyShape;
    bool direct = false;
    // One collider on the body's own object with no centre offset can be the body's shape
    // directly. Any other arrangement needs a compound to hold the offsets.
    if (b.members.size() == 1) {
        ColliderSlot& m = *b.members.front();
        direct = &m.collider->transform() == &frame && m.shapeDesc.center == glm::vec3(0.0f);
    }
    if (!b.members.empty() && !direct)
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));

    // Children are added in the order of b.members, which memberAt() relies on to turn a child
    // index back into a collider.
    for (ColliderSlot* m : b.members) {
        const Pose rel = memberPose(m->collider->transform(), frame, bodyPose.scale);
        m->relativePose = rel;
        buildShape(*m, rel.scale);
        if (compound) {
            compound->addChildShape(shapeTransform(rel, m->shapeDesc), m->shape.get());
        } else {
            shape = m->shape.get();
        }
    }
    if (compound) shape = compound.get();
    // The body gets its new shape before the next line frees the old compound.
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    // The body has not been moved here, so only the scale is recorded; position and rotation still
    // describe where it was last placed.
    b.lastPose.scale = bodyPose.scale;
    b.mass = -1.0f;  // inertia follows the new shape
    b.shapeDirty = false;
    addToWorld(b);
}

void PhysicsWorld::Impl::applyMass(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    float mass = rb.mass;
    if (!(std::isfinite(mass) && mass > 0.0f)) {
        if (!b.loggedBadMass) {
            b.loggedBadMass = true;
            Log::error("Scene data: Rigidbody on '", rb.object().name(), "' has mass ", rb.mass,
                       "; using 1 kg");
        }
        mass = 1.0f;
    }
    // Setting b.mass to -1, which no accepted mass equals, forces the work below after a shape
    // change or a kinematic spell.
    if (mass == b.mass) return;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // btEmptyShape cannot work out an inertia, so a solid ball stands in: 0.4 * mass * 0.5 squared
    // is 0.1 * mass.
    if (body.getCollisionShape() == &emptyShape) {
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball
    } else {
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    b.mass = mass;
}

void PhysicsWorld::Impl::applyGravity(BodySlot& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    // The second test compares the setting with what Bullet holds. A new body has matching flags
    // but zero gravity in Bullet, so it still gets its gravity here.
    if (rb.useGravity == b.useGravity && body.getGravity().isZero() != rb.useGravity) return;
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        // Without this flag, addRigidBody() would give the body the world's gravity again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // A sleeping body would not react to the changed setting, so it is woken.
    if (!b.kinematic && b.useGravity != rb.useGravity) body.activate(true);
    b.useGravity = rb.useGravity;
}

void PhysicsWorld::Impl::applyParameters(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    // A kinematic body must keep the zero mass that addToWorld() gave it.
    if (!b.kinematic) applyMass(b);
    applyGravity(b);

    const float lin = std::isfinite(rb.linearDamping) ? std::clamp(rb.linearDamping, 0.0f, 1.0f) : 0.0f;
    const float ang = std::isfinite(rb.angularDamping) ? std::clamp(rb.angularDamping, 0.0f, 1.0f) : 0.0f;
    // The stored values start at -1, outside the clamped range, so the first call passes both to
    // Bullet.
    if (lin != b.linearDamping || ang != b.angularDamping) {
        body.setDamping(lin, ang);
        b.linearDamping = lin;
        b.angularDamping = ang;
    }
    const float friction = std::isfinite(rb.friction) ? std::clamp(rb.friction, 0.0f, 1.0f) : 0.5f;
    if (friction != body.getFriction()) body.setFriction(friction);

    const glm::vec3 factor(rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                           rb.freezeRotationZ ? 0.0f : 1.0f);
    if (factor != b.angularFactor) {
        body.setAngularFactor(toBt(factor));
        // The factor limits later changes but leaves existing spin alone. With X and Z frozen, a
        // spin of (2, 3, 4) becomes (0, 3, 0).
        body.setAngularVelocity(body.getAngularVelocity() * toBt(factor));
        b.angularFactor = factor;
    }
}

void PhysicsWorld::Impl::addToWorld(BodySlot& b) {
    btRigidBody& body = *b.body;
    const int flags = body.getCollisionFlags();
    if (b.kinematic) {
        // The order Bullet needs for a body that may have slept: see setKinematic.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Forgets the mass, so that applyMass() sends the real one when the body turns dynamic
        // again.
        b.mass = -1.0f;
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet reads a kinematic body's pose from its motion state and derives its velocity from
        // the interpolation transform. Both must match the current place, or the body would jump
        // or seem to move.
        b.motion->pose = body.getWorldTransform();
        body.setInterpolationWorldTransform(body.getWorldTransform());
        applyParameters(b);
        world.addRigidBody(&body, kKinematicGroup, kKinematicMask);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // This must precede addRigidBody(): zero mass marks a body as static in Bullet, and only a
        // real mass clears that mark.
        applyParameters(b);  // mass and inertia back
        // Forced, because plain setActivationState() does not leave DISABLE_DEACTIVATION.
        body.forceActivationState(b.alwaysAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
        world.addRigidBody(&body, kDynamicGroup, kDynamicMask);
    }
    b.inWorld = true;
}

// The body is taken out and added again because its collision group and mask differ between the
// two modes. Before the Bullet body exists nothing is done; createBody() reads the setting from
// the component.
void PhysicsWorld::Impl::setKinematic(BodySlot& b, bool kinematic) {
    if (b.kinematic == kinematic || !b.body) return;
    const bool wasInWorld = b.inWorld;
    takeOutOfWorld(b);
    b.kinematic = kinematic;
    // A body that is out of the world with an outdated shape waits for resolve(), which rebuilds
    // it and adds it in the new mode.
    if (wasInWorld || !b.shapeDirty) {
        addToWorld(b);
    } else {
        dirty = true;
    }
}

// Needs an existing b.body, as bodyFor() returns. World, interpolation and motion state transforms
// are set together, so none of them still holds the old place.
void PhysicsWorld::Impl::teleport(BodySlot& b, const Pose& pose) {
    const btTransform t = toBt(pose);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.motion->pose = t;
    b.body->activate(true);
    // Refreshes the broadphase box, so a cast made before the next step finds the body at its new
    // place.
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    b.lastPose = pose;
}

void PhysicsWorld::Impl::attachAction(BodySlot& b, btActionInterface* action) {
    if (std::find(b.actions.begin(), b.actions.end(), action) != b.actions.end()) return;
    b.actions.push_back(action);
    if (b.actionsInWorld) world.addAction(action);
}

// Slots keep plain pointers, so an action must be detached before it is destroyed. An action no
// body lists is ignored.
void PhysicsWorld::Impl::detachAction(btActionInterface* action) {
    for (auto& b : bodies) {
        auto it = std::find(b->actions.begin(), b->actions.end(), action);
        if (it == b->actions.end()) continue;
        if (b->actionsInWorld) world.removeAction(action);
        b->actions.erase(it);
    }
}

void PhysicsWorld::Impl::setAlwaysAwake(BodySlot& b, bool awake) {
    if (b.alwaysAwake == awake) return;
    b.alwaysAwake = awake;
    // A kinematic body already never sleeps; the stored flag takes effect when addToWorld() makes
    // it dynamic.
    if (b.kinematic || !b.body) return;
    b.body->forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->activate(true);
}

}  // namespace ww
