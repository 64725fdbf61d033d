#pragma once
// The materials every garage car and drivable body share. One set is made
// per gameplay scene and handed to the car builders and to the level
// controller, which switches `carMaterial`'s main texture between the clean
// and the stained texture and paints parts with `paints`.

#include "art/TextureArt.h"
#include "platform/render/Material.h"

#include <array>
#include <string_view>

namespace art {

inline constexpr int kPaintCount = 5;

struct CarMaterials {
    // Body panels of every garage car and drivable body; starts with
    // `coloredTexture`. Its colour is a pale silver.
    ww::MaterialPtr carMaterial;
    ww::TexturePtr coloredTexture;  // clean factory finish
    ww::TexturePtr stainedTexture;  // dirty, rusty, unpainted primer
    // Paint jobs in paint-dialog order: red, blue, yellow, green, purple.
    // Each carries the clean texture tinted by its colour.
    std::array<ww::MaterialPtr, kPaintCount> paints;
    ww::MaterialPtr trim;           // black plastic: bumpers, roofs and boot lids not painted, grille
    ww::MaterialPtr glass;          // dark tinted, glossy, opaque
    ww::MaterialPtr tyre;           // rubber with the tread texture
    ww::MaterialPtr chrome;         // rims, handles
    ww::MaterialPtr lightBroken;    // cracked dark headlight lens
    ww::MaterialPtr lightRepaired;  // bright emissive headlight lens
    ww::MaterialPtr tailLight;      // red rear lamps
    // Sticker decals, one per design (see stickerTexture), alpha-blended.
    std::array<ww::MaterialPtr, kStickerCount> stickers;
};

// A fresh set: new materials, new textures.
CarMaterials makeCarMaterials();

// Readable name of paint `index` ("Red" ...), "?" outside 0 .. kPaintCount - 1.
std::string_view paintName(int index);

}  // namespace art
