#pragma once
// The gameplay scene, "GamePlay": the garage with every garage car, the
// working positions round the car, the tool shelf, both mechanics, the
// cameras, the heads-up display and the level controller with one level
// object per level, every reference set as an editor would set it. Which
// level plays is MyGameConstants::currentLevel when the scene loads.
//
// The level models come from the installed level data (LevelData); when
// nothing is installed the built-in data is checked and installed on the
// first load. Data that fails its checks starts no level: the scene is
// built without its level controller and the fault is logged.
//
// Scene values chosen here: lightDirection -1 (the first light repair of a
// level picks its side at random, later ones alternate, as stickering
// does) and paintmatNumber 0.

namespace ww {
class Scene;
}

namespace scenes {

inline constexpr const char* kGamePlayScene = "GamePlay";

// Garage cars in the scene; a level's carNumber may name 1 to this.
int garageCarCount();

void buildGamePlayScene(ww::Scene& scene);

}  // namespace scenes
