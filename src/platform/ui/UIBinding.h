#pragma once
// A control's event bound to a named operation of a component, as an editor
// stores it: target, operation name and an optional fixed argument.

#include "platform/core/Component.h"
#include "platform/core/Operation.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace ww {

class SceneObject;

struct UIBinding {
    Ref<Component> target;
    std::string operation;
    OpArg arg;                   // passed as is (none, an int set in the editor, ...)
    bool passOwnObject = false;  // pass the control's own scene object instead of `arg`

    static UIBinding to(Component& target, std::string operation, OpArg arg = {}) {
        return {Ref<Component>(target), std::move(operation), arg, false};
    }
    static UIBinding passingObject(Component& target, std::string operation) {
        return {Ref<Component>(target), std::move(operation), {}, true};
    }
};

using UIBindings = std::vector<UIBinding>;

// Runs every binding in order through Component::invoke (unknown names are
// logged by the core). `source` is the control's object, passed to bindings
// that ask for it and named in the log line of a binding whose target is
// gone. `value`, when given, replaces an empty `arg` (a slider's new value).
void invokeBindings(const UIBindings& bindings, SceneObject& source, const OpArg* value = nullptr);

}  // namespace ww
