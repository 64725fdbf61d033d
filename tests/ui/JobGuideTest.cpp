// The guidance lines added beside the level's own messages, in the real
// gameplay scene, reached the way a player reaches them.

#include "ui/JobGuide.h"

#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/manageTask.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerControl.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs the full gameplay scene with an in-memory store. The level, guide and ui pointers are null
// until load() and point into the scene it loaded, which the engine owns.
class JobGuideInGamePlay : public ::testing::Test {
protected:
    JobGuideInGamePlay() {
        // Level data is shared by the whole process, so it is removed before and after each test
        // to keep one test's data out of another.
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    }
    ~JobGuideInGamePlay() override { LevelData::uninstall(); }

    // Takes a level index counted from 0 and returns once the objective dialog has been confirmed
    // with Enter. The index has to be set before the scene is loaded. It returns void because
    // ASSERT checks can be used only in such functions.
    void load(int levelIndex) {
        MyGameConstants::currentLevel = levelIndex;
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        ASSERT_NE(level, nullptr);
        guide = level->object().getComponent<JobGuide>();
        ASSERT_NE(guide, nullptr);
        ui = level->uiHandlerScript.get();
        ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeInHierarchy(); }, 15.0));
        key(ww::Key::Enter, 1.0 / 60.0);
        run(0.5);
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. The time becomes whole frames at 60 a second: 0.5 gives 30.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            engine.frame(1.0 / 60.0);
        }
        return done();
    }
    // The condition never holds, so the full time passes.
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    void key(ww::Key k, double held) {
        engine.input().pressKey(k);
        run(held);
        engine.input().releaseKey(k);
        // Two frames with the key up let the release be seen, so that a later press of the same
        // key counts as a new one.
        run(1.0 / 30.0);
    }
    // Finds where an object is drawn by walking the HUD's graphics and keeping the centre of the
    // matching one, in the window coordinates the pointer calls take. An object that is not drawn
    // leaves (-1, -1), which callers detect with a check for x >= 0.
    glm::vec2 onScreen(const ww::SceneObject& object) {
        glm::vec2 centre{-1.0f};
        auto* canvas = engine.find("HUD")->getComponent<ww::Canvas>();
        ww::UISystem::find()->forEachGraphic(*canvas, engine.input().windowSize(),
                                             [&](ww::Graphic& g, const ww::UIRect& rect, float) {
                                                 if (&g.object() == &object) centre = rect.center();
                                             });
        return centre;
    }
    // The held jobs panel's added list, read while the button is held down.
    std::string jobsWhileHeld() {
        const ww::SceneObject& button = *engine.find("ObjectivesButton");
        const glm::vec2 at = onScreen(button);
        EXPECT_GE(at.x, 0.0f);
        engine.input().pointerDown(1, at);
        run(0.1);
        const ww::SceneObject& panel = *ui->objDialogueToShowLater;
        EXPECT_TRUE(panel.activeInHierarchy());
        // Copied while the button is still down, because the panel is meant to be read only then.
        std::string shown = guide->jobsProgress->text();
        engine.input().pointerUp(1, at);
        run(0.1);
        return shown;
    }
    void walkInto(const ww::SceneObject& target) {
        // Standing 3 units off for a moment first makes the player leave the target, so a second
        // call for the same target is again an entry and not a stay.
        level->myPlayer->transform().setPosition(target.transform().position() + glm::vec3(0.0f, 0.0f, 3.0f));
        run(0.2);
        level->myPlayer->transform().setPosition(target.transform().position());
        run(0.1);
    }
    // The wheel job done at its marker with the tool from the shelf's key 1.
    void doWheelRepair() {
        walkInto(*engine.find("ShelfTrigger"));
        key(ww::Key::Num1, 0.05);
        // The number alone is not enough: the pick-up must also be over before the mechanic goes
        // to the marker.
        ASSERT_TRUE(
            runUntil([] { return MyGameConstants::toolInHand == 1 && !MyGameConstants::isPickingUp; }, 5.0));
        walkInto(*level->newPosition);
        engine.input().pressKey(ww::Key::E);
        // The result is kept and E released before it is asserted, so a failure does not leave the
        // key held down.
        const bool full =
            runUntil([&] { return level->myPlayer->getComponent<PlayerControl>()->fill() >= 1.0f; }, 6.0);
        engine.input().releaseKey(ww::Key::E);
        ASSERT_TRUE(full);
        // The bar being full does not yet mean the job is counted; the level may take up to six
        // seconds to raise completedTasks.
        ASSERT_TRUE(runUntil([&] { return level->completedTasks == 1; }, 6.0));
        run(0.5);
    }

    ww::Engine engine;
    LevelHandler* level = nullptr;
    JobGuide* guide = nullptr;
    uiHandler* ui = nullptr;
};

TEST(JobGuide, LinesForTheJobsTheToolAndTheCourse) {
    // The second argument is the number of finished jobs and so also the index of the current one:
    // with 2, the first two lines say done and the third says now.
    EXPECT_EQ(JobGuide::progressLines({TaskCode::wheelRepair, TaskCode::testDrive}, 0),
              "One job at a time, in this order:\n1. Wheel Repair  <- now\n2. Test Drive");
    EXPECT_EQ(
        JobGuide::progressLines({TaskCode::lightRepair, TaskCode::painting, TaskCode::denting}, 2),
        "One job at a time, in this order:\n1. Light Repair  done\n2. Painting  done\n3. Denting  <- now");
    EXPECT_EQ(JobGuide::toolLine(TaskCode::denting), "Denting needs the Hammer tool: shelf button 3.");
    EXPECT_EQ(JobGuide::toolLine(TaskCode::testDrive), "");  // the drive needs no tool
    EXPECT_EQ(JobGuide::toolLine(TaskCode::none), "");
    // Takes the checkpoints already passed but names the next one, so 0 of 5 reads as 1 and 4 as
    // 5. At 5 there is no next one, and the line sends the player to the bay.
    EXPECT_EQ(JobGuide::checkpointLine(0, 5), "Checkpoint 1 of 5");
    EXPECT_EQ(JobGuide::checkpointLine(4, 5), "Checkpoint 5 of 5");
    EXPECT_EQ(JobGuide::checkpointLine(5, 5), "All checkpoints passed: park in the bay");
}

TEST_F(JobGuideInGamePlay, TheMarkersHintsGetASecondLineNamingTheTool) {
    load(3);  // a single wheel repair
    // An empty hand and a wrong tool get different hints from the marker, yet the same second
    // line, because that depends on the job alone.
    const struct {
        std::int32_t tool;
        const char* hint;
    } cases[] = {{0, kNoToolHint}, {3, kWrongToolHint}};
    for (const auto& c : cases) {
        MyGameConstants::toolInHand = c.tool;
        walkInto(*level->newPosition);
        EXPECT_EQ(guide->alertText->text(), c.hint) << "the marker's own hint stays";
        EXPECT_TRUE(guide->toolHint->activeInHierarchy()) << "tool " << c.tool;
        EXPECT_EQ(guide->toolHintText->text(), "Wheel Repair needs the Wheel tool: shelf button 1.");
        run(4.5);
        EXPECT_FALSE(guide->toolHint->activeInHierarchy()) << "goes with the bar";
    }

    // Another message over the bar takes the line away.
    MyGameConstants::toolInHand = 0;
    walkInto(*level->newPosition);
    // The bar itself is left alone here, so the guide has to notice the new message from its text.
    guide->alertText->setText("Task 1 Completed");
    run(0.05);
    EXPECT_FALSE(guide->toolHint->activeInHierarchy());
}

TEST_F(JobGuideInGamePlay, TheShelfPointerMovesOverTheMarkerOnceTheRightToolIsInHand) {
    load(3);
    ww::SceneObject& pointer = *level->pointShelf;
    // Read before a tool is set, as the place the pointer has to return to.
    const glm::vec3 atShelf = pointer.transform().position();
    const glm::vec3 marker = level->newPosition->transform().position();
    const struct {
        std::int32_t tool;
        bool overMarker;
    } cases[] = {{0, false}, {3, false}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        MyGameConstants::toolInHand = c.tool;
        run(0.05);
        const glm::vec3 at = pointer.transform().position();
        if (c.overMarker) {
            // Only x and z are compared with the marker, because the pointer hangs above it; the
            // height is checked separately.
            EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(marker.x, marker.z)), 0.0f, 1e-3f);
            EXPECT_GT(at.y, marker.y + 2.0f);
        } else {
            // Exact equality is intended: the pointer goes back to its first position without
            // drift.
            EXPECT_EQ(at, atShelf) << "tool " << c.tool;
        }
    }
}

TEST_F(JobGuideInGamePlay, TheJobsPanelMarksDoneAndCurrentJobsAndTheDriveCountsCheckpoints) {
    load(0);  // wheel repair, then the test drive
    EXPECT_EQ(jobsWhileHeld(), JobGuide::progressLines({TaskCode::wheelRepair, TaskCode::testDrive}, 0));
    const ww::SceneObject* ownLine = guide->jobsPanel->findInChildren("Tasks");
    ASSERT_NE(ownLine, nullptr);
    EXPECT_EQ(ownLine->getComponent<ww::Text>()->text(), "Wheel Repair, Test Drive")
        << "the level's own line stays";
    EXPECT_FALSE(guide->checkpointBadge->activeInHierarchy());

    // The repair is really carried out, since the panel's "done" follows the level's own count of
    // completed tasks.
    doWheelRepair();
    EXPECT_EQ(jobsWhileHeld(),
              "One job at a time, in this order:\n1. Wheel Repair  done\n2. Test Drive  <- now");

    walkInto(*level->newPosition);  // the driving marker
    ASSERT_TRUE(runUntil([&] { return level->driveCar->activeInHierarchy(); }, 2.0));
    run(0.2);
    // The total comes from the scene, so the test follows a change to the course. At least two
    // checkpoints are needed for the text to move on to a second one.
    const auto total = static_cast<std::int32_t>(level->checkPoints->transform().childCount());
    ASSERT_GT(total, 1);
    EXPECT_TRUE(guide->checkpointBadge->activeInHierarchy());
    EXPECT_EQ(guide->checkpointText->text(), "Checkpoint 1 of " + std::to_string(total));

    const ww::Transform& first = *level->checkPoints->transform().child(0);
    // The car is set down on the checkpoint through its controller, facing the checkpoint's way
    // and 0.6 above it, instead of being driven there.
    level->driveCar->getComponent<ww::VehicleController>()->placeAt(
        first.position() + glm::vec3(0.0f, 0.6f, 0.0f), first.rotation());
    ASSERT_TRUE(runUntil([] { return MyGameConstants::checkPointsPassed == 1; }, 2.0));
    run(0.05);
    EXPECT_EQ(guide->checkpointText->text(), "Checkpoint 2 of " + std::to_string(total));
}

TEST_F(JobGuideInGamePlay, TheStoreButtonsPopupSaysWhereTheStoreIs) {
    load(3);
    const glm::vec2 at = onScreen(*engine.find("StoreButton"));
    ASSERT_GE(at.x, 0.0f);
    engine.input().pointerDown(1, at);
    run(0.05);
    engine.input().pointerUp(1, at);
    run(0.3);
    ASSERT_TRUE(ui->storeDialogue->activeInHierarchy());
    // The text is looked up inside Body, so another object named Text elsewhere in the popup
    // cannot be taken for it.
    const ww::SceneObject* body = ui->storeDialogue->findInChildren("Body");
    ASSERT_NE(body, nullptr);
    const std::string& text = body->findInChildren("Text")->getComponent<ww::Text>()->text();
    EXPECT_NE(text.find("The store is in the main menu"), std::string::npos) << text;
    EXPECT_NE(text.find("Home, then Store"), std::string::npos) << text;
}

TEST_F(JobGuideInGamePlay, TheLongestJobsPanelStaysOnScreenAtTheLargestInterfaceSize) {
    // The scale is a static setting that outlives the engine, so it goes back to 1 before the
    // checks.
    ww::Canvas::setInterfaceScale(1.5f);
    load(14);  // ten jobs
    const ww::SceneObject& button = *engine.find("ObjectivesButton");
    const glm::vec2 at = onScreen(button);
    engine.input().pointerDown(1, at);
    run(0.1);
    const glm::vec2 window = engine.input().windowSize();
    // Both rectangles are copied while the button is held, so they can still be compared after the
    // panel has gone.
    const ww::UIRect panel = guide->jobsPanel->getComponent<ww::RectTransform>()->screenRect();
    const ww::UIRect list = guide->jobsProgress->object().getComponent<ww::RectTransform>()->screenRect();
    engine.input().pointerUp(1, at);
    ww::Canvas::setInterfaceScale(1.0f);

    EXPECT_GE(panel.min.y, 0.0f);
    EXPECT_LE(panel.max.y, window.y);
    // Its last line (13 of them at most, ten jobs here) ends inside the panel.
    const float lines = 11.0f, lineHeight = guide->jobsProgress->fontSize * 1.17f * (list.size().x / 500.0f);
    // Eleven lines are the heading and ten jobs. The width of the list divided by 500 scales the
    // font size to the screen: a list 750 wide gives 1.5. Screen y grows downwards, so the last
    // line's end must not exceed max.y.
    EXPECT_LE(list.min.y + lines * lineHeight, panel.max.y);
}

}  // namespace
