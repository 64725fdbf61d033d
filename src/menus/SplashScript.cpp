/*
 * Waits in a routine, then picks the next scene from the stored consent value; any value but 1
 * counts as no consent.
 */
#include "menus/SplashScript.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

void SplashScript::beforeFirstFrame() { startRoutine(LoadingScene()); }

ww::Routine SplashScript::LoadingScene() {
    co_await ww::waitSeconds(kSeconds);
    const bool consented = ww::Prefs::getInt("ConsentDialouge", 0) == 1;
    ww::Engine::current().loadSceneInBackground(consented ? "MainMenu" : "ConsentScene");
}
