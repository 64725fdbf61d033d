/*
 * Sends the mechanic's collider into the marker of the current task and checks what the level does
 * with it. Each test loads a level from a list of task numbers, sets the tool in hand if the case
 * needs one, and then calls enterMarker. Three outcomes are covered: a hint that hides by itself,
 * the switch to repair mode, and the start of the drive.
 */
#include "level/manageTask.h"

#include "level/LevelTestScene.h"

#include <glm/gtc/epsilon.hpp>

namespace leveltest {
namespace {

using ManageTask = LevelScene;

TEST_F(ManageTask, NoToolOrAWrongToolShowsItsHintForFourSecondsAndTheMarkerStays) {
    struct Case {
        int tool;
        const char* hint;
    };
    // Task 1 is loaded for both rows: tool 0 gives the hint for an empty hand, tool 3 the one for
    // a wrong tool.
    for (const Case c : {Case{0, "Please bring some tool from the shelf."},
                         Case{3, "That's a wrong tool. Bring the right one."}}) {
        SCOPED_TRACE(c.tool);
        load(LevelSetup{{1}});
        MyGameConstants::toolInHand = c.tool;

        enterMarker();

        EXPECT_EQ(alertText->text(), c.hint);
        EXPECT_TRUE(hintBar->activeSelf());
        EXPECT_TRUE(level->newPosition->activeSelf());
        EXPECT_FALSE(level->rePosition);
        // 3.8 s and then 3.8 + 0.4 = 4.2 s fall on either side of the four second limit.
        runFor(3.8);
        EXPECT_TRUE(hintBar->activeSelf());
        runFor(0.4);
        EXPECT_FALSE(hintBar->activeSelf());
    }
}

TEST_F(ManageTask, AHintShownAgainIsHiddenWhenTheEarlierDelayRunsOut) {
    load(LevelSetup{{1}});
    enterMarker();
    runFor(3.0);

    enterMarker();
    // Now 4.2 s after the first entry but only 1.2 s after the second, so the second entry has not
    // pushed the hide back.
    runFor(1.2);

    EXPECT_FALSE(hintBar->activeSelf());
}

TEST_F(ManageTask, TheRightToolSnapsTheMechanicToTheWorkingPositionAndStartsRepair) {
    load(LevelSetup{{5}});
    MyGameConstants::toolInHand = 5;
    // Moved away first, so that the position match below shows a move made by the entry itself.
    level->myPlayer->transform().setPosition({-20.0f, 0.0f, -20.0f});

    enterMarker();

    // Task 5 is looked up as spot 4, one below its number in the flow.
    const ww::Transform& working = spot(4, level->currentPosition);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(level->myPlayer->transform().position(), working.localPosition(), 1e-4f)));
    EXPECT_TRUE(level->rePosition);
    EXPECT_FALSE(level->newPosition->activeSelf());
    EXPECT_TRUE(level->repairingModeOn);
    EXPECT_TRUE(progressBar->activeSelf());
    EXPECT_TRUE(repairCam->activeSelf());
    EXPECT_FALSE(mainCamObject->activeSelf());
    EXPECT_TRUE(level->myPlayer->getComponent<PlayerControl>()->engineRepairingButton->activeSelf());
    EXPECT_FALSE(touchPad->activeSelf());
    EXPECT_FALSE(joystick->object().activeSelf());
    EXPECT_TRUE(joystick->joystickUp);
    EXPECT_FALSE(hintBar->activeSelf());
}

TEST_F(ManageTask, TheDrivingMarkerStartsTheDriveWhateverToolIsInHand) {
    // The same two tools that only bring a hint for task 1 must not hold back task 7.
    for (const int tool : {0, 3}) {
        SCOPED_TRACE(tool);
        load(LevelSetup{{7}});
        MyGameConstants::toolInHand = tool;

        enterMarker();

        EXPECT_FALSE(level->myPlayer->activeSelf());
        EXPECT_FALSE(cars->activeSelf());
        EXPECT_FALSE(level->newPosition->activeSelf());
        EXPECT_FALSE(mainCamObject->activeSelf());
        EXPECT_FALSE(controls1->activeSelf());
        EXPECT_TRUE(controls2->activeSelf());
        EXPECT_TRUE(level->driveCar->activeSelf());
        EXPECT_TRUE(level->driveCam->activeSelf());
        EXPECT_TRUE(level->checkPoints->activeSelf());
        EXPECT_TRUE(carBodies[0]->activeSelf());
        EXPECT_FALSE(carBodies[1]->activeSelf());
        EXPECT_FALSE(pointShelf->activeSelf());
        EXPECT_EQ(alertText->text(), "Pass through all the checkpoints to reach the destination");
    }
}

TEST_F(ManageTask, CollidersOfAnyOtherTagTriggerNothing) {
    for (const char* tag : {"Player", "Untagged"}) {
        SCOPED_TRACE(tag);
        load(LevelSetup{{7}});
        enterMarker(tag);
        EXPECT_TRUE(cars->activeSelf());

        // The tool matches the task number here, so the tag is the one thing left that can stop
        // the repair.
        load(LevelSetup{{2}});
        MyGameConstants::toolInHand = 2;
        enterMarker(tag);
        EXPECT_FALSE(level->rePosition);
        EXPECT_TRUE(level->newPosition->activeSelf());
        EXPECT_FALSE(hintBar->activeSelf());
    }
}

}  // namespace
}  // namespace leveltest
