// The SDL window the GL renderer draws into: its context, and how SDL's
// events reach ww::Input. Events are pushed into SDL's own queue and drained
// by pollEvents, as the game loop does.

#include "platform/backends/sdl/SdlWindow.h"

#include "platform/input/Input.h"
#include "platform/render/NoGlContext.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

namespace ww {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class GlRendererWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = SdlWindow::create(
            {.title = "GlRendererWindowTest", .width = kWidth, .height = kHeight, .vsync = false});
        if (!window_) WW_NO_GL_CONTEXT("no OpenGL 3.3 context can be created here");
        settle();
    }

    // The window system's own start-up events (map, focus, the pointer
    // entering or leaving) can arrive well after the window opens on a busy
    // X server; one arriving among a test's events would release the
    // pointers it just pressed. So wait until none has come for a while.
    void settle() {
        Uint32 quietSince = SDL_GetTicks();
        const Uint32 giveUp = quietSince + 2000;
        while (SDL_GetTicks() - quietSince < 100 && SDL_GetTicks() < giveUp) {
            if (drainWindowSystem()) quietSince = SDL_GetTicks();
            SDL_Delay(5);
        }
        window_->pollEvents(input_);
        input_.beginFrame();
    }

    // Handles whatever the window system has queued, in a frame of its own;
    // false when it had nothing.
    bool drainWindowSystem() {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return false;
        window_->pollEvents(input_);
        input_.beginFrame();
        return true;
    }

    // The pointer, or a failure (not a crash) when the window dropped it.
    const Pointer& pointer(int id) {
        static const Pointer kNone{};
        const Pointer* p = input_.pointer(id);
        if (!p) ADD_FAILURE() << "pointer " << id << " is gone";
        return p ? *p : kNone;
    }

    // Pushes the events into SDL's queue, drains it and starts a frame.
    bool deliver(std::initializer_list<SDL_Event> events) {
        drainWindowSystem();  // before the test's own, so none lands among them
        for (SDL_Event e : events) {
            if (e.type == SDL_WINDOWEVENT) e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
            SDL_PushEvent(&e);
        }
        const bool running = window_->pollEvents(input_);
        input_.beginFrame();
        return running;
    }

    static SDL_Event key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        return e;
    }
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    std::unique_ptr<SdlWindow> window_;
    Input input_;
};

TEST_F(GlRendererWindowTest, OpensAtTheRequestedSizeWithAModernContext) {
    EXPECT_EQ(window_->windowSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_GE(window_->drawableSize().x, kWidth);
    EXPECT_GE(window_->drawableSize().y, kHeight);
    EXPECT_NE(window_->glVersion().find("Core Profile"), std::string::npos) << window_->glVersion();
    EXPECT_EQ(input_.windowSize(), glm::vec2(kWidth, kHeight));
}

TEST_F(GlRendererWindowTest, KeysArriveByPhysicalPosition) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_Z, Key::Z},
          Case{SDL_SCANCODE_0, Key::Num0}, Case{SDL_SCANCODE_9, Key::Num9},
          Case{SDL_SCANCODE_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_SPACE, Key::Space},
          Case{SDL_SCANCODE_RETURN, Key::Enter}, Case{SDL_SCANCODE_LSHIFT, Key::LeftShift},
          Case{SDL_SCANCODE_LEFT, Key::Left}, Case{SDL_SCANCODE_F12, Key::F12},
          Case{SDL_SCANCODE_F5, Key::F5}, Case{SDL_SCANCODE_COMMA, Key::Comma}}) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        deliver({key(SDL_KEYDOWN, c.code)});
        EXPECT_TRUE(input_.keyDown(c.key));
        EXPECT_TRUE(input_.key(c.key));
        deliver({key(SDL_KEYUP, c.code)});
        EXPECT_TRUE(input_.keyUp(c.key));
        EXPECT_FALSE(input_.key(c.key));
    }
    // Keys the game does not use are dropped, not misread as another key.
    deliver({key(SDL_KEYDOWN, SDL_SCANCODE_F13)});
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(input_.key(static_cast<Key>(k)));
}

TEST_F(GlRendererWindowTest, LeftButtonIsPointerZeroAndRightButtonDrags) {
    deliver({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40)});
    const Pointer* p = input_.pointer(Input::kMousePointer);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->wentDown);
    EXPECT_EQ(p->position, glm::vec2(30, 40));

    deliver({motion(50, 45, 20, 5)});
    p = input_.pointer(Input::kMousePointer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->delta, glm::vec2(20, 5));
    EXPECT_EQ(input_.mousePosition(), glm::vec2(50, 45));
    EXPECT_EQ(window_->takeRightDrag(), glm::vec2(0)) << "no drag without the right button";

    deliver({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 45)});
    p = input_.pointer(Input::kMousePointer);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->wentUp);

    // The right button is no pointer (it would press UI buttons) but drags.
    deliver({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 45), motion(60, 40, 10, -5),
             motion(70, 40, 10, 0)});
    EXPECT_TRUE(window_->rightButtonHeld());
    EXPECT_EQ(input_.pointer(Input::kMousePointer), nullptr);
    EXPECT_EQ(window_->takeRightDrag(), glm::vec2(20, -5));
    EXPECT_EQ(window_->takeRightDrag(), glm::vec2(0));
    deliver({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 70, 40)});
    EXPECT_FALSE(window_->rightButtonHeld());
}

TEST_F(GlRendererWindowTest, FingersBecomePointersInWindowPixels) {
    deliver({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f)});
    const Pointer* first = input_.pointer(SdlWindow::kFirstTouchPointer);
    const Pointer* second = input_.pointer(SdlWindow::kFirstTouchPointer + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->position, glm::vec2(160, 60));
    EXPECT_TRUE(second->wentDown);
    EXPECT_EQ(input_.pointer(Input::kMousePointer), nullptr) << "a touch is not also a mouse click";

    deliver({finger(SDL_FINGERMOTION, 78, 0.2f, 0.9f), finger(SDL_FINGERUP, 77, 0.5f, 0.25f)});
    EXPECT_TRUE(pointer(SdlWindow::kFirstTouchPointer).wentUp);
    EXPECT_NEAR(pointer(SdlWindow::kFirstTouchPointer + 1).position.x, 64.0f, 0.01f);

    // The freed slot goes to the next finger down; the held one keeps its id.
    deliver({finger(SDL_FINGERDOWN, 90, 0.75f, 0.5f)});
    ASSERT_NE(input_.pointer(SdlWindow::kFirstTouchPointer), nullptr);
    EXPECT_EQ(pointer(SdlWindow::kFirstTouchPointer).position, glm::vec2(240, 120));
    EXPECT_TRUE(pointer(SdlWindow::kFirstTouchPointer + 1).down);
}

TEST_F(GlRendererWindowTest, WheelAndGamepadReachInput) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = -32767;  // SDL: pushed away from the player
    SDL_Event trigger{};
    trigger.type = SDL_CONTROLLERAXISMOTION;
    trigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    trigger.caxis.value = 32767;
    deliver({wheel, a, stick, trigger});

    EXPECT_FLOAT_EQ(input_.scrollDelta(), 2.0f);
    EXPECT_TRUE(input_.gamepadButton(GamepadButton::A));
    EXPECT_TRUE(input_.buttonDown("Jump"));
    EXPECT_FLOAT_EQ(input_.gamepadAxis(GamepadAxis::LeftY), 1.0f) << "stick y is up-positive";
    EXPECT_FLOAT_EQ(input_.gamepadAxis(GamepadAxis::RightTrigger), 1.0f);
}

TEST_F(GlRendererWindowTest, LosingFocusLetsGoOfEverything) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    deliver({key(SDL_KEYDOWN, SDL_SCANCODE_W), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)});
    ASSERT_TRUE(input_.key(Key::W));
    deliver({focus});
    EXPECT_FALSE(input_.key(Key::W));
    EXPECT_TRUE(input_.keyUp(Key::W));
    ASSERT_NE(input_.pointer(Input::kMousePointer), nullptr);
    EXPECT_FALSE(pointer(Input::kMousePointer).down);
}

TEST_F(GlRendererWindowTest, F11TogglesFullscreenAndStillReachesTheGame) {
    ASSERT_FALSE(window_->fullscreen());
    deliver({key(SDL_KEYDOWN, SDL_SCANCODE_F11)});
    EXPECT_TRUE(window_->fullscreen());
    EXPECT_TRUE(input_.keyDown(Key::F11));
    SDL_Event repeat = key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    repeat.key.repeat = 1;  // a held key does not flicker the window
    deliver({key(SDL_KEYUP, SDL_SCANCODE_F11), key(SDL_KEYDOWN, SDL_SCANCODE_F11), repeat});
    EXPECT_FALSE(window_->fullscreen());
}

TEST_F(GlRendererWindowTest, ResizingReportsTheNewSizeAndQuitEndsTheLoop) {
    SDL_SetWindowSize(window_->sdlWindow(), 400, 300);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(deliver({}));
    EXPECT_EQ(input_.windowSize(), glm::vec2(400, 300));
    EXPECT_EQ(window_->windowSize(), glm::ivec2(400, 300));
    EXPECT_FALSE(deliver({quit}));
}

}  // namespace
}  // namespace ww
