/*
 * Sets the level locks from stored progress and leads back to character selection. The locks are
 * updated in beforeFirstFrame and whenever the unlockLevels operation runs, not on each enable.
 * Going back works through the panel references of the main-menu controller.
 */
#include "menus/levelSelectionHandler.h"

#include "ads/AdManager.h"
#include "menus/mainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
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

std::span<const ww::SceneRef> levelSelectionHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&levelSelectionHandler::levels>("levels"),
        ww::sceneRef<&levelSelectionHandler::soundManager>("soundManager"),
    };
    return refs;
}

void levelSelectionHandler::beforeFirstFrame() { unlockLevels(); }

void levelSelectionHandler::unlockLevels() {
    if (!levels) return;  // reported at creation
    // Any value of 14 or more opens every level (it reaches 15 once the last is done).
    const std::int32_t unlocked = ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0);
    for (int i = 0; i < kLevelButtons; ++i) {
        ww::SceneObject* button = levels->child(static_cast<std::size_t>(i));
        // A missing button or overlay ends up as null here and is skipped without a log line; the
        // loop goes on with the other levels.
        ww::SceneObject* lock = button ? button->child(1) : nullptr;
        // Level i is open when i is at most the stored number: 0 opens level 0 alone, and 3 opens
        // levels 0 to 3 and locks 4 to 14.
        if (lock) lock->setActive(i > unlocked);
    }
}

void levelSelectionHandler::backButtonPressed() {
    if (soundManager) soundManager->playButtonClickedSound();
    mainMenuHandler* menu = mainMenuHandler::mmh.get();
    // Tested before any panel is touched, so without a controller this panel stays up.
    if (!menu) {
        ww::Log::error("levelSelectionHandler: no main-menu controller to go back to");
        return;
    }
    if (menu->levelSelection) menu->levelSelection->setActive(false);
    if (AdManager* ads = AdManager::find()) ads->ShowInterstitial();
    if (menu->characterSelection) menu->characterSelection->setActive(true);
}
