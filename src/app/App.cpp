#include "app/App.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"
#include "scenes/GameScenes.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace app {
namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// Tells the player one line on standard error and keeps it in the log.
void tell(const std::string& line) {
    std::fprintf(stderr, "wrenchworks: %s\n", line.c_str());
    ww::Log::info("Told the player: ", line);
}

std::filesystem::path prepareDataDir(const AppOptions& o) {
    std::filesystem::path dir = o.dataDir ? std::filesystem::path(*o.dataDir) : std::filesystem::path(defaultDataDir());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) tell("cannot create the data directory " + dir.string() + " (" + ec.message() + ")");
    return dir;
}

bool loadSettings(const AppOptions& o) {
    if (!o.settingsFile) return true;
    ww::SettingsResult r = ww::Settings::load(*o.settingsFile);
    if (!r.ok()) {
        std::fprintf(stderr, "wrenchworks: settings refused:\n%s\n", r.error.c_str());
        return false;
    }
    ww::Settings::setActive(*r.settings);
    return true;
}

void seedRandom(const AppOptions& o) {
    const std::uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();
    ww::Random::seed(seed);
    ww::Log::info("Random seed ", seed, " (replay with --seed ", seed, ")");
}

void installPreferences(const std::filesystem::path& dir) {
    auto opened = ww::SqlitePreferenceStore::open(dir / "preferences.sqlite3");
    if (!opened.message.empty()) tell(opened.message);
    ww::Prefs::install(std::move(opened.store));
}

int runHeadless(ww::Engine& engine, const AppOptions& o) {
    // Never sleeps: simulated time advances by a fixed step per frame, so a
    // five-minute level plays in about a second.
    for (long n = 0; !g_stop && (!o.frames || n < *o.frames); ++n) engine.frame(o.headlessFrameTime);
    return 0;
}

}  // namespace

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "wrenchworks").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "wrenchworks").string();
    return "wrenchworks-data";
}

int run(const AppOptions& o) {
    const std::filesystem::path dir = prepareDataDir(o);
    ww::Log::openFile((dir / "wrenchworks.log").string());
    if (!loadSettings(o)) return 2;
    seedRandom(o);
    installPreferences(dir);
    if (o.headless) {
        // No browser from a headless run: say what would have opened.
        ww::WebPages::setLauncher([](const std::string& url) {
            ww::Log::info("Headless: not opening ", url);
            return true;
        });
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    int code = 0;
    {
        ww::Engine engine;
        scenes::registerGameScenes(engine);
        engine.loadSceneNow(scenes::kFirstScene);
        code = runHeadless(engine, o);
    }
    ww::Prefs::uninstall();
    ww::Log::closeFile();
    return code;
}

}  // namespace app
