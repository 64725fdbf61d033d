#pragma once
// Base of every component. The engine calls the hooks below; a component
// overrides those it needs. Hook names follow the game's own vocabulary:
//
//   onCreate          once, the first time the object is active in the
//                     hierarchy (at scene load, or at the first activation of
//                     an object that loaded inactive)
//   onEnable/Disable  each time it becomes active and enabled, or stops being
//                     so; the first onEnable follows onCreate
//   beforeFirstFrame  once, at the start of the first frame it is active in
//   everyPhysicsStep  every fixed step of 0.02 s of game time
//   everyFrame        every frame
//   afterFrame        after routines and delayed calls (animators, cameras)
//   onTriggerEnter/Exit  a collider entered or left a trigger on this object
//   onDestroy         when the object is destroyed (end of frame, scene end)
//
// An override of everyFrame, everyPhysicsStep or afterFrame must not call
// Component's own version: that version tells the engine the hook is unused.

#include "platform/core/ComponentPool.h"
#include "platform/core/Operation.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneRef.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace ww {

class Collider;
class Engine;
class Routine;
class SceneObject;
class Transform;

class Component : public Referenceable {
public:
    Component() = default;
    // Copies (instantiate) carry the fields but none of the lifecycle state.
    Component(const Component& other) : Referenceable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Components are packed by size (see ComponentPool.h). The sized delete
    // gets the size of the most derived class through the virtual destructor.
    static void* operator new(std::size_t size) { return componentPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { componentPool::release(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the hooks run.
    bool isActiveAndEnabled() const;

    // The demangled class name, for log lines about scene data.
    std::string className() const;

    // Named operations this class offers to scene data (see Operation.h).
    virtual std::span<const Operation> operations() const { return {}; }
    // References its scene must set (see SceneRef.h). The engine checks them
    // once, just before onCreate, and logs each one left empty. A component
    // added to an active object outside a scene build gets its fields after
    // addComponent returns, so its check waits until it starts.
    virtual std::span<const SceneRef> references() const { return {}; }
    // Runs the named operation now. Unknown names and argument mismatches are
    // logged once per class and name; the result says whether it ran.
    bool invoke(std::string_view name, const OpArg& arg = {});
    // Runs the named operation after `seconds` of game time, as long as this
    // component still exists (deactivation does not cancel it).
    void invokeLater(std::string_view name, double seconds, const OpArg& arg = {});
    // Starts a routine owned by this component: its body runs at once up to
    // its first wait. It ends silently when this object is deactivated or
    // destroyed. Starting one on an inactive object is refused with a log line.
    void startRoutine(Routine routine);
    void stopAllRoutines();

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void beforeFirstFrame() {}
    // The base versions note that the class does not use the hook, so the
    // engine stops calling it (a frame then costs nothing for them).
    // Out of line on purpose: a body the engine's walk can see invites the
    // compiler to guess it as the likely target and test for it on every call.
    virtual void everyFrame();
    virtual void everyPhysicsStep();
    virtual void afterFrame();
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    friend class SceneObject;
    friend class Lifecycle;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;  // onEnable delivered, onDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool listed_ = false;  // in the engine's hook lists (started, not destroyed)
    bool referencesChecked_ = false;
    // Read on every frame's walk, so kept next to the flags above, in the
    // component's first cache line.
    struct Hooks {
        bool frame = true;
        bool physics = true;
        bool after = true;
    } hooks_;
    std::uint32_t listIndex_[3] = {0, 0, 0};
};

// Reports an operation of scene data that no class offers, once per class and
// name. Shared by invoke, UI bindings and animation events.
void reportUnknownOperation(const Component& target, std::string_view name, std::string_view why);

}  // namespace ww
