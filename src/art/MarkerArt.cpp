#include "art/MarkerArt.h"

#include "art/ArtObjects.h"
#include "art/MeshBuilder.h"
#include "art/Palette.h"
#include "platform/render/MeshRenderer.h"

namespace art {

namespace {

// A down arrow with its tip at the origin: a cone head under a round shaft.
ww::Mesh downArrow(float headRadius, float headHeight, float shaftRadius, float shaftHeight, int sides) {
    ww::Mesh m;
    append(m, frustum(0.0f, headRadius, headHeight, sides), translation({0.0f, 0.5f * headHeight, 0.0f}));
    append(m, cylinder(shaftRadius, shaftHeight, sides),
           translation({0.0f, headHeight + 0.5f * shaftHeight, 0.0f}));
    return m;
}

}  // namespace

ww::SceneObject& buildTaskMarkerVisual(ww::Engine& engine, ww::SceneObject* parent) {
    ww::SceneObject& root = group(engine, parent, "TaskMarkerVisual");
    auto glow = makeGlowMaterial("MarkerGlow", palette::markerGreen, palette::markerGlow);
    meshObject(engine, &root, "Ring", share(torus(0.6f, 0.06f, 28, 6), "MarkerRing"), glow,
               {0.0f, 0.06f, 0.0f});
    // One-sided, and as strong as two layers of the old double-sided glow
    // looked: a camera that ends up inside the column after a job sees the
    // garage, not a green wash.
    auto beam = makeGlowMaterial(
        "MarkerBeam", {palette::markerGreen.x, palette::markerGreen.y, palette::markerGreen.z, 0.3f},
        palette::markerGlow * 0.4f);
    beam->transparent = true;
    auto& beamObject = meshObject(engine, &root, "Beam",
                                  share(cylinder(0.55f, 3.0f, 20, palette::white, false), "MarkerBeam"), beam,
                                  {0.0f, 1.5f, 0.0f});
    beamObject.getComponent<ww::MeshRenderer>()->castShadows = false;
    meshObject(engine, &root, "Arrow", share(downArrow(0.24f, 0.32f, 0.09f, 0.4f, 16), "MarkerArrow"), glow,
               {0.0f, 1.6f, 0.0f});
    return root;
}

ww::SceneObject& buildShelfPointer(ww::Engine& engine, ww::SceneObject* parent) {
    ww::SceneObject& root = group(engine, parent, "ShelfPointer");
    auto glow = makeGlowMaterial("PointerGlow", palette::pointerOrange, palette::pointerGlow);
    meshObject(engine, &root, "Arrow", share(downArrow(0.42f, 0.6f, 0.16f, 0.7f, 18), "ShelfPointerArrow"),
               glow);
    return root;
}

}  // namespace art
