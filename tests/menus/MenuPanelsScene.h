#pragma once
// A main-menu scene made of the panels of scenes/MenuPanels.h around the
// real main-menu controller, registered as "MainMenu" so that back buttons
// reload it. Built on the menu fixture: fresh in-memory store, recorded
// sounds, scripted advertising stand-in, pointer presses.

#include "MenuTestScene.h"
#include "menus/mainMenuHandler.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/MenuPanels.h"
#include "scenes/SoundScene.h"
#include "scenes/UiBuild.h"
#include "ui/soundManagerGamePlay.h"

#include <glm/gtc/quaternion.hpp>

namespace menutest {

inline void buildPanelsMenu(ww::Scene& scene) {
    ww::Engine& e = scene.engine();
    soundManagerGamePlay& sound = scenes::buildSoundManager(e);
    e.createObject(AdManager::kObjectName).addComponent<AdManager>();
    e.createObject("MenuCamera").addComponent<ww::Camera>().fieldOfView = 55.0f;
    auto& h = e.createObject("MainMenuHandler").addComponent<mainMenuHandler>();
    h.soundManager = &sound;

    ww::SceneObject& canvas = scenes::ui::canvas(e, "MenuCanvas");
    ww::SceneObject& main = scenes::ui::fill(e, canvas, "MainMenu");
    h.CoinsText = &scenes::ui::text(e, main, "CoinsText", "", 24.0f);
    ww::SceneObject& levels = scenes::ui::fill(e, canvas, "levelSelection");
    levels.setActive(false);
    const scenes::MenuRefs refs{&sound, &h};
    h.mainMenu = &main;
    h.levelSelection = &levels;
    h.characterSelection = &scenes::buildCharacterSelectionPanel(e, canvas, refs);
    h.CustomerDialogue = &scenes::buildCustomerPanel(e, canvas, refs);
    h.ToolsDialogue = &scenes::buildToolShopPanel(e, canvas, refs);
    h.settingsDialogue = &scenes::buildSettingsDialog(e, canvas, refs);
    scenes::buildRateUsDialog(e, canvas, refs);
    scenes::buildStoreDialog(e, canvas, refs);
}

class PanelsTest : public MenuTest {
protected:
    PanelsTest() { engine.registerScene(scenes::kMainMenuScene, buildPanelsMenu); }

    // Whether the object of that name below `panel` is shown (its own flag).
    bool shown(std::string_view panel, std::string_view name) { return button(panel, name).activeSelf(); }
    std::string textOf(std::string_view panel, std::string_view name) {
        auto* t = button(panel, name).getComponentInChildren<ww::Text>(true);
        return t ? t->text() : "<no text>";
    }
    // Opens a dialog as the scene's own buttons do: by activating it.
    void open(std::string_view name) {
        object(name).setActive(true);
        engine.frame(kFrame);
    }
};

}  // namespace menutest
