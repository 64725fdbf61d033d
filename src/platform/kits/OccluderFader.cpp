/*
 * Swaps renderers' materials for see-through copies and later swaps them back. The faded_ list
 * holds one entry per renderer; fade marks entries as touched, and endFrame restores the unmarked
 * ones and clears the marks. So a frame's fade calls must all come before its endFrame.
 */
#include "platform/kits/OccluderFader.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace ww {
namespace {

void refresh(Material& copy, const Material& original, float alpha) {
    glm::vec4 c = original.color();
    // Scaled from the original each time, so fading doesn't compound: 0.8 at alpha 0.5 stays 0.4
    // every frame.
    c.w *= alpha;
    copy.setColor(c);
    copy.setMainTexture(original.mainTexture());
}

}  // namespace

void OccluderFader::fade(const SceneObject& root, float alpha) {
    if (!root.activeInHierarchy()) return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (MeshRenderer* r : root.getComponents<MeshRenderer>())
        if (r->isActiveAndEnabled()) fadeRenderer(*r, alpha);
    for (const Transform* child : root.transform().children()) fade(child->object(), alpha);
}

void OccluderFader::fadeRenderer(MeshRenderer& renderer, float alpha) {
    auto it = std::find_if(faded_.begin(), faded_.end(),
                           [&](const Faded& f) { return f.renderer.get() == &renderer; });
    if (it == faded_.end()) {
        if (!renderer.material) return;
        Faded f;
        f.renderer = &renderer;
        f.original = renderer.material;
        f.copy = std::make_shared<Material>(*renderer.material);
        f.copy->transparent = true;
        f.alpha = alpha;
        renderer.material = f.copy;
        faded_.push_back(std::move(f));
        // push_back may reallocate, so the iterator is taken afresh.
        it = faded_.end() - 1;
    } else if (!it->touched || alpha < it->alpha) {
        // The frame's first request replaces last frame's alpha, even upwards; later ones can only
        // lower it. After 0.3, requests for 0.6 and 0.4 give 0.4.
        it->alpha = alpha;
    }
    if (renderer.material != it->copy) {
        // The game gave it another material meanwhile: that one is what comes back.
        if (!renderer.material) return;
        it->original = renderer.material;
        it->copy = std::make_shared<Material>(*renderer.material);
        it->copy->transparent = true;
        renderer.material = it->copy;
    }
    it->touched = true;
    refresh(*it->copy, *it->original, it->alpha);
}

void OccluderFader::endFrame() {
    for (auto it = faded_.begin(); it != faded_.end();) {
        MeshRenderer* r = it->renderer.get();
        if (!it->touched || !r) {
            // A renderer no longer wearing the copy keeps the material it has now.
            if (r && r->material == it->copy) r->material = it->original;
            it = faded_.erase(it);
        } else {
            it->touched = false;
            ++it;
        }
    }
}

void OccluderFader::restoreAll() {
    for (Faded& f : faded_)
        if (MeshRenderer* r = f.renderer.get(); r && r->material == f.copy) r->material = f.original;
    faded_.clear();
}

}  // namespace ww
