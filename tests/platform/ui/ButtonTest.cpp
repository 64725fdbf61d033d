/*
 * Drives buttons with simulated fingers, mouse, keys and pad, then checks the calls they make and
 * how they look. The bindings write to one shared log, so comparing it with a list of strings
 * checks the calls and their order together. Where a test sets input on the engine itself, it runs
 * a frame() before it reads the hover state.
 */
#include "platform/ui/Button.h"
#include "platform/ui/UIStyle.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace ww::test {
namespace {

using Calls = std::vector<std::string>;

// A covers x 100 to 200 and B x 400 to 500, both y 100 to 200, so onA and onB are their centres
// and nowhere lies outside both.
class ButtonTest : public UITest {
protected:
    ButtonTest() {
        a = &button("A", {100.0f, 100.0f}, {100.0f, 100.0f});
        b = &button("B", {400.0f, 100.0f}, {100.0f, 100.0f});
        a->onPress.push_back(UIBinding::to(*log, "pressA"));
        a->onRelease.push_back(UIBinding::to(*log, "releaseA"));
        a->onClick.push_back(UIBinding::to(*log, "ping"));
        b->onPress.push_back(UIBinding::to(*log, "pressB"));
        // B gets no onClick binding: a full click on it logs only press and release, and a ping
        // can come only from A.
        b->onRelease.push_back(UIBinding::to(*log, "releaseB"));
    }
    const glm::vec2 onA{150.0f, 150.0f}, onB{450.0f, 150.0f}, nowhere{800.0f, 600.0f};
    Button* a = nullptr;
    Button* b = nullptr;
};

TEST_F(ButtonTest, ClickNeedsDownAndUpOverTheSameButton) {
    struct Case {
        glm::vec2 from, to;
        Calls expected;
    };
    // Only the first row ends in ping. In the last the finger lifts over A, whose ping would show
    // if the click went to the button under the finger instead of the one pressed.
    const Case cases[] = {
        {onA, onA, {"press A", "release A", "ping"}},
        {onA, nowhere, {"press A", "release A"}},  // slid off: released, no click
        {onA, onB, {"press A", "release A"}},      // lifted over another button
        {nowhere, onA, {}},                        // began elsewhere
        {onB, onA, {"press B", "release B"}},
    };
    for (const Case& c : cases) {
        log->calls.clear();
        down(0, c.from);
        move(0, c.to);
        up(0, c.to);
        EXPECT_EQ(log->calls, c.expected) << c.from.x << " -> " << c.to.x;
    }
}

// Two pointer ids hold both buttons at once, and lifting one must leave the other pressed. A's
// ping comes after its release, which fixes that order too.
TEST_F(ButtonTest, TwoTouchesOnTwoButtonsGivePairsInOrder) {
    down(1, onA);
    down(2, onB);
    EXPECT_TRUE(a->pressed());
    EXPECT_TRUE(b->pressed());

    up(1, onA);
    EXPECT_FALSE(a->pressed());
    EXPECT_TRUE(b->pressed());
    up(2, onB);

    EXPECT_EQ(log->calls, (Calls{"press A", "press B", "release A", "ping", "release B"}));
}

TEST_F(ButtonTest, NonInteractableIgnoresPressesButStillBlocks) {
    // The backdrop spans 1280 x 720 and so lies under A as well. It would log "press B" if the
    // switched-off A let the tap through.
    Canvas& below = makeCanvas("below", -1);
    SceneObject& backdrop = element("backdrop", below.object(), {0.0f, 0.0f}, {1280.0f, 720.0f});
    backdrop.addComponent<Image>();
    backdrop.addComponent<Button>().onPress.push_back(UIBinding::to(*log, "pressB"));
    a->interactable = false;

    tap(0, onA);

    EXPECT_TRUE(log->calls.empty());
    EXPECT_FALSE(a->pressed());
}

TEST_F(ButtonTest, ReleaseArrivesEvenAfterTheButtonWasHidden) {
    down(0, onA);
    a->object().setActive(false);  // the repair finished while the finger stays down
    frame();
    EXPECT_EQ(log->calls, (Calls{"press A"}));

    up(0, onA);

    EXPECT_EQ(log->calls, (Calls{"press A", "release A"}));  // no click on a hidden button
}

TEST_F(ButtonTest, PassesItsIntArgumentOrItsOwnObject) {
    Button& star = button("Star3", {700.0f, 100.0f}, {50.0f, 50.0f});
    star.onClick.push_back(UIBinding::to(*log, "number", OpArg::integer(3)));
    star.onClick.push_back(UIBinding::passingObject(*log, "objectNamed"));

    tap(0, {720.0f, 120.0f});

    EXPECT_EQ(log->calls, (Calls{"number 3", "object Star3"}));
}

// What the draw list shows of button A: its graphic's tint, and the colours
// of the outlines drawn before it, with the bounds of them all.
struct Look {
    glm::vec4 tint{0.0f};
    std::vector<glm::vec4> outlines;
    // Starts inside out, so that the first quad's corners replace both values.
    UIRect extent{glm::vec2(1e9f), glm::vec2(-1e9f)};
};

TEST_F(ButtonTest, ShowsHoverPressFocusDisabledAndSelectedInTheOneStyle) {
    const UIStyle& style = UIStyle::standard();
    // Each quad of A becomes the tint and pushes the one before it into outlines, so the last one
    // counts as the graphic. A zero tint means no quad yet. The loop stops at x 300, between A and
    // B, which relies on A's quads coming first in the list.
    auto lookOfA = [&] {
        Look l;
        for (const UIQuad& q : ui().buildDrawList({1280.0f, 720.0f}).quads) {
            if (q.min.x >= 300.0f) break;  // B's
            if (l.tint != glm::vec4(0.0f)) l.outlines.push_back(l.tint);
            l.tint = q.color;
            l.extent = {glm::min(l.extent.min, q.min), glm::max(l.extent.max, q.max)};
        }
        return l;
    };
    using Colours = std::vector<glm::vec4>;
    EXPECT_EQ(lookOfA().tint, style.normalTint);
    EXPECT_TRUE(lookOfA().outlines.empty());

    engine.input().mouseMove(onA);
    frame();
    EXPECT_EQ(lookOfA().tint, style.hoveredTint);
    EXPECT_EQ(lookOfA().outlines, Colours{style.hoveredOutline.color});
    EXPECT_EQ(lookOfA().extent.min, glm::vec2(100.0f - style.hoveredOutline.width));

    down(0, onA);
    EXPECT_EQ(lookOfA().tint, style.pressedTint);
    EXPECT_TRUE(lookOfA().outlines.empty());
    up(0, onA);

    engine.input().mouseMove(onB);
    frame();
    a->focused = true;
    a->selected = true;
    EXPECT_EQ(lookOfA().tint, style.focusedTint);
    EXPECT_EQ(lookOfA().outlines, (Colours{style.focusedOutline.color, style.selectedOutline.color}))
        << "the focus outline around the selected one";

    // focused is still true here: being disabled overrides its tint and outline, while the
    // selected outline stays.
    a->interactable = false;
    EXPECT_EQ(lookOfA().tint, style.disabledTint);
    EXPECT_EQ(lookOfA().outlines, Colours{style.selectedOutline.color});
}

TEST_F(ButtonTest, HoverFollowsOnlyAMouseThatIsOverTheWindow) {
    engine.input().mouseMove(onA);
    frame();
    EXPECT_TRUE(a->hovered);

    tap(1, onB);  // a finger: a touch screen has no hover
    EXPECT_FALSE(a->hovered);
    EXPECT_FALSE(b->hovered);

    engine.input().mouseMove(onB);
    frame();
    EXPECT_TRUE(b->hovered);
    engine.input().mouseLeave();
    frame();
    EXPECT_FALSE(b->hovered);
}

TEST_F(ButtonTest, HoverWaitsForTheMouseAfterAKeyOrThePad) {
    struct Case {
        const char* name;
        std::function<void(Input&)> use;
    };
    const Case cases[] = {
        {"a key", [](Input& in) { in.pressKey(Key::P); }},
        {"a pad button", [](Input& in) { in.setGamepadButton(GamepadButton::B, true); }},
        {"a stick past half way", [](Input& in) { in.setGamepadAxis(GamepadAxis::RightX, 0.8f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.input().mouseMove(onA);
        frame();
        // Without this, the checks for no hover below would also pass on a button that was never
        // hovered.
        ASSERT_TRUE(a->hovered);

        c.use(engine.input());
        frame();
        EXPECT_FALSE(a->hovered) << "the resting pointer marks nothing";
        engine.input().mouseMove(onA);  // no motion: still not the mouse's turn
        frame();
        EXPECT_FALSE(a->hovered);

        engine.input().mouseMove(onA + glm::vec2(1.0f, 0.0f));
        frame();
        EXPECT_TRUE(a->hovered) << "back with the first motion";
        // Lets go of the case's input and moves off A, so the next case has to gain its hover
        // anew.
        engine.input().releaseAll();
        engine.input().mouseMove(nowhere);
        frame();
    }
}

}  // namespace
}  // namespace ww::test
