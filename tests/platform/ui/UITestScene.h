/*
 * The shared fixture builds an engine, a canvas and a CallLog in its constructor, so a test body
 * can add elements and send pointers at once. The engine owns all objects, and the fixture's
 * pointers only refer to them. Pointer helpers queue an input and then run a frame, in which the
 * UI routes it to bindings that end up as strings in the log. Tests that need several inputs in
 * one frame call engine.input() directly and then frame().
 */
#pragma once
// A headless engine with one canvas (1280x720 reference, window 1280x720,
// scale 1) and helpers to build UI elements and drive pointers as a player
// would, one frame per event.

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace ww::test {

// Records every operation a binding reaches, in order.
struct CallLog : Component {
    std::vector<std::string> calls;

    void ping() { calls.push_back("ping"); }
    void pressA() { calls.push_back("press A"); }
    void releaseA() { calls.push_back("release A"); }
    void pressB() { calls.push_back("press B"); }
    void releaseB() { calls.push_back("release B"); }
    void number(int n) { calls.push_back("number " + std::to_string(n)); }
    void real(float v) { calls.push_back("real " + std::to_string(v)); }
    void objectNamed(SceneObject& o) { calls.push_back("object " + o.name()); }

    std::span<const Operation> operations() const override {
        // The table is static because the returned span only points to it. An operation can be
        // bound by name only if it is listed here, so a new method needs its own entry.
        static constexpr Operation ops[] = {
            op<&CallLog::ping>("ping"),         op<&CallLog::pressA>("pressA"),
            op<&CallLog::releaseA>("releaseA"), op<&CallLog::pressB>("pressB"),
            op<&CallLog::releaseB>("releaseB"), op<&CallLog::number>("number"),
            op<&CallLog::real>("real"),         op<&CallLog::objectNamed>("objectNamed"),
        };
        return ops;
    }
};

class UITest : public ::testing::Test {
protected:
    UITest() {
        // The window size is set before any canvas exists, so that layout has a size to work with
        // from the start.
        engine.input().setWindowSize({1280.0f, 720.0f});
        canvas = &makeCanvas("Canvas", 0);
        log = &engine.createObject("log").addComponent<CallLog>();
    }

    Canvas& makeCanvas(const std::string& name, int sortOrder) {
        Canvas& c = engine.createObject(name).addComponent<Canvas>();
        c.matchWidthOrHeight = 0.0f;
        c.sortOrder = sortOrder;
        return c;
    }

    // An element pinned by its top-left corner at `topLeft` (reference px).
    SceneObject& element(const std::string& name, SceneObject& parent, glm::vec2 topLeft, glm::vec2 size) {
        SceneObject& o = engine.createObject(name, &parent);
        // Anchor and pivot are both (0, 0), so the offset from the parent's corner is the
        // element's own corner. With another pivot, `topLeft` would name some other point of the
        // box.
        o.addComponent<RectTransform>().place({0.0f, 0.0f}, topLeft, size).setPivot({0.0f, 0.0f});
        return o;
    }
    SceneObject& element(const std::string& name, glm::vec2 topLeft, glm::vec2 size) {
        return element(name, canvas->object(), topLeft, size);
    }

    // The Image gives the button something for a pointer to hit; the Button on the same object
    // handles the press. Without a parent it goes on the fixture's own canvas.
    Button& button(const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                   SceneObject* parent = nullptr) {
        SceneObject& o = element(name, parent ? *parent : canvas->object(), topLeft, size);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }

    UISystem& ui() { return engine.service<UISystem>(); }

    void frame() { engine.frame(1.0 / 60.0); }
    void down(int id, glm::vec2 p) {
        engine.input().pointerDown(id, p);
        frame();
    }
    void move(int id, glm::vec2 p) {
        engine.input().pointerMove(id, p);
        frame();
    }
    void up(int id, glm::vec2 p) {
        engine.input().pointerUp(id, p);
        frame();
    }
    // Takes two frames, one for the press and one for the lift, so the UI sees each as an event of
    // its own.
    void tap(int id, glm::vec2 p) {
        down(id, p);
        up(id, p);
    }

    Engine engine;
    Canvas* canvas = nullptr;
    CallLog* log = nullptr;
};

}  // namespace ww::test
