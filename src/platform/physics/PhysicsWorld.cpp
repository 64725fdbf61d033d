/*
 * Runs the Bullet simulation for the scene's components. Starting components only queue slots;
 * resolve() later creates the Bullet bodies, sorts colliders into members of a body or standalone
 * objects, and builds shapes. A step copies scene changes into Bullet, advances it once, writes
 * the poses of dynamic bodies back to their transforms and then reports trigger changes. The flags
 * dirty, pending and shapeDirty carry unfinished work between these stages. Queries call resolve()
 * but do not copy moved transforms, so a collider moved since the last step is still met at its
 * old place.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace ww {

using namespace physics_detail;

namespace physics_detail {

// Walks from the object to the root, applying each parent's scale, then rotation, then position.
// With a parent at x = 10 and scale 2, a child at local x = 1 lands at 10 + 2 * 1 = 12. Scales
// multiply axis by axis, so shear from a rotated child under a non-uniform parent is not
// represented.
Pose worldPose(const Transform& t) {
    Pose r{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        r.position = a->localPosition() + a->localRotation() * (a->localScale() * r.position);
        r.rotation = a->localRotation() * r.rotation;
        r.scale = a->localScale() * r.scale;
    }
    // Repeated quaternion products drift from unit length, which would upset both Bullet and the
    // comparisons in closeRotation().
    r.rotation = glm::normalize(r.rotation);
    return r;
}

// `frame` must be a true ancestor of `t`. If the two are the same transform the walk starts above
// `frame`, does not meet it and returns the world pose, which is why callers test for that case
// first.
Pose poseIn(const Transform& t, const Transform& frame) {
    Pose r{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a && a != &frame; a = a->parent()) {
        r.position = a->localPosition() + a->localRotation() * (a->localScale() * r.position);
        r.rotation = a->localRotation() * r.rotation;
        r.scale = a->localScale() * r.scale;
    }
    r.rotation = glm::normalize(r.rotation);
    return r;
}

namespace {

// What a round trip through Transform's matrices can change in a pose that
// nobody moved; anything larger is the game moving it.
constexpr float kPositionSlack = 1e-5f;
constexpr float kRotationSlack = 2e-6f;  // per quaternion component: a few microradians

bool closeRotation(const glm::quat& a, const glm::quat& b) {
    const glm::vec4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    const glm::vec4 s(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);  // q and -q are one rotation
    const auto small = [](const glm::vec4& v) {
        return glm::all(glm::lessThanEqual(glm::abs(v), glm::vec4(kRotationSlack)));
    };
    return small(d) || small(s);
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sets `bad` on failure but does not clear it on success, so one flag can gather the result of
// several calls. NaN, infinity, zero and negative values all take the fallback.
float positiveOr(float v, float fallback, bool& bad) {
    if (std::isfinite(v) && v > 0.0f) return v;
    bad = true;
    return fallback;
}

constexpr float kMinSize = 0.001f;

}  // namespace

bool samePose(const Pose& a, const Pose& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a.position - b.position), glm::vec3(kPositionSlack))) &&
           closeRotation(a.rotation, b.rotation) &&
           glm::all(glm::lessThanEqual(glm::abs(a.scale - b.scale), glm::vec3(kPositionSlack)));
}

bool sameRigidPose(const Pose& a, const btTransform& t) {
    const glm::vec3 p = toGlm(t.getOrigin());
    return glm::all(glm::lessThanEqual(glm::abs(a.position - p), glm::vec3(kPositionSlack))) &&
           closeRotation(a.rotation, toGlm(t.getRotation()));
}

btTransform toBt(const Pose& pose) { return btTransform(toBt(pose.rotation), toBt(pose.position)); }

// Sizes use the absolute scale, while the centre keeps the sign, so a mirrored object has its
// offset mirrored too. The scaled product is what gets checked, so a zero scale is reported like a
// zero size.
ScaledShape scaleShape(const Collider::Shape& shape, const glm::vec3& scale, bool& bad) {
    ScaledShape s;
    s.kind = shape.kind;
    const glm::vec3 a = glm::abs(scale);
    s.center = finite(shape.center) ? shape.center * scale : glm::vec3(0.0f);
    if (!finite(shape.center)) bad = true;
    switch (shape.kind) {
    case Collider::Shape::Kind::box:
        // A full size of 2 m at scale 3 gives 6 m, stored as a half extent of 3. The fallback is a
        // full size as well, so it ends up as 0.5 mm here.
        for (int i = 0; i < 3; ++i) s.halfExtents[i] = positiveOr(shape.dims[i] * a[i], kMinSize, bad) * 0.5f;
        break;
    case Collider::Shape::Kind::sphere:
        s.radius = positiveOr(shape.dims.x * std::max({a.x, a.y, a.z}), kMinSize, bad);
        break;
    case Collider::Shape::Kind::capsule: {
        s.radius = positiveOr(shape.dims.x * std::max(a.x, a.z), kMinSize, bad);
        const float total = positiveOr(shape.dims.y * a.y, kMinSize, bad);
        // Takes the two caps off the total height: height 2 with radius 0.5 leaves 1 - 0.5 = 0.5.
        // Height 0.8 would leave -0.1, which is raised to 0, making the capsule a sphere.
        s.halfHeight = std::max(0.0f, total * 0.5f - s.radius);
        break;
    }
    }
    return s;
}

// Without a compound the sole member is the shape, so the index is ignored and may be -1. With
// one, the index counts on `members` keeping the order in which rebuildBody() added the children.
ColliderSlot* BodySlot::memberAt(int index) const {
    if (!compound) return members.size() == 1 ? members.front() : nullptr;
    if (index < 0 || index >= static_cast<int>(members.size())) return nullptr;
    return members[static_cast<std::size_t>(index)];
}

FilteredRayCallback::FilteredRayCallback(const PhysicsWorld::Impl& w, const btVector3& from,
                                         const btVector3& to)
    : ClosestRayResultCallback(from, to), world(w) {}

namespace {

// Queries pass through triggers and the object they were told to ignore.
bool queryMeets(const btBroadphaseProxy* proxy, const btCollisionObject* ignore) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return obj && obj->hasContactResponse() && obj != ignore;
}

}  // namespace

bool FilteredRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return queryMeets(proxy, ignoreObject) && ClosestRayResultCallback::needsCollision(proxy);
}

btScalar FilteredRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                              bool normalInWorldSpace) {
    // For a compound, Bullet puts the child's index in the triangle field; a plain shape gives no
    // local info, hence -1.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderSlot* slot = world.slotOf(result.m_collisionObject, child);
    // Returning the current closest fraction rejects this hit without shortening the ray, so
    // colliders further along can still be found.
    if (!slot) return m_closestHitFraction;
    if (skipInside && world.contains(*slot, m_rayFromWorld)) return m_closestHitFraction;
    // The base class records only the Bullet object, which for a compound is the whole body, so
    // the member is kept separately.
    hitCollider = slot->collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

FilteredSweepCallback::FilteredSweepCallback(const PhysicsWorld::Impl& w, const btVector3& from,
                                             const btVector3& to)
    : ClosestConvexResultCallback(from, to), world(w) {}

bool FilteredSweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return queryMeets(proxy, ignoreObject) && ClosestConvexResultCallback::needsCollision(proxy);
}

btScalar FilteredSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                                bool normalInWorldSpace) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderSlot* slot = world.slotOf(result.m_hitCollisionObject, child);
    if (!slot || !slot->collider) return m_closestHitFraction;
    if (world.contains(*slot, m_convexFromWorld)) return m_closestHitFraction;
    // An empty std::function tests as false, so the default filter is skipped; calling it would
    // throw.
    if (skip && *skip && (*skip)(*slot->collider)) return m_closestHitFraction;
    hitCollider = slot->collider;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders sleep; their boxes are refreshed when the game moves them.
    world.setForceUpdateAllAabbs(false);
    // Poses handed to motion states are those of the step just taken.
    world.setLatencyMotionStateInterpolation(false);
}

PhysicsWorld::Impl::~Impl() {
    // Components normally left before the engine drops its services; take
    // out whatever is left so the Bullet world never points at freed objects.
    for (auto& b : bodies) {
        // Slots are declared after `world` and so are destroyed before it; Bullet has to let go of
        // their objects now.
        takeOutOfWorld(*b);
        // With the pointer cleared, a component that outlives the world sees itself as
        // unregistered instead of reaching into freed memory.
        if (b->rigidbody) Access::slot(*b->rigidbody) = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        if (c->collider) Access::slot(*c->collider) = nullptr;
    }
}

// Only queues the body. Its colliders may start running later in the same activation, and waiting
// for resolve() lets the shape be built once with all of them. Calling it again for a registered
// body does nothing.
void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    if (Access::slot(rb)) return;
    auto b = std::make_unique<BodySlot>();
    // Bodies and colliders draw ids from one counter that starts at 1 and does not go back, so 0
    // can mean no body and a restarted component is not mistaken for its earlier self.
    b->id = nextId++;
    b->rigidbody = &rb;
    Access::slot(rb) = b.get();
    pendingBodies.push_back(b.get());
    bodies.push_back(std::move(b));
    dirty = true;
}

// Members and riding triggers are detached and queued again before the slot goes, since both refer
// to it. The next resolve() finds them a new owner, by which time this Rigidbody has no slot and
// nearestBody() passes it over.
void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodySlot* b = Access::slot(rb);
    if (!b) return;
    takeOutOfWorld(*b);
    // Its colliders now belong to a body further up, or are static.
    for (auto& c : colliders) {
        // Already queued, so it will choose its owner afresh; a second entry would have it
        // assigned twice.
        if (c->pending) continue;
        if (c->body == b || (c->ownerBodyId == b->id && c->trigger)) {
            detach(*c);
            c->pending = true;
            pendingColliders.push_back(c.get());
        }
    }
    std::erase(pendingBodies, b);
    Access::slot(rb) = nullptr;
    // A body taken out of the world comes back at rest.
    Access::velocity(rb) = glm::vec3(0.0f);
    Access::angularVelocity(rb) = glm::vec3(0.0f);
    // The Bullet body and any shape it used are freed in the next statement, so it is pointed at a
    // shape that outlives it.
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

// Recorded overlaps may still hold this id. Erasing it from colliderById is what makes
// collectTriggerEvents() drop the pair without an exit report.
void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderSlot* s = Access::slot(c);
    if (!s) return;
    if (s->pending) std::erase(pendingColliders, s);
    // Must run while the slot is alive: it takes the collider out of Bullet and out of its body's
    // member list.
    detach(*s);
    colliderById.erase(s->id);
    Access::slot(c) = nullptr;
    std::erase_if(colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
}

// Looks for a slot rather than just a component, so a Rigidbody that is not running does not
// capture the colliders below it. The object itself is searched before its parents.
BodySlot* PhysicsWorld::Impl::nearestBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parentObject()) {
        if (const Rigidbody* rb = o->getComponent<Rigidbody>())
            if (BodySlot* b = Access::slot(*rb)) return b;
    }
    return nullptr;
}

// Works in a fixed order: bodies first so colliders have something to join, then colliders, then
// shapes. Leaving shapes to the end means a body that gains five colliders is rebuilt once, not
// five times.
void PhysicsWorld::Impl::resolve() {
    if (!dirty) return;
    // Cleared before the work, because detach() below may set it again; that costs at most one
    // more pass on the next call.
    dirty = false;

    if (!pendingBodies.empty()) {
        for (BodySlot* b : pendingBodies) createBody(*b);
        pendingBodies.clear();
        // Colliders below a new body that were static or on a body further
        // up now belong to the new one.
        for (auto& c : colliders) {
            if (c->pending) continue;
            const BodySlot* nearest = nearestBody(c->collider->object());
            // A solid member names its body directly and a trigger through ownerBodyId; a static
            // collider yields 0, matching the value used when no body is found.
            const std::uint64_t now = c->body ? c->body->id : c->ownerBodyId;
            if ((nearest ? nearest->id : 0) != now) {
                detach(*c);
                c->pending = true;
                pendingColliders.push_back(c.get());
            }
        }
    }

    // assign() may not queue more, but keep the loop honest if it ever does.
    while (!pendingColliders.empty()) {
        std::vector<ColliderSlot*> batch;
        batch.swap(pendingColliders);
        for (ColliderSlot* c : batch) assign(*c);
    }

    for (auto& b : bodies)
        if (b->shapeDirty && b->body) rebuildBody(*b);
}

// The returned pointer lasts only while the Rigidbody keeps running, as removeBody() frees the
// slot.
BodySlot* PhysicsWorld::Impl::bodyFor(const Rigidbody& rb) {
    resolve();
    BodySlot* b = Access::slot(rb);
    return b && b->body ? b : nullptr;
}

void PhysicsWorld::Impl::createBody(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    const Pose pose = worldPose(rb.transform());
    b.motion = std::make_unique<MotionState>();
    // Must be filled in before the body is constructed, as Bullet takes the starting transform
    // from the motion state.
    b.motion->pose = toBt(pose);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, b.motion.get(), &emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodySlot);
    b.body->setLinearVelocity(toBt(Access::velocity(rb)));
    b.body->setAngularVelocity(toBt(Access::angularVelocity(rb)));
    b.kinematic = Access::kinematic(rb);
    b.lastPose = pose;
    b.shapeDirty = true;
}

// Replaces the slot's shape, freeing the old one, so callers must have the object or body out of
// the world first and give it the new shape afterwards. The centre is not part of the Bullet
// shape; callers place it through a transform.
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
        // A smallest half extent of 0.5 gives min(0.04, 0.1) = 0.04, while a thin 0.01 gives
        // 0.002.
        box->setMargin(std::min(0.04f, smallest * 0.2f));
        c.shape = std::move(box);
        break;
    }
    case Collider::Shape::Kind::sphere:
        c.shape = std::make_unique<btSphereShape>(s.radius);
        break;
    case Collider::Shape::Kind::capsule:
        // Bullet's capsule height is the straight part between the caps, not the total.
        c.shape = std::make_unique<btCapsuleShape>(s.radius, s.halfHeight * 2.0f);
        break;
    }
    c.builtScale = scale;
    return !bad;
}

// Decides the collider's role from its current fields and parents. A solid one under a body only
// joins the member list, and has no shape until rebuildBody() makes it; static colliders and
// triggers get a collision object of their own here.
void PhysicsWorld::Impl::assign(ColliderSlot& c) {
    Collider& collider = *c.collider;
    c.pending = false;
    c.trigger = collider.isTrigger;
    c.shapeDesc = collider.shape();
    BodySlot* body = nearestBody(collider.object());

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
    // Recorded so the trigger is assigned again when its body goes, and so the body's own
    // colliders are left out of its reports.
    c.ownerBodyId = c.trigger && body ? body->id : 0;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kColliderSlot);
    bool bad = false;
    // Computed a second time just for the scaled centre, which buildShape() does not return; it
    // has already logged any bad size.
    const ScaledShape s = scaleShape(c.shapeDesc, pose.scale, bad);
    c.object->setWorldTransform(
        btTransform(toBt(pose.rotation), toBt(pose.position + pose.rotation * s.center)));
    if (c.trigger) {
        c.object->setCollisionFlags(c.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Triggers stay awake, so a body asleep inside keeps its contact and
        // is not reported as leaving.
        world.addCollisionObject(c.object.get(), kTriggerGroup, kTriggerMask);
    } else {
        world.addCollisionObject(c.object.get(), kStaticGroup, kStaticMask);
        c.object->setActivationState(ISLAND_SLEEPING);
    }
}

// Undoes assign() and leaves the slot in place without an owner. The caller decides whether to
// queue it again or delete it.
void PhysicsWorld::Impl::detach(ColliderSlot& c) {
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (c.body) {
        BodySlot& b = *c.body;
        std::erase(b.members, &c);
        // The whole body leaves the world, not just this member, because its shape is about to
        // change. It returns at the next resolve(), which the dirty flags below ask for.
        takeOutOfWorld(b);
        // The compound points at the member's shape: let go of both.
        b.body->setCollisionShape(&emptyShape);
        b.compound.reset();
        b.shapeDirty = true;
        c.body = nullptr;
        dirty = true;
    }
    // Last, when neither the standalone object nor the body's compound points at the shape any
    // more.
    c.shape.reset();
    c.ownerBodyId = 0;
}

// May be called in any state; the two flags make repeats harmless. Actions go first because they
// work on the body, and updateActions() puts them back before the next step.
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

// Builds fresh shapes for the members, combines them where needed and returns the body to the
// world. It also serves bodies without members, which get the empty shape.
void PhysicsWorld::Impl::rebuildBody(BodySlot& b) {
    takeOutOfWorld(b);
    Rigidbody& rb = *b.rigidbody;
    const Pose bodyPose = worldPose(rb.transform());
    const Transform& frame = rb.transform();

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &emptyShape;
    bool direct = false;
    if (b.members.size() == 1) {
        ColliderSlot& m = *b.members.front();
        // A Bullet shape is centred on its body, so a single member can be used directly only if
        // it sits on the body's own object with no offset. Otherwise a compound is needed to hold
        // the offset.
        direct = &m.collider->transform() == &frame && m.shapeDesc.center == glm::vec3(0.0f);
    }
    if (!b.members.empty() && !direct)
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));

    for (ColliderSlot* m : b.members) {
        Pose rel;
        if (&m->collider->transform() == &frame) {
            rel.scale = bodyPose.scale;
        } else {
            rel = poseIn(m->collider->transform(), frame);
            // poseIn() leaves out the body's own scale, so it is applied here. With the body at
            // scale 2, a child at local x = 3 and scale 0.5 ends at x = 6 with scale 1.
            rel.position *= bodyPose.scale;
            rel.scale *= bodyPose.scale;
        }
        m->relativePose = rel;
        buildShape(*m, rel.scale);
        if (compound) {
            bool bad = false;
            const ScaledShape s = scaleShape(m->shapeDesc, rel.scale, bad);
            compound->addChildShape(btTransform(toBt(rel.rotation), toBt(rel.position + rel.rotation * s.center)),
                                    m->shape.get());
        } else {
            shape = m->shape.get();
        }
    }
    if (compound) shape = compound.get();
    // The body takes the new shape before the old compound is freed by the next assignment.
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    // Only the scale is taken over. If the game also moved the body, the position still differs
    // from lastPose and syncBeforeStep() notices the move.
    b.lastPose.scale = bodyPose.scale;
    // No valid mass equals -1, so applyParameters() is bound to compute the inertia again.
    b.mass = -1.0f;  // inertia follows the new shape
    b.shapeDirty = false;
    addToWorld(b);
}

// Copies the Rigidbody's public fields into Bullet, comparing with the values last given so that
// unchanged ones cost little. Out-of-range values are replaced on the way, and the component's own
// fields are left as they are.
void PhysicsWorld::Impl::applyParameters(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;

    if (!b.kinematic) {
        float mass = rb.mass;
        if (!(std::isfinite(mass) && mass > 0.0f)) {
            if (!b.loggedBadMass) {
                b.loggedBadMass = true;
                Log::error("Scene data: Rigidbody on '", rb.object().name(), "' has mass ", rb.mass,
                           "; using 1 kg");
            }
            mass = 1.0f;
        }
        if (mass != b.mass) {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            if (body.getCollisionShape() == &emptyShape) {
                // A solid ball has inertia 0.4 * m * r * r, which for r = 0.5 is 0.1 per kilogram.
                // An empty shape has no extent of its own to derive this from.
                inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball
            } else {
                body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            }
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            b.mass = mass;
        }
    }

    // The second test catches Bullet disagreeing with the field. A new body has zero gravity
    // although b.useGravity already starts as true, so comparing the two flags alone would leave
    // it floating.
    if (rb.useGravity != b.useGravity || body.getGravity().isZero() == rb.useGravity) {
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        // Wakes the body only when the setting really changed; doing so on each pass would keep it
        // from falling asleep.
        if (!b.kinematic && b.useGravity != rb.useGravity) body.activate(true);
        b.useGravity = rb.useGravity;
    }

    const float lin = std::isfinite(rb.linearDamping) ? std::clamp(rb.linearDamping, 0.0f, 1.0f) : 0.0f;
    const float ang = std::isfinite(rb.angularDamping) ? std::clamp(rb.angularDamping, 0.0f, 1.0f) : 0.0f;
    if (lin != b.linearDamping || ang != b.angularDamping) {
        body.setDamping(lin, ang);
        b.linearDamping = lin;
        b.angularDamping = ang;
    }
    const float friction = std::isfinite(rb.friction) ? std::clamp(rb.friction, 0.0f, 1.0f) : 0.5f;
    if (friction != body.getFriction()) body.setFriction(friction);

    const glm::vec3 factor(rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                           rb.freezeRotationZ ? 0.0f : 1.0f);
    // The stored factor starts at -1, which no combination of 0 and 1 equals, so the first call
    // sets it.
    if (factor != b.angularFactor) {
        body.setAngularFactor(toBt(factor));
        // The factor limits only later changes in spin, so rotation already present about a frozen
        // axis is removed here.
        body.setAngularVelocity(body.getAngularVelocity() * toBt(factor));
        b.angularFactor = factor;
    }
}

// Adds the body in its current mode, with collision group, mass and activation to match. The body
// must be out of the world on entry, since Bullet reads the group and flags while adding it.
void PhysicsWorld::Impl::addToWorld(BodySlot& b) {
    btRigidBody& body = *b.body;
    const int flags = body.getCollisionFlags();
    if (b.kinematic) {
        // The order Bullet needs for a body that may have slept: see setKinematic.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Forgets the last mass, so a later switch back to dynamic restores mass and inertia.
        b.mass = -1.0f;
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // Zero mass also marks the body static, and Bullet puts static bodies to sleep when adding
        // them. This state resists that, so the body keeps following its transform.
        body.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation pose
        // and its motion state. Making both equal to the current pose starts it without a false
        // jolt.
        b.motion->pose = body.getWorldTransform();
        body.setInterpolationWorldTransform(body.getWorldTransform());
        applyParameters(b);
        world.addRigidBody(&body, kKinematicGroup, kKinematicMask);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Comes before addRigidBody() because a non-zero mass clears Bullet's static mark; still
        // marked, the body would be added as one that does not move.
        applyParameters(b);  // mass and inertia back
        body.forceActivationState(b.alwaysAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
        world.addRigidBody(&body, kDynamicGroup, kDynamicMask);
    }
    b.inWorld = true;
}

// Does nothing for a body not yet created, as createBody() reads the mode from the component.
// Leaving and re-entering the world is needed because the collision group differs between the
// modes.
void PhysicsWorld::Impl::setKinematic(BodySlot& b, bool kinematic) {
    if (b.kinematic == kinematic || !b.body) return;
    const bool wasInWorld = b.inWorld;
    takeOutOfWorld(b);
    b.kinematic = kinematic;
    // A body that is out of the world with a stale shape must not go back yet; resolve() will
    // rebuild it and add it in the new mode.
    if (wasInWorld || !b.shapeDirty) {
        addToWorld(b);
    } else {
        dirty = true;
    }
}

// Moves the body at once without touching its velocity. Bullet's current, interpolation and
// motion-state poses must all change together, or the jump would be read as movement or undone.
void PhysicsWorld::Impl::teleport(BodySlot& b, const Pose& pose) {
    const btTransform t = toBt(pose);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.motion->pose = t;
    b.body->activate(true);
    // Sleeping bodies do not get their boxes refreshed by the step, so queries would look for this
    // one at its old place.
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    b.lastPose = pose;
}

void PhysicsWorld::Impl::attachAction(BodySlot& b, btActionInterface* action) {
    if (std::find(b.actions.begin(), b.actions.end(), action) != b.actions.end()) return;
    b.actions.push_back(action);
    // If the body's actions are not running yet, updateActions() adds this one along with the rest
    // before the next step.
    if (b.actionsInWorld) world.addAction(action);
}

// Searches all bodies, since the caller does not say which one holds the action. An unknown action
// is ignored.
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
    // A kinematic body already stays awake, and addToWorld() reads the stored flag when the body
    // becomes dynamic or is first added.
    if (b.kinematic || !b.body) return;
    b.body->forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->activate(true);
}

// Brings the actions in line with the body's state: running only while it is in the world and
// dynamic. The one flag covers the whole list, so actions are added or removed together.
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

// Brings Bullet up to date with the scene before a step: first collider fields and standalone
// poses, then bodies with their members, parameters and waiting forces. resolve() runs again in
// between so that colliders which changed role have joined their body before the bodies are
// examined.
void PhysicsWorld::Impl::syncBeforeStep() {
    resolve();

    // Colliders: changed fields, and standalone ones the game moved.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderSlot& c = *colliders[i];
        if (c.pending) continue;
        Collider& collider = *c.collider;
        // Triggers and solid colliders are held in different ways, so a change of role goes
        // through a full detach and assign.
        if (collider.isTrigger != c.trigger) {
            detach(c);
            c.pending = true;
            pendingColliders.push_back(&c);
            dirty = true;
            continue;
        }
        const Collider::Shape desc = collider.shape();
        if (c.body) {
            if (desc != c.shapeDesc) {
                c.shapeDesc = desc;
                c.body->shapeDirty = true;
            }
            // Where a member sits within its body is checked in the body loop below, against the
            // body's frame.
            continue;
        }
        // Most colliders are static and never move: no pose to work out again.
        if (desc == c.shapeDesc && !collider.transform().changedSince(c.syncedAt)) continue;
        // Stamped even when the pose proves equal below, so the same change is not examined again
        // next step.
        c.syncedAt = Transform::changeClock();
        const Pose pose = worldPose(collider.transform());
        const bool reshaped = desc != c.shapeDesc || pose.scale != c.builtScale;
        if (!reshaped && samePose(pose, c.lastPose)) continue;
        c.lastPose = pose;
        if (reshaped) {
            // A new shape may need a different collision algorithm: re-add.
            c.shapeDesc = desc;
            // Read before the removal, which destroys the broadphase handle.
            const int group = c.object->getBroadphaseHandle()->m_collisionFilterGroup;
            const int mask = c.object->getBroadphaseHandle()->m_collisionFilterMask;
            world.removeCollisionObject(c.object.get());
            // Frees the shape the object still points at, so it has to happen between removal and
            // setCollisionShape().
            buildShape(c, pose.scale);
            c.object->setCollisionShape(c.shape.get());
            world.addCollisionObject(c.object.get(), group, mask);
            if (!c.trigger) c.object->setActivationState(ISLAND_SLEEPING);
        }
        bool bad = false;
        const ScaledShape s = scaleShape(c.shapeDesc, pose.scale, bad);
        c.object->setWorldTransform(
            btTransform(toBt(pose.rotation), toBt(pose.position + pose.rotation * s.center)));
        world.updateSingleAabb(c.object.get());
    }
    resolve();

    // Bodies: moved by the game, or kinematic and following their transform.
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        if (!b.body) continue;
        Rigidbody& rb = *b.rigidbody;
        const Transform& frame = rb.transform();
        const Pose pose = worldPose(frame);
        if (pose.scale != b.lastPose.scale) b.shapeDirty = true;
        for (std::size_t k = 0; k < b.members.size() && !b.shapeDirty; ++k) {
            ColliderSlot& m = *b.members[k];
            // A member on the body's own object has no relative pose to change, and poseIn() must
            // not be given the same transform twice.
            if (&m.collider->transform() == &frame) continue;
            Pose rel = poseIn(m.collider->transform(), frame);
            rel.position *= pose.scale;
            rel.scale *= pose.scale;
            if (samePose(rel, m.relativePose)) continue;
            // Scale is baked into the member's shape, so a new scale needs a rebuild; a move or
            // turn needs only a new child transform.
            if (!b.compound || rel.scale != m.relativePose.scale) {
                b.shapeDirty = true;
                break;
            }
            // A child collider moved within the body: move the compound's child.
            bool bad = false;
            const ScaledShape s = scaleShape(m.shapeDesc, rel.scale, bad);
            b.compound->updateChildTransform(
                static_cast<int>(k), btTransform(toBt(rel.rotation), toBt(rel.position + rel.rotation * s.center)));
            m.relativePose = rel;
            if (!b.kinematic) b.body->activate(true);  // its box in the broadphase changed
        }
        if (b.shapeDirty) rebuildBody(b);
        // Runs after a possible rebuild and on every step, which is how edits to mass, damping or
        // friction reach Bullet.
        applyParameters(b);

        if (b.kinematic) {
            // A kinematic body is not moved directly: Bullet fetches this pose during the step and
            // works out the velocity, so things it touches are pushed along.
            b.motion->pose = toBt(pose);
            b.lastPose = pose;
        } else if (!samePose(pose, b.lastPose)) {
            if (sameRigidPose(pose, b.body->getWorldTransform())) {
                b.lastPose = pose;  // moved through the body (moveRotation)
            } else {
                teleport(b, pose);
            }
        }

        glm::vec3& force = Access::pendingForce(rb);
        if (force != glm::vec3(0.0f)) {
            if (!b.kinematic) {
                b.body->applyCentralForce(toBt(force));
                b.body->activate(true);
            }
            // Forces last for one step. They are cleared for kinematic bodies too, so they do not
            // build up and burst out when the body turns dynamic.
            force = glm::vec3(0.0f);
        }
    }
}

void PhysicsWorld::Impl::writeBack() {
    std::vector<BodySlot*> written;
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic) continue;
        const btTransform& t = b->body->getWorldTransform();
        // A body at rest is left alone, so its transform keeps exactly the values it had.
        if (sameRigidPose(b->lastPose, t)) continue;
        b->rigidbody->transform().setPosition(toGlm(t.getOrigin()));
        b->rigidbody->transform().setRotation(toGlm(t.getRotation()));
        written.push_back(b.get());
    }
    // Read back after all writes: a body under another moved with it.
    for (BodySlot* b : written) b->lastPose = worldPose(b->rigidbody->transform());
}

// Compares the overlaps Bullet found in this step with those of the step before. If trigger 5 held
// member 8 and now holds member 9, the pair (5, 8) is an exit and (5, 9) an enter. Member ids are
// used rather than body ids, so moving between colliders of one body is reported as well.
void PhysicsWorld::Impl::collectTriggerEvents() {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const auto isTrigger = [](const btCollisionObject* o) {
            return o->getUserIndex() == kColliderSlot && static_cast<const ColliderSlot*>(o->getUserPointer())->trigger;
        };
        const ColliderSlot* trigger = nullptr;
        const btCollisionObject* other = nullptr;
        bool otherIsBody0 = false;
        if (isTrigger(a)) {
            trigger = static_cast<const ColliderSlot*>(a->getUserPointer());
            other = b;
        } else if (isTrigger(b)) {
            trigger = static_cast<const ColliderSlot*>(b->getUserPointer());
            other = a;
            otherIsBody0 = true;
        } else {
            continue;
        }
        // Only colliders on rigid bodies enter triggers.
        if (other->getUserIndex() != kBodySlot) continue;
        const auto* body = static_cast<const BodySlot*>(other->getUserPointer());
        if (body->id == trigger->ownerBodyId) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps contact points for shapes that are close but still apart; only a
            // negative distance is a real overlap.
            if (pt.getDistance() >= 0.0f) continue;
            // The manifold stores one child index per side, so the one for the body's side must be
            // chosen.
            const ColliderSlot* member = body->memberAt(otherIsBody0 ? pt.m_index0 : pt.m_index1);
            if (member) now.emplace_back(trigger->id, member->id);
        }
    }
    std::sort(now.begin(), now.end());
    // One pair may touch at several points. Sorting also serves the set differences below, which
    // need both lists in order.
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<std::pair<std::uint64_t, std::uint64_t>> left, entered;
    std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(left));
    std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(entered));
    // Stored before any handler runs, so the record is already that of the finished step.
    overlaps = std::move(now);
    if (left.empty() && entered.empty()) return;

    const auto toEvents = [this](const std::vector<std::pair<std::uint64_t, std::uint64_t>>& pairs) {
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> events;
        for (const auto& [t, o] : pairs) {
            auto ti = colliderById.find(t);
            auto oi = colliderById.find(o);
            // A collider that stopped running left without a report.
            if (ti == colliderById.end() || oi == colliderById.end()) continue;
            events.emplace_back(Ref<Collider>(ti->second->collider), Ref<Collider>(oi->second->collider));
        }
        return events;
    };
    // Both lists become references before the first delivery, because a handler may destroy
    // colliders named later on.
    auto exits = toEvents(left);
    auto enters = toEvents(entered);
    deliver(exits, false);
    deliver(enters, true);
}

// Passes each event to the runnable components on the trigger's object. Exits and enters share
// this path and differ only in the call made.
void PhysicsWorld::Impl::deliver(std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& events, bool enter) {
    for (auto& [triggerRef, otherRef] : events) {
        // An earlier handler may have switched either side off, or destroyed it.
        Collider* trigger = triggerRef.get();
        Collider* other = otherRef.get();
        // A missing slot means the collider has stopped running, even though the component may
        // still exist.
        if (!trigger || !other || !Access::slot(*trigger) || !Access::slot(*other)) continue;
        SceneObject& object = trigger->object();
        // Indexing with a fresh size copes with handlers that add or remove components, which
        // could invalidate iterators.
        for (std::size_t k = 0; k < object.components().size(); ++k) {
            if (!triggerRef || !otherRef || !Access::slot(*trigger) || !Access::slot(*other)) break;
            Component& c = *object.components()[k];
            if (!Lifecycle::runnable(c)) continue;
            if (enter) {
                Lifecycle::triggerEnter(c, *other);
            } else {
                Lifecycle::triggerExit(c, *other);
            }
        }
    }
}

// The order matters: the sync may rebuild bodies and drop their actions, so updateActions()
// follows it; poses are written back before trigger handlers run, so these see the scene as it is
// after the step.
void PhysicsWorld::Impl::step(double dt) {
    // Written as a negated comparison so that NaN is refused too; zero is refused as well.
    if (!(dt > 0.0) || !std::isfinite(dt)) {
        Log::error("Physics: a step of ", dt, " s refused");
        return;
    }
    if (dt > 0.1) {
        Log::warn("Physics: a step of ", dt, " s cut to 0.1 s");
        // The time cut off is dropped, not caught up later: a step of 0.25 s moves the world by
        // 0.1 s.
        dt = 0.1;
    }
    syncBeforeStep();
    updateActions();
    const auto h = static_cast<btScalar>(dt);
    // With the fixed step equal to the elapsed time, Bullet does exactly one substep and has no
    // remainder to interpolate.
    world.stepSimulation(h, 1, h);
    writeBack();
    collectTriggerEvents();
}

// Returns the frame of the shape itself, scaled centre included, so a caller can test points
// against a shape centred on the origin.
btTransform PhysicsWorld::Impl::colliderWorldTransform(const ColliderSlot& c) const {
    if (c.object) return c.object->getWorldTransform();
    if (!c.body) return btTransform::getIdentity();
    const btTransform& bodyT = c.body->body->getWorldTransform();
    // A member used directly has no offset, so its frame is the body's.
    if (!c.body->compound) return bodyT;
    const auto it = std::find(c.body->members.begin(), c.body->members.end(), &c);
    const int index = static_cast<int>(it - c.body->members.begin());
    if (index >= c.body->compound->getNumChildShapes()) return bodyT;
    return bodyT * c.body->compound->getChildTransform(index);
}

// Tests the point in the shape's own frame. The slack of 0.1 mm makes a point on the surface count
// as inside, so a ray starting on a collider's face passes through that collider.
bool PhysicsWorld::Impl::contains(const ColliderSlot& c, const btVector3& point) const {
    // A member whose body has not been rebuilt yet has no shape and contains nothing.
    if (!c.shape) return false;
    const btVector3 p = colliderWorldTransform(c).invXform(point);
    constexpr float kSlack = 1e-4f;
    switch (c.shapeDesc.kind) {
    case Collider::Shape::Kind::box: {
        const btVector3 h = static_cast<const btBoxShape*>(c.shape.get())->getHalfExtentsWithMargin();
        return std::fabs(p.x()) <= h.x() + kSlack && std::fabs(p.y()) <= h.y() + kSlack &&
               std::fabs(p.z()) <= h.z() + kSlack;
    }
    case Collider::Shape::Kind::sphere:
        return p.length() <= static_cast<const btSphereShape*>(c.shape.get())->getRadius() + kSlack;
    case Collider::Shape::Kind::capsule: {
        const auto* cap = static_cast<const btCapsuleShape*>(c.shape.get());
        // Finds the nearest point on the capsule's axis. With half height 0.5 and radius 0.5, a
        // point at y = 0.9 is clamped to 0.5 and lies 0.4 away, so it is inside.
        const btScalar y = std::clamp(p.y(), -cap->getHalfHeight(), cap->getHalfHeight());
        return (p - btVector3(0.0f, y, 0.0f)).length() <= cap->getRadius() + kSlack;
    }
    }
    return false;
}

bool PhysicsWorld::Impl::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 RaycastHit* hit, const Collider* ignore) {
    resolve();
    const float length = glm::length(direction);
    // The length is checked before it is used as a divisor below; a NaN or infinite component of
    // the direction shows up in it too.
    if (!finite(origin) || !std::isfinite(length) || length < 1e-8f || std::isnan(maxDistance)) {
        Log::warn("Physics::raycast: origin or direction is not usable; nothing hit");
        return false;
    }
    // Quietly a miss, unlike the unusable input above, which is logged.
    if (maxDistance <= 0.0f) return false;
    // An unbounded ray reaches well past any scene of this game.
    maxDistance = std::min(maxDistance, 1.0e5f);
    const btVector3 from = toBt(origin);
    // Dividing by the length makes maxDistance metres whatever the direction's size: (0, -2, 0)
    // with 10 m ends 10 m below the origin.
    const btVector3 to = toBt(origin + direction / length * maxDistance);

    FilteredRayCallback cb(*this, from, to);
    cb.ignoreObject = ignoredObject(ignore);
    world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    if (hit) fillHit(*hit, cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction, maxDistance);
    return true;
}

void PhysicsWorld::Impl::fillHit(RaycastHit& hit, const Collider* collider, const btVector3& point,
                                 const btVector3& normal, btScalar fraction, float maxDistance) {
    hit.collider = const_cast<Collider*>(collider);
    hit.point = toGlm(point);
    hit.normal = normal.length2() > 0.0f ? toGlm(normal.normalized()) : glm::vec3(0.0f);
    // The fraction runs over the shortened ray, so the limited maxDistance must be passed in; 0.3
    // of 10 m gives 3 m.
    hit.distance = fraction * maxDistance;
}

// The user index says which type the untyped pointer holds, so it has to be read before the cast.
const ColliderSlot* PhysicsWorld::Impl::slotOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderSlot) return static_cast<const ColliderSlot*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodySlot) return static_cast<const BodySlot*>(obj->getUserPointer())->memberAt(childIndex);
    return nullptr;
}

const btCollisionObject* PhysicsWorld::Impl::ignoredObject(const Collider* ignore) const {
    const ColliderSlot* s = ignore ? Access::slot(*ignore) : nullptr;
    if (!s) return nullptr;
    // A member has no object of its own, so the whole body is ignored; a standalone collider falls
    // through to its own object. A collider that is not running has no slot and excludes nothing.
    if (s->body && s->body->inWorld) return s->body->body.get();
    return s->object.get();
}

bool PhysicsWorld::Impl::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                    float maxDistance, RaycastHit* hit, const Collider* ignore,
                                    const Physics::ColliderFilter& skip) {
    resolve();
    const float length = glm::length(direction);
    if (!finite(origin) || !std::isfinite(length) || length < 1e-8f || std::isnan(maxDistance) ||
        !std::isfinite(radius) || radius <= 0.0f) {
        Log::warn("Physics::sphereCast: origin, direction or radius is not usable; nothing hit");
        return false;
    }
    if (maxDistance <= 0.0f) return false;
    maxDistance = std::min(maxDistance, 1.0e5f);
    const glm::vec3 dir = direction / length;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    FilteredSweepCallback cb(*this, from, to);
    cb.ignoreObject = ignoredObject(ignore);
    // The callback keeps a pointer, which is fine because the filter outlives the sweep below.
    cb.skip = &skip;
    cb.radius = radius;
    const btSphereShape sphere(radius);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world.convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    if (hit) fillHit(*hit, cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction, maxDistance);
    return true;
}

// Gathers every hit in one cast and filters afterwards. A body made of several colliders can
// appear more than once, with one entry for each member met.
std::vector<RaycastHit> PhysicsWorld::Impl::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                       float maxDistance, const Collider* ignore) {
    std::vector<RaycastHit> hits;
    resolve();
    const float length = glm::length(direction);
    if (!finite(origin) || !std::isfinite(length) || length < 1e-8f || std::isnan(maxDistance)) {
        Log::warn("Physics::raycastAll: origin or direction is not usable; nothing hit");
        return hits;
    }
    if (maxDistance <= 0.0f) return hits;
    maxDistance = std::min(maxDistance, 1.0e5f);
    const btVector3 from = toBt(origin), to = toBt(origin + direction / length * maxDistance);
    struct AllHits : btCollisionWorld::AllHitsRayResultCallback {
        AllHits(const btVector3& f, const btVector3& t) : AllHitsRayResultCallback(f, t) {}
        const btCollisionObject* ignoreObject = nullptr;
        // Runs parallel to Bullet's own hit arrays, which do not record the child index; one entry
        // is pushed for each hit, so the same position names the same hit.
        std::vector<int> children;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!obj || !obj->hasContactResponse() || obj == ignoreObject) return false;
            return AllHitsRayResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to);
    cb.ignoreObject = ignoredObject(ignore);
    world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        const ColliderSlot* slot = slotOf(cb.m_collisionObjects[i], cb.children[static_cast<std::size_t>(i)]);
        if (!slot || !slot->collider || contains(*slot, from)) continue;
        RaycastHit h;
        h.collider = const_cast<Collider*>(slot->collider);
        h.point = toGlm(cb.m_hitPointWorld[i]);
        const btVector3 n = cb.m_hitNormalWorld[i];
        h.normal = n.length2() > 0.0f ? toGlm(n.normalized()) : glm::vec3(0.0f);
        h.distance = cb.m_hitFractions[i] * maxDistance;
        hits.push_back(h);
    }
    // Bullet reports hits in the order it tests objects, not by distance.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(double dt) { impl_->step(dt); }

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, const Collider* ignore) {
    return impl_->raycast(origin, direction, maxDistance, hit, ignore);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

// A vector that is not finite is refused whole, since it would spread into the velocity of each
// falling body. Bodies not created yet pick up the new value from the world when they are added.
void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        Log::error("Physics: gravity must be finite; it stays as it was");
        return;
    }
    impl_->world.setGravity(toBt(gravity));
    for (auto& b : impl_->bodies) {
        if (!b->body) continue;
        if (b->useGravity) b->body->setGravity(toBt(gravity));
        // A sleeping body would not notice the change and could hang in place.
        b->body->activate(true);
    }
}

// Pending components are built first, so ones enabled since the last step are counted.
std::size_t PhysicsWorld::bodyCount() {
    impl_->resolve();
    return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                  [](const auto& b) { return b->inWorld; }));
}

// Counts static colliders and triggers; members of a body have no object and are left out.
std::size_t PhysicsWorld::standaloneColliderCount() {
    impl_->resolve();
    return static_cast<std::size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                                  [](const auto& c) { return c->object != nullptr; }));
}

}  // namespace ww
