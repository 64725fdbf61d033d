/*
 * Turns a level button press into a delayed scene change: startIt checks the saved progress, does
 * the immediate work, then leaves the load to LoadGamePlay. A missing ad or sound manager skips
 * only its own step.
 */
#include "menus/startLevel.h"

#include "ads/AdManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

std::span<const ww::Operation> startLevel::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&startLevel::startIt>("startIt"),
    };
    return ops;
}

std::span<const ww::SceneRef> startLevel::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&startLevel::soundManager>("soundManager"),
        ww::sceneRef<&startLevel::loading>("loading"),
    };
    return refs;
}

void startLevel::startIt() {
    if (soundManager) soundManager->playButtonClickedSound();
    // With 3 stored, levels 0 to 3 pass and 4 stops here; with nothing stored, only level 0
    // passes.
    if (ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0) < levelNo) return;
    if (AdManager* ads = AdManager::find()) ads->ShowRewardedVideo();
    if (soundManager && soundManager->SelectionScreenMusic) soundManager->SelectionScreenMusic->stop();
    ww::setActiveIfSet(loading, true);
    // Set before the routine starts, so the level is recorded by the time the scene loads.
    MyGameConstants::currentLevel = levelNo;
    startRoutine(LoadGamePlay());
}

ww::Routine startLevel::LoadGamePlay() {
    co_await ww::waitSeconds(kLoadDelaySeconds);
    engine().loadScene("GamePlay");
}
