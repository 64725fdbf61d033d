// At the largest interface size on a 1280x720 window, whatever the player
// has open: every button and the joystick stay on screen, and no two of them
// overlap (texts inside their boxes are the text-layout check's).

#include "menus/MenuTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"
#include "state/PlayerOptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using menutest::kFrame;
constexpr glm::vec2 kWindow{1280.0f, 720.0f};

// Opens panels and game states by force and measures the controls then shown. The checks work on
// rects for kWindow, so the window size given to the input must be the same.
class InterfaceSizeTest : public menutest::MenuTest {
protected:
    InterfaceSizeTest() {
        scenes::registerGameScenes(engine);
        engine.input().setWindowSize(kWindow);
        PlayerOptions::setUiScale(150);
    }
    // The scale is static and outlives the fixture; without this, later tests in the process would
    // be laid out enlarged.
    ~InterfaceSizeTest() override { ww::Canvas::setInterfaceScale(1.0f); }

    // Where each control a pointer could reach now is drawn.
    std::vector<std::pair<std::string, ww::UIRect>> shownControls() {
        std::vector<std::pair<std::string, ww::UIRect>> out;
        // Skips controls under a hidden parent and those without a RectTransform, which have no
        // rect to compare.
        auto add = [&](const ww::Component& c) {
            if (!c.object().activeInHierarchy()) return;
            if (const auto* rt = c.object().getComponent<ww::RectTransform>())
                out.emplace_back(c.object().name(), rt->screenRectFor(kWindow));
        };
        for (const ww::Button* b : engine.findAll<ww::Button>()) add(*b);
        for (const ww::Joystick* j : engine.findAll<ww::Joystick>()) add(*j);
        return out;
    }
    void expectClearAndOnScreen(const char* state) {
        // Faults are gathered as text, so one failure lists every offending control and pair for
        // the state.
        std::ostringstream faults;
        const auto controls = shownControls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, r] = controls[i];
            // Half a pixel of slack keeps rounding in the layout from counting as a fault.
            if (r.min.x < -0.5f || r.min.y < -0.5f || r.max.x > kWindow.x + 0.5f ||
                r.max.y > kWindow.y + 0.5f)
                faults << name << " leaves the screen\n";
            // Looking only at earlier controls tests each pair once and never a control against
            // itself.
            for (std::size_t k = 0; k < i; ++k) {
                const ww::UIRect& o = controls[k].second;
                // The shared area of both rects: x spans of 0 to 100 and 90 to 150 give lo 90 and
                // hi 100, so 10 pixels. Rects that are apart give a negative size, and both axes
                // must exceed the slack to count.
                const glm::vec2 lo = glm::max(r.min, o.min), hi = glm::min(r.max, o.max);
                if (hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f)
                    faults << name << " overlaps " << controls[k].first << "\n";
            }
        }
        EXPECT_EQ(faults.str(), "") << state;
    }
    // Runs half a second after activation, so that opening movement and layout can settle before
    // anything is measured.
    void open(const char* name) {
        engine.findIncludingInactive(name)->setActive(true);
        run(0.5);
    }
};

TEST_F(InterfaceSizeTest, EveryMenuPanelAndSettingsPage) {
    enterMainMenu();
    run(3.0);  // the intro shows the Play button
    expectClearAndOnScreen("main menu");
    for (const char* panel :
         {"settingsDialogue", "ControlsPage", "OptionsPage", "ToolsDialogue", "CustomerDialogue",
          "levelSelection", "characterSelection", "aboutUsDialogue", "RateUsDialogue", "StoreDialogue"}) {
        // Hidden each time so that its buttons aren't measured against the panel's; each panel is
        // closed again before the next one opens.
        engine.findIncludingInactive("MainMenu")->setActive(false);
        open(panel);
        expectClearAndOnScreen(panel);
        engine.findIncludingInactive(panel)->setActive(false);
    }
}

TEST_F(InterfaceSizeTest, WalkingAtTheShelfAndInRepairMode) {
    MyGameConstants::currentLevel = 14;
    engine.loadSceneNow(scenes::kGamePlayScene);
    run(0.5);
    open("MenuButtons");
    // Shows every tool together, the most crowded state of the shelf, next to the menu buttons and
    // the joystick.
    for (const char* tool :
         {"WheelTool", "PaintTool", "DentingTool", "StickerTool", "EngineTool", "LightTool", "PaintColour"})
        open(tool);
    expectClearAndOnScreen("at the shelf");

    // Repair mode is measured without the shelf's tools and the joystick, so they are put away
    // before its controls open.
    for (const char* tool : {"WheelTool", "PaintTool", "DentingTool", "StickerTool", "EngineTool",
                             "LightTool", "PaintColour", "Joystick"})
        engine.findIncludingInactive(tool)->setActive(false);
    open("WheelRepairButton");
    open("RepairControls");
    expectClearAndOnScreen("repairing");
}

}  // namespace
