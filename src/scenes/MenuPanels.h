#pragma once
// The main menu's character, customer, tool-shop, settings, rating and store
// panels, each built under a canvas object with its component wired to its
// controls, as an editor would lay them out. Every builder returns the
// panel's root object, inactive, named as the main menu's controller knows
// it: "characterSelection", "CustomerDialogue", "ToolsDialogue",
// "settingsDialogue", "RateUsDialogue", "StoreDialogue". The controller's
// fields (mainMenuHandler::characterSelection and the like) are the caller's
// to set. The root is made inactive before any component goes on it, so a
// builder may run inside a scene builder or in a running scene alike.
//
// Layout is in the canvas's 1280x720 reference pixels. Buttons are named
// after what they do; the names below are what tests and bots press.
//
// The panels reach the main menu's controller through mainMenuHandler::mmh
// at click time, so they can be built in any order. Buttons that belong to
// the controller itself (Back of the tool shop, Skip of the customer
// dialogue) are bound only when MenuRefs::menu is given.

#include "art/Palette.h"

#include <glm/glm.hpp>

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

class mainMenuHandler;
class soundManagerGamePlay;

namespace scenes {

// The menus' shared look and wiring, also used by the main-menu scene.
namespace menu {
inline constexpr glm::vec4 kGo{0.10f, 0.55f, 0.25f, 1.0f};
inline constexpr glm::vec4 kButton = art::palette::steelBlue;
inline constexpr glm::vec4 kBack{0.38f, 0.40f, 0.44f, 1.0f};
inline constexpr glm::vec4 kShade{0.03f, 0.04f, 0.06f, 0.72f};
inline constexpr glm::vec4 kLockShade{0.02f, 0.03f, 0.05f, 0.8f};

// The button hides `hide` and shows `show` (either may be null); with
// `click` it also plays the click cue.
void bindSwitch(ww::SceneObject& button, ww::SceneObject* hide, ww::SceneObject* show,
                soundManagerGamePlay* click);

// A full-screen shade that takes every pointer, with a centred card "Card"
// (returned through `card`) and its title; active. Without `shaded` the root
// is a bare holder (a box inside a dialog that already dims).
ww::SceneObject& dialog(ww::Engine& e, ww::SceneObject& parent, const char* name, const char* title,
                        glm::vec2 cardSize, ww::SceneObject*& card, bool shaded = true);
}  // namespace menu

struct MenuRefs {
    // Cues and music of the scene; every panel needs it.
    soundManagerGamePlay* sound = nullptr;
    // Optional: binds the controller's own buttons (see above).
    mainMenuHandler* menu = nullptr;
};

// "characterSelection": a card on the left with one row of four outfit
// swatches per mechanic ("MaleOutfits" / "FemaleOutfits", buttons
// "Outfit0".."Outfit3" passing 0..3 to ChangeTexture), and in each row the
// "Lock" picture, "SelectButton", "WatchVideoButton" and "BackButton"; the
// shared no-video "Notice"; the arrows "LeftArrow" (to him) and "RightArrow"
// (to her). Both mechanics stand on a slowly turning "Turntable" in the 3D
// scene, in front of the camera that renders when this is called, to the
// right of the card; they are children of the panel, so they show only
// with it. He is shown first. Carries CharacterSelectionScript and
// CharacterSelectionScriptfemale; the female watch-video button works like
// the male one (see CharacterSelectionScriptfemale.h).
ww::SceneObject& buildCharacterSelectionPanel(ww::Engine& e, ww::SceneObject& canvas, const MenuRefs& refs);

// "CustomerDialogue": three customer cards "Customer0".."Customer2" (bills
// 500, 750 and 1000 coins) bound to SetCustomer(0..2), the coin total
// "CoinsText", and "SkipButton" (mainMenuHandler::showlevelsMenu, when
// MenuRefs::menu is given). Carries CustomerSelection.
ww::SceneObject& buildCustomerPanel(ww::Engine& e, ww::SceneObject& canvas, const MenuRefs& refs);

// "ToolsDialogue": four tiles "Tool0".."Tool3" (a Button; child 0 "Lock"
// marks a locked tool, child 1 "Face" with its icon and name), under each a "BuyK" button bound
// to Buy_tool(K) showing the price, the shop's "CoinsText", the
// "NotEnoughCoins" popup with its "OkButton" that closes it, and
// "BackButton" (mainMenuHandler::backToolsMenu, when MenuRefs::menu is
// given). Carries ToolsSelection with kToolPrices.
ww::SceneObject& buildToolShopPanel(ww::Engine& e, ww::SceneObject& canvas, const MenuRefs& refs);
inline constexpr int kToolPrices[] = {200, 350, 500, 750};

// "settingsDialogue": "MusicSlider" and "SoundSlider" (0..1, starting at the
// stored volumes) bound to MusicSliderValueChanged / SoundSliderValueChanged,
// and "CloseButton" bound to CrossButtonClicked. It opens with a short pop
// each time it is shown and closes with "settingGoneAnim". It is meant to
// open over the main-menu panel, which it covers: closing hides only the
// dialog. Carries MySettings.
ww::SceneObject& buildSettingsDialog(ww::Engine& e, ww::SceneObject& canvas, const MenuRefs& refs);

// "RateUsDialogue": the "RateUsBox" with "Stars" (children "Star1".."Star5"
// bound to starCliked(1..5)), "SubmitButton" (hidden until a star is
// chosen) and "NotNowButton" that closes the dialog; the "ThanksBox"
// (hidden) whose "OkButton" closes the dialog and puts the rating box back
// for the next time. Carries handleRateUs.
ww::SceneObject& buildRateUsDialog(ww::Engine& e, ww::SceneObject& canvas, const MenuRefs& refs);

// "StoreDialogue": a bar with the store's "CoinsText" and "PacksText", the
// "HealthPacksButton" that opens "HealthPacks" (offers "Buy1".."Buy4", each
// passing itself to BuyHealthPackButtonUp, and "CloseButton"), the
// "NotEnoughCoins" dialog with "OkButton", and "CloseStoreButton" that
// hides the store. The store sells for its own "Coins" balance, which no
// other part of the game fills. Carries StoreScript.
ww::SceneObject& buildStoreDialog(ww::Engine& e, ww::SceneObject& canvas, const MenuRefs& refs);

}  // namespace scenes
