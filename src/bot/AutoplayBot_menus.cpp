// The bot's way through the menus: splash, consent, main menu, character and
// customer selection, level selection, and back Home after a level. It looks
// at what is shown, as a player does, and presses what a player would.

#include "bot/AutoplayBot.h"

#include "level/LevelHandler.h"
#include "menus/mainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "player/toolHandler.h"
#include "scenes/ConsentScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/uiHandler.h"

#include <string>

namespace bot {
namespace {

// Between two presses of a watch-video button that brought no video, game seconds.
constexpr double kVideoRetrySeconds = 3.0;
// From the gameplay scene's arrival to its level controller, game seconds.
constexpr double kLevelLoadLimit = 10.0;

ww::SceneObject* below(const ww::SceneObject* root, std::string_view name) {
    return root ? root->findInChildren(name) : nullptr;
}

bool shown(const ww::Ref<ww::SceneObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

void AutoplayBot::stepMenus() {
    if (engine_.gameTime() > stepDeadline_) {
        giveUp("in the menus");
        return;
    }
    const std::string& scene = engine_.activeSceneName();
    if (levelChosen_) {
        if (scene == scenes::kGamePlayScene) enter(Step::loading, kLevelLoadLimit);
        return;  // the loading screen is up until the level replaces the menu
    }
    if (scene == scenes::kConsentScene) {
        click(engine_.findIncludingInactive("AcceptButton"));
    } else if (scene == scenes::kMainMenuScene) {
        stepMainMenu();
    }
    // The splash, or a level being left: wait for the next scene.
}

void AutoplayBot::stepMainMenu() {
    mainMenuHandler* menu = mainMenuHandler::mmh.get();
    if (!menu) return;  // not awake yet
    if (shown(menu->levelSelection)) {
        stepLevelSelection(*menu->levelSelection);
    } else if (shown(menu->CustomerDialogue)) {
        stepCustomer(*menu->CustomerDialogue);
    } else if (shown(menu->characterSelection)) {
        stepCharacterSelection(*menu->characterSelection);
    } else if (shown(menu->mainMenu)) {
        // The Play button can be pressed once the intro has shown it.
        if (clickable(menu->playButton.get())) click(menu->playButton.get());
    }
}

void AutoplayBot::stepCharacterSelection(ww::SceneObject& panel) {
    const bool female = options_.female;
    ww::SceneObject* row = below(&panel, female ? "FemaleOutfits" : "MaleOutfits");
    if (!row) {
        giveUp("in character selection, which has no outfit row");
        return;
    }
    if (!row->activeInHierarchy()) {
        click(below(&panel, female ? "RightArrow" : "LeftArrow"));
        return;
    }
    // The preview wears the outfit last pressed.
    const int wearing = female ? MyGameConstants::textureNofemale : MyGameConstants::textureNo;
    if (wearing != options_.outfit) {
        click(below(row, "Outfit" + std::to_string(options_.outfit)));
        return;
    }
    ww::SceneObject* select = below(row, "SelectButton");
    if (clickable(select)) {
        click(select);
        return;
    }
    // Locked: a video watched to the end unlocks it.
    ww::SceneObject* watch = below(row, "WatchVideoButton");
    if (engine_.gameTime() >= nextVideoTry_ && click(watch))
        nextVideoTry_ = engine_.gameTime() + kVideoRetrySeconds;
}

void AutoplayBot::stepCustomer(ww::SceneObject& dialog) {
    ww::SceneObject* choice = options_.customer
                                  ? below(&dialog, "Customer" + std::to_string(*options_.customer))
                                  : below(&dialog, "SkipButton");
    click(choice);
}

void AutoplayBot::stepLevelSelection(ww::SceneObject& panel) {
    const int level = levels_[levelIndex_];
    ww::SceneObject* button = below(&panel, "Level" + std::to_string(level));
    if (!button) {
        giveUp("in level selection, which has no button for level " + std::to_string(level + 1));
        return;
    }
    if (ww::SceneObject* lock = below(button, "Lock"); lock && lock->activeInHierarchy()) {
        reportLocked();
        return;
    }
    if (click(button)) levelChosen_ = true;
}

// The lock is all a player learns: the level is skipped without a press.
void AutoplayBot::reportLocked() {
    LevelResult r;
    r.level = levels_[levelIndex_];
    r.result = LevelOutcome::locked;
    r.outcome = "locked, skipped";
    r.bill = ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0);
    record(r);
    if (++levelIndex_ >= levels_.size()) {
        finish();
        return;
    }
    coinsAtStart_ = r.coinsAfter;
    enter(Step::menus, stepDeadline_ - engine_.gameTime());
}

// Home from whichever dialog ends the level; a level given up while still
// running is paused first, for the pause dialog's Home, once any sticker or
// colour dialog left open over it is closed. Counted in real time: the
// pause stops the game's clock.
void AutoplayBot::stepLeaving() {
    if (engine_.activeSceneName() != scenes::kGamePlayScene) {
        beginLevel();
        return;
    }
    if (engine_.realTime() > leaveDeadline_) {
        ww::Log::warn("Autoplay: no way Home from level ", levels_[levelIndex_ - 1] + 1,
                      "; trying the menus from here");
        beginLevel();
        return;
    }
    LevelHandler* level = LevelHandler::LH.get();
    uiHandler* ui = level ? level->uiHandlerScript.get() : nullptr;
    if (!ui) return;
    for (const ww::Ref<ww::SceneObject>* dialog :
         {&ui->levelCompleteDialogue, &ui->levelFailDialogue, &ui->PauseDialogue})
        if (shown(*dialog)) {
            click(below(dialog->get(), "HomeButton"));
            return;
        }
    if (const toolHandler* tools = engine_.findFirst<toolHandler>())
        for (const ww::Ref<ww::SceneObject>* dialog : {&tools->stickerDialog, &tools->PaintsDialog})
            if (shown(*dialog)) {
                click(below(dialog->get(), "CloseButton"));
                return;
            }
    hold(ww::Key::P, !pausedToLeave_);
    pausedToLeave_ = true;
}

}  // namespace bot
