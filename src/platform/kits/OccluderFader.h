#pragma once
// Draws chosen objects see-through for as long as they are asked for: each
// frame the camera names what is in its way (fade), then endFrame() puts
// back every renderer that was not named again.
//
// A renderer is faded by giving it a copy of its material with blending on
// and the alpha scaled; the copy follows the original's colour and texture
// every frame, so a repaint while faded still shows. If the game replaces a
// faded renderer's material, the new one becomes the original. Destroying
// the fader (or restoreAll) puts everything back.

#include "platform/core/Ref.h"
#include "platform/render/Material.h"

#include <vector>

namespace ww {

class MeshRenderer;
class SceneObject;

class OccluderFader {
public:
    OccluderFader() = default;
    // A copy fades nothing yet: the renderers belong to the original.
    OccluderFader(const OccluderFader&) {}
    OccluderFader& operator=(const OccluderFader&) { return *this; }
    ~OccluderFader() { restoreAll(); }

    // Every active renderer of `root` and below is drawn at `alpha` (0 .. 1)
    // of its opacity this frame. The lowest alpha asked for in a frame wins.
    void fade(const SceneObject& root, float alpha);
    // Restores the renderers not faded since the last call.
    void endFrame();
    void restoreAll();
    // How many renderers are see-through now (tests, tools).
    std::size_t fadedCount() const { return faded_.size(); }

private:
    struct Faded {
        Ref<MeshRenderer> renderer;
        MaterialPtr original;
        MaterialPtr copy;
        float alpha = 1.0f;
        bool touched = false;
    };
    void fadeRenderer(MeshRenderer& renderer, float alpha);
    std::vector<Faded> faded_;
};

}  // namespace ww
