#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/FrameLog.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/sdl/SdlMixerBackend.h"
#include "platform/core/Random.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/ui/UISystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"
#include "art/AppIcon.h"
#include "bot/AutoplayBot.h"
#include "bot/CareerReport.h"
#include "bot/LevelList.h"
#include "level/LevelData.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SharedArt.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace app {
namespace {

volatile std::sig_atomic_t g_stop = 0;
const auto g_processStart = std::chrono::steady_clock::now();

void onSignal(int) { g_stop = 1; }

// Tells the player one line on standard error and keeps it in the log.
void tell(const std::string& line) {
    std::fprintf(stderr, "wrenchworks: %s\n", ww::Log::escaped(line).c_str());
    ww::Log::info("Told the player: ", line);
}

// A folder the player named must be usable, or the run stops before writing
// anything anywhere; the default folder failing only costs the saving, which
// the preference store reports.
std::optional<std::filesystem::path> prepareDataDir(const AppOptions& o) {
    if (o.dataDir && o.dataDir->empty()) {
        std::fprintf(stderr, "wrenchworks: --data-dir: an empty name is not a folder\n");
        return std::nullopt;
    }
    std::filesystem::path dir = o.dataDir ? std::filesystem::path(*o.dataDir) : std::filesystem::path(defaultDataDir());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec) return dir;
    const std::string why = "cannot create the data directory " + dir.string() + " (" + ec.message() + ")";
    if (o.dataDir) {
        std::fprintf(stderr, "wrenchworks: --data-dir: %s\n", ww::Log::escaped(why).c_str());
        return std::nullopt;
    }
    tell(why);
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

// A level file that breaks the rules is refused before anything starts, so
// no broken level is ever played.
bool loadLevels(const AppOptions& o) {
    const int cars = scenes::garageCarCount();
    LevelDataResult r = o.levelsFile ? LevelData::loadFile(*o.levelsFile, cars) : LevelData::builtIn(cars);
    if (!r.ok()) {
        std::fprintf(stderr, "wrenchworks: level data refused:\n%s\n", r.error.c_str());
        return false;
    }
    LevelData::install(std::move(*r.data));
    return true;
}

std::uint64_t seedRandom(const AppOptions& o) {
    const std::uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();
    ww::Random::seed(seed);
    return seed;
}

// One line that says which run this log belongs to and how to replay it.
void logRunStart(std::uint64_t seed, const std::filesystem::path& dir, bool inMemory) {
    ww::Log::info("Wrenchworks ", versionText(), " run: seed ", seed, " (replay with --seed ", seed,
                  "), data directory ", dir.string(), inMemory ? " (preferences kept in memory)" : "");
}

// The options that only mean something with a bot, or with its menu path.
std::string autoplayOptionFault(const AppOptions& o) {
    if (!o.autoplay) {
        if (o.idleGiven) return "--idle needs --autoplay or --autoplay-direct";
        if (o.report) return "--report needs --autoplay or --autoplay-direct";
        if (o.mechanicGiven || o.customerGiven) return "--mechanic, --outfit and --customer need --autoplay";
        return {};
    }
    if (o.customerGiven && !o.autoplayOptions.female)
        return "--customer is chosen in the female mechanic's customer dialog: add --mechanic female";
    return {};
}

void writeReport(const AppOptions& o, const bot::AutoplayBot& bot, std::uint64_t seed, int& code) {
    bot::CareerRun run;
    run.levels = bot.results();
    run.female = o.autoplayOptions.female;
    run.seed = seed;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
    const std::string fault = bot::writeReportFile(*o.report, bot::careerReportJson(run));
    if (fault.empty()) return;
    tell("--report: " + fault);
    code = 1;
}

void writeFrameLog(const std::string& path, const FrameLog& log, int& code) {
    const std::string fault = bot::writeReportFile(path, log.text());
    if (fault.empty()) return;
    tell("--frame-log: " + fault);
    code = 1;
}

void installPreferences(const std::filesystem::path& dir) {
    auto opened = ww::SqlitePreferenceStore::open(dir / "preferences.sqlite3");
    if (!opened.message.empty()) tell(opened.message);
    ww::Prefs::install(std::move(opened.store));
}

// Whether the run goes on: a bot's run ends with its last level.
bool running(ww::Engine& engine, const AppOptions& o, long frame) {
    if (g_stop || (o.frames && frame >= *o.frames)) return false;
    const auto* bot = engine.findService<bot::AutoplayBot>();
    return !bot || !bot->finished();
}

int exitCode(ww::Engine& engine) {
    const auto* bot = engine.findService<bot::AutoplayBot>();
    if (!bot) return 0;
    if (!bot->finished()) {
        tell("autoplay stopped before its last level");
        return 1;
    }
    return bot->allAsAsked() ? 0 : 1;
}

using Clock = std::chrono::steady_clock;

// Wall time between the ends of two frames, for --frame-log.
class FrameClock {
public:
    explicit FrameClock(FrameLog* log) : log_(log) {}
    void frameDone(const ww::Engine& engine) {
        if (!log_) return;
        const Clock::time_point now = Clock::now();
        log_->record(std::chrono::duration<double, std::milli>(now - last_).count(), engine.activeSceneName());
        last_ = now;
    }

private:
    FrameLog* log_;
    Clock::time_point last_ = Clock::now();
};

int runHeadless(ww::Engine& engine, const AppOptions& o, FrameLog* frameLog) {
    // Never sleeps: simulated time advances by a fixed step per frame, so a
    // five-minute level plays in about a second.
    FrameClock clock(frameLog);
    for (long n = 0; running(engine, o, n); ++n) {
        engine.frame(o.headlessFrameTime);
        clock.frameDone(engine);
    }
    return exitCode(engine);
}

struct Display {
    std::unique_ptr<ww::SdlWindow> window;
    std::unique_ptr<ww::GlRenderer> renderer;
};

// "auto" is low on a software rasteriser, which has no cycles to spare for
// soft shadows and multisampling, and high on a graphics card.
void chooseQuality(ww::GlRenderer& renderer, const ww::SdlWindow& window) {
    using Quality = ww::Settings::Graphics::Quality;
    const Quality wanted = ww::Settings::active().graphics.quality;
    const bool software = ww::GlRenderer::softwareRasteriser(window.glRenderer());
    const bool high = wanted == Quality::high || (wanted == Quality::automatic && !software);
    renderer.setQuality(high ? ww::RenderQuality::high : ww::RenderQuality::low);
    ww::Log::info("Graphics quality: ", high ? "high" : "low",
                  wanted != Quality::automatic ? " (from the settings file)"
                  : software                   ? " (auto: software rasteriser " + window.glRenderer() + ")"
                                               : " (auto: graphics card " + window.glRenderer() + ")");
}

// Opens the window and its renderer. A headless run that wants a screenshot
// renders into SDL's offscreen driver: a real GL context, no window.
std::optional<Display> openDisplay(ww::Engine& engine, bool offscreen) {
    if (offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The desktop matches a window to its menu entry (and icon) by this class.
    ::setenv("SDL_VIDEO_X11_WMCLASS", kBuildAppId, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kBuildAppId, 0);
    const ww::Settings::Window& w = ww::Settings::active().window;
    ww::WindowConfig config;
    config.width = w.width;
    config.height = w.height;
    config.fullscreen = w.fullscreen && !offscreen;
    Display d;
    d.window = ww::SdlWindow::create(config);
    if (!d.window) {
        tell("cannot open the game window (see the log); --headless runs without one");
        return std::nullopt;
    }
    d.window->setIcon(*art::appIconImage(64));
    d.renderer = std::make_unique<ww::GlRenderer>(*d.window);
    if (!d.renderer->ok()) {
        tell("the graphics driver cannot run the game's shaders (see the log)");
        return std::nullopt;
    }
    chooseQuality(*d.renderer, *d.window);
    d.renderer->setUiSource([](ww::Engine& e, ww::UIDrawList& list) {
        list = e.service<ww::UISystem>().buildDrawList(e.input().windowSize());
    });
    engine.input().setWindowSize(glm::vec2(d.window->windowSize()));
    return d;
}

bool saveScreenshot(ww::Engine& engine, Display& d, const std::string& file) {
    d.renderer->render(engine);
    if (!d.renderer->screenshot(file)) {
        tell("cannot write the screenshot " + file + " (see the log)");
        return false;
    }
    return true;
}

void installSound(ww::Engine& engine) {
    auto opened = ww::openSdlMixerBackend();
    if (opened.backend) engine.service<ww::AudioMixer>().setBackend(std::move(opened.backend));
}

int runWindowed(ww::Engine& engine, const AppOptions& o, FrameLog* frameLog) {
    std::optional<Display> d = openDisplay(engine, false);
    if (!d) return 1;
    installSound(engine);
    engine.setPresenter(d->renderer.get());
    auto last = Clock::now();
    FrameClock clock(frameLog);
    for (long n = 0; running(engine, o, n); ++n) {
        if (!d->window->pollEvents(engine.input())) break;
        const auto now = Clock::now();
        engine.frame(std::chrono::duration<double>(now - last).count());
        last = now;
        clock.frameDone(engine);
        if (n == 0) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
            ww::Log::info("First frame drawn ", static_cast<long>(ms), " ms after start");
        }
    }
    int code = exitCode(engine);
    if (o.screenshot && !saveScreenshot(engine, *d, *o.screenshot)) code = 1;
    engine.setPresenter(nullptr);
    engine.service<ww::AudioMixer>().setBackend(nullptr);
    return code;
}

int runHeadlessWithScreenshot(ww::Engine& engine, const AppOptions& o, FrameLog* frameLog) {
    std::optional<Display> d = openDisplay(engine, true);
    if (!d) return 1;
    const int code = runHeadless(engine, o, frameLog);
    return saveScreenshot(engine, *d, *o.screenshot) ? code : 1;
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
    ww::memory::tuneAllocator();
    std::optional<bot::LevelListResult> autoplay;
    if (const std::string fault = autoplayOptionFault(o); !fault.empty()) {
        std::fprintf(stderr, "wrenchworks: %s\n", fault.c_str());
        return 2;
    }
    if (o.autoplay) {
        autoplay = bot::parseLevelList(*o.autoplay, LevelData::kLevelCount);
        if (!autoplay->ok()) {
            std::fprintf(stderr, "wrenchworks: %s: %s\n",
                         o.autoplayOptions.throughMenus ? "--autoplay" : "--autoplay-direct",
                         ww::Log::escaped(autoplay->error).c_str());
            return 2;
        }
    }
    const std::optional<std::filesystem::path> dataDir = prepareDataDir(o);
    if (!dataDir) return 2;
    const std::filesystem::path& dir = *dataDir;
    ww::Log::openFile((dir / "wrenchworks.log").string());
    if (!loadSettings(o)) return 2;
    if (!loadLevels(o)) return 2;
    const std::uint64_t seed = seedRandom(o);
    const bool inMemory = autoplay && !o.dataDir;  // a bot's coins and unlocks are not the player's
    logRunStart(seed, dir, inMemory);
    if (inMemory)
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    else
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

    // A window shows the splash while the shared art is made; a headless run
    // has no frames to keep smooth.
    std::optional<scenes::SharedArtMaker> sharedArt;
    if (!o.headless) sharedArt.emplace();

    int code = 0;
    {
        ww::Engine engine;
        scenes::registerGameScenes(engine);
        if (autoplay) {
            engine.service<bot::AutoplayBot>().start(autoplay->levels, o.autoplayOptions, [](const std::string& line) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
                ww::Log::info("Autoplay: ", line);
            });
        } else {
            engine.loadSceneNow(scenes::kFirstScene);
        }
        std::optional<FrameLog> frameLog;
        if (o.frameLog) frameLog.emplace();
        FrameLog* frames = frameLog ? &*frameLog : nullptr;
        if (!o.headless) {
            code = runWindowed(engine, o, frames);
        } else if (o.screenshot) {
            code = runHeadlessWithScreenshot(engine, o, frames);
        } else {
            code = runHeadless(engine, o, frames);
        }
        // One figure for memory reports: the most the run held at once.
        if (const std::size_t peak = ww::memory::peakResidentBytes())
            ww::Log::info("Peak resident memory ", (peak + (1u << 19)) >> 20, " MB");
        if (o.report) writeReport(o, engine.service<bot::AutoplayBot>(), seed, code);
        if (frameLog) writeFrameLog(*o.frameLog, *frameLog, code);
    }
    ww::Prefs::uninstall();
    LevelData::uninstall();
    ww::Log::closeFile();
    return code;
}

}  // namespace app
