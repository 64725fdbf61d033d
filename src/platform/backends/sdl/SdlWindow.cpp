/*
 * Opens the game's window with its OpenGL context and turns SDL events into calls on Input. create
 * starts video, opens the window and makes the context current, and hands back nothing if a needed
 * step fails. After that pollEvents is the way in for input: it drains the queue through
 * handleEvent, which passes mouse, touch, controller and window events to their own handlers. Some
 * state lasts between events: which finger holds which touch slot, which controllers are open,
 * which of them drives the game, and the right-button drag gathered until takeRightDrag collects
 * it.
 */
#include "platform/backends/sdl/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"

#include <SDL.h>
// The window makes the GL context and reads what the driver gives; those few
// calls come straight from the GL headers, so the window needs nothing of the
// renderer that draws into it.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ww {

namespace {

// The keys outside the runs of letters, digits and F2 to F10.
constexpr std::pair<SDL_Scancode, Key> kNamedKeys[] = {
    {SDL_SCANCODE_0, Key::Num0},
    {SDL_SCANCODE_KP_0, Key::Num0},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_RETURN2, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_GRAVE, Key::Backquote},
};

// Each run is mapped by offset, so the Key values for letters, digits 1 to 9 and F2 to F10 must
// stay consecutive and in SDL's order: SDL_SCANCODE_C is two past A and becomes Key::A + 2. SDL
// puts 0 after 9, on the main row and the keypad alike, so zero comes from the table. A key found
// nowhere gives Key::Unknown.
Key keyFor(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_KP_1));
    if (code >= SDL_SCANCODE_F2 && code <= SDL_SCANCODE_F10)
        return static_cast<Key>(static_cast<int>(Key::F2) + (code - SDL_SCANCODE_F2));
    for (const auto& [scancode, key] : kNamedKeys)
        if (scancode == code) return key;
    return Key::Unknown;
}

// Returns false for buttons the game has no name for, and then leaves out unset, so callers must
// test the result before reading it.
bool padButtonFor(Uint8 button, GamepadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftBumper;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightBumper;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// SDL axes run -32768..32767 with y pointing down; the game wants y up.
void applyAxis(Input& input, Uint8 axis, Sint16 raw) {
    // Dividing by 32767 takes the lowest raw value, -32768, slightly below -1; the clamp brings it
    // back.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            input.setGamepadAxis(GamepadAxis::LeftX, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            input.setGamepadAxis(GamepadAxis::LeftY, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            input.setGamepadAxis(GamepadAxis::RightX, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            input.setGamepadAxis(GamepadAxis::RightY, -v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers rest at 0 and have no negative half, so anything below zero counts as
            // released.
            input.setGamepadAxis(GamepadAxis::LeftTrigger, std::max(v, 0.0f));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input.setGamepadAxis(GamepadAxis::RightTrigger, std::max(v, 0.0f));
            break;
        default:
            break;
    }
}

#ifdef __EMSCRIPTEN__
// WebGL names itself "WebKit WebGL"; the driver behind it (a GPU, or
// SwiftShader on the CPU) decides the automatic quality, as on the desktop.
EM_JS(char*, unmaskedRenderer, (), {
    var ext = GLctx.getExtension('WEBGL_debug_renderer_info');
    var name = String(GLctx.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});

// The script side allocates the string with _malloc, so it is copied and then freed here; free
// accepts null as well.
std::string browserRenderer() {
    char* name = unmaskedRenderer();
    std::string out = name ? name : "?";
    std::free(name);
    return out;
}
#else
// A variable that is set but empty counts as no display.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
#endif

}  // namespace

// A failure part way returns nullptr, and the destructor then releases whatever had been made. The
// swap interval and the driver strings need a current context, so they come after openWindow.
std::unique_ptr<SdlWindow> SdlWindow::create(const WindowConfig& config) {
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    if (!self->startVideo() || !self->openWindow(config)) return nullptr;
    // A refused swap interval (Xvfb refuses every one) only costs tearing.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);

    // glGetString can return null, which must not reach the std::string constructor.
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    self->glVersion_ = str(GL_VERSION);
#ifdef __EMSCRIPTEN__
    self->glRenderer_ = browserRenderer();
#else
    self->glRenderer_ = str(GL_RENDERER);
#endif
    // Both sizes are logged because they differ on high-density displays, where one window unit
    // spans several drawable pixels.
    const glm::ivec2 win = self->windowSize(), drawable = self->drawableSize();
    Log::info("Window: ", win.x, "x", win.y, " (drawable ", drawable.x, "x", drawable.y, ") on ",
              self->videoDriver(), ", OpenGL ", self->glVersion_, ", ", self->glRenderer_);
    return self;
}

// SDL's video and events, the GL library and, when there is support for
// them, game controllers.
bool SdlWindow::startVideo() {
    // Touches arrive as touches; SDL's mouse copies of them would press the
    // UI twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction: a mouse click must not arrive as a made-up touch too. The hints are
    // set before the video subsystem starts.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a display, go straight to the offscreen EGL driver unless the
    // player chose a driver.
#ifndef __EMSCRIPTEN__
    if (!displayAvailable() && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("Window: cannot start SDL video: ", SDL_GetError());
        return false;
    }
    // One extra hold on the GL library for the whole run, for the same reason
    // the video subsystem is never quit (see the destructor).
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The static runs its load once per process, so later windows reuse the first result, a
    // failure included.
    if (!glLoaded) {
        Log::error("Window: no OpenGL library (", SDL_GetCurrentVideoDriver(), "): ", SDL_GetError());
        return false;
    }
    // Controllers are optional: without them the window still opens. The flag keeps openController
    // from using a subsystem that never started and the destructor from quitting it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        controllersInitialised_ = true;
    else
        Log::info("Window: no game controller support: ", SDL_GetError());
    return true;
}

namespace {

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both. The reset first clears anything an earlier window asked for.
void requestContext() {
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // macOS gives core contexts of version 3.2 and up only when they are forward compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // The sizes are minimums; the driver may choose a format with more bits.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

// The window and its current GL context, of at least the version the game needs.
bool SdlWindow::openWindow(const WindowConfig& config) {
    requestContext();
#ifdef __EMSCRIPTEN__
    // The page's CSS pixels: a phone's three device pixels to one would triple
    // the fill in each direction for text that already reads well.
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen covers the screen at its present resolution instead of switching the
    // display mode.
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A configured size of zero or less is raised to 1 in each direction.
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!window_) {
        Log::error("Window: cannot open a ", config.width, "x", config.height, " window: ", SDL_GetError());
        return false;
    }
    // The members are filled as soon as each object exists, so an early return below leaves them
    // for the destructor to release.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::error("Window: no OpenGL 3.3 core context (", videoDriver(), "): ", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        Log::error("Window: cannot make the GL context current: ", SDL_GetError());
        return false;
    }
#ifndef __EMSCRIPTEN__
    // Epoxy reports the version as ten times the major plus the minor, so 33 means 3.3. It asks
    // the current context, hence the check comes after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        Log::error("Window: the driver gives OpenGL ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                   ", the game needs 3.3");
        return false;
    }
#endif
    return true;
}

// Runs for half-opened windows too, so each handle is tested first. Controllers are closed before
// their subsystem quits, and the context goes before the window it was made for.
SdlWindow::~SdlWindow() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL video and its GL library stay loaded until the process ends.
    // Quitting closes the display (unloading the last GL window unloads the
    // EGL library), and Mesa then unloads its driver: whatever the driver
    // still holds would be reported at exit by the leak checker with no
    // module to name, indistinguishable from a leak of ours. The next window
    // reuses both.
}

// Returns false once a quit event has been seen, but still drains the rest of the queue so that
// Input gets every event of this poll.
bool SdlWindow::pollEvents(Input& input) {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handleEvent(event, input)) running = false;
    // The size is passed on at every poll, so Input has it even when no resize event came.
    const glm::ivec2 size = windowSize();
    input.setWindowSize(glm::vec2(size));
    return running;
}

// Only SDL_QUIT gives false; unknown event types are ignored and count as still running.
bool SdlWindow::handleEvent(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            return false;

        case SDL_KEYDOWN:
            // Holding the key down sends repeats, which would flip fullscreen back and forth, so
            // only the first press counts. The key still goes to Input as an ordinary press
            // afterwards.
            if (!event.key.repeat &&
                input.actions().uses("fullscreen", InputControl::ofKey(keyFor(event.key.keysym.scancode))))
                toggleFullscreen();
            input.pressKey(keyFor(event.key.keysym.scancode));
            break;
        case SDL_KEYUP:
            input.releaseKey(keyFor(event.key.keysym.scancode));
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            handleMouse(event, input);
            break;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.type, event.tfinger, input);
            break;

        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            handleController(event, input);
            break;

        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window, input);
            break;
        default:
            break;
    }
    return true;
}

void SdlWindow::handleMouse(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes from touches carry this id. They are skipped here as
            // well as through the hint, since handleFinger already reports the touch.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    input.pointerDown(Input::kMousePointer, at);
                else
                    input.pointerUp(Input::kMousePointer, at);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                // The right button does not become a pointer press; it only decides whether motion
                // counts as a drag.
                rightHeld_ = down;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.mouseMove(
                glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            // Several motion events can arrive in one poll, so their relative steps add up until
            // takeRightDrag reads them. The y part grows downwards, as SDL gives it.
            if (rightHeld_)
                rightDrag_ +=
                    glm::vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise value keeps the fractions of a step that smooth wheels and trackpads
            // send. A flipped direction means the system has reversed the sign, and negating it
            // undoes that.
            float amount = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            input.scroll(amount);
            break;
        }
        default:
            break;
    }
}

void SdlWindow::handleFinger(std::uint32_t type, const SDL_TouchFingerEvent& finger, Input& input) {
    // SDL gives finger positions as fractions of the window, while Input takes window units: (0.5,
    // 0.25) in an 800x600 window becomes (400, 150).
    const glm::vec2 at = glm::vec2(finger.x, finger.y) * glm::vec2(windowSize());
    // Only a finger going down may claim a slot; motion and lifts have to find the one claimed
    // earlier.
    const int slot = touchSlot(finger.fingerId, type == SDL_FINGERDOWN);
    if (slot < 0) return;  // motion or lift of a finger that went down before the window saw it
    const int id = kFirstTouchPointer + slot;
    if (type == SDL_FINGERDOWN) {
        input.pointerDown(id, at);
    } else if (type == SDL_FINGERMOTION) {
        input.pointerMove(id, at);
    } else {
        // The slot is freed once the lift has been reported, so the next finger to go down can
        // take over this pointer id.
        input.pointerUp(id, at);
        releaseTouchSlot(finger.fingerId);
    }
}

void SdlWindow::handleController(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which holds a device index; for a removed one and for button
            // and axis events it holds the instance id. The two must not be mixed.
            openController(event.cdevice.which);
            input.setGamepadConnected(!controllers_.empty());
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            GamepadButton b;
            // The button is looked up first, so pressing one the game does not know never makes a
            // controller take over. A release from a pad that is not driving is dropped.
            if (padButtonFor(event.cbutton.button, b) && padDrives(event.cbutton.which, down, input))
                input.setGamepadButton(b, down);
            break;
        }
        // A value of 16384 does not yet let another pad take over and 16385 does, so a slightly
        // drifting stick cannot steal control. From the driving pad every value passes, including
        // the return to rest.
        case SDL_CONTROLLERAXISMOTION:
            // Past half way, as Input counts a stick as the player's device.
            if (padDrives(event.caxis.which, std::abs(event.caxis.value) > 16384, input))
                applyAxis(input, event.caxis.axis, event.caxis.value);
            break;
        default:
            break;
    }
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& window, Input& input) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // For this event data1 and data2 are the new width and height. Passing them on at once
            // lets later events in the same poll meet the new size.
            input.setWindowSize(
                glm::vec2(static_cast<float>(window.data1), static_cast<float>(window.data2)));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons let go while another window has the focus may never be reported
            // here, so everything held is released now. The right button is tracked in this class
            // and has to be cleared separately.
            input.releaseAll();
            rightHeld_ = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input.mouseLeave();
            break;
        default:
            break;
    }
}

// Gives a finger a small index that stays the same while it is down, whatever id SDL uses. With
// fingers A and B in slots 0 and 1, lifting A frees 0; a new finger C then takes 0 while B keeps
// 1. Without allocate, an unknown finger gives -1.
int SdlWindow::touchSlot(std::int64_t fingerId, bool allocate) {
    for (std::size_t i = 0; i < fingerSlots_.size(); ++i)
        if (fingerSlots_[i] == fingerId) return static_cast<int>(i);
    if (!allocate) return -1;
    // Free slots, marked -1, are reused first, so the list grows no longer than the largest number
    // of fingers down at once.
    for (std::size_t i = 0; i < fingerSlots_.size(); ++i)
        if (fingerSlots_[i] == -1) {
            fingerSlots_[i] = fingerId;
            return static_cast<int>(i);
        }
    fingerSlots_.push_back(fingerId);
    return static_cast<int>(fingerSlots_.size() - 1);
}

// The entry is marked free rather than erased, because erasing would shift the slots of the
// fingers still down and change their pointer ids.
void SdlWindow::releaseTouchSlot(std::int64_t fingerId) {
    for (auto& f : fingerSlots_)
        if (f == fingerId) f = -1;
}

// A device index is valid only for the moment, as it can shift when devices come and go. The
// instance id stays with the device while it is connected, so that is what gets compared.
void SdlWindow::openController(int deviceIndex) {
    if (!controllersInitialised_ || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;  // already open
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    // A controller that cannot be opened is logged and left out of the list, so it does not count
    // as connected.
    if (!c) {
        Log::warn("Window: cannot open game controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    controllers_.push_back(c);
    const char* name = SDL_GameControllerName(c);
    Log::info("Window: game controller connected: ", name ? name : "unnamed");
}

void SdlWindow::closeController(int instanceId, Input& input) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
    });
    // The device may never have been opened here, for instance a joystick that SDL has no
    // controller mapping for.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(*it);
    controllers_.erase(it);
    Log::info("Window: game controller disconnected (", controllers_.size(), " left)");
    // Losing a pad that was not driving leaves held buttons alone; Input only learns whether a
    // controller remains.
    if (instanceId != drivingPad_) {
        input.setGamepadConnected(!controllers_.empty());
        return;
    }
    // Whatever the pulled controller held must not stay held; the game
    // hears that the player's pad went.
    drivingPad_ = -1;
    // With no driving pad left, the next controller to be really used takes over through
    // padDrives, which then has no earlier pad to release.
    input.gamepadUnplugged(!controllers_.empty());
}

// Tells whether an event from this controller should reach Input, so that two pads do not fight
// over one set of buttons and axes. The driving pad always passes. Another one passes only when
// use says it is really being used, and it becomes the driving pad by that.
bool SdlWindow::padDrives(int instanceId, bool use, Input& input) {
    if (instanceId == drivingPad_) return true;
    if (!use) return false;
    // What the previous pad held is not this one's.
    if (drivingPad_ >= 0) input.releaseGamepad();
    drivingPad_ = instanceId;
    return true;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

// GL calls act on whichever context is current on the calling thread, so this must come before
// drawing if another context was made current there.
void SdlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

// In the units SDL uses for mouse positions. Neither side is ever below 1, so the result can serve
// as a divisor.
glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// In real pixels, the unit a GL viewport needs; on a high-density display this can be larger than
// windowSize.
glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop fullscreen flag includes the bit of ordinary fullscreen, so testing for
    // non-zero is true in either mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// A refusal is only logged, so callers that need the real state should ask fullscreen afterwards.
void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn("Window: cannot ", on ? "enter" : "leave", " fullscreen: ", SDL_GetError());
}

// Expects tightly packed rows of four bytes per pixel, in the order red, green, blue, alpha: a 32
// pixel wide icon has rows of 128 bytes. The cast is there because SDL takes a non-const pointer.
void SdlWindow::setIcon(const Texture& rgba) {
    // SDL copies the pixels, so the surface may wrap the texture's own bytes.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.rgba.data()), rgba.width,
                                           rgba.height, 32, rgba.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        Log::warn("Window: cannot make the icon: ", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // Frees just the surface; the pixels were lent to it and still belong to the texture.
    SDL_FreeSurface(icon);
}

// Reading clears the sum, so each stretch of drag is handed out once and a second call straight
// after gives zero.
glm::vec2 SdlWindow::takeRightDrag() {
    const glm::vec2 d = rightDrag_;
    rightDrag_ = glm::vec2(0.0f);
    return d;
}

// SDL returns null while no video driver is running, so a fixed word stands in for the name.
std::string SdlWindow::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

}  // namespace ww
