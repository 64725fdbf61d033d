#include "platform/ui/Button.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using Calls = std::vector<std::string>;

class ButtonTest : public UITest {
protected:
    ButtonTest() {
        a = &button("A", {100.0f, 100.0f}, {100.0f, 100.0f});
        b = &button("B", {400.0f, 100.0f}, {100.0f, 100.0f});
        a->onPress.push_back(UIBinding::to(*log, "pressA"));
        a->onRelease.push_back(UIBinding::to(*log, "releaseA"));
        a->onClick.push_back(UIBinding::to(*log, "ping"));
        b->onPress.push_back(UIBinding::to(*log, "pressB"));
        b->onRelease.push_back(UIBinding::to(*log, "releaseB"));
    }
    const glm::vec2 onA{150.0f, 150.0f}, onB{450.0f, 150.0f}, nowhere{800.0f, 600.0f};
    Button* a = nullptr;
    Button* b = nullptr;
};

TEST_F(ButtonTest, ClickNeedsDownAndUpOverTheSameButton) {
    struct Case { glm::vec2 from, to; Calls expected; };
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

TEST_F(ButtonTest, TintsItsGraphicWhilePressedAndWhenDisabled) {
    auto colourOfA = [&] { return ui().buildDrawList({1280.0f, 720.0f}).quads[0].color; };
    EXPECT_EQ(colourOfA(), a->normalColor);

    down(0, onA);
    EXPECT_EQ(colourOfA(), a->pressedColor);
    up(0, onA);

    a->interactable = false;
    EXPECT_EQ(colourOfA(), a->disabledColor);
}

}  // namespace
}  // namespace ww::test
