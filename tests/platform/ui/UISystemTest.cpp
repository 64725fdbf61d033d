/*
 * These tests check how UISystem picks the graphic under a pointer, which pointers it counts as
 * its own, how a modal layer takes over the routing, and in what order the draw list comes out.
 * Buttons are bound to a CallLog, so the recorded strings show which button got an event and in
 * what order. Input goes in through the engine and is routed when a frame runs.
 */
#include "platform/ui/UISystem.h"

#include "platform/ui/Text.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using Calls = std::vector<std::string>;

// Stands in for the advert overlay: suspends the engine and routes its own
// canvas from modalFrame, as the ad service does.
struct Overlay : ModalLayer {
    UISystem* ui = nullptr;
    Canvas* canvas = nullptr;
    bool blocking() const override { return true; }
    // Only the given canvas is routed, so the scene's buttons get nothing from here.
    void modalFrame(double) override { ui->routeOnly(*canvas); }
};

class UISystemTest : public UITest {
protected:
    // `op` is the operation name as CallLog registers it, such as "pressA"; the log then holds
    // "press A", with a space.
    Button& pressable(const std::string& name, Canvas& on, glm::vec2 topLeft, glm::vec2 size,
                      const char* op) {
        Button& b = button(name, topLeft, size, &on.object());
        b.onPress.push_back(UIBinding::to(*log, op));
        return b;
    }
};

TEST_F(UISystemTest, TopmostGraphicGetsThePointer) {
    // Same canvas: the later sibling draws over the earlier one.
    pressable("back", *canvas, {100.0f, 100.0f}, {200.0f, 200.0f}, "pressA");
    // The buttons overlap from 150 to 300 on both axes. The tap at (200, 200) hits both and goes
    // to the front one; (120, 120) lies on the back one alone.
    pressable("front", *canvas, {150.0f, 150.0f}, {200.0f, 200.0f}, "pressB");
    tap(0, {200.0f, 200.0f});
    tap(0, {120.0f, 120.0f});
    EXPECT_EQ(log->calls, (Calls{"press B", "press A"}));

    // A canvas with a higher sort order wins even though it was made first.
    log->calls.clear();
    Canvas& low = makeCanvas("low", -5);
    pressable("lowButton", low, {600.0f, 100.0f}, {100.0f, 100.0f}, "pressA");
    Canvas& high = makeCanvas("high", 5);
    pressable("highButton", high, {600.0f, 100.0f}, {100.0f, 100.0f}, "pressB");
    // The orders are swapped after both canvases exist, so the current value must decide and not
    // the one they were made with: "low" now stands at 10 against -10 and takes the tap.
    high.sortOrder = -10;
    low.sortOrder = 10;
    tap(0, {650.0f, 150.0f});
    EXPECT_EQ(log->calls, (Calls{"press A"}));
}

TEST_F(UISystemTest, PressesClimbToTheNearestHandlerAndSkipNonTargets) {
    Button& parent = pressable("toolButton", *canvas, {100.0f, 100.0f}, {200.0f, 100.0f}, "pressA");
    // The label covers the whole button and is the topmost target at the tap point, but it has no
    // handler, so the press has to go up to its parent.
    SceneObject& label = element("label", parent.object(), {0.0f, 0.0f}, {200.0f, 100.0f});
    label.addComponent<Text>().setText("Paint");
    SceneObject& glass = element("glass", {0.0f, 0.0f}, {1280.0f, 720.0f});
    glass.addComponent<Image>().raycastTarget = false;  // decoration over everything

    tap(0, {150.0f, 150.0f});

    EXPECT_EQ(log->calls, (Calls{"press A"}));
}

TEST_F(UISystemTest, TracksWhichPointersTheUIOwns) {
    pressable("button", *canvas, {100.0f, 100.0f}, {100.0f, 100.0f}, "pressA");
    // Both pointers go down before a single frame, so ownership must be decided for each pointer
    // separately.
    engine.input().pointerDown(1, {150.0f, 150.0f});
    engine.input().pointerDown(2, {900.0f, 500.0f});
    frame();

    EXPECT_TRUE(ui().isCaptured(1));
    EXPECT_TRUE(ui().pointerOverUI(1));
    EXPECT_FALSE(ui().isCaptured(2));
    EXPECT_FALSE(ui().pointerOverUI(2));

    move(1, {900.0f, 600.0f});  // dragged off the button: still the UI's
    EXPECT_TRUE(ui().isCaptured(1));
    EXPECT_FALSE(ui().pointerOverUI(1));

    // up() already runs the frame in which the pointer lifts, and the capture still holds after
    // it. That lets game code in the same frame see that the release belongs to the UI; the next
    // frame drops it.
    up(1, {900.0f, 600.0f});
    EXPECT_TRUE(ui().isCaptured(1));  // through the frame it lifted in
    frame();
    EXPECT_FALSE(ui().isCaptured(1));
}

TEST_F(UISystemTest, ModalOverlayRoutesItsOwnCanvasWhileTheSceneIsFrozen) {
    Button& tool = pressable("tool", *canvas, {100.0f, 100.0f}, {200.0f, 200.0f}, "pressA");
    tool.onRelease.push_back(UIBinding::to(*log, "releaseA"));
    Canvas& adCanvas = makeCanvas("adCanvas", 100);
    Button& close = button("close", {1200.0f, 20.0f}, {60.0f, 60.0f}, &adCanvas.object());
    close.onClick.push_back(UIBinding::to(*log, "ping"));
    adCanvas.object().setActive(false);
    Overlay overlay;
    overlay.ui = &ui();
    overlay.canvas = &adCanvas;

    down(1, {150.0f, 150.0f});  // holding the tool button when the advert comes up
    adCanvas.object().setActive(true);
    engine.pushModal(&overlay);
    // The lift happens while the scene is frozen, so "release A" must not show up yet. It is
    // delivered only in the frame after the layer is removed, which is why it comes last.
    up(1, {150.0f, 150.0f});
    tap(0, {150.0f, 150.0f});  // the game's button is frozen behind it
    tap(0, {1230.0f, 50.0f});
    EXPECT_EQ(log->calls, (Calls{"press A", "ping"}));

    engine.removeModal(&overlay);
    frame();

    EXPECT_EQ(log->calls, (Calls{"press A", "ping", "release A"}));
}

TEST_F(UISystemTest, DrawListFollowsHierarchyAndSortOrder) {
    Canvas& top = makeCanvas("top", 3);
    // The red channel serves as a label for each image. This canvas is made before the other
    // elements, yet its quad must come last because its sort order is 3 against 0.
    element("topImage", top.object(), {0.0f, 0.0f}, {10.0f, 10.0f}).addComponent<Image>().color.x = 0.3f;
    SceneObject& parent = element("parent", {0.0f, 0.0f}, {10.0f, 10.0f});
    parent.addComponent<Image>().color.x = 0.1f;
    element("child", parent, {0.0f, 0.0f}, {10.0f, 10.0f}).addComponent<Image>().color.x = 0.2f;
    SceneObject& hidden = element("hidden", {0.0f, 0.0f}, {10.0f, 10.0f});
    hidden.addComponent<Image>();
    hidden.setActive(false);

    const UIDrawList list = ui().buildDrawList({1280.0f, 720.0f});

    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_FLOAT_EQ(list.quads[0].color.x, 0.1f);
    EXPECT_FLOAT_EQ(list.quads[1].color.x, 0.2f);
    EXPECT_FLOAT_EQ(list.quads[2].color.x, 0.3f);

    // Disabling the Canvas component alone, with its object still active, takes its image out and
    // leaves parent and child.
    top.setEnabled(false);
    EXPECT_EQ(ui().buildDrawList({1280.0f, 720.0f}).quads.size(), 2u);
}

}  // namespace
}  // namespace ww::test
