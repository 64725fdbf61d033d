#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (functions through
// libepoxy), and the translation of SDL's events into ww::Input.
//
// Sizes come in two units. Window pixels are what the UI lays out in and what
// pointers report; drawable pixels are what the GL framebuffer holds. They
// differ on HiDPI screens (a 1280x720 window may have a 2560x1440 drawable).
//
// Without a display (DISPLAY and WAYLAND_DISPLAY unset) SDL falls back to its
// offscreen EGL driver, so tests and benchmarks get a real GL context in CI
// without Xvfb.
//
// Events, as the game sees them through Input:
//   keys          by scancode (physical position: WASD stays WASD on AZERTY);
//                 F11 also toggles desktop fullscreen
//   mouse left    pointer 0 (Input::kMousePointer); motion moves it
//   mouse right   not a pointer (it would click UI buttons): held state and
//                 drag distance are read from this window
//   wheel         Input::scroll, positive away from the player
//   touch         pointer kFirstTouchPointer + finger slot (0 for the first
//                 finger down, the lowest free slot for the next); SDL's
//                 mouse events synthesised from touches are dropped
//   gamepad       game controllers as SDL adds and removes them; the one
//                 used last (a button, or a stick or trigger past half
//                 way) feeds the one gamepad state and the others wait;
//                 pulling that one out lets go of its input and counts
//                 as a loss (Input::gamepadLosses); stick y is
//                 up-positive, triggers 0..1
//   resize        Input::setWindowSize in window pixels
//   focus lost    Input::releaseAll, so no key stays stuck down

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name for its type

namespace ww {

class Input;
struct Texture;

struct WindowConfig {
    std::string title = "Wrenchworks";
    int width = 1280;  // window pixels; values below 1 become 1
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen (no mode change)
    bool vsync = true;        // requested; a driver that refuses it is not an error
    bool resizable = true;
};

class SdlWindow {
public:
    // First id of touch pointers; the mouse is pointer 0.
    static constexpr int kFirstTouchPointer = 1000;

    // Opens the window and makes its GL context current. Returns null, with a
    // log line naming SDL's reason, when no window or no 3.3 core context can
    // be had (no display and no EGL, a driver below 3.3).
    static std::unique_ptr<SdlWindow> create(const WindowConfig& config = {});

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // Drains SDL's event queue into `input` (see the table above). Returns
    // false once the player asked to quit (window closed, SIGINT).
    bool pollEvents(Input& input);
    // Translates one event; pollEvents calls it for each. False on quit.
    bool handleEvent(const SDL_Event& event, Input& input);

    // Shows the back buffer (waits for vsync when it was granted).
    void swap();
    void makeCurrent();

    glm::ivec2 windowSize() const;    // window pixels
    glm::ivec2 drawableSize() const;  // framebuffer pixels
    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    // The icon the window manager shows in the task bar and the switcher.
    void setIcon(const Texture& rgba);

    // The right mouse button: held now, and the motion (window pixels) made
    // while it was held since the last call of takeRightDrag().
    bool rightButtonHeld() const { return rightHeld_; }
    glm::vec2 takeRightDrag();

    // Name of SDL's video driver ("x11", "wayland", "offscreen").
    std::string videoDriver() const;
    // GL_VERSION and GL_RENDERER of the context, for the log and bug reports.
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }

    SDL_Window* sdlWindow() const { return window_; }

private:
    SdlWindow() = default;
    bool startVideo();
    bool openWindow(const WindowConfig& config);
    void handleMouse(const SDL_Event& event, Input& input);
    void handleFinger(std::uint32_t type, const SDL_TouchFingerEvent& finger, Input& input);
    void handleController(const SDL_Event& event, Input& input);
    void handleWindowEvent(const SDL_WindowEvent& window, Input& input);
    int touchSlot(std::int64_t fingerId, bool allocate);
    void releaseTouchSlot(std::int64_t fingerId);
    void openController(int deviceIndex);
    void closeController(int instanceId, Input& input);
    // Whether an event of controller `instanceId` reaches the game: the one
    // in use does; another takes over when it is really used (`use`).
    bool padDrives(int instanceId, bool use, Input& input);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool controllersInitialised_ = false;
    std::vector<_SDL_GameController*> controllers_;
    int drivingPad_ = -1;                    // instance id of the controller used last; -1 before any
    std::vector<std::int64_t> fingerSlots_;  // finger id per slot; -1 = free
    bool rightHeld_ = false;
    glm::vec2 rightDrag_{0.0f};
    std::string glVersion_, glRenderer_;
};

}  // namespace ww
