// Steady play searches no scene: while the mechanic walks, works a job with
// the job camera, sits in the pause dialog or drives, every per-frame lookup
// goes through a kept list, so Engine::sceneScans() stands still. A search
// of the whole scene (every object, a cast of every component) each frame
// is what once made a headless frame three times its cost.

#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/shelfHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SceneScans : public ::testing::Test {
protected:
    SceneScans() {
        LevelData::uninstall();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    }
    ~SceneScans() override { LevelData::uninstall(); }

    // Level 1 (wheel repair, then the test drive) from its start, past the
    // objective dialog by its key, as a player.
    bool inPlay() {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        MyGameConstants::currentLevel = 0;
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        ui = level ? level->uiHandlerScript.get() : nullptr;
        if (!ui || !runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 20.0)) return false;
        tap(ww::Key::Enter);
        return runUntil([&] { return !ui->ObjectiveDialogue->activeSelf(); }, 3.0);
    }
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds && !done(); t += kFrame) engine.frame(kFrame);
        return done();
    }
    void tap(ww::Key key) {
        engine.input().pressKey(key);
        engine.frame(kFrame);
        engine.input().releaseKey(key);
        engine.frame(kFrame);
    }
    // The mechanic put down at `where`, at rest.
    void standAt(glm::vec3 where) {
        for (int i = 0; i < 2; ++i) {
            level->myPlayer->transform().setPosition(where);
            level->myPlayer->getComponent<ww::Rigidbody>()->setVelocity(glm::vec3(0.0f));
            engine.frame(kFrame);
        }
    }
    // Scans over two seconds of frames, after half a second to settle.
    std::uint64_t scansOverFrames() {
        for (int i = 0; i < 30; ++i) engine.frame(kFrame);
        const std::uint64_t before = engine.sceneScans();
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);
        return engine.sceneScans() - before;
    }

    ww::Engine engine;
    LevelHandler* level = nullptr;
    uiHandler* ui = nullptr;
};

TEST_F(SceneScans, SteadyPlaySearchesNoScene) {
    const struct {
        const char* what;
        std::function<bool()> enter;  // from the level's start, in play
    } cases[] = {
        {"walking, the view turning",
         [&] {
             engine.input().pressKey(ww::Key::W);
             engine.input().setGamepadConnected(true);
             engine.input().setGamepadAxis(ww::GamepadAxis::RightX, 0.4f);
             return true;
         }},
        {"at work on the wheel, through the job camera",
         [&] {
             standAt(level->pickingUpPosition->position());
             auto* shelf = engine.findFirst<shelfHandler>();
             if (!runUntil([&] { return shelf->tools.front()->activeSelf(); }, 3.0)) return false;
             tap(ww::Key::Num1);
             standAt(level->newPosition->transform().position());
             const ww::SceneObject* jobCamera = engine.findIncludingInactive("RepairCamera");
             return runUntil([&] { return level->repairingModeOn && jobCamera->activeInHierarchy(); }, 5.0);
         }},
        {"in the pause dialog",
         [&] {
             tap(ww::Key::P);
             auto& ads = engine.service<ww::AdService>();  // the pause's video, watched to its end
             runUntil([&] { return !ads.fullScreenAd() || ads.closeFullScreenAd(); }, 10.0);
             return ui->PauseDialogue->activeSelf();
         }},
        {"driving",
         [&] {
             level->taskCompleted();
             standAt(level->newPosition->transform().position());
             if (!runUntil([&] { return level->driveCar->activeSelf(); }, 3.0)) return false;
             engine.input().pressKey(ww::Key::W);
             return true;
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(inPlay() && c.enter()) << c.what << ": the level did not get there";
        EXPECT_EQ(scansOverFrames(), 0u) << c.what;
        engine.input().releaseKey(ww::Key::W);
        engine.input().setGamepadAxis(ww::GamepadAxis::RightX, 0.0f);
        engine.input().setGamepadConnected(false);
    }
}

}  // namespace
