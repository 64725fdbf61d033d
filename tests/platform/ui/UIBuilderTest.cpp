/*
 * This test builds a canvas with a labelled button for several window and interface sizes and
 * compares the resulting screen rectangles with figures worked out by hand. It also checks that
 * the look's label size and weight reach the label, and that the label can be found again from the
 * button.
 */
#include "platform/ui/UIBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace ww {
namespace {

void expectRect(const UIRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

class UIBuilderTest : public ::testing::Test {
protected:
    // The interface scale is static and outlives the engine, so it is put back to 1 here, even
    // after a failed check, for whatever runs next in the process.
    ~UIBuilderTest() override { Canvas::setInterfaceScale(1.0f); }

    Engine engine;
};

// Window pixels worked out by hand: the canvas scale is the window's size
// against 1280x720 (width and height blended) times the interface size; the
// button's pivot is its anchor, and its label lies `margin` reference pixels in.
TEST_F(UIBuilderTest, LabelledButtonLaysOutAtTheInterfaceSize) {
    struct Case {
        float interface;
        glm::vec2 window, anchor, position, size;
        float margin;
        glm::vec2 min, max;  // the button, window pixels
    };
    // Second case: the scale is 1.5 and the anchor lies at (1280, 360). The offset of -12 becomes
    // -18, so the right edge is 1262; the width 112 * 1.5 = 168 puts the left edge at 1094; the
    // height 72 is split round 360 into 324 and 396. In the third case the scale is 1.25 * 1.25 =
    // 1.5625.
    const Case cases[] = {
        {1.0f, {1280, 720}, {0.5f, 1.0f}, {-150, -28}, {240, 64}, 6.0f, {370, 628}, {610, 692}},
        {1.5f, {1280, 720}, {1.0f, 0.5f}, {-12, 0}, {112, 48}, 6.0f, {1094, 324}, {1262, 396}},
        {1.25f, {1600, 900}, {0.0f, 0.0f}, {10, 20}, {100, 40}, 0.0f, {15.625f, 31.25f}, {171.875f, 93.75f}},
    };
    for (const Case& c : cases) {
        Canvas::setInterfaceScale(c.interface);
        engine.input().setWindowSize(c.window);
        SceneObject& root = uibuilder::canvas(engine, "Canvas");
        uibuilder::ButtonLook look;
        look.labelMargin = c.margin;
        look.labelSize = 26.0f;
        look.bold = true;
        auto made = uibuilder::labelledButton(engine, root, "Answer", "AnswerLabel", "Accept", c.anchor,
                                              c.position, c.size, look);
        const std::string what =
            "at " + std::to_string(c.interface) + ", anchor " + std::to_string(c.anchor.x);

        expectRect(made.object.getComponent<RectTransform>()->screenRect(), c.min, c.max, what);
        const float inset = c.margin * (c.window.x / 1280.0f) * c.interface;  // both test windows are 16:9
        expectRect(made.label.rectTransform()->screenRect(), c.min + inset, c.max - inset, what + " (label)");
        EXPECT_EQ(made.label.text(), "Accept");
        EXPECT_EQ(made.label.fontSize, 26.0f);
        EXPECT_TRUE(made.label.bold);
        EXPECT_EQ(&uibuilder::label(made.object), &made.label);
        // The canvas goes, and a frame runs, before the next case builds another one of the same
        // name.
        engine.destroy(root);
        engine.frame(0.02);
    }
}

}  // namespace
}  // namespace ww
