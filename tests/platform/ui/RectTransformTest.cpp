/*
 * Checks how anchors, pivot, size and the object's transform combine into a rect in window pixels,
 * with y running down. Expected corners are worked out by hand: a layout in reference units, times
 * the canvas scale. The rects are read straight after a change, with no frame in between, so
 * screenRect must follow the current window size and transforms by itself.
 */
#include "platform/ui/RectTransform.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

void expectRect(const UIRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.max.x, max.x, 0.01f);
    EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

using RectTransformTest = UITest;

TEST_F(RectTransformTest, AnchoredRectsScaleWithTheWindow) {
    canvas->matchWidthOrHeight = 0.0f;  // follow the width
    // Top-right corner button, 10 px in from both edges.
    auto& corner = engine.createObject("corner", &canvas->object()).addComponent<RectTransform>();
    // Anchor and pivot are both the top right corner. At scale 1 the right edge is 1280 - 10 =
    // 1270 and the left 1270 - 100 = 1170; at scale 2 they are 2560 - 20 = 2540 and 2540 - 200 =
    // 2340.
    corner.place({1.0f, 0.0f}, {-10.0f, 10.0f}, {100.0f, 50.0f}).setPivot({1.0f, 0.0f});
    // A bottom bar stretched across the width, 40 px tall.
    auto& bar = engine.createObject("bar", &canvas->object()).addComponent<RectTransform>();
    // With the anchors apart in x, the size's 0 is added to the parent's width. In y they meet at
    // the bottom edge, so 40 is the height itself: 720 - 40 = 680.
    bar.place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 40.0f}).setPivot({0.5f, 1.0f});

    struct Case {
        glm::vec2 window;
        glm::vec2 cornerMin, cornerMax, barMin, barMax;
    };
    const Case cases[] = {
        {{1280, 720}, {1170, 10}, {1270, 60}, {0, 680}, {1280, 720}},
        {{2560, 1440}, {2340, 20}, {2540, 120}, {0, 1360}, {2560, 1440}},
        {{640, 720}, {585, 5}, {635, 30}, {0, 700}, {640, 720}},       // narrow: scale 0.5
        {{1280, 400}, {1170, 10}, {1270, 60}, {0, 360}, {1280, 400}},  // short: width rules
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        engine.input().setWindowSize(c.window);
        expectRect(corner.screenRect(), c.cornerMin, c.cornerMax);
        expectRect(bar.screenRect(), c.barMin, c.barMax);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParent) {
    engine.input().setWindowSize({2560.0f, 1440.0f});  // scale 2
    SceneObject& panel = element("panel", {100.0f, 100.0f}, {400.0f, 200.0f});
    auto& inner = engine.createObject("inner", &panel).addComponent<RectTransform>();
    // A margin of 10 on every side is 20 window pixels at scale 2, so 200 becomes 220 and 1000
    // becomes 980.
    inner.stretch(10.0f);
    auto& centred = engine.createObject("centred", &panel).addComponent<RectTransform>();
    centred.place({0.5f, 0.5f}, {0.0f, 20.0f}, {50.0f, 50.0f});

    expectRect(panel.getComponent<RectTransform>()->screenRect(), {200, 200}, {1000, 600});
    expectRect(inner.screenRect(), {220, 220}, {980, 580});
    // Centre of the panel (600, 400), moved 20 reference px (40 window px) down.
    expectRect(centred.screenRect(), {550, 390}, {650, 490});
}

TEST_F(RectTransformTest, TransformScaleShrinksRectAndChildrenAboutThePivot) {
    SceneObject& dialog = engine.createObject("dialog", &canvas->object());
    dialog.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    auto& label = engine.createObject("label", &dialog).addComponent<RectTransform>();
    label.place({0.0f, 0.0f}, {10.0f, 10.0f}, {100.0f, 20.0f}).setPivot({0.0f, 0.0f});

    // Unscaled, the dialog spans (440, 260) to (840, 460). Halved about its centre (640, 360) it
    // starts at (540, 310). The label's offset of 10 shrinks to 5 and its size to 50 x 10.
    dialog.transform().setLocalScale({0.5f, 0.5f, 1.0f});

    expectRect(dialog.getComponent<RectTransform>()->screenRect(), {540, 310}, {740, 410});
    expectRect(label.screenRect(), {545, 315}, {595, 325});
}

TEST_F(RectTransformTest, TransformPositionSlidesTheRect) {
    SceneObject& o = element("o", {0.0f, 0.0f}, {100.0f, 100.0f});
    o.transform().setLocalPosition({30.0f, -20.0f, 0.0f});

    expectRect(o.getComponent<RectTransform>()->screenRect(), {30, -20}, {130, 80});
}

TEST_F(RectTransformTest, CrossedAnchorsGiveAnEmptyRectNotAnInsideOutOne) {
    auto& rt = engine.createObject("o", &canvas->object()).addComponent<RectTransform>();
    // The size takes 2000 from a parent 1280 wide, which would be -720. The width stops at 0, and
    // such a rect does not contain even its own corner.
    rt.place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-2000.0f, 0.0f});

    const UIRect r = rt.screenRect();
    EXPECT_EQ(r.size().x, 0.0f);
    EXPECT_FALSE(r.contains(r.min));
}

}  // namespace
}  // namespace ww::test
