// Whole-scene searches (Engine::sceneScans: find, findFirst, findAll) per
// frame of level 15 played headless, in the two states a player spends the
// most time in: walking round the garage (W held, the view turning) and the
// test drive (throttle held). Steady play keeps its own lists, so the
// expected count is 0; `scans_per_frame` above it names a regression before
// it shows in the career's time. The iteration time is one headless frame
// (game, physics, UI, no drawing), for scale only: it has no twin.
//
//   ww_bench --benchmark_filter=SceneScans

#include "PlayLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;

enum class Play { walking, driving };

void SceneScans(benchmark::State& state, Play what) {
    ww::Log::setConsoleLevel(ww::Log::Level::warn);
    ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    {
        ww::Engine engine;
        engine.input().setWindowSize({1280.0f, 720.0f});
        scenes::registerGameScenes(engine);
        MyGameConstants::resetForNewRun();
        if (!bench::playIntoLevel(engine, bench::kBusiestLevel, what == Play::driving)) {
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
