/*
 * Works out whether an object is active from its own flag and those of its ancestors, and runs the
 * hooks when that result changes. A change of flag or parent follows one order: read the old
 * state, make the change, then pass the old state to hierarchyActivityMayHaveChanged. While the
 * engine is building, nothing is propagated or activated here.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"

namespace ww {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().activeSelf_) return false;
    return true;
}

SceneObject* SceneObject::parentObject() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

SceneObject* SceneObject::child(std::size_t index) const {
    Transform* t = transform_.child(index);
    return t ? &t->object() : nullptr;
}

SceneObject* SceneObject::findInChildren(std::string_view name) const {
    for (Transform* c : transform_.children()) {
        if (c->object().name() == name) return &c->object();
        if (SceneObject* found = c->object().findInChildren(name)) return found;
    }
    return nullptr;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag flips: under an inactive parent it is false before and after, so no
    // hooks run.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    hierarchyActivityMayHaveChanged(wasActive);
}

void SceneObject::hierarchyActivityMayHaveChanged(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (nowActive == wasActive || engine_->building_) return;
    Lifecycle::propagate(*this, nowActive);
}

Component& SceneObject::attach(std::unique_ptr<Component> component, Cloner cloner) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Pushed for every component, null or not, so that cloners_[i] belongs to components_[i].
    cloners_.push_back(cloner);
    if (!engine_->building_ && !destroyRequested_ && activeInHierarchy()) Lifecycle::activate(ref, false);
    return ref;
}

}  // namespace ww
