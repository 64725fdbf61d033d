#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/ConsentScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "state/PlayerOptions.h"

namespace scenes {

namespace {

// Every scene starts with the player's interface size and key bindings, so a
// choice made in one scene holds in the next.
template <void (*Build)(ww::Scene&)>
void withOptions(ww::Scene& scene) {
    PlayerOptions::applyTo(scene.engine());
    Build(scene);
}

}  // namespace

void registerGameScenes(ww::Engine& engine) {
    engine.registerScene(kFirstScene, withOptions<buildSplashScene>);
    engine.registerScene(kConsentScene, withOptions<buildConsentScene>);
    engine.registerScene(kMainMenuScene, withOptions<buildMainMenuScene>);
    engine.registerScene(kGamePlayScene, withOptions<buildGamePlayScene>);
}

}  // namespace scenes
