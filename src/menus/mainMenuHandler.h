#pragma once
// The main-menu scene's controller. When the scene loads it shows the coin
// total, clears the test-drive progress, starts the menu music and sets the
// next customer's bill back to 500; before the first frame it publishes
// itself as `mmh`, through which the level, character, customer and tool
// panels reach the shared panels and the coin text. Its button operations
// switch between the panels (each plays the click cue first) and open the
// privacy, store and more-games pages of the settings.
//
// The advertising facade is looked up by its object's name ("Ads_Manager")
// on every use, since it survives scene loads and may be replaced.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <span>
#include <string_view>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class soundManagerGamePlay;

class mainMenuHandler : public ww::Component {
public:
    // Seconds the back key stays ignored after it was seen held.
    static constexpr double kBackKeyGuardSeconds = 1.0;
    // Seconds between the advertisement request and opening a store page.
    static constexpr double kLinkDelaySeconds = 0.3;

    ww::Ref<ww::SceneObject> playButton;  // carries a Button
    ww::Ref<ww::SceneObject> levelSelection;
    ww::Ref<ww::SceneObject> mainMenu;
    ww::Ref<ww::SceneObject> aboutUsDialogue;  // opened and closed by the scene's own buttons
    ww::Ref<soundManagerGamePlay> soundManager;
    ww::Ref<ww::SceneObject> settingsDialogue;  // opened and closed by the scene's own buttons
    ww::Ref<ww::SceneObject> ToolsDialogue;
    ww::Ref<ww::SceneObject> CustomerDialogue;
    ww::Ref<ww::SceneObject> characterSelection;
    ww::Ref<ww::Text> CoinsText;

    // The controller of the loaded main-menu scene, from its first frame on;
    // empty once that scene has ended.
    inline static ww::Ref<mainMenuHandler> mmh;

    // Buttons.
    void playButtonClicked();
    // Ends the game from the main menu: the click, then the engine's quit.
    void quitButtonClicked();
    void CharacterSelectionButton();
    void showToolsMenu();
    void backToolsMenu();
    void showlevelsMenu();
    void backToMmClicked();
    void PrivacyPolicyButton();
    void moreAppsButton();
    void RateUsButton();

    // Intro animation: the Play button appears but cannot be pressed until
    // the intro is over.
    void playButtonAnim();
    void otherMmAnims();

    // Whether the back key is being ignored right now.
    bool backKeyGuarded() const { return once; }

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onCreate() override;
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    void EnableExitAd();
    ww::Routine moreAppsButton_Link();
    ww::Routine RateUsButton_Link();

    void click();
    // playButton is set: its Button takes presses or not.
    void setPlayInteractable(bool interactable);

    bool once = false;
};
