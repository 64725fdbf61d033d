/*
 * Drives checkPointHandler by calling its trigger entry directly, so no test has to move a car
 * through the course. Each test calls buildCourse first, because that fills the pointers and the
 * handler list which pass and shown read. A pass is then judged by its traces: which checkpoints
 * show, whether the parking spot is active, the shared count of passed checkpoints, the cue and
 * the alert.
 */
#include "level/checkPointHandler.h"

#include "level/LevelTestScene.h"
#include "platform/audio/AudioSource.h"
#include "ui/soundManagerGamePlay.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace leveltest {
namespace {

// A course of `n` checkpoints laid out as the scene does it (course object ->
// checkpoint k -> trigger with the handler; 0 and 1 shown), the parking
// spot, a sound manager with the checkpoint cue, and the drivable car's
// collider two levels below the car.
class CheckPointCourse : public LevelScene {
protected:
    void buildCourse(int n) {
        load(LevelSetup{{7}});
        course = &engine.createObject("CheckPoints");
        parking = &engine.createObject("ParkingSpot");
        parking->setActive(false);
        sound = &engine.createObject("SoundManager").addComponent<soundManagerGamePlay>();
        auto clip = std::make_shared<ww::AudioClip>();
        // For a single channel this is two seconds of sound, long enough for the cue to be still
        // playing when a test looks right after a pass.
        clip->samples.assign(ww::AudioClip::kSampleRate * 2, 1000);
        cue = &engine.createObject("CheckPointClear", &sound->object())
                   .addComponent<ww::AudioSource>(clip, false);
        sound->CheckPointClear = cue;
        for (int k = 0; k < n; ++k) {
            ww::SceneObject& checkpoint = engine.createObject("CheckPoint" + std::to_string(k), course);
            ww::SceneObject& trigger = engine.createObject("Trigger", &checkpoint);
            trigger.addComponent<ww::BoxCollider>().isTrigger = true;
            auto& handler = trigger.addComponent<checkPointHandler>();
            handler.totalCheckPoints = n;
            handler.ParkingSpot = parking;
            handler.currentNumber = k;
            handler.uiHandlerScript = ui;
            handler.soundHandler = sound;
            // Handlers go in by course order, so index k here is also the handler's currentNumber
            // and pass(k) reaches checkpoint k. The trigger objects hold the handlers; this list
            // only points at them.
            handlers.push_back(&handler);
            checkpoint.setActive(k < 2);
        }
        ww::SceneObject& car = engine.createObject("Car");
        car.transform().setPosition({50.0f, 0.0f, 50.0f});  // entries come from the test alone
        ww::SceneObject& chassis = engine.createObject("Chassis", &car);
        ww::SceneObject& body = engine.createObject("ChassisCollider", &chassis);
        body.setTag("Player");
        carCollider = &body.addComponent<ww::BoxCollider>();
    }

    // Needs k below the course length, as the index is not checked. The tag stays on the collider
    // afterwards, but each call sets its own, so one pass does not colour the next.
    void pass(int k, const std::string& tag = "Player") {
        carCollider->object().setTag(tag);
        ww::Lifecycle::triggerEnter(*handlers[static_cast<std::size_t>(k)], *carCollider);
    }
    // Which checkpoints show, as a string of 0/1 in course order.
    std::string shown() const {
        std::string s;
        // Reads each checkpoint's own flag, not whether its parents are active.
        for (ww::Transform* c : course->transform().children()) s += c->object().activeSelf() ? '1' : '0';
        return s;
    }

    ww::SceneObject* course = nullptr;
    ww::SceneObject* parking = nullptr;
    soundManagerGamePlay* sound = nullptr;
    ww::AudioSource* cue = nullptr;
    ww::Collider* carCollider = nullptr;
    std::vector<checkPointHandler*> handlers;
};

TEST_F(CheckPointCourse, ACourseOfOneShowsTheParkingSpotAtOnce) {
    buildCourse(1);

    pass(0);

    EXPECT_TRUE(parking->activeSelf());
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(MyGameConstants::checkPointsPassed, 1);
    EXPECT_TRUE(cue->isPlaying());
}

TEST_F(CheckPointCourse, ACourseOfTwoRevealsNothingAtTheFirstAndTheSpotAtTheSecond) {
    buildCourse(2);

    // Checkpoint 1 was in sight from the start and there is no checkpoint 2, so this pass only
    // hides checkpoint 0.
    pass(0);
    EXPECT_EQ(shown(), "01");
    EXPECT_FALSE(parking->activeSelf());

    pass(1);
    EXPECT_EQ(shown(), "00");
    EXPECT_TRUE(parking->activeSelf());
}

TEST_F(CheckPointCourse, EachPassKeepsTheNextTwoInSightUntilTheSpotShows) {
    buildCourse(5);
    ASSERT_EQ(shown(), "11000");
    // Passing k hides k and shows k + 2: pass 0 turns 11000 into 01100. From k = 3 on there is
    // nothing left to reveal, so the row only empties.
    const char* after[] = {"01100", "00110", "00011", "00001", "00000"};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Silences the cue of the pass before, so that a playing cue can only come from this one.
        cue->stop();
        pass(k);
        EXPECT_EQ(shown(), after[k]);
        EXPECT_EQ(parking->activeSelf(), k == 4);
        EXPECT_EQ(MyGameConstants::checkPointsPassed, k + 1);
        EXPECT_TRUE(cue->isPlaying());
    }
}

TEST_F(CheckPointCourse, OutOfOrderShowsTheAlertAndLeavesTheCheckpointForLater) {
    buildCourse(5);
    pass(0);
    cue->stop();

    // Checkpoint 2 is already in sight after pass 0, so it can be driven into while checkpoint 1
    // is still due.
    pass(2);

    EXPECT_EQ(alertText->text(), "Please pass the previous checkpoint first");
    EXPECT_TRUE(hintBar->activeSelf());
    EXPECT_EQ(shown(), "01100");
    EXPECT_EQ(MyGameConstants::checkPointsPassed, 1);
    EXPECT_FALSE(cue->isPlaying());
    runFor(4.2);
    EXPECT_FALSE(hintBar->activeSelf());

    pass(1);
    pass(2);
    EXPECT_EQ(shown(), "00011");
    EXPECT_EQ(MyGameConstants::checkPointsPassed, 3);
    EXPECT_FALSE(hintBar->activeSelf());
}

TEST_F(CheckPointCourse, ACourseShortOfItsCountLogsTheMissingCheckpoint) {
    buildCourse(3);
    // The handlers now expect four checkpoints where the scene has 0 to 2. Pass 0 reveals 2 as
    // usual; pass 1 looks for 1 + 2 = 3 and finds none. The parking spot stays hidden, since by
    // the count the course is not finished.
    for (checkPointHandler* h : handlers) h->totalCheckPoints = 4;

    pass(0);
    pass(1);

    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(MyGameConstants::checkPointsPassed, 2);
    EXPECT_TRUE(ww::Log::contains("the course has no checkpoint 3 to show"));
    EXPECT_FALSE(parking->activeSelf());
}

TEST_F(CheckPointCourse, TheMechanicNeverCounts) {
    buildCourse(2);
    // Entering checkpoint 1 with nothing counted would be out of order for the car. The hint bar
    // staying hidden shows that the tag is ruled out before the order is looked at.
    for (int k : {0, 1}) pass(k, "MyPlayer");

    EXPECT_EQ(shown(), "11");
    EXPECT_EQ(MyGameConstants::checkPointsPassed, 0);
    EXPECT_FALSE(hintBar->activeSelf());
    EXPECT_FALSE(parking->activeSelf());
    EXPECT_FALSE(cue->isPlaying());
}

TEST_F(CheckPointCourse, WithoutASoundManagerTheCheckpointStillCounts) {
    buildCourse(2);
    for (checkPointHandler* h : handlers) h->soundHandler = nullptr;
    // Counts the matching lines instead of asking whether one exists, so a repeated report would
    // show as a third.
    const auto reports = [] {
        const auto lines = ww::Log::recent();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("checkPointHandler on 'Trigger': soundHandler is not set in the scene") !=
                   std::string::npos;
        });
    };
    frame();  // the two shown checkpoints start: one line each
    EXPECT_EQ(reports(), 2);

    pass(0);
    frame();

    EXPECT_EQ(MyGameConstants::checkPointsPassed, 1);
    EXPECT_EQ(shown(), "01");
    EXPECT_EQ(reports(), 2) << "nothing more when the checkpoint is passed";
}

}  // namespace
}  // namespace leveltest
