/*
 * Runs the level controller in a small hand-built garage and checks what it does to the scene, the
 * shared game state and the stored preferences. A test usually loads one or more levels, changes
 * some state, then completes tasks or runs a frame and looks at the result. The fixture appears
 * under three names, which group the tests into set-up, the look of the car, and the course of
 * tasks. The last test does without the fixture and loads the real garage scene, so it prepares
 * the shared state itself.
 */
#include "level/LevelHandler.h"

#include "level/LevelData.h"
#include "level/LevelTestScene.h"
#include "scenes/GamePlayScene.h"
#include "state/MyPlayerPrefs.h"

#include <glm/gtc/epsilon.hpp>

namespace leveltest {
namespace {

// Compares a world pose with a local one, which fits spots whose parents are not moved or turned.
// A rotation and its negated quaternion are the same turn, hence the absolute value. A dot product
// of 0.9999 allows about 1.6 degrees of difference.
bool samePose(const ww::Transform& a, const ww::Transform& b) {
    return glm::all(glm::epsilonEqual(a.position(), b.localPosition(), 1e-4f)) &&
           std::abs(glm::dot(a.rotation(), b.localRotation())) > 0.9999f;
}

using LevelHandlerSetUp = LevelScene;

TEST_F(LevelHandlerSetUp, CharaterSelectZeroOrMissingPlaysMaleAnyOtherValueFemale) {
    struct Case {
        bool written;
        int value;
        bool female;
    };
    // The first two cases differ only in whether the key exists: a missing key must act like a
    // stored 0.
    for (const Case c : {Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true},
                         Case{true, 2, true}, Case{true, -1, true}}) {
        SCOPED_TRACE(c.value);
        // A new store each round, or the value written in the round before would still be there.
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        if (c.written) ww::Prefs::setInt("CharaterSelect", c.value);
        // Different numbers for the two mechanics, so an outfit taken from the wrong setting shows
        // up. Only the chosen mechanic is dressed; the other one's material must keep its starting
        // texture.
        MyGameConstants::textureNo = 2;
        MyGameConstants::textureNofemale = 3;

        load(LevelSetup{});

        ww::SceneObject* chosen = c.female ? female : male;
        ww::SceneObject* other = c.female ? male : female;
        EXPECT_EQ(level->myPlayer.get(), chosen);
        EXPECT_TRUE(chosen->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_EQ(mainCamObject->getComponent<ww::OrbitCamera>()->target.get(), &chosen->transform());
        EXPECT_EQ(maleMaterial->mainTexture(), c.female ? startOutfit : maleOutfits[2]);
        EXPECT_EQ(femaleMaterial->mainTexture(), c.female ? femaleOutfits[3] : startOutfit);
    }
}

TEST_F(LevelHandlerSetUp, OutfitOutsideZeroToThreeLeavesTheMaterialAndLogsTheNumber) {
    // Each mechanic has four outfits, 0 to 3, so -1 and 4 are the nearest numbers outside the
    // range.
    for (const int outfit : {-1, 4, 17}) {
        SCOPED_TRACE(outfit);
        MyGameConstants::textureNo = outfit;
        // Cleared before the load, so the line found below was logged by this round.
        ww::Log::clearRecent();

        load(LevelSetup{});

        EXPECT_EQ(maleMaterial->mainTexture(), startOutfit);
        EXPECT_TRUE(ww::Log::contains("Mechanic dressed in outfit " + std::to_string(outfit)));
    }
}

TEST_F(LevelHandlerSetUp, StartingConditionFollowsDamageThenPaint) {
    struct Case {
        bool damaged, paint;
        int condition;
        bool stained;
    };
    // Damage decides the condition: 0 when damaged, otherwise 2. The paint flag changes nothing
    // but the texture, and only on an undamaged car, since a damaged one is stained either way.
    for (const Case c : {Case{false, false, 2, false}, Case{false, true, 2, true}, Case{true, false, 0, true},
                         Case{true, true, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "damaged " << c.damaged << " paint " << c.paint);

        load(LevelSetup{{1}, 2, c.damaged, c.paint});

        EXPECT_EQ(level->carCondition, c.condition);
        EXPECT_EQ(carMaterial->mainTexture(), c.stained ? stainedTexture : coloredTexture);
        EXPECT_TRUE(car(1).activeSelf());
        EXPECT_FALSE(car(0).activeSelf());
        // Exactly one variant may be shown: condition 2 asks for the mask 4, condition 0 for the
        // mask 1.
        EXPECT_EQ(shownVariants(1), 1 << c.condition);
    }
}

TEST_F(LevelHandlerSetUp, ActivatesOnlyTheCurrentLevelAndResetsTheRunState) {
    // Leftovers from an earlier level, each set to something other than its reset value so that
    // the reset can be seen.
    MyGameConstants::toolInHand = 5;
    MyGameConstants::checkPointsPassed = 3;
    MyGameConstants::isPickingUp = true;  // the last level was left mid pick-up

    load({LevelSetup{{1}}, LevelSetup{{6, 2, 7}, 2}, LevelSetup{{3}}}, 1);

    EXPECT_FALSE(level->object().child(0)->activeSelf());
    EXPECT_TRUE(level->object().child(1)->activeSelf());
    EXPECT_FALSE(level->object().child(2)->activeSelf());
    EXPECT_EQ(LevelHandler::LH.get(), level);
    EXPECT_EQ(level->totalTasks, 3);
    EXPECT_EQ(level->taskFlowArr,
              (std::vector<TaskCode>{TaskCode::lightRepair, TaskCode::painting, TaskCode::testDrive}));
    // The level names car 2 counting from 1; the controller keeps it counted from 0.
    EXPECT_EQ(level->carNumber, 1);
    EXPECT_EQ(MyGameConstants::toolInHand, 0);
    EXPECT_EQ(MyGameConstants::checkPointsPassed, 0);
    EXPECT_FALSE(MyGameConstants::isPickingUp);
    // If the pick-up flag had survived the load, the next frame would put the mechanic back on the
    // shelf's spot.
    level->myPlayer->transform().setPosition({3.0f, 0.0f, 3.0f});
    frame();
    EXPECT_FALSE(samePose(level->myPlayer->transform(), *pickSpot));
    EXPECT_EQ(MyGameConstants::currentTask, 6);
    EXPECT_EQ(level->stickeringDirection, -1);
    for (int row = 0; row < 10; ++row) EXPECT_EQ(ui->checklist[row]->activeSelf(), row < 3) << row;
}

TEST_F(LevelHandlerSetUp, ALevelIndexWithoutALevelObjectStartsNoLevel) {
    load({LevelSetup{{1}}}, 5);

    EXPECT_EQ(level->totalTasks, 0);
    EXPECT_FALSE(level->newPosition);
    EXPECT_TRUE(ww::Log::contains("level 5 has no level object"));
    // With no level started there is no marker and no task, so this report must not count as
    // finishing the level.
    level->taskCompleted();
    EXPECT_FALSE(levelComplete->activeSelf());
}

using LevelHandlerLook = LevelScene;

TEST_F(LevelHandlerLook, PaintingCarOneRecoloursSevenPartsPerVariantOthersFour) {
    struct Case {
        int carNumber;
        std::vector<int> painted;
    };
    // Car numbers count from 1 here. The first car has four of its seven parts painted in each
    // variant, the second has all seven.
    for (const Case& c : {Case{1, {0, 2, 3, 4}}, Case{2, {0, 1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.carNumber);
        load(LevelSetup{{2}, c.carNumber, false, true});
        level->paintmatNumber = 2;

        level->setTexture();

        const int index = c.carNumber - 1;
        // Every variant is checked, hidden ones too, so the new colour stays when another
        // condition is shown.
        for (int v = 0; v < 3; ++v)
            for (int p = 0; p < kPartsPerVariant; ++p) {
                const bool expected = std::find(c.painted.begin(), c.painted.end(), p) != c.painted.end();
                EXPECT_EQ(part(index, v, p).material, expected ? paints[2] : carMaterial)
                    << v << " part " << p;
            }
        // On the separate driving body, part 1 keeps the car's own material for both cars.
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(carBodies[index]->child(p)->getComponent<ww::MeshRenderer>()->material,
                      p == 1 ? carMaterial : paints[2])
                << "body part " << p;
        // Painting gives the parts another material. The shared car material itself stays stained.
        EXPECT_EQ(carMaterial->mainTexture(), stainedTexture);
    }
}

TEST_F(LevelHandlerLook, RemoveDentWalksADamagedCarToRepairedAndLeavesACleanOneAlone) {
    load(LevelSetup{{3}, 1, true, false});
    level->removeDent();
    EXPECT_EQ(level->carCondition, 1);
    EXPECT_EQ(shownVariants(0), 0b010);
    // The first of these two calls reaches condition 2, the last one; the second must leave it
    // there.
    level->removeDent();
    level->removeDent();
    EXPECT_EQ(level->carCondition, 2);
    EXPECT_EQ(shownVariants(0), 0b100);

    load(LevelSetup{{3}, 1, false, false});
    level->removeDent();
    EXPECT_EQ(level->carCondition, 2);
    EXPECT_EQ(shownVariants(0), 0b100);
}

TEST_F(LevelHandlerLook, TwoStickeringTasksLandOnOppositeSidesWhicheverComesFirst) {
    // Several seeds, so the result does not rest on the side one particular draw picks for the
    // first task.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        ww::Random::seed(seed);
        load(LevelSetup{{4, 4}});
        const int first = level->currentPosition;
        EXPECT_TRUE(samePose(level->newPosition->transform(), spot(3, first)));
        level->stickerNumber = 2;
        level->showSticker();

        level->taskCompleted();
        const int second = level->currentPosition;
        level->stickerNumber = 4;
        level->showSticker();

        // The sides are 0 and 1, so a sum of 1 means the two tasks took different ones.
        EXPECT_EQ(first + second, 1);
        EXPECT_TRUE(sticker(0, first, 2).activeSelf());
        EXPECT_TRUE(sticker(0, second, 4).activeSelf());
        EXPECT_FALSE(sticker(0, second, 2).activeSelf());
    }
}

TEST_F(LevelHandlerLook, LightDirectionZeroGivesPositionOneAndLightZeroThenTheOtherSide) {
    // Light and position are crossed: standing at position 1 fits light 0, and position 0 fits
    // light 1.
    load({LevelSetup{{6, 6}}}, 0, 0);
    EXPECT_EQ(level->currentPosition, 1);
    EXPECT_TRUE(samePose(level->newPosition->transform(), spot(5, 1)));
    level->showLight();
    EXPECT_TRUE(light(0, 0).activeSelf());
    EXPECT_FALSE(light(0, 1).activeSelf());

    level->taskCompleted();

    EXPECT_EQ(level->currentPosition, 0);
    level->showLight();
    EXPECT_TRUE(light(0, 1).activeSelf());
}

using LevelHandlerTasks = LevelScene;

TEST_F(LevelHandlerTasks, EachTaskPlacesAMarkerAtAChildOfItsContainer) {
    load(LevelSetup{{1, 2, 3, 4, 5, 6, 7}});
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(level->newPosition);
        EXPECT_TRUE(level->newPosition->activeSelf());
        EXPECT_EQ(taskNumber(level->currenTaskNumber), k + 1);
        EXPECT_EQ(MyGameConstants::currentTask, k + 1);
        // Container k belongs to task code k + 1, and currentPosition is the child chosen within
        // it.
        EXPECT_TRUE(samePose(level->newPosition->transform(), spot(k, level->currentPosition)));
        EXPECT_EQ(level->ISDriveModeOn, k == 6);
        EXPECT_EQ(pointShelf->activeSelf(), k != 6);
        // The test drive is not completed, as that would end the level.
        if (k < 6) level->taskCompleted();
    }
}

TEST_F(LevelHandlerTasks, AlertsCountTasksFromOneAndTheLastOpensLevelComplete) {
    load(LevelSetup{{1, 5, 6}});
    std::vector<std::string> alerts;

    for (int t = 0; t < 3; ++t) {
        // Emptied before each report, so the blank third entry proves that the last task writes no
        // alert.
        alertText->setText("");
        level->taskCompleted();
        alerts.push_back(alertText->text());
    }

    EXPECT_EQ(alerts, (std::vector<std::string>{"Task 1 Completed", "Task 2 Completed", ""}));
    for (int t = 0; t < 3; ++t) EXPECT_TRUE(ui->tick[t]->activeSelf()) << t;
    EXPECT_FALSE(ui->tick[3]->activeSelf());
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_TRUE(ui->islevelComplete);
}

TEST_F(LevelHandlerTasks, AReportAfterTheLastTaskIsIgnoredWithALogLine) {
    load(LevelSetup{{7}});
    level->taskCompleted();
    // Taken after the level has ended, so any payment for the extra report would show as a
    // difference.
    const int coins = ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0);
    ww::Log::clearRecent();

    level->taskCompleted();

    EXPECT_EQ(level->completedTasks, 1);
    EXPECT_FALSE(ui->tick[1]->activeSelf());
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0), coins);
    EXPECT_TRUE(ww::Log::contains("taskCompleted after the last task"));
}

TEST_F(LevelHandlerTasks, AFailedLevelIsNeitherShownCompleteNorPaid) {
    load(LevelSetup{{5}});
    ww::Prefs::setInt(MyPlayerPrefs::Customerbill, 500);
    ui->islevelFailed = true;

    level->taskCompleted();

    EXPECT_FALSE(levelComplete->activeSelf());
    // The default of -1 coming back means no coin total was ever stored, not merely that nothing
    // was added.
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, -1), -1);
}

TEST_F(LevelHandlerTasks, LevelsUnlockedRisesOnlyFromTheHighestOpenLevel) {
    struct Case {
        int level, stored, expected;
    };
    // Finishing level 3 with 3 stored opens level 4. Replaying level 1 with 4 stored changes
    // nothing. The last level, 14, still raises the value, to 15.
    for (const Case c : {Case{3, 3, 4}, Case{1, 4, 4}, Case{14, 14, 15}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.level);
        ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, c.stored);
        // Fifteen levels, because index 14 needs a level object of its own.
        load(std::vector<LevelSetup>(15, LevelSetup{{5}}), c.level);

        level->taskCompleted();

        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), c.expected);
    }
}

TEST_F(LevelHandlerTasks, TheToolInHandOutlivesTheTask) {
    load(LevelSetup{{1, 1}});
    MyGameConstants::toolInHand = 1;

    level->taskCompleted();

    EXPECT_EQ(MyGameConstants::toolInHand, 1);
    // Both tasks use the same tool, so the second marker must accept the mechanic without another
    // trip to the shelf.
    enterMarker();
    EXPECT_TRUE(level->rePosition);
}

TEST_F(LevelHandlerTasks, PickingUpHoldsTheMechanicAtTheShelfSpotAndRepairAtTheWorkingPosition) {
    load(LevelSetup{{5}});
    MyGameConstants::isPickingUp = true;
    // Neither the shelf's spot nor a working position, so a matching pose after the frame is the
    // controller's doing.
    level->myPlayer->transform().setPosition({3.0f, 0.0f, 3.0f});

    frame();

    EXPECT_TRUE(samePose(level->myPlayer->transform(), *pickSpot));
    MyGameConstants::isPickingUp = false;
    level->rePosition = true;
    level->myPlayer->transform().setPosition({3.0f, 0.0f, 3.0f});

    frame();

    EXPECT_TRUE(samePose(level->myPlayer->transform(), spot(4, level->currentPosition)));
}

// The real garage, so the stick drives the real mechanic's body and animator:
// while a pick-up runs a held stick must not walk the mechanic off the shelf's
// spot, and once it ends the same stick does walk it.
TEST(LevelHandlerPickUp, AHeldStickDoesNotMoveTheMechanicOffThePickUpSpot) {
    ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    MyGameConstants::resetForNewRun();
    MyGameConstants::currentLevel = 3;
    ww::Random::seed(1);
    // Called here and at the end, so that no level data carries over from one test to another.
    LevelData::uninstall();
    ww::Engine engine;
    engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    engine.loadSceneNow(scenes::kGamePlayScene);
    LevelHandler* level = LevelHandler::LH.get();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->pickingUpPosition);
    auto* control = level->myPlayer->getComponent<PlayerControl>();
    ASSERT_TRUE(control && control->joyStickHandler);
    // A few frames with the stick at rest, before the pick-up begins.
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);

    MyGameConstants::isPickingUp = true;
    // The stick is set through its fields, full ahead and held, with no touch events involved.
    control->joyStickHandler->horizontalJoyStick_Movement = 0.0f;
    control->joyStickHandler->verticalJoyStick_Movement = 1.0f;
    control->joyStickHandler->joystickUp = false;
    // 90 frames make 1.5 seconds. The pose is checked after each one, so even a brief slip off the
    // spot fails.
    for (int i = 0; i < 90; ++i) {
        engine.frame(1.0 / 60.0);
        ASSERT_TRUE(samePose(level->myPlayer->transform(), *level->pickingUpPosition)) << "frame " << i;
    }

    MyGameConstants::isPickingUp = false;
    for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60.0);
    EXPECT_GT(
        glm::distance(level->myPlayer->transform().position(), level->pickingUpPosition->localPosition()),
        0.2f);
    LevelData::uninstall();
}

}  // namespace
}  // namespace leveltest
