/*
 * Moves components through their states and calls the matching hooks: activate() creates and
 * enables, startIfNeeded() starts what enable() queued on the engine, and destroy() undoes it all.
 * Flags on the component are set before the hook they guard, so a hook that re-enters these
 * methods does not run twice. propagate() applies a change of an object's active state to its
 * subtree.
 */
#include "platform/core/Lifecycle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

namespace ww {

void Lifecycle::activate(Component& c, bool checkNow) {
    if (c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        if (checkNow) checkReferences(c);
        c.onCreate();
        // onCreate may have deactivated the object or disabled the component.
        if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
    }
    if (c.enabled_) enable(c);
}

void Lifecycle::enable(Component& c) {
    if (c.running_ || c.destroyed_) return;
    c.running_ = true;
    // Disabling and enabling again before the first frame can queue it twice; started_ makes the
    // second entry do nothing.
    if (!c.started_) c.engine().queueStart(c);
    c.onEnable();
}

void Lifecycle::disable(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    c.onDisable();
}

// Disabling a component alone leaves its routines running; deactivating its object also stops
// them.
void Lifecycle::deactivate(Component& c) {
    disable(c);
    c.engine().scheduler().stopRoutines(c);
}

void Lifecycle::destroy(Component& c) {
    if (c.destroyed_) return;
    const bool wasCreated = c.created_;
    disable(c);
    c.engine().scheduler().stopRoutines(c);
    c.destroyed_ = true;
    c.engine().unlist(c);
    if (wasCreated) c.onDestroy();
    // After onDestroy, so references to the component still resolve inside that hook.
    c.invalidateRefs();
}

void Lifecycle::startIfNeeded(Component& c) {
    // A component disabled while it waited is skipped, and enable() queues it again later because
    // started_ is still false.
    if (c.started_ || !c.running_ || c.destroyed_) return;
    c.started_ = true;
    checkReferences(c);
    c.engine().list(c);
    c.beforeFirstFrame();
}

void Lifecycle::checkReferences(Component& c) {
    if (c.referencesChecked_) return;
    c.referencesChecked_ = true;
    if (c.references().empty()) return;
    for (const std::string& field : missingReferences(c))
        Log::error(c.className(), " on '", c.object().name(), "': ", field, " is not set in the scene");
}

void Lifecycle::invalidate(SceneObject& object) {
    object.invalidateRefs();
    object.transform_.invalidateRefs();
}

void Lifecycle::propagate(SceneObject& root, bool nowActive) {
    // Components are visited by index: a hook may add components or objects.
    if (nowActive) {
        if (!root.activeInHierarchy()) return;
        for (std::size_t i = 0; i < root.components_.size(); ++i) {
            if (!root.activeInHierarchy()) return;  // a hook switched it off again
            activate(*root.components_[i]);
        }
    } else {
        if (root.activeInHierarchy()) return;
        for (std::size_t i = 0; i < root.components_.size(); ++i) deactivate(*root.components_[i]);
    }
    const auto children = root.transform().children();  // hooks may re-parent
    for (Transform* child : children) {
        // A child switched off by itself is inactive either way, so its subtree sees no change.
        if (child->object().activeSelf()) propagate(child->object(), nowActive);
    }
}

}  // namespace ww
