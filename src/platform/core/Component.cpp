/*
 * Carries out the parts of a component that reach beyond its own fields. The engine and the
 * transform are found through object_, so that pointer must be set before either accessor is
 * called. Switching a component on or off is passed to Lifecycle, while routines and delayed
 * operations go to the engine's scheduler. Operations named by scene data are looked up in the
 * table that operations() returns.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <typeinfo>

namespace ww {

Component::~Component() = default;

void Component::everyFrame() { hooks_.frame = false; }
void Component::everyPhysicsStep() { hooks_.physics = false; }
void Component::afterFrame() { hooks_.after = false; }

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const {
    return object_ && enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The new flag is already stored, so a component that is not yet created or sits on an
    // inactive object keeps the choice without any hook running now.
    if (!object_ || destroyed_ || !object_->activeInHierarchy() || !created_) return;
    if (enabled) {
        Lifecycle::enable(*this);
    } else {
        Lifecycle::disable(*this);
    }
}

std::string Component::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

void reportUnknownOperation(const Component& target, std::string_view name, std::string_view why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::string cls = target.className();
    std::string key = cls + "::" + std::string(name);
    std::lock_guard lock(mutex);
    // The key leaves out the reason, so a second failure of the same operation stays silent even
    // when its cause differs.
    if (!reported.insert(key).second) return;
    if (why.empty()) {
        Log::error("Scene data: ", cls, " has no operation '", name, "'");
    } else {
        Log::error("Scene data: operation '", name, "' of ", cls, ": ", why);
    }
}

bool Component::invoke(std::string_view name, const OpArg& arg) {
    for (const Operation& op : operations()) {
        if (op.name != name) continue;
        // A null object is refused even when the kind matches; an operation expecting none accepts
        // any argument.
        const bool objectMissing = op.expects == OpArg::Kind::object && !arg.object;
        const bool mismatch = op.expects != OpArg::Kind::none && op.expects != arg.kind;
        if (objectMissing || mismatch) {
            reportUnknownOperation(*this, name, "bound with the wrong kind of argument");
            return false;
        }
        op.call(*this, arg);
        return true;
    }
    reportUnknownOperation(*this, name, "");
    return false;
}

void Component::invokeLater(std::string_view name, double seconds, const OpArg& arg) {
    if (!object_) return;
    Engine& e = engine();
    // The scheduler gets an absolute game time: 2.5 seconds asked for at 10.0 falls due at 12.5.
    e.scheduler().callLater(*this, std::string(name), e.gameTime() + seconds, arg);
}

void Component::startRoutine(Routine routine) {
    if (!object_ || destroyed_ || !object_->activeInHierarchy()) {
        Log::warn(className(), " on '", object_ ? object_->name() : std::string("?"),
                  "': a routine cannot start while the object is inactive");
        return;
    }
    engine().scheduler().start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    if (object_) engine().scheduler().stopRoutines(*this);
}

}  // namespace ww
