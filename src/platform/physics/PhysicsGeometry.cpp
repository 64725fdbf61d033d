// Poses and shapes: how a transform's pose and a collider's shape become
// what Bullet is given.

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace ww::physics_detail {

namespace {

// The pose of `t` composed up its parents, stopping below `frame` (the
// whole way up when `frame` is null).
Pose composeUpTo(const Transform& t, const Transform* frame) {
    Pose r{t.localPosition(), t.localRotation(), t.localScale()};
    // Each parent scales, rotates, then moves the result so far: a child at (1, 0, 0) under an
    // unrotated parent at (5, 0, 0) with scale 2 ends at (7, 0, 0). Scales multiply per component,
    // so shear is not represented.
    for (const Transform* a = t.parent(); a && a != frame; a = a->parent()) {
        r.position = a->localPosition() + a->localRotation() * (a->localScale() * r.position);
        r.rotation = a->localRotation() * r.rotation;
        r.scale = a->localScale() * r.scale;
    }
    r.rotation = glm::normalize(r.rotation);
    return r;
}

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

// Zero, negative, infinite and NaN values all take the fallback. `bad` is only ever set, so one
// flag can gather several sizes.
float positiveOr(float v, float fallback, bool& bad) {
    if (std::isfinite(v) && v > 0.0f) return v;
    bad = true;
    return fallback;
}

constexpr float kMinSize = 0.001f;

}  // namespace

Pose worldPose(const Transform& t) { return composeUpTo(t, nullptr); }

// `frame` must be a true ancestor of `t`; otherwise the walk runs on to the root and gives a world
// pose.
Pose poseIn(const Transform& t, const Transform& frame) { return composeUpTo(t, &frame); }

Pose memberPose(const Transform& member, const Transform& frame, const glm::vec3& bodyScale) {
    Pose rel;
    // The body's own object is no ancestor of itself, so poseIn() would not stop there; its
    // relative pose is the identity with the body's scale.
    if (&member == &frame) {
        rel.scale = bodyScale;
        return rel;
    }
    rel = poseIn(member, frame);
    // Bullet transforms carry no scale, so it goes into the member: at (1, 0, 0) with scale 3
    // under a body of scale 2, it lands at (2, 0, 0) with scale 6.
    rel.position *= bodyScale;
    rel.scale *= bodyScale;
    return rel;
}

// A NaN in either pose fails the comparison, so such poses count as different.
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

glm::vec3 scaledCenter(const Collider::Shape& shape, const glm::vec3& scale) {
    return finite(shape.center) ? shape.center * scale : glm::vec3(0.0f);
}

btTransform shapeTransform(const Pose& pose, const Collider::Shape& shape) {
    const glm::vec3 center = scaledCenter(shape, pose.scale);
    // The centre turns with the object: rotated 90 degrees about Z, a centre of (1, 0, 0) shifts
    // the shape by (0, 1, 0).
    return btTransform(toBt(pose.rotation), toBt(pose.position + pose.rotation * center));
}

ScaledShape scaleShape(const Collider::Shape& shape, const glm::vec3& scale, bool& bad) {
    ScaledShape s;
    s.kind = shape.kind;
    // Mirroring does not change a size, so -2 counts as 2 here, while the centre keeps the sign.
    const glm::vec3 a = glm::abs(scale);
    s.center = scaledCenter(shape, scale);
    if (!finite(shape.center)) bad = true;
    switch (shape.kind) {
        case Collider::Shape::Kind::box:
            // The dims are full edge lengths: an edge of 2 at scale 3 gives a half extent of 3.
            for (int i = 0; i < 3; ++i)
                s.halfExtents[i] = positiveOr(shape.dims[i] * a[i], kMinSize, bad) * 0.5f;
            break;
        case Collider::Shape::Kind::sphere:
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
            s.radius = positiveOr(shape.dims.x * std::max({a.x, a.y, a.z}), kMinSize, bad);
            break;
        case Collider::Shape::Kind::capsule: {
            s.radius = positiveOr(shape.dims.x * std::max(a.x, a.z), kMinSize, bad);
            const float total = positiveOr(shape.dims.y * a.y, kMinSize, bad);
            // The total height includes the caps. Height 1.8 with radius 0.3 leaves 0.6; height
            // 0.4 would give -0.1, so it becomes 0 and the capsule is a sphere.
            s.halfHeight = std::max(0.0f, total * 0.5f - s.radius);
            break;
        }
    }
    return s;
}

}  // namespace ww::physics_detail
