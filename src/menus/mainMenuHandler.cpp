/*
 * Controls the main menu: which panel shows, the menu music, the coin text and the web pages its
 * buttons open. onCreate prepares the stored and shared values, then beforeFirstFrame publishes
 * the instance through mmh, which the level selection and ToolsSelection panels use to reach its
 * references. The button operations play the click first and then do their work. everyFrame and
 * EnableExitAd share the `once` flag, which the first sets and the second clears through a delayed
 * call.
 */
#include "menus/mainMenuHandler.h"

#include "ads/AdManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

#include <string>

namespace {
// The bill of the default customer, set again on every entry into the menu.
constexpr std::int32_t kDefaultBill = 500;
}  // namespace

std::span<const ww::Operation> mainMenuHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&mainMenuHandler::playButtonClicked>("playButtonClicked"),
        ww::op<&mainMenuHandler::quitButtonClicked>("quitButtonClicked"),
        ww::op<&mainMenuHandler::CharacterSelectionButton>("CharacterSelectionButton"),
        ww::op<&mainMenuHandler::showToolsMenu>("showToolsMenu"),
        ww::op<&mainMenuHandler::backToolsMenu>("backToolsMenu"),
        ww::op<&mainMenuHandler::showlevelsMenu>("showlevelsMenu"),
        ww::op<&mainMenuHandler::backToMmClicked>("backToMmClicked"),
        ww::op<&mainMenuHandler::PrivacyPolicyButton>("PrivacyPolicyButton"),
        ww::op<&mainMenuHandler::moreAppsButton>("moreAppsButton"),
        ww::op<&mainMenuHandler::RateUsButton>("RateUsButton"),
        ww::op<&mainMenuHandler::playButtonAnim>("playButtonAnim"),
        ww::op<&mainMenuHandler::otherMmAnims>("otherMmAnims"),
        ww::op<&mainMenuHandler::EnableExitAd>("EnableExitAd"),
    };
    return ops;
}

std::span<const ww::SceneRef> mainMenuHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&mainMenuHandler::playButton>("playButton"),
        ww::sceneRef<&mainMenuHandler::levelSelection>("levelSelection"),
        ww::sceneRef<&mainMenuHandler::mainMenu>("mainMenu"),
        ww::sceneRef<&mainMenuHandler::soundManager>("soundManager"),
        ww::sceneRef<&mainMenuHandler::ToolsDialogue>("ToolsDialogue"),
        ww::sceneRef<&mainMenuHandler::CustomerDialogue>("CustomerDialogue"),
        ww::sceneRef<&mainMenuHandler::characterSelection>("characterSelection"),
        ww::sceneRef<&mainMenuHandler::CoinsText>("CoinsText"),
    };
    return refs;
}

// --- Entering the menu ----------------------------------------------------------------

void mainMenuHandler::onCreate() {
    // The default is only displayed when no total is stored; it is not written back.
    const std::int32_t coins = ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins);
    if (CoinsText) CoinsText->setText(std::to_string(coins));
    // This counter lives outside the menu object, so it is zeroed here instead of carrying over
    // from earlier play.
    MyGameConstants::checkPointsPassed = 0;
    if (soundManagerGamePlay* s = soundManager.get()) s->PlayMainMenuMusic();
    ww::PreferenceBatch batch;
    ww::Prefs::setInt(MyPlayerPrefs::Customer1, kDefaultBill);
    ww::Prefs::setInt(MyPlayerPrefs::Customerbill, kDefaultBill);
}

void mainMenuHandler::beforeFirstFrame() {
    // Set here and not in onCreate, so code running before this step can find mmh unset or
    // pointing elsewhere; its users test it before use. A later menu instance replaces this one.
    mmh = this;
    // The scale belongs to the engine and not to this menu, so it is put back to normal speed
    // instead of being taken over as found.
    engine().setTimeScale(1.0f);
}

void mainMenuHandler::everyFrame() {
    // The device back key neither quits nor shows an advertisement here; the
    // guard only keeps a held key from being taken again within a second.
    if (!engine().input().key(ww::Key::Escape) || once) return;
    // Comes before `once` is set, so a key press while the main menu is hidden does not start the
    // guard.
    if (!mainMenu || !mainMenu->activeInHierarchy()) return;
    // Set before scheduling, so a key held over many frames queues one EnableExitAd instead of one
    // per frame. If the key is still down when the flag clears, the next frame starts the guard
    // again.
    once = true;
    invokeLater("EnableExitAd", kBackKeyGuardSeconds);
}

void mainMenuHandler::EnableExitAd() { once = false; }

// --- Panels ---------------------------------------------------------------------------

void mainMenuHandler::playButtonClicked() {
    engine().setTimeScale(1.0f);
    click();
    if (soundManagerGamePlay* s = soundManager.get()) {
        // The menu track is stopped by hand before the selection music is requested. It has its
        // own check because the manager can be present while this source is unset.
        if (s->MainMenuMusic) s->MainMenuMusic->stop();
        s->PlaySelectionScreenMusic();
    }
    ww::setActiveIfSet(characterSelection, true);
    ww::setActiveIfSet(mainMenu, false);
}

void mainMenuHandler::quitButtonClicked() {
    click();
    engine().requestQuit();
}

// Opens the same panel as playButtonClicked but leaves the time scale and the music alone.
void mainMenuHandler::CharacterSelectionButton() {
    click();
    ww::setActiveIfSet(characterSelection, true);
    ww::setActiveIfSet(mainMenu, false);
}

void mainMenuHandler::showToolsMenu() {
    click();
    ww::setActiveIfSet(mainMenu, false);
    ww::setActiveIfSet(ToolsDialogue, true);
}

void mainMenuHandler::backToolsMenu() {
    click();
    ww::setActiveIfSet(ToolsDialogue, false);
    // Requested between the two panel changes: ToolsDialogue is already off and mainMenu comes on
    // after the call. Without an AdManager the switch still completes.
    if (AdManager* ads = AdManager::find()) ads->ShowInterstitial();
    ww::setActiveIfSet(mainMenu, true);
}

void mainMenuHandler::showlevelsMenu() {
    click();
    ww::setActiveIfSet(CustomerDialogue, false);
    ww::setActiveIfSet(levelSelection, true);
}

// Plays its two sounds and switches no panel itself.
void mainMenuHandler::backToMmClicked() {
    click();
    if (soundManagerGamePlay* s = soundManager.get()) s->dialogueBoxSound();
}

// --- Pages ----------------------------------------------------------------------------

void mainMenuHandler::PrivacyPolicyButton() {
    click();
    ww::WebPages::open(ww::Settings::active().web.privacyPolicy);
}

void mainMenuHandler::moreAppsButton() {
    click();
    if (AdManager* ads = AdManager::find()) ads->ShowNonSkipable();
    // The page opens from a routine, so this handler returns at once. The delay alone separates
    // the advertisement request from the page; the routine does not check whether an advertisement
    // was shown.
    startRoutine(moreAppsButton_Link());
}

void mainMenuHandler::RateUsButton() {
    click();
    if (AdManager* ads = AdManager::find()) ads->ShowInterstitial();
    startRoutine(RateUsButton_Link());
}

ww::Routine mainMenuHandler::moreAppsButton_Link() {
    // Suspends only this routine while frames go on. The address is read from the settings after
    // the wait, when the page is about to open.
    co_await ww::waitSeconds(kLinkDelaySeconds);
    ww::WebPages::open(ww::Settings::active().web.moreGames);
}

ww::Routine mainMenuHandler::RateUsButton_Link() {
    co_await ww::waitSeconds(kLinkDelaySeconds);
    ww::WebPages::open(ww::Settings::active().web.storePage);
}

// --- Intro ----------------------------------------------------------------------------

void mainMenuHandler::playButtonAnim() {
    if (!playButton) return;  // reported at creation
    playButton->setActive(true);
    // The button is visible but not interactable until otherMmAnims runs, so that operation has to
    // follow this one.
    setPlayInteractable(false);
}

void mainMenuHandler::otherMmAnims() {
    if (playButton) setPlayInteractable(true);
}

// --- Helpers --------------------------------------------------------------------------

void mainMenuHandler::click() {
    if (soundManagerGamePlay* s = soundManager.get()) s->playButtonClickedSound();
}

void mainMenuHandler::setPlayInteractable(bool interactable) {
    // Uses playButton without a check, so callers must test it first, as playButtonAnim and
    // otherMmAnims do.
    if (auto* button = playButton->getComponent<ww::Button>())
        button->interactable = interactable;
    else
        ww::Log::error("mainMenuHandler on '", object().name(), "': playButton has no Button");
}
