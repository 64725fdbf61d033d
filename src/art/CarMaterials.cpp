/*
 * Builds the full material set for the cars in one call, combining palette colours with generated
 * textures. The car builders take this set by reference and hand its pointers to their renderers,
 * so cars built from one set refer to the same materials. Paints and stickers are filled by index,
 * which must match their name tables.
 */
#include "art/CarMaterials.h"

#include "art/ArtObjects.h"
#include "art/Palette.h"

#include <string>

namespace art {

namespace {

// Same order as kNames in paintName, so that a paint's name and colour agree.
constexpr glm::vec4 kPaintColors[kPaintCount] = {palette::paintRed, palette::paintBlue, palette::paintYellow,
                                                 palette::paintGreen, palette::paintPurple};

}  // namespace

// The view points at static text and stays valid after the call.
std::string_view paintName(int index) {
    static constexpr std::string_view kNames[kPaintCount] = {"Red", "Blue", "Yellow", "Green", "Purple"};
    return index >= 0 && index < kPaintCount ? kNames[index] : std::string_view("?");
}

CarMaterials makeCarMaterials() {
    CarMaterials m;
    // carMaterial and the paints start with the first texture. The second is only returned in the
    // set.
    m.coloredTexture = carBodyCleanTexture();
    m.stainedTexture = carBodyStainedTexture();
    m.carMaterial = makeMaterial("CarBody", palette::bodyBase, m.coloredTexture, 0.55f);
    for (int i = 0; i < kPaintCount; ++i)
        m.paints[i] =
            makeMaterial("Paint" + std::string(paintName(i)), kPaintColors[i], m.coloredTexture, 0.7f);
    m.trim = makeMaterial("CarTrim", palette::trim, nullptr, 0.25f);
    m.glass = makeMaterial("CarGlass", palette::glass, nullptr, 0.95f);
    m.tyre = makeMaterial("Tyre", palette::tyre, tyreTreadTexture(), 0.1f);
    m.chrome = makeMaterial("Chrome", palette::chrome, brushedMetalTexture(), 0.9f);
    m.lightBroken = makeMaterial("HeadlightBroken", palette::lensBroken, crackedLensTexture(), 0.6f);
    m.lightRepaired = makeMaterial("HeadlightRepaired", palette::lensRepaired, litLensTexture(), 0.8f);
    // Emission is set by hand because makeGlowMaterial takes no texture and fixes the glossiness.
    m.lightRepaired->emission = palette::lensGlow;
    m.tailLight = makeMaterial("TailLight", palette::tailLight, nullptr, 0.7f);
    m.tailLight->emission = {0.35f, 0.02f, 0.02f};
    for (int i = 0; i < kStickerCount; ++i) {
        auto s =
            makeMaterial("Sticker" + std::string(stickerName(i)), palette::white, stickerTexture(i), 0.4f);
        s->transparent = true;
        m.stickers[i] = s;
    }
    return m;
}

}  // namespace art
