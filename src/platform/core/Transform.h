#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and
// the ordered list of its children. World values are derived on demand by
// walking up the parents; scenes are small enough that nothing is cached
// here. Each change takes a stamp, so a cache elsewhere can tell that
// nothing moved without working the world pose out again.

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ww {

class SceneObject;

class Transform : public Referenceable {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    SceneObject& object() const { return *owner_; }

    // Hierarchy. Re-parenting keeps the world pose when `keepWorld` is set;
    // a parent that would make a cycle is refused with a log line.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    // Child `index` in order, or nullptr (and one log line) when out of range:
    // a missing child is a fault of the scene data, never a crash.
    Transform* child(std::size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;

    // Local pose, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        touch();
    }
    void setLocalEulerDegrees(const glm::vec3& degrees);

    // World pose.
    glm::mat4 localToWorld() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    // Directions of the local axes in world space (z forward, y up, x right).
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    // Change stamps, for caches of world poses (static colliders): every
    // change of a local pose or a parent takes a new number from one clock.
    static std::uint64_t changeClock() { return clock_; }
    // Whether this transform or an ancestor changed after `stamp` (a value
    // of changeClock()): its world pose may differ from then.
    bool changedSince(std::uint64_t stamp) const;

private:
    friend class SceneObject;
    friend class Lifecycle;
    void detachFromParent();
    void touch() { changedAt_ = ++clock_; }

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    static inline std::uint64_t clock_ = 0;
    std::uint64_t changedAt_ = ++clock_;
};

}  // namespace ww
