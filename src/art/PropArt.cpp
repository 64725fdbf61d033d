/*
 * Builds props by merging coloured primitives into one mesh per material and attaching the result
 * under a parent scene object. Colour is stored in the vertices, so differently coloured parts can
 * share a material; the workbench and the lamp need two materials and therefore become a group
 * with children. Floor props stand on y = 0, while the lamp hangs down from its origin.
 */
#include "art/PropArt.h"

#include "art/ArtObjects.h"
#include "art/MeshBuilder.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/TextureArt.h"

#include <algorithm>

namespace art {

namespace {

// The part is taken by value, recoloured and then appended, so any colour it was built with is
// overwritten. The rotation is applied about the part's own centre before it is moved to `at`.
void add(ww::Mesh& m, ww::Mesh part, glm::vec4 color, glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f)) {
    setColor(part, color);
    append(m, part, trs(at, euler));
}

ww::SceneObject& prop(ww::Engine& engine, ww::SceneObject* parent, const std::string& name, ww::Mesh mesh,
                      const ww::MaterialPtr& material) {
    return meshObject(engine, parent, name, share(std::move(mesh), name), material);
}

}  // namespace

// Painted and matte are white because vertex colours multiply with the material and should come
// through unchanged. Rubber, wood, metal and lamp carry their colour themselves, so meshes using
// them stay white.
PropMaterials makePropMaterials() {
    PropMaterials m;
    m.painted = makeMaterial("PropPainted", palette::white, nullptr, 0.6f);
    m.matte = makeMaterial("PropMatte", palette::white, nullptr, 0.1f);
    m.rubber = makeMaterial("PropRubber", palette::tyre, tyreTreadTexture(), 0.1f);
    m.wood = makeMaterial("PropWood", palette::wood, woodTexture(), 0.2f);
    m.metal = makeMaterial("PropMetal", palette::steel, brushedMetalTexture(), 0.7f);
    m.lamp = makeGlowMaterial("PropLamp", palette::lampWarm, {1.4f, 1.3f, 1.0f});
    return m;
}

ww::SceneObject& buildTyreStack(ww::Engine& engine, ww::SceneObject* parent, int count,
                                const PropMaterials& m) {
    count = std::clamp(count, 1, 8);
    const float radius = 0.33f, width = 0.22f;
    ww::Mesh stack;
    for (int i = 0; i < count; ++i) {
        // Lying flat, each a little off centre so the stack looks handled.
        const float shift = 0.015f * static_cast<float>((i * 7) % 3 - 1);
        // The shift cycles through -0.015, 0 and 0.015 m, the same on every run. A tyre's axle
        // lies along x, so 90 degrees about z stands it upright; centres at 0.11, 0.33, 0.55 m
        // make the tyres just touch.
        append(stack, tyre(radius, width, 0.2f, 14),
               trs({shift, width * (i + 0.5f), -shift}, {0.0f, 0.0f, 90.0f}));
    }
    auto& o = prop(engine, parent, "TyreStack", std::move(stack), m.rubber);
    solidBox(o, {0.0f, 0.5f * width * count, 0.0f}, {2 * radius, width * count, 2 * radius});
    return o;
}

ww::SceneObject& buildOilDrum(ww::Engine& engine, ww::SceneObject* parent, glm::vec4 color,
                              const PropMaterials& m) {
    ww::Mesh drum;
    add(drum, cylinder(0.29f, 0.88f, 16), color, {0.0f, 0.44f, 0.0f});
    // Each ring is centred on the drum's wall, so its inner half is hidden and the outer half
    // forms a rib up to 0.018 m proud.
    for (float y : {0.02f, 0.3f, 0.58f, 0.86f})
        add(drum, torus(0.29f, 0.018f, 16, 4), color * 0.8f, {0.0f, y, 0.0f});
    add(drum, cylinder(0.04f, 0.02f, 8), palette::darkSteel, {0.14f, 0.885f, 0.0f});
    auto& o = prop(engine, parent, "OilDrum", std::move(drum), m.painted);
    solidBox(o, {0.0f, 0.45f, 0.0f}, {0.6f, 0.9f, 0.6f});
    return o;
}

ww::SceneObject& buildToolCabinet(ww::Engine& engine, ww::SceneObject* parent, const PropMaterials& m) {
    ww::Mesh cab;
    add(cab, roundedBox({0.75f, 0.95f, 0.48f}, 0.02f, 1), palette::toolRed, {0.0f, 0.57f, 0.0f});
    add(cab, box({0.78f, 0.03f, 0.5f}), palette::darkSteel, {0.0f, 1.06f, 0.0f});
    for (int d = 0; d < 5; ++d) {
        const float y = 0.2f + 0.17f * d;
        // The cabinet's front is at z = 0.24 and this strip reaches 0.247, so it stands just clear
        // of the face instead of flickering in the same plane.
        add(cab, box({0.7f, 0.008f, 0.01f}), palette::black, {0.0f, y - 0.075f, 0.242f});
        add(cab, box({0.3f, 0.02f, 0.025f}), palette::chrome, {0.0f, y, 0.25f});
    }
    // Castors: turned about z, the cylinders lie along x, and their centre height equals their
    // radius, so they rest on the floor.
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.18f, 0.18f})
            add(cab, cylinder(0.045f, 0.04f, 8), palette::black, {x, 0.045f, z}, {0.0f, 0.0f, 90.0f});
    auto& o = prop(engine, parent, "ToolCabinet", std::move(cab), m.painted);
    solidBox(o, {0.0f, 0.54f, 0.0f}, {0.78f, 1.08f, 0.5f});
    return o;
}

ww::SceneObject& buildWorkbench(ww::Engine& engine, ww::SceneObject* parent, const PropMaterials& m) {
    ww::SceneObject& root = group(engine, parent, "Workbench");
    // The top needs the wood material, so it is its own child. At one texture repeat a metre the
    // grain repeats 2.2 times along it, and its underside at 0.87 m meets the tops of the legs.
    prop(engine, &root, "Top", box({2.2f, 0.06f, 0.75f}, palette::white, 1.0f), m.wood)
        .transform()
        .setLocalPosition({0.0f, 0.9f, 0.0f});
    ww::Mesh frame;
    for (float x : {-1.02f, 1.02f})
        for (float z : {-0.3f, 0.3f})
            add(frame, box({0.06f, 0.87f, 0.06f}), palette::steelBlue, {x, 0.435f, z});
    add(frame, box({2.1f, 0.03f, 0.65f}), palette::steelBlue, {0.0f, 0.25f, 0.0f});
    // A bench vice at the right-hand end.
    add(frame, box({0.16f, 0.1f, 0.2f}), palette::darkSteel, {0.85f, 0.98f, 0.3f});
    add(frame, box({0.16f, 0.1f, 0.04f}), palette::darkSteel, {0.85f, 0.98f, 0.44f});
    add(frame, cylinder(0.012f, 0.22f, 6), palette::chrome, {0.85f, 0.98f, 0.5f}, {90.0f, 0.0f, 0.0f});
    prop(engine, &root, "Frame", std::move(frame), m.painted);
    // The solid sits on the group, covering top and frame together up to 0.94 m; the vice above it
    // is left out.
    solidBox(root, {0.0f, 0.47f, 0.0f}, {2.2f, 0.94f, 0.75f});
    return root;
}

ww::SceneObject& buildHangingLamp(ww::Engine& engine, ww::SceneObject* parent, float drop,
                                  const PropMaterials& m) {
    ww::SceneObject& root = group(engine, parent, "HangingLamp");
    // The cord is 0.15 m shorter than the drop, so this minimum keeps its length positive. The
    // cord ends inside the shade, at the bulb.
    drop = std::max(drop, 0.3f);
    ww::Mesh fitting;
    add(fitting, cylinder(0.008f, drop - 0.15f, 4), palette::black, {0.0f, -0.5f * (drop - 0.15f), 0.0f});
    // The shade: painted outside, white inside where the bulb lights it.
    const glm::vec2 outer[] = {
        {0.32f, -drop}, {0.09f, -drop + 0.16f}, {0.05f, -drop + 0.2f}, {0.0f, -drop + 0.2f}};
    // Listed from the centre down to the rim, opposite to the outer profile, because lathe faces
    // to the right of travel. Reversing the points would turn the white side away from the bulb.
    const glm::vec2 inner[] = {{0.0f, -drop + 0.17f}, {0.07f, -drop + 0.15f}, {0.3f, -drop + 0.005f}};
    add(fitting, lathe(outer, 14, palette::white, 60.0f), palette::steelBlue, glm::vec3(0.0f));
    add(fitting, lathe(inner, 14, palette::white, 60.0f), palette::white, glm::vec3(0.0f));
    prop(engine, &root, "Fitting", std::move(fitting), m.painted);
    prop(engine, &root, "Bulb", sphere(0.09f, 10, 5), m.lamp)
        .transform()
        .setLocalPosition({0.0f, -drop + 0.08f, 0.0f});
    return root;
}

ww::SceneObject& buildTrafficCone(ww::Engine& engine, ww::SceneObject* parent, const PropMaterials& m) {
    ww::Mesh cone;
    add(cone, box({0.42f, 0.04f, 0.42f}), palette::signOrange, {0.0f, 0.02f, 0.0f});
    add(cone, frustum(0.17f, 0.03f, 0.66f, 12), palette::signOrange, {0.0f, 0.37f, 0.0f});
    // The band spans y = 0.34 to 0.46, where the cone's radius falls from about 0.106 to 0.081 m.
    // Its own radii are a few millimetres larger so it shows outside the cone, and it needs no
    // caps.
    add(cone, frustum(0.115f, 0.085f, 0.12f, 12, palette::white, false), palette::white, {0.0f, 0.4f, 0.0f});
    return prop(engine, parent, "TrafficCone", std::move(cone), m.matte);
}

ww::SceneObject& buildTree(ww::Engine& engine, ww::SceneObject* parent, std::uint64_t seed,
                           const PropMaterials& m) {
    // The draws must keep their order: adding or swapping one changes the tree that each seed
    // gives.
    Rng rng(seed);
    const float height = rng.range(4.0f, 6.0f);
    const float spread = rng.range(1.4f, 2.0f);
    const float shade = rng.range(0.85f, 1.15f);
    ww::Mesh tree;
    add(tree, frustum(0.2f, 0.14f, height * 0.4f, 7), palette::bark, {0.0f, height * 0.2f, 0.0f});
    const glm::vec4 leaf(glm::vec3(palette::leaf) * shade, 1.0f);
    // The crown's two cones overlap. For a 5 m height the trunk ends at 2 m, this cone spans 1.375
    // to 3.625 m and the upper one 2.75 to 4.75 m, so no gap shows at any height.
    add(tree, frustum(spread, 0.0f, height * 0.45f, 9), leaf, {0.0f, height * 0.5f, 0.0f});
    add(tree, frustum(spread * 0.75f, 0.0f, height * 0.4f, 9), leaf * glm::vec4(1.1f, 1.1f, 1.1f, 1.0f),
        {0.0f, height * 0.75f, 0.0f});
    auto& o = prop(engine, parent, "Tree", std::move(tree), m.matte);
    // Only the trunk is solid, with a fixed size whatever the seed, so the wider crown does not
    // block anything.
    solidBox(o, {0.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 0.4f});
    return o;
}

}  // namespace art
