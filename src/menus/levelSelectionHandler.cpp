/*
 * Sets the lock overlays of the level buttons from the stored progress and handles the way back to
 * character selection. unlockLevels runs before the first frame and is also an operation; it sets
 * each overlay either way, so it can be called again after the progress changes. The panels it
 * returns to belong to the main-menu controller and are reached through mmh.
 */
#include "menus/levelSelectionHandler.h"

#include "ads/AdManager.h"
#include "menus/mainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

std::span<const ww::Operation> levelSelectionHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&levelSelectionHandler::unlockLevels>("unlockLevels"),
        ww::op<&levelSelectionHandler::backButtonPressed>("backButtonPressed"),
    };
    return ops;
}

void levelSelectionHandler::beforeFirstFrame() { unlockLevels(); }

void levelSelectionHandler::unlockLevels() {
    if (!levels) {
        ww::Log::error("levelSelectionHandler on '", object().name(), "': levels is not set in the scene");
        return;
    }
    // Any value of 14 or more opens every level (it reaches 15 once the last is done).
    const std::int32_t unlocked = ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0);
    for (int i = 0; i < kLevelButtons; ++i) {
        ww::SceneObject* button = levels->child(static_cast<std::size_t>(i));
        ww::SceneObject* lock = button ? button->child(1) : nullptr;
        // With 3 stored, levels 0 to 3 are open and 4 to 14 locked; with nothing stored only level
        // 0 is open.
        if (lock) lock->setActive(i > unlocked);
    }
}

void levelSelectionHandler::backButtonPressed() {
    if (soundManager) soundManager->playButtonClickedSound();
    mainMenuHandler* menu = mainMenuHandler::mmh.get();
    // Both panels are reached through the controller, so without it the current panel stays up and
    // no advertisement is requested.
    if (!menu) {
        ww::Log::error("levelSelectionHandler: no main-menu controller to go back to");
        return;
    }
    if (menu->levelSelection) menu->levelSelection->setActive(false);
    if (AdManager* ads = AdManager::find()) ads->ShowInterstitial();
    if (menu->characterSelection) menu->characterSelection->setActive(true);
}
