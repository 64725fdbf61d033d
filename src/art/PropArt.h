#pragma once
// Set dressing for the garage and the yard. Each builder makes one object
// under `parent` at its origin, standing on y = 0, with a static box collider
// where the player or the car should not pass through (noted per builder).

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

#include <cstdint>

namespace art {

// Materials the props share, made once per scene.
struct PropMaterials {
    ww::MaterialPtr painted;  // white, glossy: colours come from the vertices
    ww::MaterialPtr matte;    // white, matte: colours come from the vertices
    ww::MaterialPtr rubber;   // tyre tread
    ww::MaterialPtr wood;
    ww::MaterialPtr metal;  // brushed steel
    ww::MaterialPtr lamp;   // emissive warm white
};

PropMaterials makePropMaterials();

// `count` tyres (1..8, clamped) lying in a stack, 0.66 m across. Collider.
ww::SceneObject& buildTyreStack(ww::Engine& engine, ww::SceneObject* parent, int count,
                                const PropMaterials& m);
// A 200 l oil drum, 0.6 m across and 0.9 m tall. Collider.
ww::SceneObject& buildOilDrum(ww::Engine& engine, ww::SceneObject* parent, glm::vec4 color,
                              const PropMaterials& m);
// A red rolling tool cabinet, 0.75 wide, 1.05 tall, 0.48 deep, drawers facing +z. Collider.
ww::SceneObject& buildToolCabinet(ww::Engine& engine, ww::SceneObject* parent, const PropMaterials& m);
// A workbench 2.2 × 0.75 with a vice, front edge towards +z. Collider.
ww::SceneObject& buildWorkbench(ww::Engine& engine, ww::SceneObject* parent, const PropMaterials& m);
// A lamp hanging `drop` metres below the origin (the ceiling point). No collider.
ww::SceneObject& buildHangingLamp(ww::Engine& engine, ww::SceneObject* parent, float drop,
                                  const PropMaterials& m);
// A traffic cone, 0.7 m. No collider (the car may knock through it).
ww::SceneObject& buildTrafficCone(ww::Engine& engine, ww::SceneObject* parent, const PropMaterials& m);
// A low-poly tree 4 to 6 m tall; the seed picks its size and shade. Collider on the trunk.
ww::SceneObject& buildTree(ww::Engine& engine, ww::SceneObject* parent, std::uint64_t seed,
                           const PropMaterials& m);

}  // namespace art
