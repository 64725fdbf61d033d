#include "platform/ui/UIBinding.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace ww {

void invokeBindings(const UIBindings& bindings, SceneObject& source, const OpArg* value) {
    // A binding may destroy or rebuild things; a copy keeps the loop safe if
    // it also edits this control's own list.
    const UIBindings run = bindings;  // NOLINT(performance-unnecessary-copy-initialization): see above
    Ref<SceneObject> self(source);
    for (const UIBinding& b : run) {
        Component* target = b.target.get();
        if (!target) {
            Log::warn("Scene data: '", self ? self->name() : std::string("?"), "' is bound to '", b.operation,
                      "' of a component that no longer exists");
            continue;
        }
        if (b.passOwnObject) {
            if (!self) continue;  // the control went away inside an earlier binding
            target->invoke(b.operation, OpArg::of(*self));
        } else if (value && b.arg.kind == OpArg::Kind::none) {
            target->invoke(b.operation, *value);
        } else {
            target->invoke(b.operation, b.arg);
        }
    }
}

}  // namespace ww
