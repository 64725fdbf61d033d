/*
 * Drives the playable level scene through a real engine, one simulated frame at a time, and checks
 * what a player would meet: jobs, dialogs, input, wiring and layout. Most tests share a fixture
 * whose load() sets the preferences, run constants and random seed, builds the scene and keeps
 * pointers into it. A test then teleports the mechanic, sends input or calls the level handler,
 * runs frames until the scene reacts and looks at the result. Level data, preferences, run
 * constants and LevelHandler::LH are global, so the order of set-up matters: reset first, then
 * choose the level, then load. The geometric tests run few or no frames and measure the built
 * scene instead.
 */
#include "scenes/GamePlayScene.h"

#include "art/CarArt.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/TaskCodeNumbers.h"
#include "level/manageTask.h"
#include "level/shelfHandler.h"
#include "menus/CharacterSelectionScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Gives each test its own engine with the scene registered but not loaded. The pointers level, ui
// and shelf are null until load() and lead into the loaded scene, so a second load() or a restart
// of the level replaces what they point to.
class GamePlayScene : public ::testing::Test {
protected:
    GamePlayScene() {
        // Installed level data outlives a single test, so it is dropped here and again in the
        // destructor; otherwise one test's custom levels could reach the next.
        LevelData::uninstall();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    }
    ~GamePlayScene() override { LevelData::uninstall(); }

    // Starts a level from nothing. The return type is void because the ASSERT macros return from
    // the function they stand in.
    void load(int levelIndex, std::uint64_t seed = 1) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        // Set after resetForNewRun() so the reset cannot undo the choice, and before the scene is
        // built, which needs to know the level. The seed likewise comes before the load, so random
        // choices made while building repeat from run to run.
        MyGameConstants::currentLevel = levelIndex;
        ww::Random::seed(seed);
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        ASSERT_NE(level, nullptr);
        ui = level->uiHandlerScript.get();
        shelf = engine.findFirst<shelfHandler>();
        ASSERT_NE(shelf, nullptr);
    }

    // Runs frames until `done` holds; false when it never does within `seconds`.
    bool runUntil(const std::function<bool()>& done, double seconds = 3.0) {
        // The default 3 seconds are 3 * 60 = 180 frames. The condition is tested before each
        // frame, so one that already holds costs no frame.
        for (int i = 0, n = static_cast<int>(seconds * 60.0); i < n; ++i) {
            if (done()) return true;
            engine.frame(1.0 / 60.0);
        }
        // Looks once more, because the last frame of the loop has not been judged yet.
        return done();
    }
    // Places the mechanic at once, without input or walking. Triggers can react only when frames
    // run afterwards, so callers follow this with runUntil().
    void walkTo(const glm::vec3& where) { level->myPlayer->transform().setPosition(where); }
    std::string where(const ww::SceneObject& marker) const {
        // Builds the failure text for a marker that never reacted, showing whether the two really
        // stood at the same place.
        const glm::vec3 p = level->myPlayer->transform().position(), m = marker.transform().position();
        return "mechanic at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z) + "), marker at (" + std::to_string(m.x) + ", " + std::to_string(m.y) +
               ", " + std::to_string(m.z) + ")";
    }
    // The first tool speaks for the whole shelf, so the tool list must not be empty.
    bool toolsOffered() const { return shelf->tools.front()->activeSelf(); }

    ww::SceneObject& car() const { return *level->Cars->child(static_cast<std::size_t>(level->carNumber)); }
    // The tests rely on the order of a car's children: 0 to 2 are the body variants by condition,
    // 3 and 4 hold the stickers of the two sides, and 5 holds the lights.
    ww::SceneObject& carPart(int index) const { return *car().child(static_cast<std::size_t>(index)); }
    int paintedParts(int condition) const {
        // Parts are counted by comparing material pointers, so a different material of the same
        // colour would not count as painted.
        const ww::MaterialPtr& paint =
            level->CarPaintMaterials[static_cast<std::size_t>(level->paintmatNumber)];
        int n = 0;
        // Looks at direct children only; a part without a MeshRenderer is passed over.
        for (ww::Transform* part : carPart(condition).transform().children())
            if (auto* r = part->object().getComponent<ww::MeshRenderer>(); r && r->material == paint) ++n;
        return n;
    }
    // Packs the visible body variants into bits, variant v in bit v. Variant 0 alone gives 0b001
    // and variant 2 alone gives 0b100, so one comparison also catches two variants showing
    // together.
    int shownVariants() const {
        int mask = 0;
        for (int v = 0; v < 3; ++v) mask |= carPart(v).activeSelf() ? 1 << v : 0;
        return mask;
    }

    // Checks the visible result of a finished job by its task code. Codes without a case, such as
    // 1, 5 and 7, leave nothing here to compare.
    void expectLook(int code) {
        switch (code) {
            case 2:
                // The paint has to be on all three variants, the hidden ones too, so that the
                // colour remains when another variant is shown. Car 1 has seven paintable parts in
                // each variant, the other cars four.
                for (int c = 0; c < 3; ++c) EXPECT_EQ(paintedParts(c), level->carNumber == 1 ? 7 : 4) << c;
                break;
            case 3:
                EXPECT_EQ(level->carCondition, 2);
                EXPECT_EQ(shownVariants(), 0b100);
                break;
            case 4:
                // Direction 0 means the stickers under child 3, any other direction those under
                // child 4; within that side the child index is the sticker number.
                EXPECT_TRUE(carPart(level->stickeringDirection == 0 ? 3 : 4)
                                .child(static_cast<std::size_t>(level->stickerNumber))
                                ->activeSelf());
                break;
            case 6:
                // The light's mapping runs the other way from the sticker's: direction 1 picks
                // child 0, any other direction child 1.
                EXPECT_TRUE(carPart(5).child(level->lightDirection == 1 ? 0 : 1)->activeSelf());
                break;
            default:
                break;
        }
    }

    // What repair mode does to the car when the job finishes (the repair
    // sequence itself belongs to the mechanic's controller); the look is
    // checked before the next task begins, which may turn to the other side.
    void finishRepair(int code) {
        switch (code) {
            case 2:
                level->setTexture();
                break;
            case 3:
                // Called twice because expectLook() wants the last condition, 2, with variant 2
                // alone visible.
                level->removeDent();
                level->removeDent();
                break;
            case 4:
                level->showSticker();
                break;
            case 6:
                level->showLight();
                break;
            default:
                break;
        }
        expectLook(code);
        // Both flags are cleared before the next task begins. The level test waits for rePosition
        // to turn true at the next marker, and a value left over from this job would end that wait
        // at once.
        level->rePosition = false;
        level->repairingModeOn = false;
        level->taskCompleted();
    }

    ww::Engine engine;
    LevelHandler* level = nullptr;
    uiHandler* ui = nullptr;
    shelfHandler* shelf = nullptr;
};

// Plays every level's task list in order: to the shelf, take the tool, to the marker, finish the
// job. Then it checks the ticks, the closing dialog, the unlocked level and the coins.
TEST_F(GamePlayScene, EveryLevelPlaysFromShelfToMarkersToLevelComplete) {
    for (int i = 0; i < LevelData::kLevelCount; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        // Each level gets its own fixed seed, level 0 seed 1, level 1 seed 2 and so on, so a
        // failure can be repeated.
        load(i, static_cast<std::uint64_t>(i) + 1);
        // Written after load(), which installs an empty preference store and would wipe these
        // values. Having i levels unlocked makes finishing level i the event that raises the count
        // to i + 1.
        ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, i);
        ww::Prefs::setInt(MyPlayerPrefs::Customerbill, 750);
        const std::vector<std::int32_t> flow = taskNumbers(level->taskFlowArr);
        // A damaged car starts with variant 0 alone, an undamaged one with variant 2 alone, the
        // same variant that dent removal ends with.
        EXPECT_EQ(shownVariants(), level->isDamaged ? 0b001 : 0b100);
        // Needing paint is enough for the stained texture even when the body is undamaged.
        EXPECT_EQ(level->carMaterial->mainTexture(), level->isDamaged || level->requiresPainting
                                                         ? level->stainedTexture
                                                         : level->coloredTexture);

        for (std::size_t k = 0; k < flow.size(); ++k) {
            const int code = flow[k];
            SCOPED_TRACE("task " + std::to_string(k) + ", code " + std::to_string(code));
            walkTo(level->pickingUpPosition->position());
            // Code 7 is the test drive, which takes no tool: the shelf answers with a hint and
            // offers nothing. For other codes the tools must appear and the shelf's pointer must
            // go.
            if (code == 7) {
                ASSERT_TRUE(runUntil(
                    [&] { return ui->alertText->text() == "You don't need a tool to drive the car."; }));
                EXPECT_TRUE(ui->hintBar->activeSelf());
                EXPECT_FALSE(toolsOffered());
            } else {
                ASSERT_TRUE(runUntil([&] { return toolsOffered(); }));
                EXPECT_FALSE(level->pointShelf->activeSelf());
                MyGameConstants::toolInHand = code;  // the shelf button's task code
                // Both numbers wrap at five, the count of stickers and of paints, so the levels
                // vary them without leaving the lists. The seventh task (k = 6) uses sticker 1,
                // and level 7 uses paint 2.
                level->stickerNumber = static_cast<std::int32_t>(k % 5);
                level->paintmatNumber = i % 5;
            }

            // Read again for every task, since completing a job moves the level on to another
            // position.
            ww::SceneObject* marker = level->newPosition.get();
            ASSERT_NE(marker, nullptr);
            walkTo(marker->transform().position());
            if (code == 7) {
                // For the drive the mechanic and the workshop cars disappear, and the matching car
                // body and the drive car take their place.
                ASSERT_TRUE(runUntil([&] { return !level->myPlayer->activeSelf(); }));
                EXPECT_FALSE(level->Cars->activeSelf());
                EXPECT_TRUE(level->carBodies[static_cast<std::size_t>(level->carNumber)]->activeSelf());
                EXPECT_TRUE(level->driveCar->activeSelf());
            } else {
                // Arriving with the right tool has to switch on repair mode, hide the marker and
                // the tools, and bring the shelf's pointer back.
                ASSERT_TRUE(runUntil([&] { return level->rePosition; })) << where(*marker);
                EXPECT_FALSE(marker->activeSelf());
                EXPECT_FALSE(toolsOffered());
                EXPECT_TRUE(level->pointShelf->activeSelf());
                EXPECT_TRUE(level->repairingModeOn);
            }
            finishRepair(code);
            // The message is checked between jobs only; after the last job the level complete
            // dialog is checked instead. A level of two jobs therefore tests just "Task 1
            // Completed".
            if (k + 1 < flow.size()) {
                EXPECT_EQ(ui->alertText->text(), "Task " + std::to_string(k + 1) + " Completed");
            }
        }

        for (std::size_t k = 0; k < flow.size(); ++k) EXPECT_TRUE(ui->tick[k]->activeSelf()) << k;
        EXPECT_TRUE(ui->levelCompleteDialogue->activeSelf());
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), i + 1);
        // Coins start at 0 in the fresh store, so the total is the 500 reward plus the bill of 750
        // set above, 1250.
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0), 500 + 750);
    }
}

// The keyboard alone plays a job: Enter takes the objective, 1 the wheel
// tool from the shelf, and E held works the tool until the job is done.
TEST_F(GamePlayScene, TheKeyboardWorksTheDialogTheShelfAndTheToolButton) {
    load(0);  // wheel repair, then the test drive
    // One frame sees the key down and the next sees it up, so a second tap of the same key counts
    // as a new press.
    auto tap = [&](ww::Key key) {
        engine.input().pressKey(key);
        engine.frame(1.0 / 60.0);
        engine.input().releaseKey(key);
        engine.frame(1.0 / 60.0);
    };
    auto runFor = [&](double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) engine.frame(1.0 / 60.0);
        return done();
    };
    // The dialog opens some time after the load, so up to 20 seconds, 1200 frames, are allowed for
    // it.
    ASSERT_TRUE(runFor(20.0, [&] { return ui->ObjectiveDialogue->activeSelf(); }));
    tap(ww::Key::Enter);
    EXPECT_TRUE(ui->startTimer);

    walkTo(level->pickingUpPosition->position());
    ASSERT_TRUE(runUntil([&] { return toolsOffered(); }));
    // Key 1 must put task code 1, the wheel tool, in his hand, which is the first job of level 0.
    tap(ww::Key::Num1);
    EXPECT_EQ(MyGameConstants::toolInHand, 1);

    walkTo(level->newPosition->transform().position());
    ASSERT_TRUE(runUntil([&] { return level->repairingModeOn && level->rePosition; }));
    // The button may still be hidden, so the search includes inactive objects, and
    // activeInHierarchy() also requires its parents to be shown.
    ASSERT_TRUE(
        runFor(5.0, [&] { return engine.findIncludingInactive("WheelRepairButton")->activeInHierarchy(); }));
    // Held down rather than tapped, as the tool works only while the key is down; the release
    // comes after the job counts as done.
    engine.input().pressKey(ww::Key::E);
    EXPECT_TRUE(runFor(30.0, [&] { return level->completedTasks == 1; }));
    engine.input().releaseKey(ww::Key::E);
    EXPECT_EQ(ui->alertText->text(), "Task 1 Completed");
}

// A gamepad alone: A takes the objective (its shortcut), the D-pad brings a
// focus to the shelf's choices and A takes the tool under it, not the OK.
// The pause dialog by the keyboard alone: P opens it, an arrow shows the
// focus on Resume, Down reaches Restart and Enter presses it.
TEST_F(GamePlayScene, TheKeyboardAloneReachesEveryButtonOfThePauseDialog) {
    load(0);
    auto tap = [&](ww::Key key) {
        engine.input().pressKey(key);
        engine.frame(1.0 / 60.0);
        engine.input().releaseKey(key);
        engine.frame(1.0 / 60.0);
    };
    for (int i = 0; i < 20 * 60 && !ui->ObjectiveDialogue->activeSelf(); ++i) engine.frame(1.0 / 60.0);
    tap(ww::Key::Enter);
    // Waits for the objective dialog to go away first, so that P meets a running level and not an
    // open dialog.
    for (int i = 0; i < 3 * 60 && ui->ObjectiveDialogue->activeSelf(); ++i) engine.frame(1.0 / 60.0);
    tap(ww::Key::P);
    ASSERT_TRUE(ui->PauseDialogue->activeSelf());
    auto& ads = engine.service<ww::AdService>();  // the pause's video, watched to its end
    // Tries to close the video once per frame until that succeeds or no video is showing, for at
    // most 600 frames. Testing fullScreenAd() first keeps the close call from being made without a
    // video.
    for (int i = 0; i < 10 * 60 && ads.fullScreenAd() && !ads.closeFullScreenAd(); ++i)
        engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);
    auto* focus = engine.findFirst<ww::FocusNavigator>();

    // The first arrow press only brings the focus up, on Resume; the second one moves it. That is
    // why two presses end on Restart.
    tap(ww::Key::Down);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->object().name(), "ResumeButton");
    tap(ww::Key::Down);
    EXPECT_EQ(focus->focused()->object().name(), "RestartButton");
    // Not the controller's address: the new one may be given the old one's memory.
    ww::Log::clearRecent();
    // The log was emptied just before, so the load message found below must come from this press
    // and not from load(0).
    tap(ww::Key::Enter);
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(ww::Log::contains("Scene 'GamePlay' loaded")) << "the level started again";
    // Goes through LevelHandler::LH again, because ui still points into the scene that the restart
    // replaced.
    EXPECT_FALSE(LevelHandler::LH->uiHandlerScript->PauseDialogue->activeSelf());
}

// The sticker and colour the next job will use are framed in their dialogs.
TEST_F(GamePlayScene, TheChosenStickerAndColourAreFramed) {
    load(0);
    // Two different numbers, so that a dialog reading the other one's field would frame the wrong
    // entry.
    level->stickerNumber = 3;
    level->paintmatNumber = 1;
    engine.findIncludingInactive("StickerDialog")->setActive(true);
    engine.findIncludingInactive("PaintsDialog")->setActive(true);
    // The dialogs are opened directly, without their buttons; this frame gives them the chance to
    // mark the chosen entry.
    engine.frame(1.0 / 60.0);
    for (int i = 0; i < 5; ++i) {
        auto selected = [&](const std::string& name) {
            return engine.findIncludingInactive(name)->getComponent<ww::Button>()->selected;
        };
        // Checks all five entries of both dialogs, so a second frame is caught as well as a
        // missing one. At i = 3 the sticker must be selected and the paint must not.
        EXPECT_EQ(selected("Sticker" + std::to_string(i)), i == 3) << i;
        EXPECT_EQ(selected("Paint" + std::to_string(i)), i == 1) << i;
    }
}

TEST_F(GamePlayScene, TheGamepadReachesTheShelfsChoicesWithTheDpad) {
    load(0);
    engine.input().setGamepadConnected(true);
    // The gamepad's counterpart of tap: one frame down, one frame up, so repeated D-pad presses
    // each count.
    auto pad = [&](ww::GamepadButton b) {
        engine.input().setGamepadButton(b, true);
        engine.frame(1.0 / 60.0);
        engine.input().setGamepadButton(b, false);
        engine.frame(1.0 / 60.0);
    };
    for (int i = 0; i < 20 * 60 && !ui->ObjectiveDialogue->activeSelf(); ++i) engine.frame(1.0 / 60.0);
    ASSERT_TRUE(ui->ObjectiveDialogue->activeSelf());
    pad(ww::GamepadButton::A);
    EXPECT_TRUE(ui->startTimer);
    // The dialog must be gone before the walk to the shelf, otherwise the focus could still belong
    // to its button.
    for (int i = 0; i < 3 * 60 && ui->ObjectiveDialogue->activeSelf(); ++i) engine.frame(1.0 / 60.0);

    walkTo(level->pickingUpPosition->position());
    ASSERT_TRUE(runUntil([&] { return toolsOffered(); }));
    auto* focus = engine.findFirst<ww::FocusNavigator>();
    ASSERT_NE(focus, nullptr);
    pad(ww::GamepadButton::DpadDown);
    ASSERT_NE(focus->focused(), nullptr);
    pad(ww::GamepadButton::DpadDown);
    // Eight presses are more than the shelf's seven tools, so the focus reaches the left end from
    // wherever the second Down put it. This counts on Left stopping there.
    for (int i = 0; i < 8; ++i) pad(ww::GamepadButton::DpadLeft);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->object().name(), "WheelTool");
    pad(ww::GamepadButton::A);
    EXPECT_EQ(MyGameConstants::toolInHand, 1);
}

// Every button of every in-level dialog stands clear of the dialog's rim.
TEST_F(GamePlayScene, DialogButtonsStandClearOfTheirPanelsRim) {
    load(0);
    const glm::vec2 window{1280.0f, 720.0f};
    // The least distance, in window units, between a button's edge and the panel's edge on all
    // four sides.
    constexpr float kRoom = 16.0f;
    for (const char* name : {"LevelCompleteDialogue", "PauseDialogue", "LevelFailDialogue",
                             "ObjectiveDialogue", "StoreDialogue", "StickerDialog", "PaintsDialog"}) {
        ww::SceneObject* dialog = engine.findIncludingInactive(name);
        ASSERT_NE(dialog, nullptr) << name;
        ww::SceneObject* panel = dialog->findInChildren("Panel");
        // Dialogs without a child named "Panel" are measured against their own rectangle.
        if (!panel) panel = dialog;
        const ww::UIRect box = panel->getComponent<ww::RectTransform>()->screenRectFor(window);
        // Passing true includes inactive objects, which is needed because the dialogs are closed
        // while they are measured.
        for (const ww::Button* b : engine.findAll<ww::Button>(true)) {
            bool below = false;
            // Climbs from the button's parent to the root, so buttons nested at any depth under
            // the panel are found and the panel itself is not counted as its own button.
            for (const ww::SceneObject* o = b->object().parentObject(); o; o = o->parentObject())
                below |= o == panel;
            if (!below || !b->showsState)
                continue;  // not on it, or a lock's tap stop  // a lock's tap stop, not a button to the
                           // player
            const ww::UIRect r = b->object().getComponent<ww::RectTransform>()->screenRectFor(window);
            // With a panel whose left edge is at x = 400, for example, a button must begin at 416
            // or further right.
            EXPECT_TRUE(r.min.x >= box.min.x + kRoom && r.min.y >= box.min.y + kRoom &&
                        r.max.x <= box.max.x - kRoom && r.max.y <= box.max.y - kRoom)
                << name << "/" << b->object().name();
        }
    }
}

// The job list keeps each job's leading space and still starts every line
// in one column.
TEST_F(GamePlayScene, TheJobListsLinesStartInOneColumn) {
    // Level 14 has a list of ten lines, which the count below confirms before the columns are
    // compared.
    load(14);
    for (int i = 0; i < 20 * 60 && !ui->ObjectiveDialogue->activeSelf(); ++i) engine.frame(1.0 / 60.0);
    const ww::Text& list = *ui->obj2Text;
    ASSERT_EQ(list.text().substr(0, 8), " Denting");
    const ww::UIRect rect = list.object().getComponent<ww::RectTransform>()->screenRectFor({1280.0f, 720.0f});
    // Lays the text out again with the component's own size, alignment and wrapping, so the glyph
    // positions match its settings.
    const ww::TextLayout layout =
        list.font().layout(list.text(), list.fontSize, rect.size(), list.hAlign(), list.vAlign(), list.wrap);
    std::map<int, float> lineStarts;  // by line top
    for (const ww::GlyphQuad& g : layout.glyphs) {
        const int line = static_cast<int>(std::lround(g.max.y / list.font().lineHeight(list.fontSize)));
        // try_emplace stores the first glyph's left edge; later glyphs of the line can only lower
        // it, so the result does not depend on glyph order.
        auto [it, fresh] = lineStarts.try_emplace(line, g.min.x);
        if (!fresh) it->second = std::min(it->second, g.min.x);
    }
    ASSERT_EQ(lineStarts.size(), 10u);
    // The first letters differ and do not begin at exactly the same offset, so 2.5 units of
    // difference are allowed.
    for (const auto& [line, x] : lineStarts)
        EXPECT_NEAR(x, lineStarts.begin()->second, 2.5f) << "line " << line;
}

TEST_F(GamePlayScene, EveryReferenceTheLevelReachesIsSet) {
    load(7);
    const LevelHandler& l = *level;
    // Every reference is turned into a bool and tested with EXPECT, so one that is unset does not
    // stop the checks on the rest.
    for (bool set : {bool(l.wheelPositions),
                     bool(l.paintPositions),
                     bool(l.dentingPositions),
                     bool(l.stickeringPositions),
                     bool(l.engineRepairingPositions),
                     bool(l.lightRepairingPositions),
                     bool(l.drivingPosition),
                     bool(l.position),
                     bool(l.myPlayerMale),
                     bool(l.myPlayerFemale),
                     bool(l.coloredTexture),
                     bool(l.stainedTexture),
                     bool(l.carMaterial),
                     bool(l.Cars),
                     bool(l.driveCam),
                     bool(l.driveCar),
                     bool(l.mainCam),
                     bool(l.checkPoints),
                     bool(l.controls1),
                     bool(l.controls2),
                     bool(l.uiHandlerScript),
                     bool(l.pointShelf),
                     bool(l.pickingUpPosition)})
        EXPECT_TRUE(set);
    EXPECT_EQ(l.totalLevels, 15);
    EXPECT_EQ(l.carBodies.size(), static_cast<std::size_t>(scenes::garageCarCount()));
    EXPECT_EQ(l.CarPaintMaterials.size(), 5u);

    const auto* task = l.position->getComponent<manageTask>();
    ASSERT_NE(task, nullptr);
    // The marker must start hidden but already be wired, since it is switched on only when a job
    // calls for it.
    EXPECT_FALSE(l.position->activeSelf());
    EXPECT_TRUE(task->levelHandlerScript && task->hintBar && task->alertText && task->pointShelf);
    EXPECT_TRUE(l.position->getComponent<ww::Collider>()->isTrigger);
    EXPECT_TRUE(shelf->levelHandlerScript && shelf->hintBar && shelf->alertText && shelf->pointShelf);
    EXPECT_EQ(shelf->tools.size(), 7u);
    EXPECT_TRUE(ui->hintBar && ui->alertText && ui->levelCompleteDialogue && ui->coinstext &&
                ui->WinRewardText && ui->objDialogueToShowLater && ui->levelHandlerScript);
    // At least ten rows are needed for the longest list, that of level 14, and every row needs its
    // own tick.
    EXPECT_GE(ui->checklist.size(), 10u);
    EXPECT_EQ(ui->tick.size(), ui->checklist.size());

    // Both mechanics are checked, the inactive one too, because either can become the player.
    for (ww::SceneObject* mechanic : {l.myPlayerMale.get(), l.myPlayerFemale.get()}) {
        SCOPED_TRACE(mechanic->name());
        EXPECT_TRUE(mechanic->compareTag("MyPlayer"));
        EXPECT_NE(mechanic->getComponent<ww::CapsuleCollider>(), nullptr);
        ASSERT_NE(mechanic->getComponent<ww::Rigidbody>(), nullptr);
        EXPECT_TRUE(mechanic->getComponent<ww::Rigidbody>()->freezeRotation());
        const auto* c = mechanic->getComponent<PlayerControl>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->anim && c->joyStickHandler && c->touchPad && c->levelHandlerScript && c->camPosition &&
                    c->MainCam && c->stickeringTool && c->progressBar && c->wheelRepairButton &&
                    c->hammerUseButton && c->lightRepairingButton && c->engineRepairingButton &&
                    c->paintingButton && c->stickeringButton);
        // Adds the two texture lists together, so it does not matter which of them holds the
        // mechanic's four outfits.
        EXPECT_EQ(c->characterTexture.size() + c->charfemaletextures.size(), 4u);
    }
    // After a fresh reset the male mechanic is the player, so the camera has to follow him and the
    // other has to be hidden.
    EXPECT_EQ(l.mainCam->getComponent<ww::OrbitCamera>()->target.get(), &l.myPlayerMale->transform());
    EXPECT_FALSE(l.myPlayerFemale->activeSelf());
}

// The mechanic's capsule (0.3 m radius, 1.8 m tall) standing at `spot` overlaps the box.
bool capsuleOverlaps(const glm::vec3& spot, const ww::Bounds& box) {
    // Uses the upright box around the capsule, which is slightly stricter at the corners. The box
    // starts 0.05 m above the spot, so a floor whose top is at the feet does not count, and the
    // strict comparisons let mere contact pass.
    const glm::vec3 lo = spot + glm::vec3(-0.3f, 0.05f, -0.3f), hi = spot + glm::vec3(0.3f, 1.8f, 0.3f);
    return glm::all(glm::lessThan(lo, box.max())) && glm::all(glm::greaterThan(hi, box.min()));
}

TEST_F(GamePlayScene, OnlyTheLevelsCarShowsAndWorkingPositionsStandClearOfEveryCar) {
    load(1);
    std::vector<ww::Collider*> solids;
    // Collects the fixed obstacles: triggers can be walked into, and colliders with a rigidbody,
    // such as the mechanic's, can move.
    for (ww::Collider* c : engine.findAll<ww::Collider>())
        if (!c->isTrigger && !c->attachedRigidbody()) solids.push_back(c);
    // Without this, an empty list would let the overlap checks below pass with nothing tested.
    ASSERT_GT(solids.size(), 5u);
    for (const glm::vec3& stand :
         {level->pickingUpPosition->position(), level->myPlayer->transform().position()})
        for (ww::Collider* solid : solids)
            EXPECT_FALSE(capsuleOverlaps(stand, solid->bounds())) << solid->object().name();
    ASSERT_EQ(level->Cars->transform().childCount(), static_cast<std::size_t>(scenes::garageCarCount()));
    for (std::size_t c = 0; c < level->Cars->transform().childCount(); ++c)
        EXPECT_EQ(level->Cars->child(c)->activeSelf(), static_cast<int>(c) == level->carNumber) << c;
    EXPECT_EQ(level->stickeringPositions->childCount(), 2u);
    EXPECT_EQ(level->lightRepairingPositions->childCount(), 2u);
    // Stickering position 0 and light-repair position 0 are on the -x side.
    EXPECT_LT(level->stickeringPositions->child(0)->localPosition().x, 0.0f);
    EXPECT_GT(level->stickeringPositions->child(1)->localPosition().x, 0.0f);
    EXPECT_LT(level->lightRepairingPositions->child(0)->localPosition().x, 0.0f);

    for (ww::Transform* container :
         {level->wheelPositions.get(), level->paintPositions.get(), level->dentingPositions.get(),
          level->stickeringPositions.get(), level->engineRepairingPositions.get(),
          level->lightRepairingPositions.get(), level->drivingPosition.get()}) {
        // With the container at the origin, a spot's local position can serve as its world
        // position in the checks below.
        EXPECT_EQ(container->position(), glm::vec3(0.0f));
        EXPECT_GE(container->childCount(), 2u) << container->object().name();
        for (ww::Transform* spot : container->children()) {
            for (ww::Collider* solid : solids)
                EXPECT_FALSE(capsuleOverlaps(spot->localPosition(), solid->bounds()))
                    << spot->object().name() << " in " << solid->object().name();
            // Only the level's car is shown, so the other cars are judged by their dimensions
            // instead of by colliders in the scene.
            for (int car = 0; car < scenes::garageCarCount(); ++car) {
                const art::CarDimensions d = art::carDimensions(car);
                const glm::vec3 onCar = spot->localPosition() - level->Cars->transform().position();
                // Distance from the car box's faces on each axis, negative within the box's extent
                // on that axis.
                const glm::vec3 gap = glm::abs(onCar - d.colliderCenter) - d.colliderSize * 0.5f;
                // Being clear on one ground axis by the capsule's 0.3 m radius is enough. Beside
                // the middle of a car 2 m wide and 4 m long, 1.5 m from its centre, gap.x is 0.5
                // and gap.z is -2, so the larger, 0.5, passes.
                EXPECT_GT(std::max(gap.x, gap.z), 0.3f) << spot->object().name() << " inside car " << car;
            }
        }
    }
}

TEST_F(GamePlayScene, InstalledLevelDataReplacesTheBuiltInLevels) {
    LevelDataResult builtIn = LevelData::builtIn(scenes::garageCarCount());
    ASSERT_TRUE(builtIn.ok());
    std::string text;
    // Writes the same two jobs for every index, since the file has to describe the full set of
    // levels.
    for (int i = 0; i < LevelData::kLevelCount; ++i)
        text += "[[level]]\nindex = " + std::to_string(i) +
                "\ntasksFlow = [4, 7]\ncarNumber = 3\nisDamaged = false\nrequiresPaint = false\n"
                "isTestDrive = true\ntime = 0\nobjText = \"\"\n";
    LevelDataResult replaced = LevelData::parse(text, "custom.toml", scenes::garageCarCount());
    ASSERT_TRUE(replaced.ok()) << replaced.error;
    // Installed before load(), so that the scene is built from this data.
    LevelData::install(std::move(*replaced.data));

    load(0);

    EXPECT_EQ(taskNumbers(level->taskFlowArr), (std::vector<std::int32_t>{4, 7}));
    // Cars are counted from 1 in the file and from 0 in the level, so 3 becomes 2.
    EXPECT_EQ(level->carNumber, 2);
    EXPECT_EQ(level->currenTaskNumber, TaskCode::stickering);
    // The objective dialog names the file's jobs, as the check list shows them.
    ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 20.0));
    EXPECT_EQ(ui->obj2Text->text(), " Stickering\n Test Drive");

    // A file that keeps a level's jobs keeps its list's wording too.
    LevelDataResult same = LevelData::builtIn(scenes::garageCarCount());
    // Installing again replaces the custom levels; no uninstall is needed in between.
    LevelData::install(std::move(*same.data));
    load(1);
    ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 20.0));
    // The space after "Repair" belongs to the built-in wording and shows that the text was kept,
    // not put together again from the task names as above.
    EXPECT_EQ(ui->obj2Text->text(), " Light Repair \n Paint");
}

}  // namespace

namespace {

// A working position copied out of the scene, so that any two can be compared as plain values.
struct Spot {
    std::string name;
    int code = 0;  // task code of its container
    glm::vec3 at{0.0f};
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How far the mechanic's capsule standing at `mechanic` reaches into the task
// marker's trigger box placed at `marker` (positive: they overlap), on the ground.
float reachInto(glm::vec3 mechanic, float radius, const Spot& marker, const ww::BoxCollider& box) {
    // Brings the mechanic into the marker's own frame, where the box is aligned with the axes even
    // if the spot is turned.
    const glm::vec3 local = glm::inverse(marker.rotation) * (mechanic - marker.at) - box.center;
    const glm::vec2 half{box.size.x / 2.0f, box.size.z / 2.0f};
    // How far the point lies beyond the box on each axis, zero on an axis where it is within.
    // Height is left out.
    const glm::vec2 outside = glm::max(glm::abs(glm::vec2(local.x, local.z)) - half, glm::vec2(0.0f));
    // With a box 1 m wide and a radius of 0.3, a mechanic 1 m from its centre is 0.5 m outside and
    // gets -0.2, clear; at 0.6 m he is 0.1 m outside and gets 0.2, an overlap.
    return radius - glm::length(outside);
}

}  // namespace

// A job ends with the mechanic on its working position and the next job's
// marker appearing at once: were he inside it, the marker would take him for
// arriving (a "wrong tool" over the "Task n Completed", or a test drive that
// starts by itself). Every working position stands clear of every other
// job's marker, so whatever order a level gives its jobs in, none appears
// under him.
TEST_F(GamePlayScene, NoWorkingPositionStandsInsideAnotherJobsMarker) {
    load(0);
    // One marker box and one capsule serve for every pair; the box is tried at each spot in
    // calculation only, without moving anything in the scene.
    const auto* box = level->position->getComponent<ww::BoxCollider>();
    const auto* capsule = level->myPlayer->getComponent<ww::CapsuleCollider>();
    ASSERT_TRUE(box && capsule);
    std::vector<Spot> spots;
    // Pairs each container with the task code that sends the mechanic there, the same codes
    // finishRepair() uses.
    const std::pair<int, const ww::Ref<ww::Transform>*> containers[] = {
        {1, &level->wheelPositions},           {2, &level->paintPositions},
        {3, &level->dentingPositions},         {4, &level->stickeringPositions},
        {5, &level->engineRepairingPositions}, {6, &level->lightRepairingPositions},
        {7, &level->drivingPosition}};
    for (const auto& [code, container] : containers)
        for (ww::Transform* child : (*container)->children())
            spots.push_back({child->object().name(), code, child->position(), child->rotation()});
    // Fixes the number of spots, so that an empty or shortened container cannot make the loops
    // below pass by having less to compare.
    ASSERT_EQ(spots.size(), 19u);

    // Tries every pair in both directions, because the first spot counts as a capsule and the
    // second as a box, so the two results can differ.
    for (const Spot& from : spots)
        for (const Spot& to : spots) {
            if (from.code == to.code) continue;  // a container's own spots are a job apart
            EXPECT_LT(reachInto(from.at, capsule->radius, to, *box), 0.0f)
                << "the mechanic at " << from.name << " stands in the marker at " << to.name;
        }

    // The levels' own orders, a job followed by the same job included: the
    // next marker never appears where the mechanic stands.
    for (int i = 0; i < LevelData::kLevelCount; ++i) {
        const std::vector<std::int32_t> flow = taskNumbers(LevelData::installed()->level(i).tasksFlow);
        // Written as k + 1 < size because size() is unsigned: subtracting 1 from an empty list's
        // size would wrap to a huge number.
        for (std::size_t k = 0; k + 1 < flow.size(); ++k)
            for (const Spot& from : spots)
                for (const Spot& to : spots) {
                    // Keeps only spots that fit these two consecutive jobs and skips a spot paired
                    // with itself. For two stickering jobs in a row, each side is tested against
                    // the other. Names must differ within a container for this to work.
                    if (from.code != flow[k] || to.code != flow[k + 1] || from.name == to.name) continue;
                    EXPECT_LT(reachInto(from.at, capsule->radius, to, *box), 0.0f)
                        << "level " << i << ": " << from.name << " then " << to.name;
                }
    }
}

namespace {

// Searches depth first, an object's own renderers before its children, and returns the first
// material named "CapMat", or null if there is none. The pointer is borrowed from the renderer.
const ww::Material* capMaterial(const ww::SceneObject& root) {
    for (const ww::MeshRenderer* r : root.getComponents<ww::MeshRenderer>())
        if (r->material && r->material->name() == "CapMat") return r->material.get();
    for (const ww::Transform* child : root.transform().children())
        if (const ww::Material* m = capMaterial(child->object())) return m;
    return nullptr;
}

// Loads the level once for each of the four outfits and compares the cap's colour with the one the
// selection screen uses. One engine serves all rounds, so each round resets the global state
// itself.
TEST(GamePlaySceneOutfit, HisCapInTheLevelHasTheColourThePreviewGaveTheOutfit) {
    ww::Engine engine;
    engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    for (int outfit = 0; outfit < 4; ++outfit) {
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        MyGameConstants::currentLevel = 3;
        // Set after the reset, which could otherwise replace it, and before the load, which
        // dresses the mechanic.
        MyGameConstants::textureNo = outfit;
        engine.loadSceneNow(scenes::kGamePlayScene);
        engine.frame(1.0 / 60.0);
        const LevelHandler* level = LevelHandler::LH.get();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->myPlayer->activeInHierarchy());
        const ww::Material* cap = capMaterial(*level->myPlayer);
        ASSERT_NE(cap, nullptr);
        const glm::vec4 preview = CharacterSelectionScript::capColour(outfit);
        // Compares all four colour channels, with a tolerance only for floating point rounding.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(cap->color(), preview, 1e-6f))) << "outfit " << outfit;
    }
    // A plain TEST has no fixture to clean up after it, so the level data is dropped here.
    LevelData::uninstall();
}

}  // namespace
