/*
 * Handles a press on a level button: startIt() does the immediate steps in order, then hands over
 * to the LoadGamePlay() routine, which waits before it changes the scene. A missing loading object
 * is logged, but the level still loads.
 */
#include "menus/startLevel.h"

#include "ads/AdManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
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

void startLevel::startIt() {
    if (soundManager) soundManager->playButtonClickedSound();
    // The stored value is the highest open level: 3 opens levels 0 to 3, and the default 0 opens
    // just the first.
    if (ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0) < levelNo) return;
    if (AdManager* ads = AdManager::find()) ads->ShowRewardedVideo();
    if (soundManager && soundManager->SelectionScreenMusic) soundManager->SelectionScreenMusic->stop();
    if (loading)
        loading->setActive(true);
    else
        ww::Log::error("startLevel on '", object().name(), "': loading is not set in the scene");
    MyGameConstants::currentLevel = levelNo;
    startRoutine(LoadGamePlay());
}

ww::Routine startLevel::LoadGamePlay() {
    co_await ww::waitSeconds(kLoadDelaySeconds);
    engine().loadScene("GamePlay");
}
