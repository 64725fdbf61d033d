#pragma once
// The tool shelf's side of the gameplay scene: the toolHandler with its
// references, the shelf buttons bound to it, the sticker and paint dialogs
// and the "no video" text.
//
//   StickerDialog   panel; "Sticker0".."Sticker4" buttons -> sticker(i), each
//                   with a "Lock" child (shown while locked, it takes the
//                   pointer off the sticker) holding a "WatchVideo" button
//                   -> watchVideoButtonClickedSticker(i)
//   PaintsDialog    the same with colour swatches "Paint0".."Paint4"
//                   -> Paint(i) and watchVideoButtonClickedpaints(i)
//   VideoNotAvailable  the toolHandler's textfield
//
// Shelf buttons (the HUD's tool choices, in order): WheelTool, PaintTool,
// DentingTool, EngineTool and LightTool take their tool; StickerTool opens
// the sticker dialog (the sticker tool comes with the choice); PaintColour
// opens the paint dialog.
//
// `player` is left empty: the toolHandler takes the mechanic the level
// controller activated (LevelHandler::myPlayer) before its first frame,
// since which of the two plays is only known at set-up.

#include <array>
#include <vector>

namespace art {
struct CarMaterials;
}

namespace ww {
class Canvas;
class Engine;
class SceneObject;
}  // namespace ww

class LevelHandler;
class soundManagerGamePlay;
class toolHandler;

namespace scenes {

struct ToolShelfParts {
    ww::Canvas* canvas = nullptr;                 // the HUD's
    std::vector<ww::SceneObject*> shelfButtons;   // the seven tool choices, in the order above
    std::array<ww::SceneObject*, 6> maleTools{};  // hand models by task code - 1
    std::array<ww::SceneObject*, 6> femaleTools{};
    LevelHandler* level = nullptr;
    soundManagerGamePlay* sound = nullptr;
    const art::CarMaterials* car = nullptr;  // paint colours for the swatches
};

toolHandler& buildToolHandling(ww::Engine& e, const ToolShelfParts& parts);

}  // namespace scenes
