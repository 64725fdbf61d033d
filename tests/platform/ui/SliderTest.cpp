/*
 * Drives a slider by pointer and by setValue(), and checks its value, the operations it calls and
 * the look of its handle. The fixture builds a track with a fill and a handle as children, then
 * binds value changes to the call log. A change of value moves the anchors of both children and
 * runs the bindings in order, so one change adds two log entries.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Log.h"

#include "UITestScene.h"
#include "platform/ui/UIStyle.h"

#include <gtest/gtest.h>

#include <limits>

namespace ww::test {
namespace {

class SliderTest : public UITest {
protected:
    SliderTest() {
        SceneObject& track = element("musicSlider", {100.0f, 100.0f}, {400.0f, 20.0f});
        track.addComponent<Image>();
        SceneObject& fill = engine.createObject("fill", &track);
        // Stretched over the whole track at first; the slider then moves anchorMax.x to show the
        // value.
        fill.addComponent<RectTransform>().place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        fill.addComponent<Image>();
        SceneObject& knob = engine.createObject("handle", &track);
        knob.addComponent<RectTransform>().place({0.0f, 0.5f}, {0.0f, 0.0f}, {20.0f, 40.0f});
        knob.addComponent<Image>();
        slider = &track.addComponent<Slider>();
        slider->fillRect.reset(fill.getComponent<RectTransform>());
        slider->handleRect.reset(knob.getComponent<RectTransform>());
        slider->onValueChanged.push_back(UIBinding::to(*log, "real"));
        slider->onValueChanged.push_back(UIBinding::to(*log, "ping"));  // takes nothing: fine
    }
    Slider* slider = nullptr;
};

TEST_F(SliderTest, PressingAndDraggingOnTheTrackSetsTheValueAndCallsItsOperations) {
    // The track runs from x = 100 to 500, so (200 - 100) / 400 = 0.25.
    down(0, {200.0f, 110.0f});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"real 0.250000", "ping"}));

    move(0, {700.0f, 300.0f});  // far past the right end, and off the track
    up(0, {700.0f, 300.0f});

    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // Two calls from the press and two from the drag; the release changes no value and adds none.
    EXPECT_EQ(log->calls.size(), 4u);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);
}

TEST_F(SliderTest, SetValueClampsAndOnlyReportsChanges) {
    slider->setValue(-3.0f);  // already 0: nothing changes
    EXPECT_TRUE(log->calls.empty());

    slider->setValue(0.5f);
    slider->setValue(0.5f);
    slider->setValue(9.0f);

    EXPECT_EQ(log->calls, (std::vector<std::string>{"real 0.500000", "ping", "real 1.000000", "ping"}));
    EXPECT_EQ(slider->value(), 1.0f);

    Log::clearRecent();
    // NaN can't be clamped into the range, so the old value has to stay and the log says why.
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(Log::contains("value NaN"));
}

TEST_F(SliderTest, NonInteractableSliderDoesNotMove) {
    slider->interactable = false;

    down(0, {300.0f, 110.0f});
    move(0, {450.0f, 110.0f});

    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(log->calls.empty());
}

// The handle shows the slider's state in the buttons' style: its tint, and
// an outline drawn just before it.
TEST_F(SliderTest, ItsHandleShowsHoverDragFocusAndDisabled) {
    const UIStyle& style = UIStyle::standard();
    auto handleLook = [&] {
        const UIDrawList list = ui().buildDrawList({1280.0f, 720.0f});
        const glm::vec4 tint = list.quads.back().color;  // the handle draws last
        // Track, fill and handle make at most three quads, so a fourth means there is an outline,
        // second from the end.
        const bool outlined = list.quads.size() > 3;
        return std::pair{tint, outlined ? list.quads[list.quads.size() - 2].color : glm::vec4(0.0f)};
    };
    using Look = std::pair<glm::vec4, glm::vec4>;
    EXPECT_EQ(handleLook(), Look(style.normalTint, glm::vec4(0.0f)));

    engine.input().mouseMove({300.0f, 110.0f});
    frame();
    EXPECT_EQ(handleLook(), Look(style.hoveredTint, style.hoveredOutline.color));

    down(0, {300.0f, 110.0f});
    EXPECT_EQ(handleLook(), Look(style.pressedTint, glm::vec4(0.0f))) << "dragging";
    up(0, {300.0f, 110.0f});

    // The cursor leaves first, so that hovering can't hide the focused look.
    engine.input().mouseLeave();
    slider->focused = true;
    frame();
    EXPECT_EQ(handleLook(), Look(style.focusedTint, style.focusedOutline.color));
    // Focus is still set here, so this also shows that disabled wins over focused. No frame runs
    // in between: the look is taken when the list is built.
    slider->interactable = false;
    EXPECT_EQ(handleLook(), Look(style.disabledTint, glm::vec4(0.0f)));
}

}  // namespace
}  // namespace ww::test
