#pragma once
// The interface's sprites, drawn by code into one atlas texture (1024²,
// straight alpha, antialiased edges, transparent between sprites; clamped,
// smooth). Built once on first use; every build gives the same pixels.
//
// Colour: icons (task icons, tick, lock, coin, stars) are drawn in full
// colour, to be shown with a white image colour. Buttons, the joystick and
// the progress fill are white with soft shading, so the image colour gives
// them their hue. Panels and bars carry their own dark translucent fill and
// light border. Glyphs (pause, play, close, arrows) are white with a faint
// dark outline, to sit on a tinted button.
//
// Sizes, in atlas pixels, say the aspect each sprite is drawn for (UI
// images stretch their sprite over the rect): icons and glyphs 128²,
// joystick ring 256², panel 512 × 384, pill button 256 × 96, progress bar
// (background and fill) 480 × 48, alert bar 480 × 80, white 8² (taken from
// the middle of a 16² cell, so filtering never reaches its edge).

#include "platform/render/Texture.h"

#include <array>

namespace art {

inline constexpr int kTaskIconCount = 7;

struct UiSprites {
    ww::TexturePtr atlas;

    // Index = task code - 1: 1 wheel, 2 paint spray, 3 hammer (dent),
    // 4 sticker, 5 engine, 6 light bulb, 7 steering wheel (test drive).
    std::array<ww::SpritePtr, kTaskIconCount> taskIcons;
    ww::SpritePtr tick;  // green check mark
    ww::SpritePtr lock;  // padlock
    ww::SpritePtr coin;
    ww::SpritePtr starLit;    // gold
    ww::SpritePtr starUnlit;  // grey
    ww::SpritePtr roundButton;
    ww::SpritePtr panel;  // rounded, light border
    ww::SpritePtr pillButton;
    ww::SpritePtr cardButton;  // a white rounded card that takes lines of text, tinted like the buttons
    ww::SpritePtr pause;
    ww::SpritePtr play;
    ww::SpritePtr close;  // a cross
    ww::SpritePtr arrowLeft;
    ww::SpritePtr arrowRight;
    ww::SpritePtr joystickRing;  // background of the on-screen stick
    ww::SpritePtr joystickKnob;  // its handle
    ww::SpritePtr progressBackground;
    ww::SpritePtr progressFill;  // for a horizontally filled image over the background
    ww::SpritePtr alertBar;      // background of the alert message
    ww::SpritePtr white;         // plain opaque white

    // The icon of task `code` (1..7); another code is logged and gives null
    // (an image without sprite shows its plain colour).
    const ww::SpritePtr& taskIcon(int code) const;
};

// The game's sprites, built on first use.
const UiSprites& uiSprites();

// A fresh build, for callers that must not share (and tests).
UiSprites makeUiSprites();

}  // namespace art
