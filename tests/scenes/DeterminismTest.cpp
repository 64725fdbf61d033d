// The same seed and the same inputs give the same game, frame for frame: a
// run of the gameplay scene is hashed (every object's name, activity and
// pose) and played again.

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

std::uint64_t hashString(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = mix(h, c);
    return h;
}

// Millimetres and thousandths: rounding keeps the hash about behaviour, not
// about the last bits of a float.
std::uint64_t quantise(float v) { return static_cast<std::uint64_t>(std::llround(v * 1000.0f)); }

std::uint64_t stateHash(const ww::Engine& engine) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& o : engine.objects()) {
        h = hashString(h, o->name());
        h = mix(h, o->activeInHierarchy());
        const glm::vec3 p = o->transform().position();
        const glm::quat q = o->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h = mix(h, quantise(v));
    }
    return h;
}

std::uint64_t playLevel(int level, std::uint64_t seed) {
    ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    MyGameConstants::resetForNewRun();
    MyGameConstants::currentLevel = level;
    ww::Random::seed(seed);
    std::uint64_t h = 0;
    {
        ww::Engine engine;
        scenes::registerGameScenes(engine);
        engine.loadSceneNow("GamePlay");
        for (int frame = 0; frame < 600; ++frame) {
            // Walk forward for a while, then turn, as a player might.
            if (frame == 60) engine.input().pressKey(ww::Key::W);
            if (frame == 240) engine.input().pressKey(ww::Key::D);
            if (frame == 360) engine.input().releaseKey(ww::Key::W);
            if (frame == 420) engine.input().releaseKey(ww::Key::D);
            engine.frame(1.0 / 60.0);
        }
        h = stateHash(engine);
    }
    ww::Prefs::uninstall();
    return h;
}

TEST(Determinism, SameSeedAndInputsGiveTheSameGame) {
    const std::uint64_t first = playLevel(8, 42);
    EXPECT_EQ(playLevel(8, 42), first);
    // Another seed puts the first marker elsewhere.
    EXPECT_NE(playLevel(8, 7), first);
}

}  // namespace
