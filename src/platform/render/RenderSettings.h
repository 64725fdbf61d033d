#pragma once
// Lighting of a scene as the GL renderer draws it: one directional sun with
// a shadow map, a hemispheric ambient (sky above, ground below) and a light
// distance fog. Plain values, free of GL: scene builders may include this.
//
// A scene sets its own by adding a SceneLighting component to any object;
// the renderer uses the first created live one, else
// GlRenderer::defaultSettings().
// Colours are linear 0..1 RGB (the framebuffer is not sRGB).

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace ww {

struct RenderSettings {
    // Direction the sunlight travels, in world space (need not be unit
    // length). The default comes from high up, a little from the left and
    // from behind a camera that looks along +z.
    glm::vec3 sunDirection{0.35f, -0.85f, 0.4f};
    glm::vec3 sunColor{1.0f, 0.96f, 0.9f};
    float sunIntensity = 0.8f;

    // Ambient light on a surface facing straight up / straight down; between
    // the two it blends with the normal's y.
    glm::vec3 skyAmbient{0.42f, 0.45f, 0.52f};
    glm::vec3 groundAmbient{0.25f, 0.23f, 0.21f};

    // Exponential-squared fog: the share of fog at distance d (metres) is
    // 1 - exp(-(d × fogDensity)²); 0 turns it off. Its colour is the
    // camera's clear colour (the sky), so far things fade into it, unless
    // fogUsesClearColor is off. Like the diffuse light it is worked out per
    // vertex: a ground tens of metres across reads best as a grid of cells
    // a few metres wide.
    float fogDensity = 0.008f;
    bool fogUsesClearColor = true;
    glm::vec3 fogColor{0.7f, 0.75f, 0.8f};

    // Shadows of the sun. A scene whose objects all fit within
    // shadowDistance metres (seen from the sun) is covered whole, so the map
    // of still objects is drawn once and reused while only a few things move;
    // a larger scene gets the view up to shadowDistance from the camera, and
    // surfaces beyond it are lit as unshadowed. The map is shadowMapSize²
    // texels (clamped to 256..4096): 1024 keeps texels of a 35 m garage near
    // 3 cm; a larger map is sharper but each lookup costs more on a software
    // rasteriser.
    bool shadows = true;
    int shadowMapSize = 1024;
    float shadowDistance = 35.0f;
    // 1: a shadowed surface gets ambient light only; 0: no visible shadow.
    float shadowStrength = 1.0f;
};

// A scene's own lighting (see above).
class SceneLighting : public Component {
public:
    SceneLighting();
    explicit SceneLighting(const RenderSettings& s);
    SceneLighting(const SceneLighting& other);
    RenderSettings settings;

    // Creation order among components (copies are newer than their original).
    std::uint64_t serial() const { return serial_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t serial_;
};

}  // namespace ww
