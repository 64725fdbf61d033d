#pragma once
// The game's textures, drawn by code. The same call always gives the same
// pixels: textures that depend only on their arguments (all but the checker
// and the sign) are drawn once per process and the one texture is shared by
// every caller, so nobody may change their pixels. Tiling textures (marked "tiles")
// wrap without a seam and are meant for UVs in metres (see MeshBuilder.h);
// the others clamp to their edge.
//
// Body, floor and wall textures are kept near grey so the material colour
// decides the hue: a paint material's colour times the clean body texture is
// that paint.

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <string_view>

namespace art {

// Number of sticker designs, in this order: flame, star, stripes, number 7,
// lightning.
inline constexpr int kStickerCount = 5;

// Car body, 256², tiles: a clean factory finish, near white with a faint
// metallic grain.
ww::TexturePtr carBodyCleanTexture();
// Car body, 256², tiles: the stained, unpainted look: patchy primer, grime
// blotches, rust spots and streaks; plainly darker and blotchier than clean.
ww::TexturePtr carBodyStainedTexture();

// 256², tiles every 4 m: concrete slabs 2 m wide with joints, grain and oil stains.
ww::TexturePtr concreteFloorTexture();
// 256², tiles every 4 m: ribbed steel wall panels with seams and bolts.
ww::TexturePtr wallPanelTexture();
// 256², tiles along v: a road section. u spans the road from edge to edge
// (white edge lines near both sides, dashed yellow centre line), v runs along
// it, one dash and gap per repeat.
ww::TexturePtr asphaltRoadTexture();
// 128 × 64, tiles: tyre tread, u around the tyre, v across it.
ww::TexturePtr tyreTreadTexture();
// cells × cells squares of 16 pixels, alternating a and b, tiles.
ww::TexturePtr checkerTexture(int cells, glm::vec4 a, glm::vec4 b);
// 128², tiles every 2 m: grass.
ww::TexturePtr grassTexture();
// 128 × 32, tiles along u: red and white kerb blocks.
ww::TexturePtr kerbTexture();
// 128², tiles: wood planks, grain along u.
ww::TexturePtr woodTexture();
// 128², tiles: brushed metal streaks.
ww::TexturePtr brushedMetalTexture();

// 128², clamps: a dark headlight lens with a cracked impact star.
ww::TexturePtr crackedLensTexture();
// 128², clamps: a bright headlight lens with its reflector pattern.
ww::TexturePtr litLensTexture();

// 128² with alpha (transparent around the design), clamps. `design` in
// 0 .. kStickerCount - 1; any other value gives a fully transparent texture
// named "Sticker?" with a log line.
ww::TexturePtr stickerTexture(int design);
std::string_view stickerName(int design);

// A sign: `text` in the pixel font, centred, as large as fits, on `background`
// with a `border` frame; width × height pixels, clamps.
ww::TexturePtr signTexture(std::string_view text, int width, int height, glm::vec4 background,
                           glm::vec4 foreground, glm::vec4 border);
// 512 × 64 banner for checkpoint `number`: "CHECKPOINT <number>" between
// chequered edges. The number is printed as given.
ww::TexturePtr checkpointBannerTexture(int number);
// 128 × 256 ground decal of a parking bay, transparent inside its white frame
// but for a large "P"; u across the bay, v along it (the entry at v = 1).
ww::TexturePtr parkingBayTexture();

}  // namespace art
