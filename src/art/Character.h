#pragma once
// The garage mechanics, male and female: stylised low-poly characters built
// from code as a hierarchy of joints, each joint an object with the mesh of
// its body part, so an Animator poses them by turning the joints.
//
// The rig, as built under the returned root object (feet on the root's
// y = 0, facing the root's +z, about 1.8 m tall; all joints start with the
// identity local rotation (but for the tool anchors), so a clip's key is
// the joint's whole local rotation; each joint object sits at the pivot of
// its part: hip, knee, ankle, shoulder, elbow, wrist, base of the neck,
// base of the skull):
//
//   Hips                 pelvis, 0.96 m above the soles (both genders)
//     Spine              waist
//       Chest            chest and shoulders
//         Neck
//           Head         skull, face and ears
//             Hair       hair and brows; his moustache, her lashes and ponytail
//             Cap
//         LeftUpperArm
//           LeftLowerArm
//             LeftHand
//               LeftHandTool   anchor for a hand-held tool
//         RightUpperArm
//           RightLowerArm
//             RightHand
//               RightHandTool
//     LeftUpperLeg
//       LeftLowerLeg
//         LeftFoot       boot
//     RightUpperLeg
//       RightLowerLeg
//         RightFoot
//
// "Left" and "Right" are the character's own sides: its right is the
// root's +x. Every name is unique within a mechanic (the animator finds
// joints by name). Both genders share the hip height and the leg lengths,
// so one set of clips (MechanicAnimations.h) fits both; they differ in
// height and build (his broad shoulders and thick limbs, her wider hips and
// slimmer limbs), face and hair (short hair and moustache; bangs and a
// ponytail). About 2,100 triangles each.
//
// Tool anchors: a tool model parented to "RightHandTool" or "LeftHandTool"
// with the identity local pose is gripped at its origin. The anchor's +y
// runs up through the fist from the little finger to the thumb, the way a
// handle held in it runs; its +z runs along the forearm out of the fist,
// where a gun's nozzle points (ToolArt.h's hold frame). With the arm
// hanging at rest, +y points forward and +z at the floor.
//
// Materials: every clothing part (kClothingParts) renders with the one
// `outfit` material, whose main texture is the outfit worn, so setting that
// texture dresses the whole character at once; skin, hair, boots and cap
// have their own. Vertex colours darken details (eyes, mouth, soles) under
// those materials.

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

namespace art {

enum class Gender { Male, Female };

inline constexpr int kOutfitCount = 4;

struct MechanicMaterials {
    ww::MaterialPtr outfit;  // all clothing; the game's mechanicMat / charfemalemat
    ww::MaterialPtr skin;
    ww::MaterialPtr hair;
    ww::MaterialPtr boots;
    ww::MaterialPtr cap;                               // colour follows the outfit, see capColor()
    std::array<ww::TexturePtr, kOutfitCount> outfits;  // index = outfit number
};

// A fresh set for one mechanic: the four outfit textures of that gender,
// `outfit` wearing outfit 0 and the cap in its colour.
MechanicMaterials makeMechanicMaterials(Gender gender);

// Outfit `outfit` (0..3) of `gender` as a 256² texture (clamped, smooth),
// the same pixels on every call. Male: 0 forest green coverall with
// reflective bands, 1 navy bib overalls over a pale blue shirt, 2 grey
// coverall with a yellow logo patch, 3 orange jumpsuit with charcoal knee
// patches. Female: 0 teal dungarees over a white tee with a flower patch,
// 1 sky blue jumpsuit with white piping, 2 mustard jumpsuit with a logo
// patch, 3 cherry red dungarees over a striped shirt. An outfit outside
// 0..3 is logged and gives outfit 0. Drawn once per process and shared:
// never change its pixels.
ww::TexturePtr makeOutfitTexture(Gender gender, int outfit);

// Cap colour of each outfit: 0 green (0, 1, 0), 1 blue (0, 0, 1), 2 yellow
// (1, 235/255, 4/255), any other red (1, 0, 0); alpha 1.
glm::vec4 capColor(int outfit);

// Puts outfit `outfit` on `materials.outfit` and colours the cap to match.
// An outfit outside 0..3 (or a set without those materials) changes
// nothing, logs and returns false.
bool dressMechanic(const MechanicMaterials& materials, int outfit);

// Builds the rig above under `parent` (or at the top level), named
// "MaleMechanic" or "FemaleMechanic", and returns its root. Materials
// missing from `materials` are logged and replaced by plain grey ones so
// the character still shows.
ww::SceneObject& buildMechanic(ww::Engine& engine, ww::SceneObject* parent, Gender gender,
                               const MechanicMaterials& materials);

struct MechanicJoint {
    std::string_view name;
    std::string_view parent;  // empty: a child of the root
};

// Every named object of the rig with its parent, parents before children.
inline constexpr std::array<MechanicJoint, 21> kMechanicJoints{{
    {"Hips", ""},
    {"Spine", "Hips"},
    {"Chest", "Spine"},
    {"Neck", "Chest"},
    {"Head", "Neck"},
    {"Hair", "Head"},
    {"Cap", "Head"},
    {"LeftUpperArm", "Chest"},
    {"LeftLowerArm", "LeftUpperArm"},
    {"LeftHand", "LeftLowerArm"},
    {"LeftHandTool", "LeftHand"},
    {"RightUpperArm", "Chest"},
    {"RightLowerArm", "RightUpperArm"},
    {"RightHand", "RightLowerArm"},
    {"RightHandTool", "RightHand"},
    {"LeftUpperLeg", "Hips"},
    {"LeftLowerLeg", "LeftUpperLeg"},
    {"LeftFoot", "LeftLowerLeg"},
    {"RightUpperLeg", "Hips"},
    {"RightLowerLeg", "RightUpperLeg"},
    {"RightFoot", "RightLowerLeg"},
}};

// The objects whose renderer uses the outfit material.
inline constexpr std::array<std::string_view, 11> kClothingParts{
    "Hips",          "Spine",        "Chest",        "LeftUpperArm",  "LeftLowerArm",  "RightUpperArm",
    "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg",
};

// Rig measurements the clips rely on (metres, in the root's frame).
inline constexpr float kMechanicHipsHeight = 0.96f;    // "Hips" at rest
inline constexpr float kMechanicThighLength = 0.41f;   // hip joint to knee
inline constexpr float kMechanicShinLength = 0.41f;    // knee to ankle
inline constexpr float kMechanicAnkleHeight = 0.08f;   // ankle above the sole
inline constexpr float kMechanicHipJointDrop = 0.06f;  // hip joints below "Hips"

}  // namespace art
