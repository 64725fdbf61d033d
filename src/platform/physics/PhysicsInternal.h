#pragma once
// Internal to the platform: the Bullet side of the physics world. Only
// .cpp files of src/platform/physics include this; game code and the kits
// see Physics.h, PhysicsWorld.h, Rigidbody.h, RaycastVehicle.h and the
// collider headers, none of which mention Bullet.
//
// The world's code is split by topic: PhysicsWorld.cpp (the service and the
// step), PhysicsGeometry.cpp (poses and shapes), PhysicsBodies.cpp (slots,
// building bodies, body state), PhysicsSync.cpp (following the game before a
// step, writing back after it), PhysicsQueries.cpp (casts and their one
// filter), PhysicsTriggers.cpp (enter and exit reports).
//
// Ownership: the world owns every Bullet object. A collider or rigid body
// that is running (active and enabled) has a slot here; the slot goes the
// moment the component stops running, so the world never holds a pointer to
// a component that is not running. Additions are resolved lazily (before a
// step, a ray cast or a call that needs the Bullet body) because a collider
// and the rigid body it belongs to become active one after the other.

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ww {

class Transform;

namespace physics_detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A transform's world pose, composed up the parents without matrices.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
Pose worldPose(const Transform& t);
// The pose of `t` in the frame of its ancestor `frame` (scale of `frame`
// and above left out).
Pose poseIn(const Transform& t, const Transform& frame);
bool samePose(const Pose& a, const Pose& b);
bool sameRigidPose(const Pose& a, const btTransform& t);
btTransform toBt(const Pose& pose);

// A collider's shape with the scale applied, in metres. Sizes that are not
// positive finite numbers become 1 mm and set `bad`.
struct ScaledShape {
    Collider::Shape::Kind kind = Collider::Shape::Kind::box;
    glm::vec3 center{0.0f};       // scaled offset in the collider object's rotated frame
    glm::vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;          // sphere, capsule
    float halfHeight = 0.0f;      // capsule: half the straight part between the caps
};
ScaledShape scaleShape(const Collider::Shape& shape, const glm::vec3& scale, bool& bad);
// The centre offset alone (zero when it is not finite), as scaleShape gives it.
glm::vec3 scaledCenter(const Collider::Shape& shape, const glm::vec3& scale);
// Where Bullet puts a shape whose collider has `pose` (its scale included):
// the pose moved by the shape's scaled centre.
btTransform shapeTransform(const Pose& pose, const Collider::Shape& shape);
// A member collider's pose in its body's frame, scaled by the body's scale
// as its shape is built.
Pose memberPose(const Transform& member, const Transform& frame, const glm::vec3& bodyScale);

struct ColliderSlot;
struct BodySlot;

// The private parts of the components, for the world.
struct Access {
    static ColliderSlot*& slot(Collider& c) { return c.slot_; }
    static ColliderSlot* slot(const Collider& c) { return c.slot_; }
    static BodySlot*& slot(Rigidbody& r) { return r.slot_; }
    static BodySlot* slot(const Rigidbody& r) { return r.slot_; }
    static bool kinematic(const Rigidbody& r) { return r.kinematic_; }
    static glm::vec3& velocity(Rigidbody& r) { return r.velocity_; }
    static glm::vec3& angularVelocity(Rigidbody& r) { return r.angularVelocity_; }
    static glm::vec3& pendingForce(Rigidbody& r) { return r.pendingForce_; }
};

// Collision groups: which kinds of object may touch (broadphase filter).
enum Group : int {
    kDynamicGroup = 1,
    kStaticGroup = 2,
    kKinematicGroup = 4,
    kTriggerGroup = 8,
};
inline constexpr int kDynamicMask = kDynamicGroup | kStaticGroup | kKinematicGroup | kTriggerGroup;
inline constexpr int kStaticMask = kDynamicGroup;
inline constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
inline constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;

// btCollisionObject::getUserIndex() tells which kind of slot getUserPointer() is.
enum UserKind : int { kNoSlot = 0, kColliderSlot = 1, kBodySlot = 2 };

struct MotionState final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

struct ColliderSlot {
    std::uint64_t id = 0;
    Collider* collider = nullptr;  // valid while the slot exists
    bool pending = true;           // waits for resolve()
    bool trigger = false;
    Collider::Shape shapeDesc{};
    glm::vec3 builtScale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    // Standalone collision object: static colliders and every trigger.
    std::unique_ptr<btCollisionObject> object;
    Pose lastPose{};             // of the collider's object, as last synced
    std::uint64_t syncedAt = 0;  // Transform::changeClock() when lastPose was taken
    // Member of this body's shape (solid colliders under a rigid body).
    BodySlot* body = nullptr;
    Pose relativePose{};  // in the body's frame, as built
    // For triggers: the rigid body they ride on (0: none); its own colliders
    // never enter it.
    std::uint64_t ownerBodyId = 0;
    bool loggedBadSize = false;
};

struct BodySlot {
    std::uint64_t id = 0;
    Rigidbody* rigidbody = nullptr;  // valid while the slot exists
    std::unique_ptr<MotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // null when one member is the shape
    std::vector<ColliderSlot*> members;         // in compound child order
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematic = false;
    bool alwaysAwake = false;
    Pose lastPose{};
    // Parameters as last given to Bullet.
    float mass = -1.0f;
    bool useGravity = true;
    float linearDamping = -1.0f, angularDamping = -1.0f;
    glm::vec3 angularFactor{-1.0f};
    bool loggedBadMass = false;
    // Actions (the vehicle) stepped with this body while it is dynamic.
    std::vector<btActionInterface*> actions;
    bool actionsInWorld = false;

    // The collider a contact or ray hit on child `index` belongs to.
    ColliderSlot* memberAt(int index) const;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodySlot = physics_detail::BodySlot;
    using ColliderSlot = physics_detail::ColliderSlot;

    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;  // shape of a rigid body without colliders

    std::uint64_t nextId = 1;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::unordered_map<std::uint64_t, ColliderSlot*> colliderById;
    std::vector<BodySlot*> pendingBodies;
    std::vector<ColliderSlot*> pendingColliders;
    bool dirty = false;

    // Trigger overlaps of the last step: (trigger slot id, other slot id), sorted.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> overlaps;

    // Registration, from the components' onEnable / onDisable.
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);

    // Builds what is pending; cheap when nothing is.
    void resolve();
    BodySlot* bodyFor(const Rigidbody& rb);  // resolves first; null if not running

    // Rigid-body operations that must act on Bullet at once.
    void setKinematic(BodySlot& b, bool kinematic);
    void teleport(BodySlot& b, const physics_detail::Pose& pose);
    void applyParameters(BodySlot& b);

    // Actions stepped with a body while it is in the world and dynamic.
    void attachAction(BodySlot& b, btActionInterface* action);
    void detachAction(btActionInterface* action);
    void setAlwaysAwake(BodySlot& b, bool awake);

    void step(double dt);
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                 const Collider* ignore);
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit* hit, const Collider* ignore, const Physics::ColliderFilter& skip);
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       const Collider* ignore);
    // The collider a Bullet hit names (the body's member for a compound), or nullptr.
    const ColliderSlot* slotOf(const btCollisionObject* object, int childIndex) const;
    const btCollisionObject* ignoredObject(const Collider* ignore) const;
    // A cast's hit, `fraction` of the way along `maxDistance`.
    static void fillHit(RaycastHit& hit, const Collider* collider, const btVector3& point,
                        const btVector3& normal, btScalar fraction, float maxDistance);

    // The collider's world transform in Bullet, and whether `point` lies inside it.
    btTransform colliderWorldTransform(const ColliderSlot& c) const;
    bool contains(const ColliderSlot& c, const btVector3& point) const;

private:
    BodySlot* nearestBody(const SceneObject& object) const;
    void createBody(BodySlot& b);
    void assign(ColliderSlot& c);
    void detach(ColliderSlot& c);
    void takeOutOfWorld(BodySlot& b);
    void rebuildBody(BodySlot& b);
    void addToWorld(BodySlot& b);
    bool buildShape(ColliderSlot& c, const glm::vec3& scale);
    // Takes `c` out of Bullet until the next resolve() builds it again.
    void requeue(ColliderSlot& c);
    void applyMass(BodySlot& b);
    void applyGravity(BodySlot& b);

    // Before a step (PhysicsSync.cpp): the game's changes, in this order.
    void syncBeforeStep();
    void syncCollider(ColliderSlot& c);
    void moveStandalone(ColliderSlot& c, const Collider::Shape& desc);
    void syncBody(BodySlot& b);
    void followMembers(BodySlot& b, const physics_detail::Pose& bodyPose);
    void followTransform(BodySlot& b, const physics_detail::Pose& pose);
    void applyPendingForce(BodySlot& b);
    void updateActions();
    void writeBack();

    // After a step (PhysicsTriggers.cpp).
    using SlotPairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    using ColliderEvents = std::vector<std::pair<Ref<Collider>, Ref<Collider>>>;
    void collectTriggerEvents();
    SlotPairs currentOverlaps() const;
    ColliderEvents toEvents(const SlotPairs& pairs) const;
    void deliver(ColliderEvents& events, bool enter);
};

namespace physics_detail {

// The one filter of every query and of the vehicle's wheel rays. In the
// broadphase: triggers (no contact response) and the object asked to be
// ignored are passed through.
inline bool queryMeets(const btBroadphaseProxy* proxy, const btCollisionObject* ignore) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return obj && obj->hasContactResponse() && obj != ignore;
}
// Then per hit: the collider hit, or null when the query passes through it
// (not a collider of this world, or, with `skipInside`, one that `from`
// lies inside of).
const ColliderSlot* queryHit(const PhysicsWorld::Impl& world, const btCollisionObject* object,
                             const btCollisionWorld::LocalShapeInfo* shapeInfo, const btVector3& from,
                             bool skipInside);
// A hit's normal of unit length; Bullet can give a zero one (a cast that
// starts touching a surface).
inline btVector3 unitNormal(const btVector3& normal, const btVector3& fallback) {
    return normal.length2() > 0.0f ? normal.normalized() : fallback;
}

// A cast's checked input: the segment it sweeps and its length (at most
// 1e5 m). Nothing for input no cast can use (with a log line naming
// `query`; `radius` is checked too when given), and nothing, quietly, for a
// length of zero or less.
struct CastSegment {
    btVector3 from, to;
    float length = 0.0f;
};
std::optional<CastSegment> castSegment(std::string_view query, const glm::vec3& origin,
                                       const glm::vec3& direction, float maxDistance,
                                       const float* radius = nullptr);

// Bullet's ray callback that skips triggers, the colliders listed to ignore
// and every collider the ray starts inside of.
struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    FilteredRayCallback(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), world(world) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    const PhysicsWorld::Impl& world;
    const btCollisionObject* ignoreObject = nullptr;  // a whole body or one standalone collider
    // Bullet's default ray cast already passes through a convex shape it
    // starts in; testing it here keeps that true whichever cast Bullet uses.
    bool skipInside = true;
    const Collider* hitCollider = nullptr;
};

// The sphere-sweep counterpart of FilteredRayCallback.
struct FilteredSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    FilteredSweepCallback(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    const PhysicsWorld::Impl& world;
    const btCollisionObject* ignoreObject = nullptr;
    const Physics::ColliderFilter* skip = nullptr;
    btScalar radius = 0.0f;
    const Collider* hitCollider = nullptr;
};

}  // namespace physics_detail
}  // namespace ww
