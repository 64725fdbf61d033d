#include "menus/mainMenuHandler.h"

#include "ads/AdManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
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

#include <algorithm>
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

// --- Entering the menu ----------------------------------------------------------------

void mainMenuHandler::onCreate() {
    const std::int32_t coins = ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins);
    if (CoinsText)
        CoinsText->setText(std::to_string(coins));
    else
        reportMissing("CoinsText");
    MyGameConstants::checkPointsPassed = 0;
    if (soundManagerGamePlay* s = sound()) s->PlayMainMenuMusic();
    ww::PreferenceBatch batch;
    ww::Prefs::setInt(MyPlayerPrefs::Customer1, kDefaultBill);
    ww::Prefs::setInt(MyPlayerPrefs::Customerbill, kDefaultBill);
}

void mainMenuHandler::beforeFirstFrame() {
    mmh = this;
    engine().setTimeScale(1.0f);
}

void mainMenuHandler::everyFrame() {
    // The device back key neither quits nor shows an advertisement here; the
    // guard only keeps a held key from being taken again within a second.
    if (!engine().input().key(ww::Key::Escape) || once) return;
    if (!mainMenu || !mainMenu->activeInHierarchy()) return;
    once = true;
    invokeLater("EnableExitAd", kBackKeyGuardSeconds);
}

void mainMenuHandler::EnableExitAd() { once = false; }

// --- Panels ---------------------------------------------------------------------------

void mainMenuHandler::playButtonClicked() {
    engine().setTimeScale(1.0f);
    click();
    if (soundManagerGamePlay* s = sound()) {
        if (s->MainMenuMusic) s->MainMenuMusic->stop();
        s->PlaySelectionScreenMusic();
    }
    setShown(characterSelection, "characterSelection", true);
    setShown(mainMenu, "mainMenu", false);
}

void mainMenuHandler::quitButtonClicked() {
    click();
    engine().requestQuit();
}

void mainMenuHandler::CharacterSelectionButton() {
    click();
    setShown(characterSelection, "characterSelection", true);
    setShown(mainMenu, "mainMenu", false);
}

void mainMenuHandler::showToolsMenu() {
    click();
    setShown(mainMenu, "mainMenu", false);
    setShown(ToolsDialogue, "ToolsDialogue", true);
}

void mainMenuHandler::backToolsMenu() {
    click();
    setShown(ToolsDialogue, "ToolsDialogue", false);
    if (AdManager* ads = AdManager::find()) ads->ShowInterstitial();
    setShown(mainMenu, "mainMenu", true);
}

void mainMenuHandler::showlevelsMenu() {
    click();
    setShown(CustomerDialogue, "CustomerDialogue", false);
    setShown(levelSelection, "levelSelection", true);
}

void mainMenuHandler::backToMmClicked() {
    click();
    if (soundManagerGamePlay* s = sound()) s->dialogueBoxSound();
}

// --- Pages ----------------------------------------------------------------------------

void mainMenuHandler::PrivacyPolicyButton() {
    click();
    ww::WebPages::open(ww::Settings::active().web.privacyPolicy);
}

void mainMenuHandler::moreAppsButton() {
    click();
    if (AdManager* ads = AdManager::find()) ads->ShowNonSkipable();
    startRoutine(moreAppsButton_Link());
}

void mainMenuHandler::RateUsButton() {
    click();
    if (AdManager* ads = AdManager::find()) ads->ShowInterstitial();
    startRoutine(RateUsButton_Link());
}

ww::Routine mainMenuHandler::moreAppsButton_Link() {
    co_await ww::waitSeconds(kLinkDelaySeconds);
    ww::WebPages::open(ww::Settings::active().web.moreGames);
}

ww::Routine mainMenuHandler::RateUsButton_Link() {
    co_await ww::waitSeconds(kLinkDelaySeconds);
    ww::WebPages::open(ww::Settings::active().web.storePage);
}

// --- Intro ----------------------------------------------------------------------------

void mainMenuHandler::playButtonAnim() {
    if (!playButton) return reportMissing("playButton");
    playButton->setActive(true);
    if (auto* button = playButton->getComponent<ww::Button>())
        button->interactable = false;
    else
        reportMissing("playButton's Button");
}

void mainMenuHandler::otherMmAnims() {
    if (!playButton) return reportMissing("playButton");
    if (auto* button = playButton->getComponent<ww::Button>())
        button->interactable = true;
    else
        reportMissing("playButton's Button");
}

// --- Helpers --------------------------------------------------------------------------

void mainMenuHandler::click() {
    if (soundManagerGamePlay* s = sound()) s->playButtonClickedSound();
}

void mainMenuHandler::setShown(const ww::Ref<ww::SceneObject>& panel, std::string_view field, bool shown) {
    if (panel)
        panel->setActive(shown);
    else
        reportMissing(field);
}

soundManagerGamePlay* mainMenuHandler::sound() {
    if (!soundManager) reportMissing("soundManager");
    return soundManager.get();
}

void mainMenuHandler::reportMissing(std::string_view field) {
    if (std::find(reported_.begin(), reported_.end(), field) != reported_.end()) return;
    reported_.push_back(field);
    ww::Log::error("mainMenuHandler on '", object().name(), "': ", field, " is not set in the scene");
}
