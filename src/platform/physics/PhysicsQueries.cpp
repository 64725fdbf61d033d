// Ray casts and sphere casts. Every query, and the vehicle's wheel rays
// (RaycastVehicle.cpp), pass through triggers (Bullet's casts hit them) and
// the object asked to be ignored, by one filter: queryMeets and queryHit.

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace ww {

using namespace physics_detail;

namespace physics_detail {

// Turns a Bullet hit into the collider it stands for, or null when the cast should pass on. Bullet
// reports the struck child of a compound through m_triangleIndex; with no shape info the index is
// -1. With skipInside, a collider that already holds the start point is dropped here, since the
// broadphase check sees whole objects and can't tell one child of a body from another.
const ColliderSlot* queryHit(const PhysicsWorld::Impl& world, const btCollisionObject* object,
                             const btCollisionWorld::LocalShapeInfo* shapeInfo, const btVector3& from,
                             bool skipInside) {
    const int child = shapeInfo ? shapeInfo->m_triangleIndex : -1;
    const ColliderSlot* slot = world.slotOf(object, child);
    if (!slot || !slot->collider) return nullptr;
    if (skipInside && world.contains(*slot, from)) return nullptr;
    return slot;
}

// Checks a query's input and turns it into the world-space segment Bullet casts along. A null
// radius means a ray. The direction need not be unit length: origin (0, 0, 0), direction (0, 0, 2)
// and distance 10 end at (0, 0, 10), not (0, 0, 20).
std::optional<CastSegment> castSegment(std::string_view query, const glm::vec3& origin,
                                       const glm::vec3& direction, float maxDistance, const float* radius) {
    const float length = glm::length(direction);
    const bool badRadius = radius && (!std::isfinite(*radius) || *radius <= 0.0f);
    // A zero direction has no heading and would divide by zero below. NaN compares false with
    // everything, so it needs tests of its own; an infinite maxDistance passes, as it is cut
    // further down.
    if (!finite(origin) || !std::isfinite(length) || length < 1e-8f || std::isnan(maxDistance) || badRadius) {
        Log::warn("Physics::", query, radius ? ": origin, direction or radius" : ": origin or direction",
                  " is not usable; nothing hit");
        return std::nullopt;
    }
    // A reach of zero or less is an ordinary miss, so it isn't logged.
    if (maxDistance <= 0.0f) return std::nullopt;
    // An unbounded ray reaches well past any scene of this game.
    maxDistance = std::min(maxDistance, 1.0e5f);
    // The length kept here is the one after the cut. Hit fractions are relative to it, so
    // distances must be worked out from it and not from the caller's maxDistance.
    return CastSegment{toBt(origin), toBt(origin + direction / length * maxDistance), maxDistance};
}

// Runs before the narrow phase, so an object refused here costs no shape test. Bullet's own group
// and mask check still applies after ours.
bool FilteredRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return queryMeets(proxy, ignoreObject) && ClosestRayResultCallback::needsCollision(proxy);
}

btScalar FilteredRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                              bool normalInWorldSpace) {
    const ColliderSlot* slot =
        queryHit(world, result.m_collisionObject, result.m_localShapeInfo, m_rayFromWorld, skipInside);
    // Returning the closest fraction unchanged leaves the ray as long as it was, so whatever lies
    // behind a dropped collider can still be hit.
    if (!slot) return m_closestHitFraction;
    // Bullet reports a hit here when it is nearer than the closest so far, so overwriting keeps
    // this collider in step with the point and normal the base class stores.
    hitCollider = slot->collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

FilteredSweepCallback::FilteredSweepCallback(const PhysicsWorld::Impl& w, const btVector3& from,
                                             const btVector3& to)
    : ClosestConvexResultCallback(from, to), world(w) {}

bool FilteredSweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return queryMeets(proxy, ignoreObject) && ClosestConvexResultCallback::needsCollision(proxy);
}

// Same scheme as the ray, with the caller's skip filter on top. The inside test uses the start of
// the sweep, which is the sphere's centre: a collider the sphere merely touches or overlaps at the
// start, with its centre outside, is not dropped by it.
btScalar FilteredSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                                bool normalInWorldSpace) {
    const ColliderSlot* slot =
        queryHit(world, result.m_hitCollisionObject, result.m_localShapeInfo, m_convexFromWorld, true);
    if (!slot) return m_closestHitFraction;
    // The filter returns true for colliders to pass through. It runs after queryHit, so it never
    // sees a collider that was already dropped, and an empty filter drops nothing.
    if (skip && *skip && (*skip)(*slot->collider)) return m_closestHitFraction;
    hitCollider = slot->collider;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

namespace {

// Every hit along a ray, through the same filter as the closest-hit casts.
struct AllHitsCallback final : btCollisionWorld::AllHitsRayResultCallback {
    AllHitsCallback(const PhysicsWorld::Impl& w, const btVector3& from, const btVector3& to)
        : AllHitsRayResultCallback(from, to), world(w) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryMeets(proxy, ignoreObject) && AllHitsRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderSlot* slot =
            queryHit(world, r.m_collisionObject, r.m_localShapeInfo, m_rayFromWorld, true);
        // A dropped hit must be pushed neither here nor in the base class, or the two sets of
        // arrays would no longer share indices.
        if (!slot) return m_closestHitFraction;
        colliders.push_back(slot->collider);
        // The base class appends the hit and leaves the closest fraction alone, so the ray is
        // never shortened and farther hits still arrive.
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const PhysicsWorld::Impl& world;
    const btCollisionObject* ignoreObject = nullptr;
    std::vector<const Collider*> colliders;  // beside Bullet's arrays, one per hit
};

// A closest-hit cast's answer.
template <class Callback>
bool closestHit(const Callback& cb, RaycastHit* hit, float length) {
    // On a miss the caller's hit is left untouched. It may also be null when just the yes or no
    // matters.
    if (!cb.hasHit() || !cb.hitCollider) return false;
    if (hit)
        PhysicsWorld::Impl::fillHit(*hit, cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                                    cb.m_closestHitFraction, length);
    return true;
}

}  // namespace

}  // namespace physics_detail

// World pose of one collider's shape. A standalone collider has its own object; a body's member
// sits at the body's pose, times its child transform when the body uses a compound. A slot with
// neither gives the identity.
btTransform PhysicsWorld::Impl::colliderWorldTransform(const ColliderSlot& c) const {
    if (c.object) return c.object->getWorldTransform();
    if (!c.body) return btTransform::getIdentity();
    const btTransform& bodyT = c.body->body->getWorldTransform();
    if (!c.body->compound) return bodyT;
    // Relies on compound children standing in the same order as the body's members: member 2 is
    // child 2. A slot not found gives members.size(), and an index past the last child falls back
    // to the body's pose.
    const auto it = std::find(c.body->members.begin(), c.body->members.end(), &c);
    const int index = static_cast<int>(it - c.body->members.begin());
    if (index >= c.body->compound->getNumChildShapes()) return bodyT;
    return bodyT * c.body->compound->getChildTransform(index);
}

// Tests the point in the shape's own frame, so rotation needs no special care. The slack counts a
// point on the surface as inside, which lets a query that starts right on a collider pass through
// it.
bool PhysicsWorld::Impl::contains(const ColliderSlot& c, const btVector3& point) const {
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
            // Nearest point on the capsule's core segment, which runs along local y. With half
            // height 0.5 and radius 0.3, a point at y 0.7 clamps to 0.5 and is 0.2 away, so
            // inside; one at y 0.9 is 0.4 away, so outside.
            const btScalar y = std::clamp(p.y(), -cap->getHalfHeight(), cap->getHalfHeight());
            return (p - btVector3(0.0f, y, 0.0f)).length() <= cap->getRadius() + kSlack;
        }
    }
    return false;
}

bool PhysicsWorld::Impl::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 RaycastHit* hit, const Collider* ignore) {
    // Takes up pending colliders and bodies first, so the ray sees them and ignoredObject below
    // finds the object that now stands for the ignored collider.
    resolve();
    const auto segment = castSegment("raycast", origin, direction, maxDistance);
    if (!segment) return false;
    FilteredRayCallback cb(*this, segment->from, segment->to);
    cb.ignoreObject = ignoredObject(ignore);
    world.rayTest(segment->from, segment->to, cb);
    return closestHit(cb, hit, segment->length);
}

// The maxDistance passed in is the length of the cast segment: fraction 0.25 of a 20 long segment
// gives distance 5. For a sphere cast that is how far the centre travelled, not the distance to
// the contact point.
void PhysicsWorld::Impl::fillHit(RaycastHit& hit, const Collider* collider, const btVector3& point,
                                 const btVector3& normal, btScalar fraction, float maxDistance) {
    hit.collider = const_cast<Collider*>(collider);
    hit.point = toGlm(point);
    hit.normal = toGlm(unitNormal(normal, btVector3(0.0f, 0.0f, 0.0f)));
    hit.distance = fraction * maxDistance;
}

// The user index says which type the user pointer holds, so it must be checked before either cast.
// An object with neither tag gives null, and childIndex matters for bodies alone.
const ColliderSlot* PhysicsWorld::Impl::slotOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderSlot) return static_cast<const ColliderSlot*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodySlot)
        return static_cast<const BodySlot*>(obj->getUserPointer())->memberAt(childIndex);
    return nullptr;
}

// Bullet tests whole objects, so ignoring a collider that belongs to a body in the world ignores
// all of that body's colliders. Null means nothing is ignored.
const btCollisionObject* PhysicsWorld::Impl::ignoredObject(const Collider* ignore) const {
    const ColliderSlot* s = ignore ? Access::slot(*ignore) : nullptr;
    if (!s) return nullptr;
    if (s->body && s->body->inWorld) return s->body->body.get();
    return s->object.get();
}

bool PhysicsWorld::Impl::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                    float maxDistance, RaycastHit* hit, const Collider* ignore,
                                    const Physics::ColliderFilter& skip) {
    // As in raycast, pending changes come first. The callback keeps a pointer to the caller's
    // filter, which is enough because the sweep ends before this call returns.
    resolve();
    const auto segment = castSegment("sphereCast", origin, direction, maxDistance, &radius);
    if (!segment) return false;
    FilteredSweepCallback cb(*this, segment->from, segment->to);
    cb.ignoreObject = ignoredObject(ignore);
    cb.skip = &skip;
    cb.radius = radius;
    const btSphereShape sphere(radius);
    // A sphere looks the same from every side, so both ends of the sweep use the identity rotation
    // and just the centre moves.
    const btTransform a(btQuaternion::getIdentity(), segment->from);
    const btTransform b(btQuaternion::getIdentity(), segment->to);
    world.convexSweepTest(&sphere, a, b, cb);
    return closestHit(cb, hit, segment->length);
}

std::vector<RaycastHit> PhysicsWorld::Impl::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                       float maxDistance, const Collider* ignore) {
    std::vector<RaycastHit> hits;
    resolve();
    const auto segment = castSegment("raycastAll", origin, direction, maxDistance);
    if (!segment) return hits;
    AllHitsCallback cb(*this, segment->from, segment->to);
    cb.ignoreObject = ignoredObject(ignore);
    world.rayTest(segment->from, segment->to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        RaycastHit& h = hits.emplace_back();
        // Entry i of colliders belongs to entry i of Bullet's arrays because AllHitsCallback fills
        // both for the same hits.
        fillHit(h, cb.colliders[static_cast<std::size_t>(i)], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i],
                cb.m_hitFractions[i], segment->length);
    }
    // Bullet reports hits in the order it meets the objects, not by distance. Hits at equal
    // distance come out in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace ww
