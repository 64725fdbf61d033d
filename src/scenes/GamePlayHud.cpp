#include "scenes/GamePlayHud.h"

#include "scenes/UiBuild.h"

#include "art/Palette.h"
#include "art/UiSprites.h"
#include "level/LevelData.h"
#include "level/TaskCode.h"
#include "platform/anim/Animation.h"
#include "platform/anim/PropertyClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ControlHint.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchOnly.h"
#include "ui/ControllerLostPause.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace scenes {
namespace {

using glm::vec2;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;

// Check-list rows and ticks: as many as the longest task list the level
// loader accepts (the built-in levels run to ten).
constexpr int kTaskSlots = static_cast<int>(LevelData::kMaxTasks);

const vec4 kButton{0.16f, 0.32f, 0.55f, 1.0f};

void buildChecklist(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    for (int i = 0; i < kTaskSlots; ++i) {
        SceneObject& row = ui::element(e, canvas, "CheckRow" + std::to_string(i), {0.0f, 0.0f},
                                       {16.0f, 16.0f + 40.0f * static_cast<float>(i)}, {64.0f, 36.0f});
        ui::image(row, sprites.panel);
        SceneObject& icons = ui::element(e, row, "Icons", {0.0f, 0.5f}, {4.0f, 0.0f}, {28.0f, 28.0f});
        for (std::int32_t code = taskNumber(kFirstTask); code <= taskNumber(kLastTask); ++code)
            ui::image(ui::element(e, icons, "Task" + std::to_string(code), {0.5f, 0.5f}, vec2(0.0f),
                                  {28.0f, 28.0f}),
                      sprites.taskIcon(code))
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

// The driving group (filled by the test drive) and the walking one: the
// joystick and the look pad.
void buildMovingControls(Engine& e, SceneObject& canvas, Hud& hud, const art::UiSprites& sprites) {
    hud.drivingControls = &ui::element(e, canvas, "DrivingControls", vec2(0.0f), vec2(0.0f), vec2(0.0f));
    hud.drivingControls->getComponent<ww::RectTransform>()->stretch();
    hud.drivingControls->setActive(false);

    hud.walkingControls = &ui::element(e, canvas, "WalkingControls", vec2(0.0f), vec2(0.0f), vec2(0.0f));
    hud.walkingControls->getComponent<ww::RectTransform>()->stretch();
    SceneObject& stick =
        ui::element(e, *hud.walkingControls, "Joystick", {0.0f, 1.0f}, {40.0f, -60.0f}, {200.0f, 200.0f});
    ui::image(stick, sprites.joystickRing, {1.0f, 1.0f, 1.0f, 0.6f}, true);
    SceneObject& handle = ui::element(e, stick, "Handle", {0.5f, 0.5f}, vec2(0.0f), {80.0f, 80.0f});
    ui::image(handle, sprites.joystickKnob, vec4(1.0f), true);
    hud.joystick = &stick.addComponent<ww::Joystick>();
    // A tap of a walking key moves him about a third of a metre: enough to step onto a marker.
    hud.joystick->minKeyHold = 0.22f;
    // Keys and the gamepad walk as well; the stick and the pad are drawn for touch alone.
    stick.addComponent<ww::TouchOnly>();
    // A hint area only: it must not take drags from the orbit camera.
    hud.touchPad =
        &ui::element(e, *hud.walkingControls, "TouchPad", {1.0f, 1.0f}, {-40.0f, -40.0f}, {260.0f, 120.0f});
    ui::image(*hud.touchPad, sprites.panel, {1.0f, 1.0f, 1.0f, 0.35f});
    ui::text(e, *hud.touchPad, "Hint", "Drag here to look around", 18.0f);
    hud.touchPad->addComponent<ww::TouchOnly>();
    // Off until the objective dialog's OK: the mechanic waits for the job to be read.
    hud.walkingControls->setActive(false);
}

void buildRepairControls(Engine& e, SceneObject& canvas, Hud& hud, const art::UiSprites& sprites) {
    // Shown by the control rule only in repair mode; the progress bar and the
    // tool buttons stay outside the groups, since repair mode begins between
    // the times that rule is applied.
    hud.repairControls =
        &ui::element(e, canvas, "RepairControls", {0.5f, 1.0f}, {0.0f, -30.0f}, {520.0f, 40.0f});
    ww::Text& repairHint = ui::text(e, *hud.repairControls, "Hint", "Hold the tool button to repair", 22.0f);
    auto& named = repairHint.object().addComponent<ww::ControlHint>();
    named.action = "use_tool";
    named.pattern = "Hold {} to repair";
    named.touchText = repairHint.text();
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
}

void buildShelfChoices(Engine& e, SceneObject& canvas, Hud& hud, const art::UiSprites& sprites) {
    // What the shelf offers while the mechanic stands at it: a row under the
    // hint bar, clear of the joystick and the look pad down in the corners
    // and of the check list and menu buttons up in them, at 4:3 to 21:9.
    const char* toolNames[] = {"WheelTool",  "PaintTool", "DentingTool", "StickerTool",
                               "EngineTool", "LightTool", "PaintColour"};
    const char* toolLabels[] = {"Wheel", "Paint gun", "Hammer", "Sticker", "Engine", "Light", "Colour"};
    for (int i = 0; i < 7; ++i) {
        SceneObject& tool = ui::button(e, canvas, toolNames[i], toolLabels[i], {0.5f, 0.0f},
                                       {-390.0f + 130.0f * static_cast<float>(i), 146.0f}, {120.0f, 64.0f},
                                       sprites.pillButton, kButton);
        tool.getComponent<ww::RectTransform>()->setPivot({0.5f, 0.0f});
        ui::label(tool).fontSize = 18.0f;  // the longest, "Paint gun", clear of the round ends
        tool.setActive(false);
        hud.toolChoices.push_back(&tool);
    }
}

void buildControls(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    buildMovingControls(e, canvas, hud, sprites);
    buildRepairControls(e, canvas, hud, sprites);
    buildShelfChoices(e, canvas, hud, sprites);
}

SceneObject& frame(Engine& e, SceneObject& canvas, const char* name) {
    SceneObject& f = ui::fill(e, canvas, name);
    f.getComponent<ww::RectTransform>()->minimumSize = kHudRoom;
    return f;
}

void buildHintBar(Engine& e, SceneObject& top, Hud& hud, const art::UiSprites& sprites) {
    // Wide enough for the longest message on one line, clear of the round ends.
    hud.hintBar = &ui::element(e, top, "hintBar", {0.5f, 0.0f}, {0.0f, 80.0f}, {900.0f, 64.0f});
    ui::image(*hud.hintBar, sprites.alertBar);
    SceneObject& message = ui::element(e, *hud.hintBar, "Message", {0.5f, 0.5f}, vec2(0.0f), {820.0f, 52.0f});
    hud.alertText = &ui::text(e, message, "alertText", "", 26.0f);
    // A second line under the marker's tool hints (JobGuide); goes with the bar.
    hud.toolHint = &ui::element(e, *hud.hintBar, "ToolHint", {0.5f, 1.0f}, {0.0f, 6.0f}, {760.0f, 44.0f});
    hud.toolHint->getComponent<ww::RectTransform>()->setPivot({0.5f, 0.0f});
    ui::image(*hud.toolHint, sprites.panel);
    hud.toolHintText = &ui::text(e, *hud.toolHint, "Text", "", 22.0f);
    hud.toolHint->setActive(false);
    hud.hintBar->setActive(false);
    // The drive's progress, under the timer (JobGuide shows it).
    hud.checkpointBadge =
        &ui::element(e, top, "CheckpointBadge", {0.5f, 0.0f}, {0.0f, 150.0f}, {380.0f, 48.0f});
    ui::image(*hud.checkpointBadge, sprites.panel);
    hud.checkpointText = &ui::text(e, *hud.checkpointBadge, "Text", "", 24.0f);
    hud.checkpointText->bold = true;
    hud.checkpointBadge->setActive(false);
}

void buildLevelComplete(Engine& e, SceneObject& canvas, Hud& hud, const art::UiSprites& sprites) {
    hud.levelComplete =
        &ui::element(e, canvas, "LevelCompleteDialogue", {0.5f, 0.5f}, vec2(0.0f), {640.0f, 380.0f});
    hud.levelComplete->getComponent<ww::RectTransform>()->shrinkToFit = true;
    ui::image(*hud.levelComplete, sprites.panel, vec4(1.0f), true);
    // A heading band clear of the panel's rim, as the other dialogs have.
    SceneObject& heading =
        ui::element(e, *hud.levelComplete, "Heading", {0.5f, 0.0f}, {0.0f, 18.0f}, {600.0f, 56.0f});
    ww::Text& title = ui::text(e, heading, "Title", "Level Complete", 40.0f, ww::TextAlign::middleCenter);
    title.bold = true;
    SceneObject& reward =
        ui::element(e, *hud.levelComplete, "Reward", {0.5f, 0.5f}, {0.0f, -10.0f}, {400.0f, 50.0f});
    // The component writes bare numbers; the captions say which is which.
    hud.winRewardText = &ui::text(e, reward, "WinRewardText", "", 30.0f, ww::TextAlign::middleRight);
    ui::text(e, reward, "Caption", "Customer paid", 26.0f, ww::TextAlign::middleLeft);
    SceneObject& coins =
        ui::element(e, *hud.levelComplete, "Coins", {0.5f, 0.5f}, {0.0f, 50.0f}, {400.0f, 50.0f});
    hud.coinsText = &ui::text(e, coins, "coinstext", "", 30.0f, ww::TextAlign::middleRight);
    ui::text(e, coins, "Caption", "Your coins", 26.0f, ww::TextAlign::middleLeft);
    hud.levelComplete->setActive(false);
}

void buildObjectivePanel(Engine& e, SceneObject& canvas, Hud& hud, const art::UiSprites& sprites) {
    // A heading, the level's own line and the marked list, inset from the rim.
    hud.objectivePanel =
        &ui::element(e, canvas, "ObjectivePanel", {0.5f, 0.5f}, vec2(0.0f), {600.0f, 560.0f});
    // Its height follows the level's job count (GamePlayScene); a long list
    // under a large interface size shrinks to the screen rather than off it.
    hud.objectivePanel->getComponent<ww::RectTransform>()->shrinkToFit = true;
    ui::image(*hud.objectivePanel, sprites.panel);
    SceneObject& panelHeading =
        ui::element(e, *hud.objectivePanel, "Heading", {0.5f, 0.0f}, {0.0f, 18.0f}, {540.0f, 50.0f});
    ui::text(e, panelHeading, "Text", "Today's jobs", 32.0f).bold = true;
    SceneObject& list =
        ui::element(e, *hud.objectivePanel, "List", {0.5f, 0.0f}, {0.0f, 76.0f}, {540.0f, 140.0f});
    hud.objectiveText = &ui::text(e, list, "Tasks", "", 25.0f, ww::TextAlign::upperCenter);
    // Under the level's own line, the same jobs marked as they get done (JobGuide).
    SceneObject& progress =
        ui::element(e, *hud.objectivePanel, "Progress", {0.5f, 0.0f}, {0.0f, 226.0f}, {500.0f, 300.0f});
    hud.jobsProgressText = &ui::text(e, progress, "Text", "", 19.0f, ww::TextAlign::upperLeft);
    hud.objectivePanel->setActive(false);
}

void buildDialogs(Engine& e, SceneObject& canvas, SceneObject& top, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    buildHintBar(e, top, hud, sprites);
    buildLevelComplete(e, canvas, hud, sprites);
    buildObjectivePanel(e, canvas, hud, sprites);
}

// --- The level's flow: timer, menu buttons, dialogs, loading -----------------------

const vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
const vec4 kTimerFill{0.98f, 0.62f, 0.12f, 1.0f};
const vec4 kTimerModeBack{0.08f, 0.1f, 0.14f, 0.75f};
constexpr float kDialogSlide = 760.0f;  // reference pixels: far enough to leave a 720-high screen

// A full-screen dialog: child 0 a shade that keeps pointers off the game,
// child 1 the panel. Inactive.
SceneObject& modalDialog(Engine& e, SceneObject& canvas, const char* name, const char* title, vec2 size,
                         SceneObject*& panel) {
    SceneObject& dialog = ui::fill(e, canvas, name);
    ui::image(ui::fill(e, dialog, "Shade"), kShade, true);
    panel = &ui::element(e, dialog, "Panel", {0.5f, 0.5f}, vec2(0.0f), size);
    // As the menu's dialogs: smaller rather than cut off under a large interface size.
    panel->getComponent<ww::RectTransform>()->shrinkToFit = true;
    ui::image(*panel, art::uiSprites().panel, vec4(1.0f), true);
    SceneObject& heading =
        ui::element(e, *panel, "Title", {0.5f, 0.0f}, {0.0f, 18.0f}, {size.x - 40.0f, 56.0f});
    ui::text(e, heading, "Text", title, 36.0f).bold = true;
    dialog.setActive(false);
    return dialog;
}

SceneObject& dialogButton(Engine& e, SceneObject& panel, const char* name, const char* label, vec2 anchor,
                          vec2 position) {
    return ui::button(e, panel, name, label, anchor, position, {170.0f, 60.0f}, art::uiSprites().pillButton,
                      kButton);
}

void buildTimer(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    SceneObject& bar = ui::element(e, canvas, "TimerBar", {0.5f, 0.0f}, {0.0f, 16.0f}, {360.0f, 40.0f});
    ui::image(bar, sprites.progressBackground);
    SceneObject& fill = ui::fill(e, bar, "Fill", 4.0f);
    hud.timerBar = &ui::image(fill, sprites.progressFill, kTimerFill);
    hud.timerBar->type = ww::Image::Type::filled;
    // Until the first second ticks off, the bar says what it counts.
    hud.timeText = &ui::text(e, bar, "Time_comp", "Time", 22.0f);
    hud.timeText->bold = true;
    // Beside the bar, clear of the alert bar under it.
    SceneObject& mode = ui::element(e, bar, "TimerMode", {0.0f, 0.5f}, {-8.0f, 0.0f}, {170.0f, 36.0f});
    mode.getComponent<ww::RectTransform>()->setPivot({1.0f, 0.5f});
    ui::image(mode, kTimerModeBack);
    hud.timerModeText = &ui::text(e, mode, "Text", "Relaxed timer", 18.0f);
    mode.setActive(false);
    hud.timerMode = &mode;
}

void buildMenuButtons(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    hud.menuButtons = &ui::fill(e, canvas, "MenuButtons");
    hud.pauseButton = &ui::button(e, *hud.menuButtons, "PauseButton", "", {1.0f, 0.0f}, {-20.0f, 16.0f},
                                  {72.0f, 72.0f}, sprites.roundButton, kButton);
    ui::image(ui::fill(e, *hud.pauseButton, "Glyph", 16.0f), sprites.pause);
    hud.storeButton = &ui::button(e, *hud.menuButtons, "StoreButton", "Store", {1.0f, 0.0f}, {-104.0f, 24.0f},
                                  {120.0f, 56.0f}, sprites.pillButton, kButton);
    hud.holdObjectivesButton =
        &ui::button(e, *hud.menuButtons, "ObjectivesButton", "Hold: jobs", {1.0f, 0.0f}, {-236.0f, 24.0f},
                    {176.0f, 56.0f}, sprites.pillButton, kButton);
    // Shown with the other controls once the objective dialog is confirmed.
    hud.menuButtons->setActive(false);
}

ww::PropertyClipPtr slideClip(const char* name, float seconds, float toY) {
    auto clip = std::make_shared<ww::PropertyClip>(name, seconds, false);
    clip->addKey("", ww::PropertyClip::Property::LocalPosition, 0.0f, glm::vec3(0.0f));
    clip->addKey("", ww::PropertyClip::Property::LocalPosition, seconds, {0.0f, toY, 0.0f});
    return clip;
}

void buildObjectiveDialog(Engine& e, SceneObject& canvas, Hud& hud) {
    SceneObject* panel = nullptr;
    hud.objectiveDialogue =
        &modalDialog(e, canvas, "ObjectiveDialogue", "Today's Job", {620.0f, 540.0f}, panel);
    SceneObject& greeting = ui::element(e, *panel, "Greeting", {0.5f, 0.0f}, {0.0f, 78.0f}, {560.0f, 56.0f});
    hud.greetingText = &ui::text(e, greeting, "objText", "", 26.0f);
    // A left-aligned column: each job's line keeps its leading space (the
    // list's own text) and all of them start in line, where centring would
    // push every line after the first half a space aside.
    SceneObject& tasks = ui::element(e, *panel, "Tasks", {0.5f, 0.0f}, {0.0f, 140.0f}, {210.0f, 300.0f});
    hud.taskListText = &ui::text(e, tasks, "obj2Text", "", 23.0f, ww::TextAlign::upperLeft);
    hud.objectiveOk = &dialogButton(e, *panel, "OkButton", "OK", {0.5f, 1.0f}, {0.0f, -22.0f});
    ui::mainActions(*hud.objectiveDialogue, {hud.objectiveOk});
    hud.objectiveDialogue->getComponent<ww::PanelFocus>()->takesKeys = true;
    // Slides down off the screen; the dialog is deactivated once it is gone.
    panel->addComponent<ww::Animation>().addClip(slideClip("DailogueGoingDown", 1.0f, kDialogSlide));
    ui::releasesPointersWhenClosing(*hud.objectiveDialogue, "DailogueGoingDown", panel);
}

void buildPauseDialog(Engine& e, SceneObject& canvas, Hud& hud) {
    SceneObject* panel = nullptr;
    hud.pauseDialogue = &modalDialog(e, canvas, "PauseDialogue", "Paused", {460.0f, 400.0f}, panel);
    hud.resumeButton = &dialogButton(e, *panel, "ResumeButton", "Resume", {0.5f, 0.5f}, {0.0f, -50.0f});
    hud.pauseRestartButton =
        &dialogButton(e, *panel, "RestartButton", "Restart", {0.5f, 0.5f}, {0.0f, 30.0f});
    hud.pauseHomeButton = &dialogButton(e, *panel, "HomeButton", "Home", {0.5f, 0.5f}, {0.0f, 110.0f});
    ui::mainActions(*hud.pauseDialogue, {hud.resumeButton});
    hud.pauseDialogue->getComponent<ww::PanelFocus>()->takesKeys = true;
    // Between the title and Resume.
    hud.pauseNote = &ui::element(e, *panel, "Note", {0.5f, 0.5f}, {0.0f, -103.0f}, {420.0f, 30.0f});
    ui::text(e, *hud.pauseNote, "Text", ControllerLostPause::kNote, 22.0f);
    hud.pauseNote->setActive(false);

    // The count back into play: one number at a time, by its Text component.
    hud.resumeTextParent =
        &ui::element(e, canvas, "ResumeCountdown", {0.5f, 0.5f}, vec2(0.0f), {240.0f, 240.0f});
    for (const char* step : {"3", "2", "1"}) {
        ww::Text& number = ui::text(e, *hud.resumeTextParent, step, step, 150.0f);
        number.bold = true;
        number.setEnabled(false);
        hud.resumeTexts.push_back(&number.object());
    }
    hud.resumeTextParent->setActive(false);
}

void buildLevelEndButtons(Engine& e, SceneObject& canvas, Hud& hud) {
    SceneObject* panel = nullptr;
    hud.levelFail = &modalDialog(e, canvas, "LevelFailDialogue", "Time's Up!", {560.0f, 360.0f}, panel);
    SceneObject& message = ui::element(e, *panel, "Message", {0.5f, 0.5f}, {0.0f, -10.0f}, {480.0f, 90.0f});
    ui::text(e, message, "Text", "The customer could not wait any longer.", 26.0f);
    hud.failRestartButton =
        &dialogButton(e, *panel, "RestartButton", "Restart", {0.5f, 1.0f}, {-100.0f, -22.0f});
    hud.failHomeButton = &dialogButton(e, *panel, "HomeButton", "Home", {0.5f, 1.0f}, {100.0f, -22.0f});

    SceneObject& complete = *hud.levelComplete;
    // Clear of the panel's rim on every side.
    hud.completeHomeButton =
        &dialogButton(e, complete, "HomeButton", "Home", {0.5f, 1.0f}, {-190.0f, -30.0f});
    hud.completeRestartButton =
        &dialogButton(e, complete, "RestartButton", "Restart", {0.5f, 1.0f}, {0.0f, -30.0f});
    hud.completeNextButton = &dialogButton(e, complete, "NextButton", "Next", {0.5f, 1.0f}, {190.0f, -30.0f});
    ui::mainActions(complete, {hud.completeNextButton});
    complete.getComponent<ww::PanelFocus>()->takesKeys = true;
    ui::mainActions(*hud.levelFail, {hud.failRestartButton});
    hud.levelFail->getComponent<ww::PanelFocus>()->takesKeys = true;
}

void buildStoreDialog(Engine& e, SceneObject& canvas, Hud& hud) {
    const art::UiSprites& sprites = art::uiSprites();
    hud.storeDialogue = &ui::element(e, canvas, "StoreDialogue", {0.5f, 0.5f}, vec2(0.0f), {540.0f, 340.0f});
    hud.storeDialogue->getComponent<ww::RectTransform>()->shrinkToFit = true;
    ui::image(*hud.storeDialogue, sprites.panel, vec4(1.0f), true);
    SceneObject& heading =
        ui::element(e, *hud.storeDialogue, "Title", {0.5f, 0.0f}, {0.0f, 18.0f}, {460.0f, 56.0f});
    ui::text(e, heading, "Text", "Garage Store", 34.0f).bold = true;
    SceneObject& body =
        ui::element(e, *hud.storeDialogue, "Body", {0.5f, 0.5f}, {0.0f, 20.0f}, {480.0f, 180.0f});
    ui::text(
        e, body, "Text",
        "The store is in the main menu: pause, press Home, then Store at the top right.\n"
        "New tools are sold in the main menu's tool shop (Tools).\nStickers and paints unlock at the shelf.",
        22.0f);
    hud.storeCloseButton = &ui::button(e, *hud.storeDialogue, "CloseButton", "", {1.0f, 0.0f},
                                       {-20.0f, 20.0f}, {56.0f, 56.0f}, sprites.roundButton, kButton);
    ui::image(ui::fill(e, *hud.storeCloseButton, "Glyph", 12.0f), sprites.close);
    ui::mainActions(*hud.storeDialogue, {hud.storeCloseButton});
    // The first clip is the default: each opening puts the panel back where
    // the closing clip left it.
    auto& animation = hud.storeDialogue->addComponent<ww::Animation>();
    auto open = std::make_shared<ww::PropertyClip>("storeDialogueOpen", 0.25f, false);
    open->addKey("", ww::PropertyClip::Property::LocalPosition, 0.0f, glm::vec3(0.0f));
    open->addKey("", ww::PropertyClip::Property::LocalScale, 0.0f, glm::vec3(0.85f));
    open->addKey("", ww::PropertyClip::Property::LocalScale, 0.25f, glm::vec3(1.0f));
    animation.addClip(open);
    animation.addClip(slideClip("storeDialogueGone", 0.8f, -kDialogSlide));
    animation.playAutomatically = true;
    ui::releasesPointersWhenClosing(*hud.storeDialogue, "storeDialogueGone");
    hud.storeDialogue->setActive(false);
}

// Over the game until the level is ready: the garage darkens as the fade
// comes in. It takes no pointers, as the controls stay usable until the
// objective dialog opens.
void buildLoading(Engine& e, SceneObject& canvas, Hud& hud) {
    hud.loading = &ui::fill(e, canvas, "Loading");
    glm::vec4 clear = art::palette::black;
    clear.w = 0.0f;
    hud.loadingFade = &ui::image(ui::fill(e, *hud.loading, "Fade"), clear);
    SceneObject& label = ui::element(e, *hud.loading, "Label", {0.5f, 0.5f}, {0.0f, 60.0f}, {400.0f, 60.0f});
    ui::text(e, label, "Text", "Loading...", 30.0f).bold = true;
}

}  // namespace

void buildHud(Engine& e, Hud& hud) {
    SceneObject& canvasObject = e.createObject("HUD");
    hud.canvas = &canvasObject.addComponent<ww::Canvas>();
    // A gamepad player reaches every button with the D-pad and A; the stick
    // walks and drives, and the keyboard has its own shortcuts.
    auto& focus = canvasObject.addComponent<ww::FocusNavigator>();
    focus.arrowKeys = false;
    focus.leftStick = false;
    focus.enterKey = false;
    // What stays on screen in play is laid out for the whole reference
    // screen: under a large interface size it grows only as far as it keeps
    // clear of itself; the dialogs grow in full.
    SceneObject& controls = frame(e, canvasObject, "HudControls");
    buildChecklist(e, controls, hud);
    buildControls(e, controls, hud);
    // Over the game and its controls, under every dialog and message.
    buildLoading(e, canvasObject, hud);
    SceneObject& top = frame(e, canvasObject, "HudTop");
    buildDialogs(e, canvasObject, top, hud);
    buildTimer(e, top, hud);
    buildMenuButtons(e, top, hud);
    buildLevelEndButtons(e, canvasObject, hud);
    buildObjectiveDialog(e, canvasObject, hud);
    buildPauseDialog(e, canvasObject, hud);
    buildStoreDialog(e, canvasObject, hud);
    // Under the alert bar and the progress bar, clear of the car and the
    // controls at the bottom; over every dialog, since a level's end is one.
    // Grown in full: at 150 % it still ends above the controls.
    ui::captions(e, canvasObject, {0.5f, 0.0f}, {0.0f, 196.0f});
    // Between the stick and the repair buttons, clear of the tool row at the top.
    ui::savedGameNotices(e, {0.5f, 1.0f}, {0.0f, -96.0f});
}

}  // namespace scenes
