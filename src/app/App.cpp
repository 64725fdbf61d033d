#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/FrameLog.h"

#include "art/AppIcon.h"
#include "bot/AutoplayBot.h"
#include "bot/CareerReport.h"
#include "bot/LevelList.h"
#include "level/LevelData.h"
#include "level/TaskCode.h"
#include "platform/audio/AudioMixer.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/backends/sdl_mixer/SdlMixerBackend.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Notices.h"
#include "platform/core/Random.h"
#include "platform/kits/Joystick.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SharedArt.h"
#include "state/SavedGameRepair.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// What ww_where() reads.
#include "art/GarageArt.h"
#include "art/YardArt.h"
#include "bot/Navigator.h"
#include "level/LevelHandler.h"
#include "platform/kits/VehicleController.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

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

// Earlier versions took a relative XDG_DATA_HOME as given; the XDG rules say
// to ignore it. A saved game left there is not used now, so the player hears
// where it is rather than finding the game started afresh without a word.
void noteIgnoredSavedGame() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (!xdg || !*xdg || std::filesystem::path(xdg).is_absolute()) return;
    const std::filesystem::path old = std::filesystem::path(xdg) / "wrenchworks" / "preferences.sqlite3";
    std::error_code ec;
    if (!std::filesystem::exists(old, ec)) return;
    tell("XDG_DATA_HOME=" + std::string(xdg) + " is not an absolute path, so it is ignored: the saved game " +
         std::filesystem::absolute(old, ec).string() + " is not used (--data-dir " +
         std::filesystem::absolute(old.parent_path(), ec).string() + " plays it)");
}

// A folder the player named must be usable, or the run stops before writing
// anything anywhere; the default folder failing only costs the saving, which
// the preference store reports. A run kept in memory creates no folder.
std::optional<std::filesystem::path> prepareDataDir(const AppOptions& o, bool inMemory) {
    if (o.dataDir && o.dataDir->empty()) {
        std::fprintf(stderr, "wrenchworks: --data-dir: an empty name is not a folder\n");
        return std::nullopt;
    }
    std::filesystem::path dir =
        o.dataDir ? std::filesystem::path(*o.dataDir) : std::filesystem::path(defaultDataDir());
    if (!o.dataDir) noteIgnoredSavedGame();
    if (inMemory) return dir;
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

// The words of the notice for a refused settings file: its first fault (the
// home folder as "~", so that it fits the bar), and how many more the log has.
std::string refusedSettingsNote(const std::string& error) {
    const std::size_t end = error.find('\n');
    std::string fault = error.substr(0, end);
    if (const char* home = std::getenv("HOME"); home && *home && fault.starts_with(std::string(home) + "/"))
        fault = "~" + fault.substr(std::strlen(home));
    std::string note = "Settings file not used, the built-in settings are: " + ww::Log::escaped(fault);
    if (end != std::string::npos) {
        const auto more = std::count(error.begin() + static_cast<std::ptrdiff_t>(end), error.end(), '\n');
        note += ww::Log::concat(" (", more, more == 1 ? " more fault" : " more faults", " in the log)");
    }
    return note;
}

// --settings names the file, and a broken one stops the run. Without it the
// player's own file is read when there is one; a broken one is set aside
// for this run with a notice on screen, since a player who starts the game
// from the desktop's menu never sees what it prints.
bool loadSettings(const AppOptions& o) {
    std::string file;
    bool found = o.settingsFileFound;
    if (o.settingsFile) {
        file = *o.settingsFile;
    } else if (const std::optional<std::filesystem::path> own = defaultSettingsFile()) {
        std::error_code ec;
        if (!std::filesystem::exists(*own, ec)) return true;
        file = own->string();
        found = true;
        ww::Log::info("Settings from ", file);
    } else {
        return true;
    }
    ww::SettingsResult r = ww::Settings::load(file);
    if (!r.ok()) {
        if (!found) {
            std::fprintf(stderr, "wrenchworks: settings refused:\n%s\n", r.error.c_str());
            return false;
        }
        ww::Log::error("Settings refused, the built-in ones are used:\n", r.error);
        ww::Notices::post(ww::NoticeKind::settingsRefused, refusedSettingsNote(r.error));
        return true;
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
    ww::Log::runStart(ww::Log::concat("Wrenchworks ", versionText(), " run: seed ", seed,
                                      " (replay with --seed ", seed, "), data directory ", dir.string(),
                                      inMemory ? " (preferences kept in memory)" : ""));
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
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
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

// True when this copy owns the saved game (holds its lock).
bool installPreferences(const std::filesystem::path& dir) {
    using Outcome = ww::SqlitePreferenceStore::Outcome;
    auto opened = ww::SqlitePreferenceStore::open(dir / "preferences.sqlite3");
    if (!opened.message.empty()) tell(opened.message);
    ww::Prefs::install(std::move(opened.store));
    SavedGameRepair::run();
    return opened.outcome == Outcome::opened || opened.outcome == Outcome::replacedCorrupt;
}

// Only the copy that owns the saved game writes (and rotates) the main log;
// any other copy (a second one on the same saved game)
// writes its own, so two copies never rotate one file under each other.
std::string logFileName(bool ownsSavedGame) {
    return ownsSavedGame ? "wrenchworks.log" : "wrenchworks.second.log";
}

// The log goes with the saved game when --data-dir names a folder, else to
// the state folder. A log that earlier versions kept beside the saved game is
// left where it is, and the new log says where, once, when it begins.
// A run kept in memory writes no log file at all; the lines so far wait for
// the file, whose name depends on who owns the saved game.
// (Unused in the browser, whose log is the console.)
[[maybe_unused]] void openLog(const AppOptions& o, const std::filesystem::path& dataDir, bool inMemory,
                              bool owner) {
    if (inMemory) return;
    namespace fs = std::filesystem;
    const fs::path dir = o.dataDir ? dataDir : fs::path(defaultStateDir());
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / logFileName(owner);
    const bool fresh = !fs::exists(file, ec);
    ww::Log::openFile(file.string());
    const fs::path old = dataDir / "wrenchworks.log";
    if (fresh && owner && !o.dataDir && fs::exists(old, ec))
        ww::Log::info("The log of earlier versions stays at ", old.string(), "; from now on the log is ",
                      file.string());
}

// Whether the run goes on: a bot's run ends with its last level.
bool running(ww::Engine& engine, const AppOptions& o, long frame) {
    if (g_stop || engine.quitRequested() || ww::Notices::quitRequested() || (o.frames && frame >= *o.frames))
        return false;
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
        log_->record(std::chrono::duration<double, std::milli>(now - last_).count(),
                     engine.activeSceneName());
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

// "auto" follows the frame time where a frame costs its pixels: at low
// quality on a software rasteriser. Elsewhere the scene keeps the window's
// resolution.
void chooseResolution(ww::GlRenderer& renderer, const ww::SdlWindow& window) {
    const int wanted = ww::Settings::active().graphics.resolution;
    if (wanted != ww::Settings::Graphics::kAutoResolution) {
        renderer.setSceneResolution(wanted);
        ww::Log::info("Scene resolution: ", wanted, " % (from the settings file)");
        return;
    }
    const bool follow = renderer.quality() == ww::RenderQuality::low &&
                        ww::GlRenderer::softwareRasteriser(window.glRenderer());
    renderer.setAutoResolution(follow);
    ww::Log::info(follow ? "Scene resolution: auto, from 100 % down to 50 % while frames run late"
                         : "Scene resolution: 100 % (auto)");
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
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (it fills the browser's window); a resizable
    // SDL window follows it. Fullscreen is the page's to ask for, on a tap.
    config.width = EM_ASM_INT({ return window.innerWidth; });
    config.height = EM_ASM_INT({ return window.innerHeight; });
    config.resizable = true;
    config.fullscreen = false;
#endif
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
    chooseResolution(*d.renderer, *d.window);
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
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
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

#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls one frame per animation frame, and
// run() returns at once, leaving this alive as long as the page.
struct BrowserRun {
    explicit BrowserRun(const AppOptions& options) : o(options) {}
    AppOptions o;
    ww::Engine engine;
    std::optional<Display> display;
    Clock::time_point last = Clock::now();
    long frame = 0;
    // ?frame-stats=1: frame intervals and the game's share of them, in ms.
    std::vector<double> intervals, work;
};

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The browser draws on its own time: the interval between two frames is the
// frame's cost as the player sees it (at most the display's rate), the work
// the part spent in the game's code, WebGL calls included.
void recordFrameStats(BrowserRun& r, double intervalMs, double workMs) {
    constexpr std::size_t kWindow = 300;  // frames per line: five seconds at 60 fps
    r.intervals.push_back(intervalMs);
    r.work.push_back(workMs);
    if (r.intervals.size() < kWindow) return;
    ww::Log::info("Frame stats over ", kWindow, " frames in ", r.engine.activeSceneName(),
                  ": median interval ", median(r.intervals), " ms, median work ", median(r.work), " ms");
    r.intervals.clear();
    r.work.clear();
}

// The page reads the exit code (a test waits for the bot's end this way).
void endInBrowser(BrowserRun& r) {
    emscripten_cancel_main_loop();
    const int code = exitCode(r.engine);
    ww::Log::info("Run ended with exit code ", code);
    EM_ASM({ Module.wwExitCode = $0; if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}

void browserFrame(void* arg) {
    auto& r = *static_cast<BrowserRun*>(arg);
    if (!running(r.engine, r.o, r.frame) || !r.display->window->pollEvents(r.engine.input())) {
        endInBrowser(r);
        return;
    }
    const auto now = Clock::now();
    // A tab in the background gets no frames: the first one back is one long
    // step, which the engine clamps as it does any stall.
    r.engine.frame(std::chrono::duration<double>(now - r.last).count());
    if (r.o.frameStats && r.frame > 0)
        recordFrameStats(r, std::chrono::duration<double, std::milli>(now - r.last).count(),
                         std::chrono::duration<double, std::milli>(Clock::now() - now).count());
    r.last = now;
    if (r.frame++ == 0) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
        ww::Log::info("First frame drawn ", static_cast<long>(ms), " ms after start");
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame($0); }, ms);
    }
}

BrowserRun* g_browserRun = nullptr;

// "Parent/Child" names up to the scene's root, so a test can tell two OK
// buttons of two dialogs apart.
std::string pathOf(const ww::SceneObject& object) {
    std::string path = object.name();
    for (const ww::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

void appendControl(std::string& json, const ww::Component& control, glm::vec2 window) {
    const auto* rect = control.object().getComponent<ww::RectTransform>();
    if (!rect) return;
    const ww::UIRect r = rect->screenRectFor(window);
    if (json.size() > 1) json += ",";
    json +=
        ww::Log::concat("{\"path\":\"", ww::Log::escaped(pathOf(control.object())), "\",\"x\":", r.min.x,
                        ",\"y\":", r.min.y, ",\"w\":", r.max.x - r.min.x, ",\"h\":", r.max.y - r.min.y, "}");
}

int runInBrowser(std::unique_ptr<BrowserRun> owned) {
    BrowserRun& r = *owned;
    g_browserRun = &r;
    r.display = openDisplay(r.engine, false);
    if (!r.display) return 1;
    installSound(r.engine);
    r.engine.setPresenter(r.display->renderer.get());
    // Released on purpose: the page's life is the run's.
    emscripten_set_main_loop_arg(browserFrame, owned.release(), 0, 0);
    return 0;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// A floor point as JSON: [x, z].
std::string jsonPoint(glm::vec3 p) { return ww::Log::concat("[", p.x, ",", p.z, "]"); }

std::string jsonPoints(const std::vector<glm::vec2>& ps) {
    std::string out = "[";
    for (const glm::vec2 p : ps) out += (out.size() > 1 ? "," : "") + jsonPoint({p.x, 0.0f, p.y});
    return out + "]";
}

// The way a player picks round what stands on the floor: the bot's own
// planner, toward the marker with the job's tool in hand (or on the drive),
// else the shelf. Empty when there is nowhere to go.
std::string routeJson(const LevelHandler& level, ww::Engine& engine, ww::SceneObject& mechanic) {
    const TaskCode due =
        level.completedTasks >= 0 && static_cast<std::size_t>(level.completedTasks) < level.taskFlowArr.size()
            ? level.taskFlowArr[static_cast<std::size_t>(level.completedTasks)]
            : TaskCode::none;
    const bool toMarker = due == TaskCode::testDrive ||
                          (due != TaskCode::none && MyGameConstants::toolInHand == taskNumber(due));
    const ww::SceneObject* markerObject = level.newPosition.get();
    std::optional<glm::vec3> goal;
    if (toMarker && markerObject) goal = markerObject->transform().position();
    if (!toMarker && level.pickingUpPosition) goal = level.pickingUpPosition->position();
    if (!goal) return "";
    const glm::vec3 at = mechanic.transform().position();
    bot::WalkPlanner planner(bot::WalkPlanner::obstacles(engine, &mechanic, 0.45f));
    return ",\"route\":" + jsonPoints(planner.plan({at.x, at.z}, {goal->x, goal->z}));
}

// The drive car, the yard's road and its parking bay.
std::string driveCarJson(const ww::SceneObject& car) {
    const auto* controller = car.getComponent<ww::VehicleController>();
    const art::YardLayout yard = art::YardLayout::standard(art::GarageLayout{});
    std::vector<glm::vec2> road;
    for (const glm::vec3 p : yard.centreline) road.push_back({p.x, p.z});
    return ",\"car\":{\"at\":" + jsonPoint(car.transform().position()) +
           ",\"forward\":" + jsonPoint(car.transform().forward()) +
           ww::Log::concat(",\"kmh\":", controller ? controller->speedKmh() : 0.0f) +
           ",\"road\":" + jsonPoints(road) + ",\"parking\":" + jsonPoint(yard.parking.position) +
           ww::Log::concat(",\"parkingYaw\":", yard.parking.yawDegrees, "}");
}

}  // namespace

// What the page can ask the running game, for tests that play it by touch
// as a player does: where the buttons a player could press are now (the
// tests tap there with the browser's own touch events), and what the
// preference store holds. Neither changes anything.
extern "C" {

// The buttons that take a press now and the joysticks shown, as JSON:
// [{"path","x","y","w","h"}] in CSS pixels of the canvas, y down. Nothing
// while an advert holds the screen.
EMSCRIPTEN_KEEPALIVE const char* ww_controls() {
    static std::string json;
    json = "[";
    if (g_browserRun && !g_browserRun->engine.suspended()) {
        ww::Engine& engine = g_browserRun->engine;
        const glm::vec2 window = engine.input().windowSize();
        for (const ww::Button* b : engine.findAll<ww::Button>())
            if (b->interactable && b->isActiveAndEnabled()) appendControl(json, *b, window);
        for (const ww::Joystick* j : engine.findAll<ww::Joystick>())
            if (j->isActiveAndEnabled()) appendControl(json, *j, window);
    }
    json += "]";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int ww_preference_int(const char* key, int fallback) {
    return ww::Prefs::getInt(key, fallback);
}

// Where things stand in the level, as a player sees them on screen, so a
// test can steer the on-screen joystick and the pedals toward them and
// re-aim as it goes: the mechanic, the camera's heading, the shelf, the
// job's marker, the way round the car and the walls to whichever of the two
// is due, the drive car, the yard's road and its parking bay, and how far
// the level's check list has got. Floor points are [x, z]. "{}" outside a
// level.
EMSCRIPTEN_KEEPALIVE const char* ww_where() {
    static std::string json;
    json = "{}";
    LevelHandler* level = LevelHandler::LH.get();
    if (!g_browserRun || !level || g_browserRun->engine.activeSceneName() != scenes::kGamePlayScene)
        return json.c_str();
    json = "{\"tasksDone\":" + std::to_string(level->completedTasks) +
           ",\"tasks\":" + std::to_string(level->taskFlowArr.size()) +
           ",\"toolInHand\":" + std::to_string(MyGameConstants::toolInHand);
    const uiHandler* ui = level->uiHandlerScript.get();
    json +=
        ww::Log::concat(",\"complete\":", ui && ui->islevelComplete ? "true" : "false",
                        ",\"failed\":", ui && ui->islevelFailed ? "true" : "false",
                        ",\"repairing\":", level->repairingModeOn && level->rePosition ? "true" : "false");
    ww::SceneObject* mechanic = level->myPlayer.get();
    const bool walking = mechanic && mechanic->activeInHierarchy();
    if (walking) json += ",\"mechanic\":" + jsonPoint(mechanic->transform().position());
    if (ww::SceneObject* cam = level->mainCam.get())
        json += ",\"cameraForward\":" + jsonPoint(cam->transform().forward());
    if (level->pickingUpPosition) json += ",\"shelf\":" + jsonPoint(level->pickingUpPosition->position());
    if (level->newPosition) json += ",\"marker\":" + jsonPoint(level->newPosition->transform().position());
    if (walking) json += routeJson(*level, g_browserRun->engine, *mechanic);
    ww::SceneObject* car = level->driveCar.get();
    if (car && car->activeInHierarchy()) json += driveCarJson(*car);
    json += "}";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ww_scene() {
    static std::string name;
    name = g_browserRun ? g_browserRun->engine.activeSceneName() : "";
    return name.c_str();
}

}  // extern "C"
#endif

namespace {

// The game's folder under an XDG base directory: $variable when it holds an
// absolute path (the XDG rules say to ignore a relative one), else
// $HOME/fallback; nothing without either.
std::optional<std::filesystem::path> xdgFolder(const char* variable, const char* fallback) {
    if (const char* xdg = std::getenv(variable); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "wrenchworks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / fallback / "wrenchworks";
    return std::nullopt;
}

}  // namespace

std::string defaultDataDir() {
    const std::optional<std::filesystem::path> dir = xdgFolder("XDG_DATA_HOME", ".local/share");
    return dir ? dir->string() : "wrenchworks-data";
}

std::string defaultStateDir() {
    const std::optional<std::filesystem::path> dir = xdgFolder("XDG_STATE_HOME", ".local/state");
    return dir ? dir->string() : defaultDataDir();
}

std::optional<std::filesystem::path> defaultSettingsFile() {
    const std::optional<std::filesystem::path> dir = xdgFolder("XDG_CONFIG_HOME", ".config");
    if (!dir) return std::nullopt;
    return *dir / "settings.toml";
}

std::string defaultSettingsText() {
    const std::optional<std::filesystem::path> file = defaultSettingsFile();
    return file ? file->string() : "none (HOME is not set)";
}

namespace {

// The levels --autoplay names, or nothing without it; false, with a line on
// stderr, when the options are refused.
bool readAutoplay(const AppOptions& o, std::optional<bot::LevelListResult>& autoplay) {
    if (const std::string fault = autoplayOptionFault(o); !fault.empty()) {
        std::fprintf(stderr, "wrenchworks: %s\n", fault.c_str());
        return false;
    }
    if (!o.autoplay) return true;
    autoplay = bot::parseLevelList(*o.autoplay, LevelData::kLevelCount);
    if (!autoplay->ok()) {
        std::fprintf(stderr, "wrenchworks: %s: %s\n",
                     o.autoplayOptions.throughMenus ? "--autoplay" : "--autoplay-direct",
                     ww::Log::escaped(autoplay->error).c_str());
        return false;
    }
    return true;
}

// Settings, then the quality the command line asked for, then the levels.
bool loadGameData(const AppOptions& o) {
    if (!loadSettings(o)) return false;
    if (o.quality) {
        ww::Settings settings = ww::Settings::active();
        settings.graphics.quality = *o.quality;
        ww::Settings::setActive(settings);
    }
    return loadLevels(o);
}

void installStores(const AppOptions& o, const std::filesystem::path& dir, bool inMemory) {
    bool owner = false;
    if (inMemory)
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    else
        owner = installPreferences(dir);
#ifndef __EMSCRIPTEN__
    openLog(o, dir, inMemory, owner);
#else
    (void)o;
    (void)owner;  // in the browser the console is the log
#endif
}

void prepareProcess(const AppOptions& o) {
    if (o.headless) {
        // No browser from a headless run: say what would have opened.
        ww::WebPages::setLauncher([](const std::string& url) {
            ww::Log::info("Headless: not opening ", url);
            return true;
        });
    }
    // An output read through a pipe or FIFO whose reader left fails its
    // write with a message instead of ending the game unseen.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

void startFirstScene(ww::Engine& engine, const AppOptions& o,
                     const std::optional<bot::LevelListResult>& autoplay) {
    scenes::registerGameScenes(engine);
    if (!autoplay) {
        engine.loadSceneNow(scenes::kFirstScene);
        return;
    }
    engine.service<bot::AutoplayBot>().start(autoplay->levels, o.autoplayOptions,
                                             [](const std::string& line) {
                                                 std::printf("%s\n", line.c_str());
                                                 std::fflush(stdout);
                                                 ww::Log::info("Autoplay: ", line);
                                             });
}

// Plays until the run ends, then writes what was asked for about it.
int playAndReport(ww::Engine& engine, const AppOptions& o, std::uint64_t seed) {
    std::optional<FrameLog> frameLog;
    if (o.frameLog) frameLog.emplace();
    FrameLog* frames = frameLog ? &*frameLog : nullptr;
    int code = 0;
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
    return code;
}

}  // namespace

int run(const AppOptions& o) {
    ww::memory::tuneAllocator();
    std::optional<bot::LevelListResult> autoplay;
    if (!readAutoplay(o, autoplay)) return 2;
    const bool inMemory = autoplay && !o.dataDir;  // a bot's coins and unlocks are not the player's
    const std::optional<std::filesystem::path> dataDir = prepareDataDir(o, inMemory);
    if (!dataDir) return 2;
    if (!loadGameData(o)) return 2;
    const std::uint64_t seed = seedRandom(o);
    logRunStart(seed, *dataDir, inMemory);
    installStores(o, *dataDir, inMemory);
    prepareProcess(o);

    // A window shows the splash while the shared art is made; a headless run
    // has no frames to keep smooth.
    std::optional<scenes::SharedArtMaker> sharedArt;
    if (!o.headless) sharedArt.emplace();

    int code = 0;
    {
#ifdef __EMSCRIPTEN__
        auto browser = std::make_unique<BrowserRun>(o);
        ww::Engine& engine = browser->engine;
#else
        ww::Engine engine;
#endif
        startFirstScene(engine, o, autoplay);
#ifdef __EMSCRIPTEN__
        return runInBrowser(std::move(browser));
#endif
        code = playAndReport(engine, o, seed);
    }
    ww::Prefs::uninstall();
    LevelData::uninstall();
    ww::Log::closeFile();
    return code;
}

}  // namespace app
