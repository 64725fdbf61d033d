/*
 * Runs each declared reference's own check over a component, and gives access to scene objects
 * that may be absent.
 */
#include "platform/core/SceneRef.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace ww {

std::vector<std::string> missingReferences(const Component& c) {
    std::vector<std::string> out;
    for (const SceneRef& ref : c.references()) ref.missing(c, ref.name, out);
    return out;
}

void setActiveIfSet(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

SceneObject* element(const std::vector<Ref<SceneObject>>& list, int index, const Component& owner,
                     std::string_view field) {
    // Null has two causes here: an index outside the list, which is logged, and an element that is
    // empty or whose object is gone, which is not.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        Log::error(owner.className(), " on '", owner.object().name(), "': ", field, " has no element ", index,
                   " (it has ", list.size(), ")");
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace ww
