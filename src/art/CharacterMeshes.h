#pragma once
// Body-part meshes of the mechanics (see Character.h), each in the local
// frame of the joint that carries it, and the layout of the outfit texture
// that the clothing parts map into.
//
// Outfit texture layout (256², v down): the trunk (hips, waist, chest)
// fills the top half, the sleeves the bottom-left quarter, the trouser legs
// the bottom-right quarter. Within a region, u runs once around the part
// (0 at the character's +x side, 0.25 at its front, 0.5 at its -x side,
// 0.75 at its back, as MeshBuilder's lathe runs) and s runs from the top of
// the part (neck, shoulder, hip) at 0 to its bottom (crotch, wrist, ankle)
// at 1, so a pattern drawn in (u, s) continues across the joints.

#include "art/Character.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

namespace art::mechanic {

// Proportions of one build. Hip height and leg lengths are common to both
// (Character.h), so clips fit both.
struct Build {
    Gender gender;
    float spineUp;  // Hips -> Spine
    float chestUp;  // Spine -> Chest
    float neckUp;   // Chest -> Neck
    float headUp;   // Neck -> Head (base of the skull)
    float headRadius;
    glm::vec3 headScale;  // the skull is a slightly squashed sphere
    float shoulderX;      // Chest -> each shoulder, across
    float shoulderY;      // and up
    float upperArm;       // shoulder -> elbow
    float lowerArm;       // elbow -> wrist
    float hipX;           // Hips -> each hip joint, across
    float upperArmRadius, elbowRadius, wristRadius;
    float thighRadius, kneeRadius, ankleRadius;
    float hipsRadius, waistRadius, chestRadius, shoulderRadius;
    float trunkDepth;  // front-to-back over side-to-side of the trunk
    float handScale;
    float bootWidth, bootLength;
};

const Build& buildOf(Gender gender);

enum class Region { Trunk, Sleeves, Legs };

struct RegionRect {
    int x0, y0, w, h;     // pixels of the outfit texture
    float circumference;  // metres once around, for patterns drawn to scale
    float length;         // metres from s = 0 to s = 1
};

inline constexpr int kOutfitTextureSize = 256;
inline constexpr int kRegionPad = 3;  // pixels kept inside each region against filtering bleed

RegionRect regionRect(Region region);
// Texture coordinates of (u, s) in `region`; s is clamped to [0, 1].
glm::vec2 atlasUv(Region region, float u, float s);

// Root-frame heights of the trunk's top (where the neck leaves the chest)
// and bottom (the crotch).
float trunkTop(const Build& b);
float trunkBottom();

// Clothing (outfit material), UVs into the outfit texture.
ww::Mesh hipsMesh(const Build& b);
ww::Mesh spineMesh(const Build& b);
ww::Mesh chestMesh(const Build& b);
ww::Mesh upperArmMesh(const Build& b);
ww::Mesh lowerArmMesh(const Build& b);
ww::Mesh upperLegMesh(const Build& b);
ww::Mesh lowerLegMesh(const Build& b);

// Skin.
ww::Mesh neckMesh(const Build& b);
ww::Mesh headMesh(const Build& b);             // skull, face, ears
ww::Mesh handMesh(const Build& b, bool left);  // mitten with thumb
// Hair material: hair shell, brows; moustache (male) or lashes and ponytail (female).
ww::Mesh hairMesh(const Build& b);
// Cap material: crown, brim, button.
ww::Mesh capMesh(const Build& b);
// Boots material: boot, sole (darker), collar.
ww::Mesh footMesh(const Build& b);

}  // namespace art::mechanic
