#include "scenes/SplashScene.h"

#include "menus/SplashScript.h"
#include "platform/core/Engine.h"

namespace scenes {

void buildSplashScene(ww::Scene& scene) {
    auto& splash = scene.create("Splash");
    splash.addComponent<SplashScript>();
}

}  // namespace scenes
