#pragma once
// Routes pointers to the UI and builds what the renderer draws of it.
//
// Created by the first Canvas that is enabled (Engine::service<UISystem>()).
// Each frame, right after input is sampled, it routes every pointer:
//   - a pointer that goes down hits the topmost raycast-target graphic under
//     it: canvases by sortOrder (highest first), then graphics in reverse
//     draw order. It is then captured by the nearest PointerHandler (Button,
//     Slider, Joystick, ...) on that graphic's object or its parents, and
//     every later drag and its lift go to that handler (PointerHandler.h);
//   - a pointer that hits no graphic is left to the scene (orbit camera).
// A dialog whose PointerGate says it is closing is not hit at all.
// A captured pointer whose handler is destroyed (a scene load) stays
// captured, with nothing receiving it, until it lifts.
// Then the control under the mouse (when a mouse hovers and is not held
// down) is marked hovered, and InputFollowers read keys and the gamepad.
// Hit tests lay the UI out for Input::windowSize(); the window backend keeps
// it equal to the size it passes to buildDrawList.
//
// While a full-screen modal layer suspends the engine, the phase that routes
// does not run; the layer calls routeOnly() from its modalFrame so its own
// canvas stays usable while the scene's UI stays frozen (captures of the
// frozen UI are resolved once the scene runs again).

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace ww {

class Canvas;
class Graphic;

class UISystem : public EngineService {
public:
    explicit UISystem(Engine& engine);

    // The running engine's UI system, or nullptr when no canvas was ever enabled.
    static UISystem* find();

    void afterInput() override;

    // Routes this frame's pointers to `canvas` alone, if they were not routed
    // yet this frame; returns whether it routed. For a modal overlay while the
    // engine is suspended; in a running frame routing has already happened
    // (with the overlay on top by its sortOrder) and this does nothing.
    bool routeOnly(const Canvas& canvas);

    // The pointer (id as in Input; 0 is the mouse, also when only hovering)
    // is over a raycast-target graphic of an active canvas.
    bool pointerOverUI(int pointerId) const;
    // The pointer went down on the UI and has not lifted before this frame.
    bool isCaptured(int pointerId) const;

    // The topmost raycast-target graphic at `windowPoint` for the engine's
    // window size, or nullptr.
    Graphic* raycast(glm::vec2 windowPoint) const;

    // Quads of every visible graphic of every active canvas, in painter's
    // order, for a window of `windowSize` pixels.
    UIDrawList buildDrawList(glm::vec2 windowSize) const;

    // Visits the visible graphics of one canvas in draw order with their
    // rects and scales (tests, the autoplay bot, custom hit tests).
    using GraphicVisitor = std::function<void(Graphic&, const UIRect&, float scale)>;
    void forEachGraphic(const Canvas& canvas, glm::vec2 windowSize, const GraphicVisitor& visit) const;

    // Registration, done by the components themselves while they are active.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void addFollower(InputFollower& follower);
    void removeFollower(InputFollower& follower);

private:
    struct Capture {
        int pointerId = 0;
        Ref<PointerHandler> handler;  // empty: went down on a graphic with no handler
        Ref<Canvas> canvas;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        bool ended = false;  // lifted this frame; kept so isCaptured holds for the frame
    };

    void route(const Canvas* only);
    void pointerWentDown(const Pointer& p, const Canvas* only);
    void endCapture(Capture& c, glm::vec2 position, bool mayBeOver);
    Capture* captureOf(int pointerId);
    const Capture* captureOf(int pointerId) const;
    // Canvases that draw now, bottom to top.
    std::vector<Canvas*> canvasesInOrder() const;
    Graphic* raycastIn(const Canvas& canvas, glm::vec2 point, glm::vec2 windowSize) const;
    static PointerHandler* handlerFor(Graphic& hit);
    Component* controlUnderMouse(const Canvas* only) const;
    void updateHover(const Canvas* only);

    Engine* engine_;
    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    std::vector<Ref<InputFollower>> followers_;
    std::vector<Capture> captures_;
    Ref<Component> hovered_;
    long routedFrame_ = -1;
};

}  // namespace ww
