#include "platform/ui/TextLayoutCheck.h"

#include "UITestScene.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace ww::test {
namespace {

// A 300x80 box whose sprite is see-through in its left and right quarters
// (a pill's round ends, squared off), with one text over it.
class TextLayoutCheckTest : public UITest {
protected:
    TextLayoutCheckTest() {
        // Each of the 8 columns covers 300 / 8 = 37.5 px of the box, so clearing two at each end
        // leaves x = 175 to 325 visible.
        auto texture = std::make_shared<Texture>("pill", 8, 2, glm::u8vec4(255));
        for (int y = 0; y < 2; ++y)
            for (int x : {0, 1, 6, 7}) texture->setPixel(x, y, glm::u8vec4(255, 255, 255, 0));
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        SceneObject& box = element("Box", {100.0f, 100.0f}, {300.0f, 80.0f});
        box.addComponent<Image>().sprite = sprite;
        SceneObject& label = element("Label", box, {0.0f, 0.0f}, {300.0f, 80.0f});
        label.getComponent<RectTransform>()->stretch();
        text = &label.addComponent<Text>();
        text->alignment = TextAlign::middleCenter;
        // A quarter of 20 lies between the default limits of 4 and 10, so the text needs a margin
        // of 5 px.
        text->fontSize = 20.0f;
    }
    std::vector<TextLayoutFault> faults(glm::vec2 window = {1280.0f, 720.0f}) {
        engine.input().setWindowSize(window);
        return textLayoutFaults(engine, window);
    }
    Text* text = nullptr;
};

TEST_F(TextLayoutCheckTest, FindsTextThatSpillsOrTouchesWhatItIsDrawnOn) {
    struct Case {
        const char* content;
        TextAlign align;
        bool wrap;
        const char* fault;  // a word of the expected fault, or "" for none
    };
    const Case cases[] = {
        {"OK", TextAlign::middleCenter, true, ""},
        {"OK", TextAlign::middleLeft, true, "no margin"},   // over the see-through end
        {"OK", TextAlign::upperCenter, true, "no margin"},  // against the top edge
        {"A line that is far too long for a box of this size", TextAlign::middleCenter, false, "spills"},
        {"1\n2\n3\n4\n5", TextAlign::middleCenter, true, "spills"},
    };
    for (const Case& c : cases) {
        text->setText(c.content);
        text->alignment = c.align;
        text->wrap = c.wrap;
        const auto found = faults();
        if (*c.fault == '\0') {
            EXPECT_TRUE(found.empty()) << c.content << ": " << describe(found);
        } else {
            ASSERT_EQ(found.size(), 1u) << c.content;
            EXPECT_NE(found[0].what.find(c.fault), std::string::npos) << describe(found);
            EXPECT_EQ(found[0].path, "Canvas/Box/Label");
        }
    }
}

TEST_F(TextLayoutCheckTest, MeasuresAtTheCanvasScaleOfTheWindow) {
    text->setText("OK");
    // The canvas follows the width, so the scale is 1920 / 1280 = 1.5; text, box and margin grow
    // together and the short text still fits.
    EXPECT_TRUE(faults({1920.0f, 1080.0f}).empty());

    text->object().setActive(false);  // a closed panel is checked too
    text->setText("A line that is far too long for a box of this size");
    text->wrap = false;
    EXPECT_EQ(faults({1920.0f, 1080.0f}).size(), 1u);
}

}  // namespace
}  // namespace ww::test

namespace ww::test {
namespace {

// A text with room on its box is still cut off when the box leaves the window.
TEST_F(TextLayoutCheckTest, FindsABoxThatRunsOffTheWindow) {
    text->setText("OK");
    RectTransform& box = *text->object().parentObject()->getComponent<RectTransform>();
    for (const float x : {-60.0f, 1200.0f}) {
        box.anchoredPosition.x = x;
        const auto found = faults();
        ASSERT_EQ(found.size(), 1u) << x;
        EXPECT_NE(found[0].what.find("runs off the window"), std::string::npos) << describe(found);
    }
}

}  // namespace
}  // namespace ww::test
