#include "scenes/GamePlayHud.h"

#include "scenes/UiBuild.h"

#include "art/Palette.h"
#include "art/UiSprites.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <string>

namespace scenes {
namespace {

using glm::vec2;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;

// Check-list rows and ticks: as many as the longest task list any level may
// have (the built-in levels run to ten).
constexpr int kTaskSlots = 12;
constexpr int kTaskCodes = 7;

const vec4 kButton{0.16f, 0.32f, 0.55f, 1.0f};

void buildChecklist(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    for (int i = 0; i < kTaskSlots; ++i) {
        SceneObject& row = ui::element(e, canvas, "CheckRow" + std::to_string(i), {0.0f, 0.0f},
                                     {16.0f, 16.0f + 40.0f * static_cast<float>(i)}, {64.0f, 36.0f});
        ui::image(row, sprites.panel);
        SceneObject& icons = ui::element(e, row, "Icons", {0.0f, 0.5f}, {4.0f, 0.0f}, {28.0f, 28.0f});
        for (int c = 0; c < kTaskCodes; ++c)
            ui::image(
                ui::element(e, icons, "Task" + std::to_string(c + 1), {0.5f, 0.5f}, vec2(0.0f), {28.0f, 28.0f}),
                sprites.taskIcon(c + 1))
                .object()
                .setActive(false);
        SceneObject& tick = ui::element(e, row, "Tick", {1.0f, 0.5f}, {-4.0f, 0.0f}, {24.0f, 24.0f});
        ui::image(tick, sprites.tick);
        tick.setActive(false);
        row.setActive(false);
        hud.checklist.push_back(&row);
        hud.ticks.push_back(&tick);
        hud.checkListIcons.push_back(&icons.transform());
    }
}

void buildControls(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    hud.drivingControls = &ui::element(e, canvas, "DrivingControls", vec2(0.0f), vec2(0.0f), vec2(0.0f));
    hud.drivingControls->getComponent<ww::RectTransform>()->stretch();
    hud.drivingControls->setActive(false);

    hud.walkingControls = &ui::element(e, canvas, "WalkingControls", vec2(0.0f), vec2(0.0f), vec2(0.0f));
    hud.walkingControls->getComponent<ww::RectTransform>()->stretch();
    SceneObject& stick =
        ui::element(e, *hud.walkingControls, "Joystick", {0.0f, 1.0f}, {60.0f, -60.0f}, {200.0f, 200.0f});
    ui::image(stick, sprites.joystickRing, {1.0f, 1.0f, 1.0f, 0.6f}, true);
    SceneObject& handle = ui::element(e, stick, "Handle", {0.5f, 0.5f}, vec2(0.0f), {80.0f, 80.0f});
    ui::image(handle, sprites.joystickKnob, vec4(1.0f), true);
    hud.joystick = &stick.addComponent<ww::Joystick>();
    // A hint area only: it must not take drags from the orbit camera.
    hud.touchPad =
        &ui::element(e, *hud.walkingControls, "TouchPad", {1.0f, 1.0f}, {-40.0f, -40.0f}, {260.0f, 120.0f});
    ui::image(*hud.touchPad, sprites.panel, {1.0f, 1.0f, 1.0f, 0.35f});
    ui::text(e, *hud.touchPad, "Hint", "Drag here to look around", 18.0f);

    // Shown by the control rule only in repair mode; the progress bar and the
    // tool buttons stay outside the groups, since repair mode begins between
    // the times that rule is applied.
    hud.repairControls =
        &ui::element(e, canvas, "RepairControls", {0.5f, 1.0f}, {0.0f, -30.0f}, {520.0f, 40.0f});
    ui::text(e, *hud.repairControls, "Hint", "Hold the tool button to repair", 22.0f);
    hud.repairControls->setActive(false);

    hud.progressBar = &ui::element(e, canvas, "ProgressBar", {0.5f, 0.0f}, {0.0f, 150.0f}, {520.0f, 30.0f});
    ui::image(*hud.progressBar, sprites.progressBackground);
    SceneObject& fill = ui::element(e, *hud.progressBar, "Fill", vec2(0.0f), vec2(0.0f), vec2(0.0f));
    fill.getComponent<ww::RectTransform>()->stretch(4.0f);
    auto& fillImage = ui::image(fill, sprites.progressFill, {0.25f, 0.85f, 0.35f, 1.0f});
    fillImage.type = ww::Image::Type::filled;
    fillImage.setFillAmount(0.0f);
    hud.progressBar->setActive(false);

    const char* repairNames[] = {"WheelRepairButton", "PaintingButton",        "HammerUseButton",
                                 "StickeringButton",  "EngineRepairingButton", "LightRepairingButton"};
    const char* repairLabels[] = {"Repair wheel", "Spray paint", "Hammer",
                                  "Stick on",     "Fix engine",  "Fix light"};
    for (std::size_t i = 0; i < hud.repairButtons.size(); ++i) {
        hud.repairButtons[i] = &ui::button(e, canvas, repairNames[i], repairLabels[i], {1.0f, 1.0f},
                                         {-60.0f, -60.0f}, {180.0f, 180.0f}, sprites.roundButton, kButton);
        hud.repairButtons[i]->setActive(false);
    }

    // What the shelf offers while the mechanic stands at it.
    const char* toolNames[] = {"WheelTool",  "PaintTool", "DentingTool", "StickerTool",
                               "EngineTool", "LightTool", "PaintColour"};
    const char* toolLabels[] = {"Wheel", "Paint gun", "Hammer", "Sticker", "Engine", "Light", "Colour"};
    for (int i = 0; i < 7; ++i) {
        SceneObject& tool = ui::button(e, canvas, toolNames[i], toolLabels[i], {0.5f, 1.0f},
                                     {-390.0f + 130.0f * static_cast<float>(i), -30.0f}, {120.0f, 70.0f},
                                     sprites.pillButton, kButton);
        tool.getComponent<ww::RectTransform>()->setPivot({0.5f, 1.0f});
        tool.setActive(false);
        hud.toolChoices.push_back(&tool);
    }
}

void buildDialogs(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    hud.hintBar = &ui::element(e, canvas, "hintBar", {0.5f, 0.0f}, {0.0f, 80.0f}, {760.0f, 60.0f});
    ui::image(*hud.hintBar, sprites.alertBar);
    hud.alertText = &ui::text(e, *hud.hintBar, "alertText", "", 26.0f);
    hud.hintBar->setActive(false);

    hud.levelComplete =
        &ui::element(e, canvas, "LevelCompleteDialogue", {0.5f, 0.5f}, vec2(0.0f), {560.0f, 360.0f});
    ui::image(*hud.levelComplete, sprites.panel, vec4(1.0f), true);
    ww::Text& title =
        ui::text(e, *hud.levelComplete, "Title", "Level Complete", 40.0f, ww::TextAlign::upperCenter);
    title.bold = true;
    SceneObject& reward =
        ui::element(e, *hud.levelComplete, "Reward", {0.5f, 0.5f}, {0.0f, -10.0f}, {400.0f, 50.0f});
    hud.winRewardText = &ui::text(e, reward, "WinRewardText", "", 30.0f);
    SceneObject& coins =
        ui::element(e, *hud.levelComplete, "Coins", {0.5f, 0.5f}, {0.0f, 50.0f}, {400.0f, 50.0f});
    hud.coinsText = &ui::text(e, coins, "coinstext", "", 30.0f);
    hud.levelComplete->setActive(false);

    hud.objectivePanel = &ui::element(e, canvas, "ObjectivePanel", {0.5f, 0.5f}, vec2(0.0f), {520.0f, 420.0f});
    ui::image(*hud.objectivePanel, sprites.panel);
    hud.objectiveText = &ui::text(e, *hud.objectivePanel, "Tasks", "", 26.0f, ww::TextAlign::upperCenter);
    hud.objectivePanel->setActive(false);
}

}  // namespace

void buildHud(Engine& e, Hud& hud) {
    SceneObject& canvasObject = e.createObject("HUD");
    hud.canvas = &canvasObject.addComponent<ww::Canvas>();
    buildChecklist(e, canvasObject, hud);
    buildControls(e, canvasObject, hud);
    buildDialogs(e, canvasObject, hud);
}

}  // namespace scenes
