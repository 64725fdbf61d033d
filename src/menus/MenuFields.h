#pragma once
// Helpers the menu panels share for the references the scene sets on them.
// A reference the scene left empty is a fault of the scene data: the step
// that needed it is skipped with a log line naming the class and the field,
// and the rest of the operation goes on.

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace menus {

inline void setShown(const ww::Ref<ww::SceneObject>& object, bool shown, std::string_view owner,
                     std::string_view field) {
    if (object)
        object->setActive(shown);
    else
        ww::Log::error(owner, ": ", field, " is not set in the scene");
}

// Element `index` of a list the scene fills, or nullptr with a log line.
template <class T>
T* element(const std::vector<ww::Ref<T>>& list, int index, std::string_view owner, std::string_view field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        ww::Log::error(owner, ": ", field, " has no element ", index, " (it has ", list.size(), ")");
        return nullptr;
    }
    T* item = list[static_cast<std::size_t>(index)].get();
    if (!item) ww::Log::error(owner, ": ", field, "[", index, "] is not set in the scene");
    return item;
}

// Dresses the outfit preview: `material` takes outfit `index` of `outfits`.
// Without either, the preview keeps what it wears, with a log line.
inline void showOutfit(const ww::MaterialPtr& material, const std::vector<ww::TexturePtr>& outfits, int index,
                       std::string_view owner) {
    if (!material) {
        ww::Log::error(owner, ": SelectionMat is not set in the scene");
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= outfits.size() || !outfits[static_cast<std::size_t>(index)]) {
        ww::Log::error(owner, ": no outfit texture ", index, " (the scene gives ", outfits.size(),
                       "), so the preview keeps its outfit");
        return;
    }
    material->setMainTexture(outfits[static_cast<std::size_t>(index)]);
}

// An outfit whose unlock flag is 1 offers Select; one at 0 its lock and
// Watch video; any other stored value shows none of the three.
inline void showUnlockState(int flag, const ww::Ref<ww::SceneObject>& select,
                            const ww::Ref<ww::SceneObject>& watchVideo, const ww::Ref<ww::SceneObject>& lock,
                            std::string_view owner) {
    setShown(select, flag == 1, owner, "selectButton");
    setShown(watchVideo, flag == 0, owner, "watchvideoButton");
    setShown(lock, flag == 0, owner, "lockedImage");
}

// How the advertising callbacks' flags read in the log.
inline const char* trueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace menus
