/*
 * Assembles car meshes and a shared material set into the object trees used for the garage car,
 * the drive body and single wheels. Each builder fetches the shape, generates meshes for the
 * index, hands them over through share and attaches them with meshObject. Children are found by
 * index, so the order of creation calls is part of the interface. Garage variants, stickers and
 * repaired lamps are all built up front and left inactive, so later changes only need to switch
 * objects on or off.
 */
#include "art/CarArt.h"

#include "art/ArtObjects.h"
#include "art/CarMesh.h"
#include "art/MeshBuilder.h"

#include <algorithm>
#include <string>

namespace art {

namespace {

// Listed in the order of the panels array, since the same index picks mesh, name and material.
constexpr const char* kPanelNames[kPanelCount] = {"Body",       "Roof",        "Bonnet", "LeftDoors",
                                                  "RightDoors", "FrontBumper", "Rear"};

// The parts the paint job covers on every car; the rest only on car 1.
bool paintedEverywhere(int panel) { return panel == 0 || panel == 2 || panel == 3 || panel == 4; }

// The public builders call carShape with the raw index before applying this, because afterwards a
// bad index can no longer be told from car 0.
int validIndex(int carIndex) { return carIndex >= 0 && carIndex < kGarageCarCount ? carIndex : 0; }

void buildCondition(ww::Engine& engine, ww::SceneObject& car, int carIndex, int condition,
                    const CarMaterials& mats) {
    // The design and condition go into the mesh names because object names such as "Roof" repeat
    // in each variant.
    const std::string prefix = carShape(carIndex).name + "/Condition" + std::to_string(condition) + "/";
    ww::SceneObject& variant = group(engine, &car, "Condition" + std::to_string(condition));
    CarMeshes meshes = buildCarMeshes(carIndex, condition);
    // The panels take child slots 0 to 6 and the calls after the loop take 7 to 12, so a new part
    // belongs at the end. Each mesh is moved out of the local set and must not be read again.
    for (int p = 0; p < kPanelCount; ++p) {
        const bool body = paintedEverywhere(p) || validIndex(carIndex) == 1;
        meshObject(engine, &variant, kPanelNames[p],
                   share(std::move(meshes.panels[p]), prefix + kPanelNames[p]),
                   body ? mats.carMaterial : mats.trim);
    }
    meshObject(engine, &variant, "Glass", share(std::move(meshes.glass), prefix + "Glass"), mats.glass);
    meshObject(engine, &variant, "Tyres", share(std::move(meshes.tyres), prefix + "Tyres"), mats.tyre);
    meshObject(engine, &variant, "Rims", share(std::move(meshes.rims), prefix + "Rims"), mats.chrome);
    meshObject(engine, &variant, "Headlights", share(std::move(meshes.headlights), prefix + "Headlights"),
               mats.lightBroken);
    meshObject(engine, &variant, "TailLights", share(std::move(meshes.tailLights), prefix + "TailLights"),
               mats.tailLight);
    meshObject(engine, &variant, "Trim", share(std::move(meshes.trim), prefix + "Trim"), mats.trim);
    // Only the variant's root is switched off, so activating that one object brings back the whole
    // condition.
    variant.setActive(false);
}

void buildStickers(ww::Engine& engine, ww::SceneObject& car, int carIndex, int side,
                   const CarMaterials& mats) {
    ww::SceneObject& holder = group(engine, &car, side == 0 ? "StickersLeft" : "StickersRight");
    // The five designs on a side use one patch mesh and differ only in material. They occupy the
    // same surface, so two active at once would coincide.
    const ww::MeshPtr patch =
        share(stickerPatch(carIndex, side), carShape(carIndex).name + "/Sticker" + std::to_string(side));
    for (int s = 0; s < kStickerCount; ++s) {
        ww::SceneObject& sticker =
            meshObject(engine, &holder, "Sticker " + std::string(stickerName(s)), patch, mats.stickers[s]);
        sticker.setActive(false);
    }
}

// The loop index serves as both light number and child slot: 0 is the right lamp, 1 the left. Each
// lamp is switched off on its own, so they can be turned on separately.
void buildRepairedLights(ww::Engine& engine, ww::SceneObject& car, int carIndex, const CarMaterials& mats) {
    ww::SceneObject& holder = group(engine, &car, "RepairedLights");
    for (int light = 0; light < 2; ++light) {
        const std::string name = light == 0 ? "LightRight" : "LightLeft";
        ww::SceneObject& lamp =
            meshObject(engine, &holder, name,
                       share(repairedHeadlight(carIndex, light), carShape(carIndex).name + "/" + name),
                       mats.lightRepaired);
        lamp.setActive(false);
    }
}

}  // namespace

CarDimensions carDimensions(int carIndex) {
    const CarShape& shape = carShape(carIndex);
    // The lookups by index further down need the corrected value, so that they describe the same
    // car as shape.
    carIndex = validIndex(carIndex);
    CarDimensions d;
    d.name = shape.name;
    d.frontZ = carFront(shape);
    d.rearZ = carRear(shape);
    d.length = carLength(shape);
    float halfWidth = 0.0f;
    for (const CarStation& s : shape.stations) {
        // Width follows the widest station, bulge included: a half width of 0.85 with a bulge of
        // 0.05 gives 1.8 in all. Height takes the highest of the crowned top and the belt line,
        // since either can be the upper limit at a given station.
        halfWidth = std::max(halfWidth, s.halfWidth + shape.sideBulge);
        d.height = std::max({d.height, s.top + s.crown, s.belt});
    }
    d.width = 2.0f * halfWidth;
    d.wheelRadius = shape.wheelRadius;
    d.wheelWidth = shape.wheelWidth;
    for (int k = 0; k < 4; ++k) d.wheelCentres[k] = wheelCentre(shape, k);
    for (int k = 0; k < 2; ++k) {
        d.headlightCentres[k] = headlightCentre(carIndex, k);
        d.stickerCentres[k] = stickerCentre(carIndex, k);
    }
    // From just above the floor, so the car's own wheels never fight it.
    const float lowest = 0.05f;
    // The box spans from lowest up to the full height: for a height of 1.45 the centre is at 0.75
    // and the size is 1.4. The extra 0.1 in length is split evenly between front and rear.
    d.colliderCenter = {0.0f, 0.5f * (lowest + d.height), 0.5f * (d.frontZ + d.rearZ)};
    d.colliderSize = {d.width, d.height - lowest, d.length + 0.1f};
    return d;
}

ww::SceneObject& buildGarageCar(ww::Engine& engine, ww::SceneObject* parent, int carIndex,
                                const CarMaterials& materials) {
    const CarShape& shape = carShape(carIndex);
    carIndex = validIndex(carIndex);
    ww::SceneObject& car = group(engine, parent, "GarageCar " + shape.name);
    // Conditions must come first, then left stickers, right stickers and lights, to give the
    // root's children their expected indices.
    for (int c = 0; c < kConditionCount; ++c) buildCondition(engine, car, carIndex, c, materials);
    buildStickers(engine, car, carIndex, 0, materials);
    buildStickers(engine, car, carIndex, 1, materials);
    buildRepairedLights(engine, car, carIndex, materials);
    const CarDimensions d = carDimensions(carIndex);
    // The collider is a component of the root, so it takes no child slot and does not depend on
    // which condition is active.
    solidBox(car, d.colliderCenter, d.colliderSize);
    return car;
}

ww::SceneObject& buildDriveBody(ww::Engine& engine, ww::SceneObject* parent, int carIndex,
                                const CarMaterials& materials) {
    const CarShape& shape = carShape(carIndex);
    carIndex = validIndex(carIndex);
    // Condition 2 is the smooth one. Its tyres and rims are left unused here, as wheels come from
    // buildWheelVisual.
    CarMeshes m = buildCarMeshes(carIndex, 2);
    const std::string prefix = shape.name + "/Drive/";
    ww::SceneObject& root = group(engine, parent, "DriveBody " + shape.name);
    // Roof, front bumper and rear go with the body where the garage paints
    // them, and with the trim elsewhere.
    ww::Mesh& extrasHome = carIndex == 1 ? m.panels[0] : m.trim;
    // Must run before the share calls below, which move panels[0] and trim away. Merging also
    // saves three separate objects.
    for (int p : {1, 5, 6}) append(extrasHome, m.panels[p]);
    meshObject(engine, &root, "Body", share(std::move(m.panels[0]), prefix + "Body"), materials.carMaterial);
    meshObject(engine, &root, "Trim", share(std::move(m.trim), prefix + "Trim"), materials.trim);
    // Body and Trim already hold slots 0 and 1, so here the panel number equals the child index.
    for (int p : {2, 3, 4})
        meshObject(engine, &root, kPanelNames[p], share(std::move(m.panels[p]), prefix + kPanelNames[p]),
                   materials.carMaterial);
    meshObject(engine, &root, "Glass", share(std::move(m.glass), prefix + "Glass"), materials.glass);
    // The same lens mesh that the garage variants show as broken gets the lit material here.
    meshObject(engine, &root, "Headlights", share(std::move(m.headlights), prefix + "Headlights"),
               materials.lightRepaired);
    meshObject(engine, &root, "TailLights", share(std::move(m.tailLights), prefix + "TailLights"),
               materials.tailLight);
    return root;
}

// The root has no offset of its own, so the wheel sits at the parent's origin until the caller
// moves it.
ww::SceneObject& buildWheelVisual(ww::Engine& engine, ww::SceneObject* parent, int carIndex,
                                  const CarMaterials& materials) {
    const std::string name = carShape(carIndex).name;
    carIndex = validIndex(carIndex);
    ww::SceneObject& wheel = group(engine, parent, "Wheel");
    meshObject(engine, &wheel, "Tyre", share(wheelTyre(carIndex), name + "/WheelTyre"), materials.tyre);
    meshObject(engine, &wheel, "Rim", share(wheelRim(carIndex), name + "/WheelRim"), materials.chrome);
    return wheel;
}

}  // namespace art
