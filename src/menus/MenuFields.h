#pragma once
// Helpers the menu panels share for the references the scene sets on them.
// A reference the scene left empty was reported when its component was
// created (see platform/core/SceneRef.h): the step that needs it is skipped
// and the rest of the operation goes on.

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace menus {

// Dresses the outfit preview: `material` takes outfit `index` of `outfits`.
// Without the material (reported at creation) the preview keeps what it
// wears; without the texture too, with a log line.
inline void showOutfit(const ww::MaterialPtr& material, const std::vector<ww::TexturePtr>& outfits, int index,
                       std::string_view owner) {
    if (!material) return;
    if (index < 0 || static_cast<std::size_t>(index) >= outfits.size() ||
        !outfits[static_cast<std::size_t>(index)]) {
        ww::Log::error(owner, ": no outfit texture ", index, " (the scene gives ", outfits.size(),
                       "), so the preview keeps its outfit");
        return;
    }
    material->setMainTexture(outfits[static_cast<std::size_t>(index)]);
}

// An outfit whose unlock flag is 1 offers Select; one at 0 its lock and
// Watch video; any other stored value shows none of the three.
inline void showUnlockState(int flag, const ww::Ref<ww::SceneObject>& select,
                            const ww::Ref<ww::SceneObject>& watchVideo,
                            const ww::Ref<ww::SceneObject>& lock) {
    ww::setActiveIfSet(select, flag == 1);
    ww::setActiveIfSet(watchVideo, flag == 0);
    ww::setActiveIfSet(lock, flag == 0);
}

}  // namespace menus
