/*
 * Keeps parent pointers and child lists in step and converts between local and world poses. Only
 * local values are stored: a world value is composed by recursing up to the root, and a world
 * setter applies the parent's inverse to find the local one. A change stamps the transform itself
 * and not its descendants, so changedSince has to walk the ancestors. Parents and children hold
 * each other by raw pointer, which is why the destructor unlinks both sides.
 */
#include "platform/core/Transform.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace ww {

Transform::~Transform() {
    detachFromParent();
    // Children become roots with their local values unchanged, so their world pose may jump. Each
    // needs its own stamp, since changedSince can no longer reach this parent.
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        c->touch();
    }
}

void Transform::detachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    touch();
}

bool Transform::changedSince(std::uint64_t stamp) const {
    // With stamp 7, a grandparent changed at 8 gives true; a change stamped exactly 7 counts as
    // already seen.
    for (const Transform* t = this; t; t = t->parent_)
        if (t->changedAt_ > stamp) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::error("Transform: cannot parent '", owner_->name(), "' under its own descendant '",
                       parent->object().name(), "'");
            return;
        }
    }
    // Activity and world pose depend on the parent chain, so they are read before the old link is
    // cut.
    const bool wasActive = owner_->activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    touch();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPositionAndRotation(worldPos, worldRot);
        // Dividing by the parent's size and restoring its sign undoes lossyScale: world 6 under
        // parent -2 gives -3. The floor and the tiny offset keep a zero parent scale from dividing
        // by zero or zeroing the result.
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale_ = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps + 1e-12f);
        touch();
    }
    owner_->hierarchyActivityMayHaveChanged(wasActive);
}

Transform* Transform::child(std::size_t index) const {
    if (index < children_.size()) return children_[index];
    Log::error("Scene data: '", owner_->name(), "' has no child ", index, " (it has ", children_.size(), ")");
    return nullptr;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void Transform::setLocalEulerDegrees(const glm::vec3& degrees) {
    localRotation_ = glm::quat(glm::radians(degrees));
    touch();
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    // A per-axis product that leaves rotation out, so it is only approximate when a rotated child
    // sits under a non-uniform scale.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    touch();
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
    setPosition(world);
    setRotation(rot);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

// Uses rotation alone, so unlike transformPoint it ignores scale and position.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace ww
