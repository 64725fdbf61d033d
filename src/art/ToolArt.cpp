/*
 * Builds low-poly hand tools out of primitive shapes and hands them out by index, as a bare mesh
 * or as a scene object. Each tool function starts from an empty mesh and merges coloured, placed
 * parts into it through add(), so a whole tool ends up as one mesh. toolMesh() picks the function,
 * and buildToolModel() wraps the result with a name from toolName() and one material. The switch
 * in toolMesh() and the name table must keep the same order, since the index alone ties them
 * together.
 */
#include "art/ToolArt.h"

#include "art/ArtObjects.h"
#include "art/MeshBuilder.h"
#include "art/Palette.h"
#include "platform/core/Log.h"

#include <string>

namespace art {

namespace {

using palette::black;

constexpr glm::vec4 kGrip{0.12f, 0.12f, 0.13f, 1.0f};

// The part is taken by value, so recolouring touches only this copy. The colour has to be set
// before the merge, while the part's vertices are still separate from the rest. Angles are in
// degrees.
void add(ww::Mesh& m, ww::Mesh part, glm::vec4 color, glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f)) {
    setColor(part, color);
    append(m, part, trs(at, euler));
}

// A pistol-shaped power tool: grip down from the origin, barrel along +z.
void pistolBody(ww::Mesh& m, glm::vec4 body) {
    add(m, roundedBox({0.038f, 0.12f, 0.05f}, 0.012f, 1), kGrip, {0.0f, 0.0f, 0.0f}, {-12.0f, 0.0f, 0.0f});
    add(m, roundedBox({0.05f, 0.03f, 0.07f}, 0.01f, 1), body, {0.0f, -0.07f, 0.01f});
    // A quarter turn about x lays the upright capsule along z. Its axis height, y = 0.085, is
    // repeated by the nozzle parts of both guns, so move them together.
    add(m, capsule(0.034f, 0.19f, 10), body, {0.0f, 0.085f, 0.03f}, {90.0f, 0.0f, 0.0f});
    add(m, box({0.012f, 0.03f, 0.015f}), black, {0.0f, 0.035f, 0.03f});  // trigger
}

ww::Mesh impactGun() {
    ww::Mesh m;
    pistolBody(m, palette::safetyYellow);
    add(m, cylinder(0.014f, 0.06f, 8), palette::steel, {0.0f, 0.085f, 0.15f}, {90.0f, 0.0f, 0.0f});
    add(m, cylinder(0.02f, 0.04f, 6), palette::darkSteel, {0.0f, 0.085f, 0.195f}, {90.0f, 0.0f, 0.0f});
    return m;
}

ww::Mesh sprayGun() {
    ww::Mesh m;
    pistolBody(m, palette::steelBlue);
    add(m, frustum(0.018f, 0.006f, 0.05f, 8), palette::steel, {0.0f, 0.085f, 0.15f}, {90.0f, 0.0f, 0.0f});
    add(m, cylinder(0.038f, 0.09f, 10), palette::steel, {0.0f, 0.16f, 0.05f});  // paint cup
    add(m, cylinder(0.042f, 0.012f, 10), black, {0.0f, 0.21f, 0.05f});
    return m;
}

ww::Mesh hammer() {
    ww::Mesh m;
    add(m, cylinder(0.014f, 0.30f, 8), palette::wood, {0.0f, 0.08f, 0.0f});
    add(m, cylinder(0.017f, 0.10f, 8), kGrip, {0.0f, -0.02f, 0.0f});
    add(m, cylinder(0.026f, 0.12f, 10), palette::darkSteel, {0.0f, 0.235f, 0.0f}, {90.0f, 0.0f, 0.0f});
    add(m, cylinder(0.03f, 0.025f, 10), palette::steel, {0.0f, 0.235f, 0.07f}, {90.0f, 0.0f, 0.0f});
    return m;
}

ww::Mesh squeegee() {
    ww::Mesh m;
    add(m, roundedBox({0.03f, 0.12f, 0.03f}, 0.01f, 1), palette::steelBlue, {0.0f, 0.02f, 0.0f});
    add(m, box({0.14f, 0.06f, 0.012f}), palette::steelBlue, {0.0f, 0.1f, 0.02f}, {20.0f, 0.0f, 0.0f});
    add(m, box({0.14f, 0.012f, 0.016f}), kGrip, {0.0f, 0.13f, 0.032f}, {20.0f, 0.0f, 0.0f});
    // A roll of sticker film clipped to the handle.
    add(m, cylinder(0.03f, 0.08f, 10), palette::white, {0.05f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f});
    // The core is 0.082 long against the film's 0.08, so its red ends stand out 0.001 on each side
    // instead of sharing a plane with the film.
    add(m, cylinder(0.012f, 0.082f, 6), palette::toolRed, {0.05f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f});
    return m;
}

ww::Mesh spanner() {
    ww::Mesh m;
    add(m, box({0.022f, 0.22f, 0.008f}), palette::chrome, {0.0f, 0.05f, 0.0f});
    add(m, box({0.03f, 0.09f, 0.012f}), palette::toolRed, {0.0f, 0.0f, 0.0f});  // rubber grip
    // Ring end below, open jaw above facing +z.
    add(m, torus(0.026f, 0.008f, 12, 5), palette::chrome, {0.0f, -0.075f, 0.0f}, {90.0f, 0.0f, 0.0f});
    // A U-shaped outline, listed in order around its edge. The slot lies between x = -0.012 and
    // 0.012 and runs from y = 0.008 to 0.035, so it is 0.024 wide and 0.027 deep.
    const glm::vec2 jaw[] = {{-0.032f, -0.02f}, {0.032f, -0.02f},  {0.032f, 0.035f},  {0.012f, 0.035f},
                             {0.012f, 0.008f},  {-0.012f, 0.008f}, {-0.012f, 0.035f}, {-0.032f, 0.035f}};
    add(m, extrude(jaw, 0.01f), palette::chrome, {0.0f, 0.175f, 0.0f}, {0.0f, 0.0f, 0.0f});
    return m;
}

ww::Mesh bulbTester() {
    ww::Mesh m;
    add(m, roundedBox({0.06f, 0.12f, 0.032f}, 0.012f, 1), palette::safetyYellow, {0.0f, 0.02f, 0.0f});
    // The body is 0.032 deep, so its front is at z = 0.016. Centred at 0.017 and 0.004 thick, the
    // display reaches 0.019 and shows 0.003 proud of it.
    add(m, box({0.04f, 0.035f, 0.004f}), {0.15f, 0.35f, 0.2f, 1.0f}, {0.0f, 0.045f, 0.017f});  // display
    add(m, cylinder(0.008f, 0.012f, 6), palette::toolRed, {-0.012f, 0.0f, 0.017f}, {90.0f, 0.0f, 0.0f});
    add(m, cylinder(0.008f, 0.012f, 6), kGrip, {0.012f, 0.0f, 0.017f}, {90.0f, 0.0f, 0.0f});
    add(m, cylinder(0.012f, 0.02f, 8), palette::steel, {0.0f, 0.09f, 0.0f});
    add(m, sphere(0.022f, 10, 6), {1.0f, 0.92f, 0.45f, 1.0f}, {0.0f, 0.115f, 0.0f});                  // bulb
    add(m, cylinder(0.004f, 0.09f, 5), palette::steel, {0.0f, -0.025f, 0.06f}, {90.0f, 0.0f, 0.0f});  // probe
    return m;
}

}  // namespace

const char* toolName(int toolIndex) {
    static constexpr const char* kNames[kToolCount] = {"ImpactGun", "SprayGun", "Hammer",
                                                       "Squeegee",  "Spanner",  "BulbTester"};
    // The range test comes before the lookup, so a bad index reads nothing from the table. No
    // warning is logged here; toolMesh() does that.
    return toolIndex >= 0 && toolIndex < kToolCount ? kNames[toolIndex] : "?";
}

ww::Mesh toolMesh(int toolIndex) {
    switch (toolIndex) {
        case 0:
            return impactGun();
        case 1:
            return sprayGun();
        case 2:
            return hammer();
        case 3:
            return squeegee();
        case 4:
            return spanner();
        case 5:
            return bulbTester();
        default:
            ww::Log::warn("art: no tool model ", toolIndex, " (0..", kToolCount - 1, ")");
            return {};
    }
}

ww::SceneObject& buildToolModel(ww::Engine& engine, ww::SceneObject* parent, int toolIndex) {
    const std::string name = std::string("Tool ") + toolName(toolIndex);
    ww::Mesh mesh = toolMesh(toolIndex);
    // An empty mesh is the sign of an index out of range, already logged by toolMesh(). The caller
    // still gets a valid object, named "Tool ?", with no mesh or material.
    if (mesh.vertices.empty()) return group(engine, parent, name);
    auto material = makeMaterial(name, palette::white, nullptr, 0.6f);
    return meshObject(engine, parent, name, share(std::move(mesh), name), std::move(material));
}

}  // namespace art
