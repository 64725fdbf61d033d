#pragma once

namespace ww {
class Scene;
}

namespace scenes {

inline constexpr const char* kMainMenuScene = "MainMenu";

// The main menu: a freshly painted car in the garage behind a canvas with
// every menu panel, of which only the main-menu panel starts shown.
//
// Canvas "MenuCanvas" children, in draw order: "MainMenu",
// "characterSelection", "CustomerDialogue", "levelSelection" (its "Levels"
// holds the 15 level buttons, button i = level i, child 1 = lock),
// "ToolsDialogue", "settingsDialogue", "aboutUsDialogue", "Loading".
// Buttons are named after what they do ("PlayButton", "BackButton", ...).
void buildMainMenuScene(ww::Scene& scene);

}  // namespace scenes
