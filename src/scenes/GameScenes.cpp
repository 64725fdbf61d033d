#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/ConsentScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

void registerGameScenes(ww::Engine& engine) {
    engine.registerScene(kFirstScene, buildSplashScene);
    engine.registerScene(kConsentScene, buildConsentScene);
    engine.registerScene(kMainMenuScene, buildMainMenuScene);
    engine.registerScene(kGamePlayScene, buildGamePlayScene);
}

}  // namespace scenes
