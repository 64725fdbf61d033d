#pragma once

namespace ww {
class Scene;
}

namespace scenes {

// The first scene: the studio card, then consent or the main menu.
void buildSplashScene(ww::Scene& scene);

}  // namespace scenes
