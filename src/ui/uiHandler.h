#pragma once
// The gameplay scene's on-screen interface: the loading fade that opens a
// level, the objective dialog (a random greeting and the level's task list),
// the level countdown with its bar and seconds text, the task check list and
// its ticks and icons, the alert bar, which control groups are visible, the
// pause dialog with its counted resume, level complete (which pays the bill)
// and level failed, the restart / home / next buttons, the hold-to-view
// objective panel and the in-level store dialog.
//
// Every duration is game time, so delayed calls and routine waits stand
// still while the game is paused. The pause is a time scale of 0.00001, not
// 0: each resume countdown step waits 0.00001 s of game time, one real
// second at that scale. The two numbers belong together.
//
// Scene data it expects: child 1 of ObjectiveDialogue carries an Animation
// with the clip "DailogueGoingDown"; storeDialogue carries an Animation with
// the clip "storeDialogueGone"; every resumeText object has a Text, whose
// component (not the object) is switched; controls holds at least three
// groups (0 driving, 1 walking, 2 repair mode); tick, checklist and
// checkListImages hold a slot for every task of the longest level.

#include "level/TaskCode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ww {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace ww

class LevelHandler;
class soundManagerGamePlay;

class uiHandler : public ww::Component {
public:
    static constexpr int kLevelCount = 15;
    static constexpr int kGreetingCount = 5;
    // The pause: slow enough to freeze the scene, fast enough that a wait of
    // kResumeStepSeconds lasts one real second.
    static constexpr float kPausedTimeScale = 0.00001f;
    static constexpr double kResumeStepSeconds = 0.00001;

    ww::Ref<ww::SceneObject> ObjectiveDialogue;  // child 1: the panel with "DailogueGoingDown"
    ww::Ref<ww::SceneObject> PauseDialogue;
    ww::Ref<ww::SceneObject> levelFailDialogue;
    ww::Ref<ww::SceneObject> levelCompleteDialogue;
    // On-screen control groups: 0 driving, 1 walking, 2 repair mode; the
    // rest are shown whenever controls are; 14 carries the health-pack button.
    std::vector<ww::Ref<ww::SceneObject>> controls;
    ww::Ref<ww::SceneObject> resumeTextParent;
    std::vector<ww::Ref<ww::SceneObject>> resumeText;  // countdown steps, each with a Text
    ww::Ref<ww::SceneObject> loading;
    bool objectiveDialogueShown = false;
    ww::Ref<ww::Text> objText;                        // greeting
    ww::Ref<ww::Text> obj2Text;                       // task list
    std::vector<ww::Ref<ww::SceneObject>> checklist;  // one row per task slot
    std::vector<ww::Ref<ww::SceneObject>> tick;       // one tick per task slot
    // Set by the dialog buttons; read and cleared only by the timeScale routine.
    bool buttonPressed = false;
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<ww::SceneObject> objDialogueToShowLater;  // shown while hold-to-view is held
    ww::Ref<soundManagerGamePlay> soundHandler;
    ww::Ref<ww::SceneObject> storeDialogue;
    bool startTimer = false;  // the countdown runs while set
    ww::Ref<ww::Text> coinstext;
    ww::Ref<ww::Text> WinRewardText;
    ww::Ref<ww::Image> timerBar;  // filled image, 0..1
    ww::Ref<ww::Text> Time_comp;  // seconds left
    // Says under the timer bar that the player relaxed or stopped the
    // countdown (PlayerOptions); hidden with the normal timer.
    ww::Ref<ww::SceneObject> timerMode;  // the box around the text
    ww::Ref<ww::Text> timerModeText;
    float setcounter = 0.0f;  // game seconds toward the next one-second tick
    float totaltime = 0.0f;   // time limit, seconds (the scene's unless the bill sets it)
    float timepassed = 0.0f;  // seconds left, despite the name
    bool islevelFailed = false;
    bool islevelComplete = false;
    ww::Ref<ww::Image> alphaImage;  // fades in on the loading overlay
    ww::Ref<ww::SceneObject> hintBar;
    ww::Ref<ww::Text> alertText;
    float increaseAmount = 0.0f;  // alpha per loading step (0.008 from the first frame)
    std::int32_t currentLevel = 0;
    // Task list per level; each "newLine" becomes a line break when shown.
    std::array<std::string, kLevelCount> levelTexts = {
        " Wheel Repair newLine Test Drive",
        " Light Repair newLine Paint",
        " Light Repair newLine Stickering",
        " Wheel Repair",
        " Wheel Repair newLine Light Repair newLine Engine Repair newLine Stickering",
        " Wheel Repair newLine Engine Repair newLine Test Drive",
        " Light Repair newLine Stickering newLine Denting",
        " Engine Repair newLine Denting newLine Painting  newLine Test Drive",
        " Wheel Repair newLine Light Repair newLine Engine Repair newLine Light Repair newLine Stickering",
        " Denting newLine Painting newLine Stickering newLine Light Repair newLine Stickering",
        " Light Repair newLine Denting newLine Painting  newLine Light Repair newLine Stickering newLine "
        "Test Drive",
        " Wheel Repair newLine Painting  newLine Light Repair newLine Wheel Repair newLine Stickering "
        "newLine Stickering newLine Light Repair",
        " Denting newLine Painting  newLine Stickering newLine Light Repair newLine Stickering newLine "
        "Light Repair newLine Engine Repair newLine Test Drive",
        " Engine Repair newLine Wheel Repair newLine Painting  newLine Light Repair newLine Stickering "
        "newLine Light Repair newLine Test Drive",
        " Denting newLine Painting  newLine Light Repair newLine Wheel Repair newLine Stickering newLine "
        "Light Repair newLine Engine Repair newLine Stickering newLine Wheel Repair newLine Test Drive",
    };
    std::array<std::string, kGreetingCount> levelObjectives = {
        "Time to fix the car! Let's do it.",        "A quick fix is required. Go for it. ",
        "Let's fix the car and do some paint job.", "Another Customer! Let's fix the car.",
        "A Car needs a fix! Let's go for it",
    };
    glm::vec4 temp{0.0f};  // colour last written to alphaImage by the fade (x..w = r, g, b, a)
    // Per check-list row, seven icons: child k stands for task code k + 1.
    std::vector<ww::Ref<ww::Transform>> checkListImages;
    std::vector<TaskCode> taskFlows;  // the level's tasks, copied when icons are set
    std::int32_t currentText = 0;     // greeting chosen for this level

    // --- Heads-up display and objectives ---
    // Shows the first `count` check-list rows (none for a count below 1).
    void showCheckBox(int count);
    // Ticks off task `index` (counted from 0).
    void showTick(int index);
    // Task-complete cue, then the alert bar with `text` for 4 s.
    void showAlertBar(std::string text);
    void showCheckBar();     // "Please pass the previous checkpoint first", 4 s
    void checkPointAlert();  // "Pass through all the checkpoints to reach the destination", 6 s
    void hideBar();
    // Shows every control group, then hides those the situation does not
    // use: walking and repair while the car is driven; driving otherwise,
    // and repair unless the mechanic is in repair mode.
    void showControls();
    void hideControls();
    void showLoading();
    // Opens the objective dialog, once per level (reached by a delayed call).
    void showObjective();
    // One icon per check-list row from the level's task codes (1..7).
    void setImages();
    // OK of the objective dialog: music, timer and controls start. Once: a
    // second Enter while the dialog slides away does nothing.
    void okButtonClicked();

    // --- Level end, pause and dialogs ---
    // Once, and never after the level failed: stops the timer, pays the bill
    // and opens the dialog; a rewarded video is asked for 0.3 s later.
    void showLevelCompleteDialogue();
    // Once the time is up, unless the level was completed first; the car
    // stops answering the driver and nothing finished later counts.
    void showLevelFailDialogue();
    void showPauseDialogue();
    // Closes the pause dialog and counts back in, one real second per step.
    void resumeButtonClicked();
    void restartButtonClicked();  // reloads "GamePlay", no advertisement
    void homeButtonClicked();     // interstitial, then "MainMenu"
    void nextButtonClicked();     // the next level (level 14 plays again), interstitial
    void obj2DialogueButtonDown();
    void obj2DialogueButtonUp();
    void storeButtonUp();
    // Closes the store with its clip; once until the store opens again.
    void crossClicked2();
    void hideStoreDialogue();
    // The button on controls[14]: interactable or not, its animation played
    // or stopped. Nothing in the game calls it.
    void HealthPackButton(bool val);

    // Routines. loadingImage, hideIt, ShowAd and afterResume are started by
    // the steps above; timeScale by nothing in the game (scene data may
    // start it through the operation "timeScale").
    ww::Routine loadingImage();
    ww::Routine hideIt();
    ww::Routine ShowAd();
    ww::Routine afterResume();
    // After 1.5 s: clears buttonPressed if a button set it, else pauses.
    ww::Routine timeScale();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onCreate() override;
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    void alert(std::string text, double seconds);
    // Adds the bill to the coin balance and shows both on the dialog.
    void DisplayCoins();
    void setTimeLimitFromBill();
    void showTimerMode();
    void startTimeScaleRoutine();

    bool countdownOn_ = true;  // false while the player has the timer off
    bool objectiveConfirmed_ = false;
    bool storeClosing_ = false;
};
