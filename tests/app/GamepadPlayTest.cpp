// The game played with a gamepad alone, through SDL's own joystick layer: a
// virtual game controller attached in this process (SDL_JoystickAttachVirtualEx)
// is seen by SDL as a real pad, so every press goes through SDL's joystick to
// game-controller mapping, its controller events and the game window's event
// loop, as a player's pad does. Nothing here sets the game's input by hand.
//
// The test reads the screen as a player does (which scene, which dialog,
// where the focus outline is, where the mechanic stands) and answers with the
// pad only.

#include "art/GarageArt.h"
#include "art/YardArt.h"
#include "bot/Navigator.h"
#include "bot/RoadDriver.h"
#include "level/LevelHandler.h"
#include "menus/mainMenuHandler.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Notices.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/kits/VehicleController.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/NoGlContext.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "scenes/ConsentScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "state/MyGameConstants.h"
#include "ui/ControllerLostPause.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

extern char** environ;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An X display of the test's own. SDL hands out joystick events only while
// one of its windows has the keyboard focus; on a display shared with other
// tests' windows the focus can move to theirs at any moment. Started once
// per process, before SDL's video opens a display (SDL keeps that
// connection until the process ends), and stopped at exit.
pid_t g_display = -1;

void stopOwnDisplay() {
    if (g_display <= 0) return;
    kill(g_display, SIGTERM);
    waitpid(g_display, nullptr, 0);
}

bool startOwnDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x720x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Not our output: a test's output ends when the test does.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&g_display, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        g_display = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (g_display > 0 && poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (g_display > 0) std::atexit(stopOwnDisplay);
    if (number.empty()) return false;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

bool ownDisplay() {
    static const bool ok = startOwnDisplay();
    return ok;
}

// A game controller as SDL's virtual joystick driver makes one.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Wrenchworks test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        joystick_ = SDL_JoystickOpen(index);
        id_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
        // Triggers rest at the bottom of their range.
        for (int t : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            axis(t, SDL_JOYSTICK_AXIS_MIN);
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return joystick_ != nullptr; }

    void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void axis(int a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
    void unplug() {
        if (!joystick_) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

bool shown(const ww::SceneObject* o) { return o && o->activeInHierarchy(); }
bool shown(const ww::Ref<ww::SceneObject>& o) { return shown(o.get()); }

class GamepadPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ownDisplay()) WW_NO_GL_CONTEXT("no Xvfb to give the test a display of its own");
        window_ = ww::SdlWindow::create({"Wrenchworks pad test", 1280, 720, false, false, false});
        if (!window_) WW_NO_GL_CONTEXT("no GL window can be opened here");
        ww::Settings s = ww::Settings::active();
        s.ads.loadDelay = 0.2;
        s.ads.interstitialSeconds = 1.0;
        s.ads.videoSeconds = 1.0;
        ww::Settings::setActive(s);
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine_ = std::make_unique<ww::Engine>();
        engine_->input().setWindowSize({1280.0f, 720.0f});
        scenes::registerGameScenes(*engine_);
        engine_->loadSceneNow(scenes::kFirstScene);
        pad_ = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad_->ok()) << SDL_GetError();
        frames(2);
        ASSERT_TRUE(input().gamepadConnected()) << "SDL's controller-added event reached the game";
    }
    void TearDown() override {
        pad_.reset();
        renderer_.reset();
        engine_.reset();
        window_.reset();
        ww::Prefs::uninstall();
        ww::Settings::setActive(ww::Settings{});
    }

    ww::Input& input() { return engine_->input(); }
    ww::Engine& engine() { return *engine_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window_->pollEvents(input());
            engine_->frame(kFrame);
        }
    }
    // Runs frames until `done` holds; false after `seconds` of game frames.
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void press(int button) {
        pad_->button(button, true);
        frames(2);
        pad_->button(button, false);
        frames(2);
    }

    // WW_TEST_SHOTS=DIR keeps what the player saw at each step, to look at.
    void shot(const char* name) {
        const char* dir = std::getenv("WW_TEST_SHOTS");
        if (!dir) return;
        if (!renderer_) {
            renderer_ = std::make_unique<ww::GlRenderer>(*window_);
            renderer_->setUiSource([](ww::Engine& e, ww::UIDrawList& list) {
                list = e.service<ww::UISystem>().buildDrawList(e.input().windowSize());
            });
        }
        renderer_->render(*engine_);
        renderer_->screenshot(std::string(dir) + "/pad-" + name + ".png");
    }

    const ww::Component* focused() {
        for (const ww::FocusNavigator* n : engine_->findAll<ww::FocusNavigator>())
            if (const ww::Component* c = n->focusedControl()) return c;
        return nullptr;
    }
    glm::vec2 centre(const ww::SceneObject& o) {
        const auto* rect = o.getComponent<ww::RectTransform>();
        return rect ? rect->screenRectFor(input().windowSize()).center() : glm::vec2(0.0f);
    }
    // The D-pad toward `target` as the screen shows it, until the focus is
    // on it; false when it never gets there.
    bool focusOn(ww::SceneObject* target) {
        for (int step = 0; step < 12; ++step) {
            if (!shown(target)) return false;
            const ww::Component* now = focused();
            if (now && &now->object() == target) return true;
            if (!now) {
                press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus where the screen starts it
                continue;
            }
            const glm::vec2 d = centre(*target) - centre(now->object());
            press(std::abs(d.x) > std::abs(d.y)
                      ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                      : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP));
        }
        const ww::Component* now = focused();
        return now && &now->object() == target;
    }
    bool choose(ww::SceneObject* target) {
        if (!focusOn(target)) return false;
        press(SDL_CONTROLLER_BUTTON_A);
        return true;
    }
    bool choose(const char* name) { return choose(engine_->findIncludingInactive(name)); }

    const ww::AdService& ads() { return engine_->service<ww::AdService>(); }
    bool advertUp() { return ads().fullScreenAd().has_value(); }
    // B closes an advert once its Close button is there.
    bool closeAdvert() {
        if (!until([&] { return advertUp() && ads().fullScreenAd()->closeAvailable; }, 10.0)) return false;
        press(SDL_CONTROLLER_BUTTON_B);
        return !advertUp();
    }

    LevelHandler* level() { return LevelHandler::LH.get(); }
    uiHandler* hud() { return level() ? level()->uiHandlerScript.get() : nullptr; }

    void stick(glm::vec2 v) {
        pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(v.x * 32767.0f));
        pad_->axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-v.y * 32767.0f));  // SDL's y points down
    }
    // Walks the mechanic with the left stick along a planned path; false
    // when it does not get there in `seconds`.
    bool walkTo(glm::vec3 goal, const std::function<bool()>& arrived, double seconds) {
        ww::SceneObject* mechanic = level()->myPlayer.get();
        auto flat = [](glm::vec3 p) { return glm::vec2(p.x, p.z); };
        bot::WalkPlanner planner(bot::WalkPlanner::obstacles(engine(), mechanic, 0.45f));
        std::vector<glm::vec2> path = planner.plan(flat(mechanic->transform().position()), flat(goal));
        if (path.empty()) path = {flat(goal)};
        std::size_t next = 0;
        const bool got = until(
            [&] {
                if (arrived()) return true;
                const glm::vec2 at = flat(mechanic->transform().position());
                while (next + 1 < path.size() && glm::length(path[next] - at) < 0.5f) ++next;
                const bot::WalkKeys k =
                    bot::keysToward(path[next] - at, level()->mainCam->transform().forward());
                glm::vec2 v(static_cast<float>(k.right) - static_cast<float>(k.left),
                            static_cast<float>(k.forward) - static_cast<float>(k.back));
                stick(glm::length(v) > 0.0f ? v / glm::length(v) : v);
                return false;
            },
            seconds);
        stick({0.0f, 0.0f});
        frames(2);
        return got;
    }

    // Splash to the first level's objective dialog, all by pad.
    void intoLevelOne() {
        ASSERT_TRUE(until([&] { return engine().activeSceneName() == scenes::kConsentScene; }, 20.0));
        frames(30);
        shot("consent");
        // The first press shows the focus on Accept, without accepting
        // anything the player could not see; the next A accepts.
        press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->object().name(), "AcceptButton");
        EXPECT_EQ(engine().activeSceneName(), scenes::kConsentScene);
        shot("consent-focus");
        press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(until([&] { return engine().activeSceneName() == scenes::kMainMenuScene; }, 20.0));
        mainMenuHandler* menu = nullptr;
        ASSERT_TRUE(until(
            [&] {
                menu = mainMenuHandler::mmh.get();
                const auto* play =
                    menu && menu->playButton ? menu->playButton->getComponent<ww::Button>() : nullptr;
                return play && play->isActiveAndEnabled() && play->interactable;
            },
            20.0));
        frames(30);
        shot("main-menu");
        // Reached with the pad: the focus is on Play at once, and A plays.
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(&focused()->object(), menu->playButton.get());
        ASSERT_TRUE(choose(menu->playButton.get()));
        ASSERT_TRUE(until([&] { return shown(menu->characterSelection); }, 10.0));
        frames(60);
        shot("character");
        ww::SceneObject* row = menu->characterSelection->findInChildren("MaleOutfits");
        ASSERT_TRUE(shown(row));
        ASSERT_TRUE(choose(row->findInChildren("SelectButton")));
        ASSERT_TRUE(until([&] { return shown(menu->levelSelection); }, 10.0));
        frames(60);
        shot("levels");
        ASSERT_TRUE(choose(menu->levelSelection->findInChildren("Level0")));
        ASSERT_TRUE(
            until([&] { return engine().activeSceneName() == scenes::kGamePlayScene || advertUp(); }, 20.0));
        if (advertUp()) {
            ASSERT_TRUE(closeAdvert()) << "B closes the interstitial on the way in";
        }
        ASSERT_TRUE(until([&] { return hud() && shown(hud()->ObjectiveDialogue); }, 20.0));
    }

    std::unique_ptr<ww::SdlWindow> window_;
    std::unique_ptr<ww::GlRenderer> renderer_;
    std::unique_ptr<ww::Engine> engine_;
    std::unique_ptr<VirtualPad> pad_;
};

TEST_F(GamepadPlay, APadAlonePlaysFromTheSplashThroughARepairAPauseAndTheDrive) {
    intoLevelOne();
    ASSERT_FALSE(HasFatalFailure());
    frames(60);
    shot("objective");
    press(SDL_CONTROLLER_BUTTON_A);  // OK, focused as the dialog opened
    ASSERT_TRUE(until([&] { return !shown(hud()->ObjectiveDialogue) && hud()->startTimer; }, 10.0));

    // The right stick looks around.
    const glm::vec3 looked = level()->mainCam->transform().forward();
    pad_->axis(SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MAX);
    frames(30);
    pad_->axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frames(2);
    EXPECT_LT(glm::dot(level()->mainCam->transform().forward(), looked), 0.99f) << "the view turned";

    // The wheel: to the shelf, the tool, to the car, and B held until it is done.
    ASSERT_EQ(level()->taskFlowArr.front(), TaskCode::wheelRepair);
    ww::SceneObject* wheelTool = engine().findIncludingInactive("WheelTool");
    ASSERT_TRUE(walkTo(
        level()->pickingUpPosition->position(), [&] { return shown(wheelTool); }, 40.0))
        << "the left stick walks the mechanic to the shelf";
    shot("shelf");
    ASSERT_TRUE(choose(wheelTool));
    ASSERT_TRUE(until([&] { return MyGameConstants::toolInHand == 1; }, 10.0));
    ASSERT_TRUE(walkTo(
        level()->newPosition->transform().position(),
        [&] { return level()->repairingModeOn && level()->rePosition; }, 40.0));
    // At the car, Start pauses (an interstitial first, closed with B) and
    // Start resumes; the repair controls come back with the hint in the
    // pad's words.
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(until([&] { return advertUp() || shown(hud()->PauseDialogue); }, 5.0));
    if (advertUp()) {
        ASSERT_TRUE(closeAdvert());
    }
    ASSERT_TRUE(until([&] { return shown(hud()->PauseDialogue); }, 5.0));
    frames(10);
    shot("paused");
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(shown(hud()->PauseDialogue)) << "Start resumes";
    ASSERT_TRUE(until([&] { return engine().timeScale() == 1.0f; }, 240.0)) << "the count back in ends";

    ww::SceneObject* hint = engine().findIncludingInactive("RepairControls");
    ASSERT_TRUE(shown(hint));
    EXPECT_EQ(hint->findInChildren("Hint")->getComponent<ww::Text>()->text(), "Hold B to repair");
    pad_->button(SDL_CONTROLLER_BUTTON_B, true);
    frames(30);
    shot("repair");
    EXPECT_TRUE(until([&] { return level()->completedTasks == 1; }, 60.0)) << "holding B repairs the wheel";
    pad_->button(SDL_CONTROLLER_BUTTON_B, false);
    frames(10);

    // The test drive: walk to the marker, then triggers and stick.
    ASSERT_TRUE(walkTo(
        level()->newPosition->transform().position(),
        [&] { return shown(level()->driveCar) && !level()->myPlayer->activeSelf(); }, 40.0));
    auto* car = level()->driveCar.get();
    auto* controller = car->getComponent<ww::VehicleController>();
    ASSERT_NE(controller, nullptr);
    const glm::vec3 start = car->transform().position();
    // Off with the right trigger, then Back: back on track, at the start.
    pad_->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    frames(120);
    pad_->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    ASSERT_GT(glm::length(car->transform().position() - start), 3.0f) << "the right trigger drives the car";
    press(SDL_CONTROLLER_BUTTON_BACK);
    frames(120);
    EXPECT_LT(glm::length(car->transform().position() - start), 2.0f) << "Back put the car back on track";

    bot::RoadDriver driver(art::YardLayout::standard(art::GarageLayout{}));
    until(
        [&] {
            if (hud()->islevelComplete) return true;
            const bot::RoadDriver::Keys k = driver.step(car->transform(), controller->speedKmh());
            pad_->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                       k.up ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
            pad_->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                       k.down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
            stick({static_cast<float>(k.right) - static_cast<float>(k.left), 0.0f});
            return false;
        },
        120.0);
    ASSERT_TRUE(hud()->islevelComplete) << "past the checkpoints and parked";
    ASSERT_TRUE(until([&] { return shown(hud()->levelCompleteDialogue); }, 5.0));
    frames(60);
    if (advertUp()) {
        ASSERT_TRUE(closeAdvert()) << "B closes the video once it has played";
    }
    frames(10);
    shot("complete");
    ASSERT_NE(focused(), nullptr) << "the dialog came up for a pad player";
    EXPECT_EQ(focused()->object().name(), "NextButton");
}

TEST_F(GamepadPlay, PullingThePadOutPausesWithANoteAndPluggingItBackWaitsForResume) {
    intoLevelOne();
    ASSERT_FALSE(HasFatalFailure());
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(until([&] { return !shown(hud()->ObjectiveDialogue) && hud()->startTimer; }, 10.0));
    ww::SceneObject* mechanic = level()->myPlayer.get();
    stick({0.0f, 1.0f});
    frames(30);

    pad_->unplug();
    frames(2);
    EXPECT_FALSE(input().gamepadConnected());
    // The keyboard still works: Escape, pushed through SDL's queue as a key
    // would come, closes the interstitial that comes with the pause.
    ASSERT_TRUE(until([&] { return advertUp() && ads().fullScreenAd()->closeAvailable; }, 10.0));
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event key{};
        key.type = type;
        key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&key);
        frames(2);
    }
    EXPECT_FALSE(advertUp());
    ASSERT_TRUE(until([&] { return shown(hud()->PauseDialogue); }, 5.0)) << "pulling the pad pauses";
    ww::SceneObject* note = hud()->PauseDialogue->findInChildren("Note");
    EXPECT_TRUE(shown(note)) << "and says why";
    const glm::vec3 stoodAt = mechanic->transform().position();
    frames(10);
    shot("unplugged");

    // Back in: nothing changes until the player resumes.
    pad_ = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad_->ok());
    frames(120);
    EXPECT_TRUE(input().gamepadConnected());
    EXPECT_TRUE(shown(hud()->PauseDialogue));
    EXPECT_TRUE(shown(note));
    EXPECT_LT(glm::length(mechanic->transform().position() - stoodAt), 0.01f) << "the stick it held let go";
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(shown(hud()->PauseDialogue)) << "Start on the pad plugged back in resumes";
    EXPECT_FALSE(shown(note));
    ASSERT_TRUE(until([&] { return engine().timeScale() == 1.0f; }, 240.0));
    stick({0.0f, 1.0f});
    frames(30);
    EXPECT_GT(glm::length(mechanic->transform().position() - stoodAt), 0.3f) << "and walks again";
}

TEST_F(GamepadPlay, ThePadUsedLastDrivesAndOnlyLosingThatOneCounts) {
    auto second = std::make_unique<VirtualPad>();
    ASSERT_TRUE(second->ok());
    frames(2);
    const long losses = input().gamepadLosses();
    pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
    frames(2);
    ASSERT_FLOAT_EQ(input().gamepadAxis(ww::GamepadAxis::LeftX), -1.0f);

    // A resting stick's drift on the other pad takes nothing over.
    second->axis(SDL_CONTROLLER_AXIS_LEFTX, 6000);
    frames(2);
    EXPECT_FLOAT_EQ(input().gamepadAxis(ww::GamepadAxis::LeftX), -1.0f);
    // A press does, and what the first one held lets go.
    second->button(SDL_CONTROLLER_BUTTON_X, true);
    frames(2);
    EXPECT_TRUE(input().gamepadButton(ww::GamepadButton::X));
    EXPECT_FLOAT_EQ(input().gamepadAxis(ww::GamepadAxis::LeftX), 0.0f);

    // The idle one goes: nothing lost, still connected, the other keeps working.
    pad_->unplug();
    frames(2);
    EXPECT_EQ(input().gamepadLosses(), losses);
    EXPECT_TRUE(input().gamepadConnected());
    EXPECT_TRUE(input().gamepadButton(ww::GamepadButton::X));
    second->button(SDL_CONTROLLER_BUTTON_X, false);
    frames(2);
    EXPECT_FALSE(input().gamepadButton(ww::GamepadButton::X));

    second->button(SDL_CONTROLLER_BUTTON_Y, true);
    frames(2);
    second->unplug();
    frames(2);
    EXPECT_EQ(input().gamepadLosses(), losses + 1);
    EXPECT_FALSE(input().gamepadConnected());
    EXPECT_FALSE(input().gamepadButton(ww::GamepadButton::Y)) << "the pulled pad's button let go";
}

// SDL reaches no touch device under Xvfb, so the fingers are pushed into
// SDL's own queue, as its touch driver would queue them, and come through
// the window's event loop into the game like a real tap.
TEST_F(GamepadPlay, AFingerPushedThroughSdlsQueueTapsAccept) {
    ASSERT_TRUE(until([&] { return engine().activeSceneName() == scenes::kConsentScene; }, 20.0));
    frames(30);
    ww::SceneObject* accept = engine().findIncludingInactive("AcceptButton");
    ASSERT_TRUE(shown(accept));
    const glm::vec2 at = centre(*accept) / input().windowSize();
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = at.x;
        e.tfinger.y = at.y;
        e.tfinger.pressure = 1.0f;
        SDL_PushEvent(&e);
        frames(2);
    }
    EXPECT_EQ(input().lastDevice(), ww::InputDevice::touch);
    EXPECT_TRUE(until([&] { return engine().activeSceneName() == scenes::kMainMenuScene; }, 20.0));
}

// The red bar of saved-game notes sits over every scene; its Dismiss works
// from the pad's left bumper and the X key as from a click, in a menu and
// in a level.
TEST_F(GamepadPlay, TheSavedGameNotesGoWithTheLeftBumperOrTheXKey) {
    auto pushKey = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_X;
        SDL_PushEvent(&e);
    };
    struct Case {
        const char* how;
        const char* scene;
        std::function<void()> dismiss;
    };
    const Case cases[] = {
        {"left bumper", scenes::kMainMenuScene, [&] { press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }},
        {"X key", scenes::kMainMenuScene,
         [&] {
             for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                 pushKey(type);
                 frames(2);
             }
         }},
        {"left bumper", scenes::kGamePlayScene, [&] { press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " in " + c.scene);
        ww::Notices::reset();
        engine().loadSceneNow(c.scene);
        frames(30);
        ww::Notices::post(ww::NoticeKind::writeFailed, "Saving failed (disk full).");
        frames(2);
        ww::SceneObject* bar = engine().findIncludingInactive("SavedGameNotice");
        ASSERT_TRUE(shown(bar));
        press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);  // another button leaves it up
        ASSERT_TRUE(shown(bar));

        c.dismiss();

        EXPECT_FALSE(shown(bar));
        EXPECT_TRUE(ww::Notices::shown().empty());
    }
    ww::Notices::reset();
}

}  // namespace
