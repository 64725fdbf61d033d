// Every scene as the game builds it sets every reference its components
// declare: none is reported at load, none while it plays a few seconds, and
// none by the components still inactive (menus not opened yet, the car's
// controls), which report only when first shown.

#include "level/LevelData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/ConsentScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "state/MyGameConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SceneReferences : public ::testing::Test {
protected:
    SceneReferences() {
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        scenes::registerGameScenes(engine);
    }
    ~SceneReferences() override { ww::Prefs::install(nullptr); }

    // Loads `scene`, plays two seconds, and lists every declared reference
    // left empty on any component of any object, active or not, plus every
    // log line that reported one.
    std::vector<std::string> missingIn(const char* scene) {
        ww::Log::clearRecent();
        engine.loadSceneNow(scene);
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);
        std::vector<std::string> out;
        for (const auto& object : engine.objects())
            for (const auto& c : object->components())
                for (const std::string& field : ww::missingReferences(*c))
                    out.push_back(c->className() + " on '" + object->name() + "': " + field);
        for (const std::string& line : ww::Log::recent())
            if (line.find("is not set in the scene") != std::string::npos) out.push_back("logged: " + line);
        return out;
    }

    ww::Engine engine;
};

TEST_F(SceneReferences, TheMenuScenesSetEveryDeclaredReference) {
    for (const char* scene : {scenes::kFirstScene, scenes::kConsentScene, scenes::kMainMenuScene}) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(missingIn(scene), std::vector<std::string>{});
    }
}

TEST_F(SceneReferences, EveryLevelWithEitherMechanicSetsEveryDeclaredReference) {
    for (int mechanic : {0, 1}) {
        ww::Prefs::setInt("CharaterSelect", mechanic);
        for (int level = 0; level < LevelData::kLevelCount; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + ", mechanic " + std::to_string(mechanic));
            MyGameConstants::currentLevel = level;
            EXPECT_EQ(missingIn(scenes::kGamePlayScene), std::vector<std::string>{});
        }
    }
}

}  // namespace
