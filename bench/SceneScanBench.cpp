// Whole-scene searches (Engine::sceneScans: find, findFirst, findAll) per
// frame of level 15 played headless, in the two states a player spends the
// most time in: walking round the garage (W held, the view turning) and the
// test drive (throttle held). Steady play keeps its own lists, so the
// expected count is 0; `scans_per_frame` above it names a regression before
// it shows in the career's time. The iteration time is one headless frame
// (game, physics, UI, no drawing), for scale only: it has no twin.
//
//   ww_bench --benchmark_filter=SceneScans

#include "level/LevelHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIBinding.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBusiestLevel = 14;  // level 15 as the player counts

enum class Play { walking, driving };

// Level 15 up to its objective dialog, OK pressed as a player does; false
// when the scene did not get there.
bool startLevel(ww::Engine& engine, bool drive) {
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kFrame);
    };
    MyGameConstants::resetForNewRun();
    MyGameConstants::currentLevel = kBusiestLevel;
    engine.loadSceneNow("GamePlay");
    play(10);
    uiHandler* ui = LevelHandler::LH ? LevelHandler::LH->uiHandlerScript.get() : nullptr;
    if (!ui) return false;
    for (int i = 0; i < 60 * 20 && !(ui->ObjectiveDialogue && ui->ObjectiveDialogue->activeInHierarchy()); ++i)
        play(1);
    ww::SceneObject* ok = ui->ObjectiveDialogue ? ui->ObjectiveDialogue->findInChildren("OkButton") : nullptr;
    ww::Button* button = ok ? ok->getComponent<ww::Button>() : nullptr;
    if (!button) return false;
    ww::invokeBindings(button->onClick, *ok);
    play(120);
    if (drive) {
        LevelHandler::LH->AllowTestDrive();
        // The drive's advert, watched to its end.
        auto& ads = engine.service<ww::AdService>();
        for (int i = 0; i < 60 * 10 && ads.fullScreenAd() && !ads.closeFullScreenAd(); ++i) play(1);
        play(120);
    }
    return !engine.suspended();
}

void SceneScans(benchmark::State& state, Play what) {
    ww::Log::setConsoleLevel(ww::Log::Level::warn);
    ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    {
        ww::Engine engine;
        engine.input().setWindowSize({1280.0f, 720.0f});
        scenes::registerGameScenes(engine);
        if (!startLevel(engine, what == Play::driving)) {
            state.SkipWithError("the level did not reach play");
        } else {
            engine.input().pressKey(ww::Key::W);  // walks, or drives once at the wheel
            engine.input().setGamepadConnected(true);
            engine.input().setGamepadAxis(ww::GamepadAxis::RightX, what == Play::walking ? 0.35f : 0.0f);
            for (int i = 0; i < 30; ++i) engine.frame(kFrame);  // under way
            const std::uint64_t before = engine.sceneScans();
            std::int64_t frames = 0;
            for (auto _ : state) {
                engine.frame(kFrame);
                ++frames;
            }
            state.counters["scans_per_frame"] =
                frames ? double(engine.sceneScans() - before) / double(frames) : 0.0;
            state.counters["suspended"] = engine.suspended() ? 1.0 : 0.0;  // 1: an advert stopped play
        }
    }
    ww::Prefs::uninstall();
}

// Ten seconds of play each: well inside the level's time, so it stays in play.
BENCHMARK_CAPTURE(SceneScans, walking, Play::walking)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(SceneScans, driving, Play::driving)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
