#pragma once
// Colliders: the shapes physics sees. A collider takes part in the physics
// world while it is running (enabled, object active in the hierarchy);
// enabling, disabling, activating and deactivating add and remove it.
//
// Which body it belongs to:
//   - a solid collider on an object with a running Rigidbody, or below one
//     (on child objects without a Rigidbody of their own), is part of that
//     body's compound shape and moves with it;
//   - a solid collider with no Rigidbody above it is static: it does not
//     move by physics, but follows its transform when the game moves it;
//   - a trigger (`isTrigger`) is never solid: nothing bounces off it, rays
//     pass through it, and colliders of rigid bodies (dynamic or kinematic)
//     that overlap it are reported, after the physics step, to every
//     component on the trigger's object (onTriggerEnter / onTriggerExit with
//     the other collider). Static colliders and other triggers are never
//     reported, nor the colliders of the body the trigger itself rides on.
//     For a body made of several colliders the report names the one that
//     actually overlaps, so its own object's tag is what the trigger reads.
//     A collider that stops running while inside a trigger leaves it without
//     an exit report; running again inside, it enters anew.
//
// A child collider may move within its body (the body's shape follows at
// the next step). Which body a collider belongs to is settled when it or a
// body above it starts running; re-parenting a running collider under
// another body takes effect the next time it is enabled.
//
// Sizes are in metres in the object's local space; the object's lossy
// (world) scale is applied. Shape fields may be changed at any time; the
// change takes effect at the next physics step. A size that is not a
// positive finite number is a fault of the scene data: logged once, and a
// small size of 1 mm is used.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace ww {

class Rigidbody;

namespace physics_detail {
struct ColliderSlot;
struct Access;
}  // namespace physics_detail

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size along each axis
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool contains(const glm::vec3& p) const;
};

class Collider : public Component {
public:
    // The shape, in the collider object's local space, before scale.
    struct Shape {
        enum class Kind { box, sphere, capsule };
        Kind kind = Kind::box;
        glm::vec3 center{0.0f};
        // box: full size; sphere: (radius, 0, 0); capsule: (radius, total height, 0)
        glm::vec3 dims{1.0f};
        bool operator==(const Shape&) const = default;
    };

    Collider() = default;
    // A copy (instantiate) gets a physics object of its own once it runs.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}
    ~Collider() override;

    bool isTrigger = false;

    // The Rigidbody this collider moves with: the nearest enabled one on an
    // active object, its own or above it; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider as its transform places it now;
    // empty (zero extents at the object's position) while the collider is
    // disabled or its object inactive.
    Bounds bounds() const;
    // The shape description the physics world builds from.
    virtual Shape shape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend struct physics_detail::Access;
    physics_detail::ColliderSlot* slot_ = nullptr;  // owned by the physics world
};

// A box of `size` around `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    Shape shape() const override { return {Shape::Kind::box, center, size}; }
};

// A sphere of `radius` around `center`; under non-uniform scale the largest
// axis scale applies.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    Shape shape() const override { return {Shape::Kind::sphere, center, {radius, 0.0f, 0.0f}}; }
};

// An upright capsule (along the object's y axis) around `center`: `height`
// is the total height, caps included; it is never less than two radii. The
// larger of the x and z scales applies to the radius, the y scale to the height.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape() const override { return {Shape::Kind::capsule, center, {radius, height, 0.0f}}; }
};

}  // namespace ww
