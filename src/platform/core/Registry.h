#pragma once
// The live components of one class, kept up to date by the components
// themselves, so a frame asks a short list instead of searching the scene
// (Engine::findAll walks every object and casts every component). A class
// adds itself when it starts to count (onEnable, or onCreate for one that
// is looked up while inactive too) and leaves in the matching hook
// (onDisable, onDestroy), which also run when it is destroyed.
//
// Entries on objects whose destruction is pending stay until the end of the
// frame; each() skips them, as findAll does.

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <vector>

namespace ww {

template <class T>
class Registry : public EngineService {
public:
    explicit Registry(Engine&) {}

    void add(T& item) {
        if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
    }
    void remove(T& item) { std::erase(items_, &item); }

    // Calls f(T&) for each listed component, in the order they were added,
    // until it returns true; whether one did.
    template <class F>
    bool any(F&& f) const {
        for (T* item : items_)
            if (!item->object().destroyRequested() && f(*item)) return true;
        return false;
    }
    template <class F>
    void each(F&& f) const {
        any([&](T& item) {
            f(item);
            return false;
        });
    }

    // The engine's registry of T; created on first use.
    static Registry& of(Engine& engine) { return engine.service<Registry>(); }
    // Leaving during the engine's own teardown, when services may be gone.
    static void leave(Engine& engine, T& item) {
        if (Registry* r = engine.findService<Registry>()) r->remove(item);
    }

private:
    std::vector<T*> items_;
};

}  // namespace ww
