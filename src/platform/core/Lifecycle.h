#pragma once
// Internal: delivers the lifecycle hooks, keeping the component's flags in
// step so that each hook fires exactly when the docs of Component say.

#include "platform/core/Component.h"

namespace ww {

class SceneObject;

class Lifecycle {
public:
    // The object became active in the hierarchy (or the component was added
    // to an active object): onCreate once, then onEnable if enabled. The
    // scene references are checked before onCreate unless `checkNow` is
    // false (addComponent: the caller has not set them yet), in which case
    // startIfNeeded checks them.
    static void activate(Component& c, bool checkNow = true);
    // The object stopped being active: onDisable if it was running; its
    // routines end.
    static void deactivate(Component& c);
    static void enable(Component& c);
    static void disable(Component& c);
    static void destroy(Component& c);
    static void startIfNeeded(Component& c);
    static bool started(const Component& c) { return c.started_; }
    static bool runnable(const Component& c) { return c.running_ && !c.destroyed_; }
    // Each returns whether the class uses the hook at all; the engine drops
    // it from that hook's list once it does not.
    static bool everyFrame(Component& c) {
        if (c.running_) c.everyFrame();
        return c.hooks_.frame;
    }
    static bool everyPhysicsStep(Component& c) {
        if (c.running_) c.everyPhysicsStep();
        return c.hooks_.physics;
    }
    static bool afterFrame(Component& c) {
        if (c.running_) c.afterFrame();
        return c.hooks_.after;
    }
    static std::uint32_t& listIndex(Component& c, int hook) { return c.listIndex_[hook]; }
    static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
    static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }

    // Activates or deactivates, depth first, every object under `root` whose
    // activity in the hierarchy differs from `wasActive`.
    static void propagate(SceneObject& root, bool nowActive);
    // Logs each declared reference `c` left empty, once per component.
    static void checkReferences(Component& c);
    // Refs to the object and its transform read empty from now on.
    static void invalidate(SceneObject& object);
};

}  // namespace ww
