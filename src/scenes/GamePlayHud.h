#pragma once
// The gameplay scene's heads-up display, built for the scene builder: the
// hint bar, the check list with its ticks and task icons, the control
// groups with the joystick, the repair progress bar and tool buttons, the
// shelf's tool choices, the loading overlay, the objective, pause, level
// end and store dialogs with their buttons, and the level timer.

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace ww {
class Canvas;
class Engine;
class Image;
class Joystick;
class SceneObject;
class Text;
class Transform;
}  // namespace ww

namespace scenes {

// The reference size the in-play pieces need to keep clear of each other:
// under a large interface size they are laid out in a room at least this
// big, so they grow only as far as they fit.
inline constexpr glm::vec2 kHudRoom{1180.0f, 660.0f};

struct Hud {
    ww::Canvas* canvas = nullptr;
    ww::SceneObject* hintBar = nullptr;
    ww::Text* alertText = nullptr;
    ww::SceneObject* toolHint = nullptr;  // the second line under the marker's hints
    ww::Text* toolHintText = nullptr;
    ww::SceneObject* checkpointBadge = nullptr;  // "Checkpoint n of m" during the drive
    ww::Text* checkpointText = nullptr;
    ww::Text* jobsProgressText = nullptr;  // the held jobs panel's marked list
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

    // The level's flow on screen: loading overlay, objective dialog, timer,
    // pause with its counted resume, level end and the store.
    ww::SceneObject* loading = nullptr;
    ww::Image* loadingFade = nullptr;              // alpha fades in while loading
    ww::SceneObject* objectiveDialogue = nullptr;  // child 0 shade, child 1 the panel that slides away
    ww::Text* greetingText = nullptr;
    ww::Text* taskListText = nullptr;
    ww::SceneObject* objectiveOk = nullptr;
    ww::Image* timerBar = nullptr;
    ww::Text* timeText = nullptr;
    ww::SceneObject* timerMode = nullptr;  // hidden at first
    ww::Text* timerModeText = nullptr;
    // controls[3]: pause, store and hold-to-view, hidden with the other controls.
    ww::SceneObject* menuButtons = nullptr;
    ww::SceneObject* pauseButton = nullptr;
    ww::SceneObject* storeButton = nullptr;
    ww::SceneObject* holdObjectivesButton = nullptr;
    ww::SceneObject* pauseDialogue = nullptr;
    ww::SceneObject* resumeButton = nullptr;
    ww::SceneObject* pauseRestartButton = nullptr;
    ww::SceneObject* pauseHomeButton = nullptr;
    ww::SceneObject* pauseNote = nullptr;  // why the game paused by itself; hidden at first
    ww::SceneObject* resumeTextParent = nullptr;
    std::vector<ww::SceneObject*> resumeTexts;  // "3", "2", "1", their Text components off
    ww::SceneObject* levelFail = nullptr;
    ww::SceneObject* failRestartButton = nullptr;
    ww::SceneObject* failHomeButton = nullptr;
    ww::SceneObject* completeNextButton = nullptr;
    ww::SceneObject* completeRestartButton = nullptr;
    ww::SceneObject* completeHomeButton = nullptr;
    ww::SceneObject* storeDialogue = nullptr;
    ww::SceneObject* storeCloseButton = nullptr;
};

// Builds the canvas "HUD" and everything on it; dialogs, rows, ticks and
// buttons start hidden.
void buildHud(ww::Engine& e, Hud& hud);

}  // namespace scenes
