#pragma once
// The gameplay scene's heads-up display, built for the scene builder: the
// hint bar, the check list with its ticks and task icons, the control
// groups with the joystick, the repair progress bar and tool buttons, the
// shelf's tool choices and the level-complete dialog.

#include <array>
#include <vector>

namespace ww {
class Canvas;
class Engine;
class Joystick;
class SceneObject;
class Text;
class Transform;
}  // namespace ww

namespace scenes {

struct Hud {
    ww::Canvas* canvas = nullptr;
    ww::SceneObject* hintBar = nullptr;
    ww::Text* alertText = nullptr;
    std::vector<ww::SceneObject*> checklist, ticks;
    std::vector<ww::Transform*> checkListIcons;
    ww::SceneObject* drivingControls = nullptr;  // controls[0], LevelHandler.controls2
    ww::SceneObject* walkingControls = nullptr;  // controls[1], LevelHandler.controls1
    ww::SceneObject* repairControls = nullptr;   // controls[2]
    ww::Joystick* joystick = nullptr;
    ww::SceneObject* touchPad = nullptr;
    ww::SceneObject* progressBar = nullptr;
    // Repair buttons by task code - 1: wheel, paint, hammer, sticker, engine, light.
    std::array<ww::SceneObject*, 6> repairButtons{};
    std::vector<ww::SceneObject*> toolChoices;
    ww::SceneObject* levelComplete = nullptr;
    ww::Text* coinsText = nullptr;
    ww::Text* winRewardText = nullptr;
    ww::SceneObject* objectivePanel = nullptr;
    ww::Text* objectiveText = nullptr;
};

// Builds the canvas "HUD" and everything on it; dialogs, rows, ticks and
// buttons start hidden.
void buildHud(ww::Engine& e, Hud& hud);

}  // namespace scenes
