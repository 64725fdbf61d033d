// A seeded level, played by the bot for a fixed number of frames, must give
// the same game as the last time its state was stored: a change in behaviour
// fails here even when it is itself deterministic.
//
// The state is what a player could observe: where the mechanic, the car, the
// camera and the job markers are, every text on screen (the timer, the coins,
// the job list, hints, captions), the jobs done and how the car looks, the
// tool in hand, the checkpoints passed and the saved game's coins and
// unlocked levels. Object names, their order
// and anything else a player cannot see stay out of it, so moving code around
// keeps the hash. Positions are rounded to millimetres, so the hash holds
// across compilers and build types (GCC and clang, -O0 to -O3, the
// sanitizers); the web build does not build the tests.
//
// After a change meant to alter play, store the new states (and commit the
// file, whose diff shows what changed):
//   WW_REFRESH_DETERMINISM=1 build/ww_tests --gtest_filter='Determinism.*'

#include "bot/AutoplayBot.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/manageTask.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/kits/VehicleController.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kStoredFile = std::string(WW_SOURCE_DIR) + "/tests/scenes/DeterminismStates.txt";

struct Playthrough {
    int level = 0;  // counted from 0
    std::uint64_t seed = 0;
    int frames = 0;
    std::string name() const { return "level" + std::to_string(level + 1) + "-seed" + std::to_string(seed); }
};

// Level 1 holds a wheel job and a test drive: the walk to the shelf, a tool
// taken, a repair, the drive through the checkpoints, the bill paid. Level 8
// adds engine, dent and paint jobs. Both are played a little past their end,
// so the level-complete dialog and the payment count too.
const Playthrough kRuns[] = {{0, 42, 3600}, {7, 7, 7200}};
constexpr int kSampleEvery = 60;  // frames: the hash takes the state every second of game time
constexpr int kShowEvery = 600;   // and the file shows it every ten, for a reader

std::int64_t mm(float v) { return std::llround(static_cast<double>(v) * 1000.0); }

std::string pose(const ww::SceneObject& o) {
    const glm::vec3 p = o.transform().position();
    const glm::quat q = o.transform().rotation();
    std::ostringstream s;
    s << mm(p.x) << ' ' << mm(p.y) << ' ' << mm(p.z) << " / " << mm(q.w) << ' ' << mm(q.x) << ' ' << mm(q.y)
      << ' ' << mm(q.z);
    return s.str();
}

// One line per observable, in a fixed order.
std::string observe(const ww::Engine& engine) {
    std::ostringstream s;
    s << "scene " << engine.activeSceneName() << '\n';
    if (const auto* player = engine.findFirst<PlayerControl>())
        s << "mechanic " << pose(player->object()) << '\n';
    if (const auto* car = engine.findFirst<ww::VehicleController>())
        s << "car " << pose(car->object()) << '\n';
    if (const auto* camera = ww::Camera::main()) s << "camera " << pose(camera->object()) << '\n';
    if (const auto* ui = engine.findFirst<uiHandler>())
        s << "seconds left " << std::llround(ui->timepassed * 100.0f) / 100.0 << '\n';
    if (LevelHandler::LH)
        s << "jobs done " << LevelHandler::LH->completedTasks << ", car condition "
          << LevelHandler::LH->carCondition << '\n';
    std::vector<std::string> markers;
    for (const auto* m : engine.findAll<manageTask>()) markers.push_back(pose(m->object()));
    std::sort(markers.begin(), markers.end());
    for (const std::string& m : markers) s << "marker " << m << '\n';
    s << "tool in hand " << MyGameConstants::toolInHand << '\n';
    s << "checkpoints passed " << MyGameConstants::checkPointsPassed << '\n';
    s << "coins " << ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0) << '\n';
    s << "levels unlocked " << ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0) << '\n';
    // Sorted: what shows on screen, not the order it was built in.
    std::vector<std::string> texts;
    for (const auto* t : engine.findAll<ww::Text>())
        if (t->enabled() && !t->text().empty()) texts.push_back(t->text());
    std::sort(texts.begin(), texts.end());
    for (const std::string& t : texts) {
        s << "text \"";
        for (char c : t) s << (c == '\n' ? '|' : c);
        s << "\"\n";
    }
    return s.str();
}

std::uint64_t mix(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

using Shown = std::map<int, std::string>;  // frame: the state then

struct Played {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // of the state at every sample
    Shown shown;                                 // every kShowEvery frames, and the last
};

Played play(const Playthrough& run) {
    LevelData::uninstall();
    ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    MyGameConstants::resetForNewRun();
    ww::Random::seed(run.seed);
    Played played;
    {
        ww::Engine engine;
        scenes::registerGameScenes(engine);
        bot::AutoplayOptions options;
        options.throughMenus = false;
        engine.service<bot::AutoplayBot>().start({run.level}, options, [](const std::string&) {});
        for (int frame = 1; frame <= run.frames; ++frame) {
            engine.frame(1.0 / 60.0);
            if (frame % kSampleEvery != 0 && frame != run.frames) continue;
            const std::string state = observe(engine);
            played.hash = mix(played.hash, state);
            if (frame % kShowEvery == 0 || frame == run.frames) played.shown[frame] = state;
        }
    }
    ww::Prefs::install(nullptr);
    return played;
}

std::string hex(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// The stored file: per run a line "run <name> <hash>", then the shown
// states, each under a line "  frame <n>" with its lines indented by four
// spaces (for the reader of a diff; only the hash is compared).
struct Stored {
    std::string hash;
    Shown shown;
};

std::map<std::string, Stored> readStored() {
    std::map<std::string, Stored> stored;
    std::ifstream in(kStoredFile);
    Stored* run = nullptr;
    std::string* state = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("run ", 0) == 0) {
            std::istringstream fields(line.substr(4));
            std::string name;
            fields >> name;
            run = &stored[name];
            fields >> run->hash;
            state = nullptr;
        } else if (run && line.rfind("  frame ", 0) == 0) {
            state = &run->shown[std::atoi(line.c_str() + 8)];
        } else if (state && line.rfind("    ", 0) == 0) {
            *state += line.substr(4) + '\n';
        }
    }
    return stored;
}

void writeStored(const std::map<std::string, Played>& runs) {
    std::ofstream out(kStoredFile, std::ios::trunc);
    out << "# The determinism test's stored states (tests/scenes/DeterminismTest.cpp).\n"
           "# After a change meant to alter play:\n"
           "#   WW_REFRESH_DETERMINISM=1 build/ww_tests --gtest_filter='Determinism.*'\n";
    for (const auto& [name, played] : runs) {
        out << "run " << name << ' ' << hex(played.hash) << '\n';
        for (const auto& [frame, state] : played.shown) {
            out << "  frame " << frame << '\n';
            std::istringstream lines(state);
            for (std::string line; std::getline(lines, line);) out << "    " << line << '\n';
        }
    }
    ASSERT_TRUE(out.good()) << "cannot write " << kStoredFile;
}

// Where a changed run first shows it, for the failure message.
std::string firstDifference(const Shown& now, const Shown& stored) {
    for (const auto& [frame, state] : now) {
        const auto it = stored.find(frame);
        if (it == stored.end() || it->second != state)
            return "at frame " + std::to_string(frame) + " now:\n" + state + "stored:\n" +
                   (it == stored.end() ? std::string("(nothing)\n") : it->second);
    }
    return "the states the file shows agree; the change lies between them (the hash takes one every " +
           std::to_string(kSampleEvery) + " frames)\n";
}

TEST(Determinism, SeededLevelsPlayAsStored) {
    std::map<std::string, Played> runs;
    for (const Playthrough& run : kRuns) runs[run.name()] = play(run);

    if (std::getenv("WW_REFRESH_DETERMINISM")) {
        writeStored(runs);
        std::printf("stored the states of %zu runs in %s\n", runs.size(), kStoredFile.c_str());
        return;
    }
    const auto stored = readStored();
    for (const auto& [name, played] : runs) {
        SCOPED_TRACE(name);
        const auto it = stored.find(name);
        ASSERT_NE(it, stored.end()) << "no stored state for this run in " << kStoredFile;
        EXPECT_EQ(hex(played.hash), it->second.hash)
            << "play changed; " << firstDifference(played.shown, it->second.shown)
            << "If the change is meant: WW_REFRESH_DETERMINISM=1 build/ww_tests "
               "--gtest_filter='Determinism.*'";
    }
}

// The seed reaches play (the first marker stands elsewhere), and a second
// run in the same process is the first's: nothing of one run leaks into the
// next through the game's statics.
TEST(Determinism, TheSeedDecidesAndRunsDoNotLeak) {
    const Playthrough first{0, 42, 1200};
    const Played a = play(first);

    EXPECT_EQ(play(first).hash, a.hash);
    EXPECT_NE(play({0, 7, 1200}).hash, a.hash);
}

}  // namespace
