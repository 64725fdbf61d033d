/*
 * Runs the gameplay screen from the loading fade to the end of the level: objective dialog,
 * countdown, control groups, alerts, pause, results and scene changes. beforeFirstFrame sets the
 * time limit and starts the fade, which leads to the objective dialog; confirming that dialog
 * starts the countdown that everyFrame then drives. startTimer is the shared switch that pausing
 * and ending the level turn off and resuming turns on. The islevelComplete and islevelFailed flags
 * keep a level from being paid twice or paid after failing. Delayed steps run as routines or as
 * named calls, whose names come from the operations table.
 */
#include "ui/uiHandler.h"

#include "ads/AdManager.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/CoinMath.h"
#include "state/CustomerTime.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "state/PlayerOptions.h"
#include "ui/soundManagerGamePlay.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kMainMenuScene = "MainMenu";

// Loading fade: the overlay goes once the image's alpha reaches this.
constexpr float kLoadedAlpha = 0.75f;
// From 0, 93 steps reach 0.744 and the 94th reaches 0.752, past kLoadedAlpha. At 0.1 s a step the
// fade takes about 9.4 s, so changing either value changes how long loading lasts.
constexpr float kLoadingAlphaStep = 0.008f;
constexpr double kLoadingStepSeconds = 0.1;
constexpr double kObjectiveDelaySeconds = 1.5;
// Closing clips run this long before their dialog is deactivated.
constexpr double kDialogCloseSeconds = 1.5;
constexpr double kAdDelaySeconds = 0.3;
constexpr double kTimeScaleCheckSeconds = 1.5;
// An index into controls, so the list needs at least 15 elements before HealthPackButton has
// anything to change.
constexpr int kHealthPackControl = 14;

// `text` with every "newLine" replaced by a line feed; the spaces round it stay.
std::string withLineBreaks(std::string text) {
    constexpr std::string_view marker = "newLine";
    // The search resumes one character past the match, which is just after the line feed that
    // replaced the marker. Text without a marker comes back unchanged, so converting the same
    // string again does no harm.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        text.replace(at, marker.size(), "\n");
    return text;
}

// Shortest decimal form that reads back as the same float: 299, 0, 12.5.
std::string shortestDecimal(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminating zero, so the string is built from the range that ends at
    // result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // The browser build's libc++ has no floating-point to_chars: the fewest
    // significant digits that read back as the same float (9 always do).
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
#endif
}

// A null object and an object without an Animation end in the same logged error; nothing is thrown
// and the caller carries on. The what argument serves only to name the object in that message.
void playClip(ww::SceneObject* object, std::string_view clip, const char* what) {
    ww::Animation* animation = object ? object->getComponent<ww::Animation>() : nullptr;
    if (animation)
        animation->play(clip);
    else
        ww::Log::error("uiHandler: ", what, " has no Animation to play '", clip, "'");
}

AdManager* adFacade() { return AdManager::find(); }

// Whether `flow` is the built-in level's own job list, which the fixed texts describe.
bool playsBuiltInJobs(int levelIndex, const std::vector<TaskCode>& flow) {
    // Any car number passes: only the jobs are compared.
    static const LevelDataResult builtIn = LevelData::builtIn(std::numeric_limits<int>::max());
    // Answers true when no comparison is possible, which sends showObjective to the fixed texts.
    // An index out of range then meets the range check there, which logs it. The built-in data is
    // a function static, so it is built once, on the first call.
    if (!builtIn.ok() || levelIndex < 0 || levelIndex >= LevelData::kLevelCount) return true;
    return builtIn.data->level(levelIndex).tasksFlow == flow;
}

// One line per job, in the fixed lists' style: a space before each name.
std::string jobList(const std::vector<TaskCode>& flow) {
    std::string list;
    for (const TaskCode code : flow) {
        // Codes that are not jobs are skipped before the line feed is added, so they leave no
        // blank line. An empty flow gives an empty string.
        if (!isJob(code)) continue;
        if (!list.empty()) list += "\n";
        list += std::string(" ") + taskName(code);
    }
    return list;
}

}  // namespace

// These names are also what invokeLater is given: "showObjective", "hideBar" and
// "hideStoreDialogue" must stay spelled as they are here. "timeScale" is bound to
// startTimeScaleRoutine, which starts the routine of that name.
std::span<const ww::Operation> uiHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&uiHandler::showCheckBox>("showCheckBox"),
        ww::op<&uiHandler::showTick>("showTick"),
        ww::op<&uiHandler::showCheckBar>("showCheckBar"),
        ww::op<&uiHandler::checkPointAlert>("checkPointAlert"),
        ww::op<&uiHandler::hideBar>("hideBar"),
        ww::op<&uiHandler::showControls>("showControls"),
        ww::op<&uiHandler::hideControls>("hideControls"),
        ww::op<&uiHandler::showLoading>("showLoading"),
        ww::op<&uiHandler::showObjective>("showObjective"),
        ww::op<&uiHandler::setImages>("setImages"),
        ww::op<&uiHandler::okButtonClicked>("okButtonClicked"),
        ww::op<&uiHandler::showLevelCompleteDialogue>("showLevelCompleteDialogue"),
        ww::op<&uiHandler::showLevelFailDialogue>("showLevelFailDialogue"),
        ww::op<&uiHandler::showPauseDialogue>("showPauseDialogue"),
        ww::op<&uiHandler::resumeButtonClicked>("resumeButtonClicked"),
        ww::op<&uiHandler::restartButtonClicked>("restartButtonClicked"),
        ww::op<&uiHandler::homeButtonClicked>("homeButtonClicked"),
        ww::op<&uiHandler::nextButtonClicked>("nextButtonClicked"),
        ww::op<&uiHandler::obj2DialogueButtonDown>("obj2DialogueButtonDown"),
        ww::op<&uiHandler::obj2DialogueButtonUp>("obj2DialogueButtonUp"),
        ww::op<&uiHandler::storeButtonUp>("storeButtonUp"),
        ww::op<&uiHandler::crossClicked2>("crossClicked2"),
        ww::op<&uiHandler::hideStoreDialogue>("hideStoreDialogue"),
        ww::op<&uiHandler::HealthPackButton>("HealthPackButton"),
        ww::op<&uiHandler::startTimeScaleRoutine>("timeScale"),
    };
    return ops;
}

// Not every reference is listed: Time_comp, timerMode, timerModeText, WinRewardText, coinstext,
// checkListImages and resumeText are absent. The code tests each of those before using it, and a
// new use should do the same.
std::span<const ww::SceneRef> uiHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&uiHandler::ObjectiveDialogue>("ObjectiveDialogue"),
        ww::sceneRef<&uiHandler::PauseDialogue>("PauseDialogue"),
        ww::sceneRef<&uiHandler::levelFailDialogue>("levelFailDialogue"),
        ww::sceneRef<&uiHandler::levelCompleteDialogue>("levelCompleteDialogue"),
        ww::sceneRef<&uiHandler::controls>("controls"),
        ww::sceneRef<&uiHandler::resumeTextParent>("resumeTextParent"),
        ww::sceneRef<&uiHandler::loading>("loading"),
        ww::sceneRef<&uiHandler::objText>("objText"),
        ww::sceneRef<&uiHandler::obj2Text>("obj2Text"),
        ww::sceneRef<&uiHandler::checklist>("checklist"),
        ww::sceneRef<&uiHandler::tick>("tick"),
        ww::sceneRef<&uiHandler::levelHandlerScript>("levelHandlerScript"),
        ww::sceneRef<&uiHandler::objDialogueToShowLater>("objDialogueToShowLater"),
        ww::sceneRef<&uiHandler::soundHandler>("soundHandler"),
        ww::sceneRef<&uiHandler::storeDialogue>("storeDialogue"),
        ww::sceneRef<&uiHandler::timerBar>("timerBar"),
        ww::sceneRef<&uiHandler::alphaImage>("alphaImage"),
        ww::sceneRef<&uiHandler::hintBar>("hintBar"),
        ww::sceneRef<&uiHandler::alertText>("alertText"),
    };
    return refs;
}

// --- Level start --------------------------------------------------------------------

void uiHandler::onCreate() { currentLevel = MyGameConstants::currentLevel; }

// The time scale is set back to 1 here because nextButtonClicked loads the scene without doing so.
// The greeting is drawn now but shown only when showObjective runs. showLoading merely starts the
// fade, so the time limit is set while the overlay is still up.
void uiHandler::beforeFirstFrame() {
    if (timerBar) timerBar->setFillAmount(1.0f);
    increaseAmount = kLoadingAlphaStep;
    engine().setTimeScale(1.0f);
    currentText = ww::Random::range(0, kGreetingCount);
    showLoading();
    setTimeLimitFromBill();
}

// A dearer customer gives less time; any other bill keeps the scene's limit.
// The relaxed timer stretches whichever limit applies; the bill stays.
void uiHandler::setTimeLimitFromBill() {
    if (const auto limit = timeLimitForBill(ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0)))
        totaltime = *limit;
    // The factor multiplies the field itself, so this must run once per scene; a second run would
    // stretch the limit again unless the bill had replaced it. A limit of 200 with a factor of 1.5
    // gives 300 for both totaltime and timepassed, which keeps the full bar and the seconds in
    // step.
    totaltime *= PlayerOptions::timeLimitFactor();
    timepassed = totaltime;
    countdownOn_ = PlayerOptions::countdownOn();
    showTimerMode();
    if (totaltime <= 0.0f)
        ww::Log::warn("uiHandler: the time limit is ", totaltime,
                      " s, so the level fails as soon as it starts");
}

// A switched-off countdown takes precedence over a relaxed one, in the time text and in the label.
// The label is written even for the normal timer, but its object is then inactive: it shows only
// with a factor other than 1 or with no countdown.
void uiHandler::showTimerMode() {
    const bool relaxed = PlayerOptions::timeLimitFactor() != 1.0f;
    if (!countdownOn_ && Time_comp) Time_comp->setText("No time limit");
    if (timerModeText) timerModeText->setText(countdownOn_ ? "Relaxed timer" : "Timer off");
    if (timerMode) timerMode->setActive(relaxed || !countdownOn_);
}

void uiHandler::showLoading() {
    ww::setActiveIfSet(loading, true);
    startRoutine(loadingImage());
}

ww::Routine uiHandler::loadingImage() {
    // Without the image (reported at creation) the fade runs unseen.
    glm::vec4 colour = alphaImage ? alphaImage->color : temp;
    colour.w = 0.0f;
    temp = colour;
    if (alphaImage) alphaImage->color = colour;
    // The loop tests temp and not the image, so it still ends when alphaImage is missing. Each
    // pass reads the colour again, which keeps any tint set on the image meanwhile and changes
    // only its alpha.
    while (temp.w < kLoadedAlpha) {
        colour = alphaImage ? alphaImage->color : temp;
        colour.w += increaseAmount;
        temp = colour;
        if (alphaImage) alphaImage->color = colour;
        co_await ww::waitSeconds(kLoadingStepSeconds);
    }
    // The overlay goes first and the objective dialog follows 1.5 s later, so about 11 s pass
    // between the start of the fade and the dialog.
    ww::setActiveIfSet(loading, false);
    invokeLater("showObjective", kObjectiveDelaySeconds);
}

// --- Objective dialog --------------------------------------------------------------

void uiHandler::showObjective() {
    // Guards against a second opening, which would hide the controls again in the middle of the
    // level and replay the dialog sound.
    if (objectiveDialogueShown) return;
    objectiveDialogueShown = true;
    hideControls();
    if (auto* s = soundHandler.get()) s->dialogueBoxSound();
    const LevelHandler* l = levelHandlerScript.get();
    // Without a level handler there is no job list to compare, so the fixed text is used.
    if (l && !playsBuiltInJobs(currentLevel, l->taskFlowArr)) {
        // Level data from a file: the fixed lists would name the built-in level's jobs.
        if (obj2Text) obj2Text->setText(jobList(l->taskFlowArr));
    } else if (currentLevel >= 0 && currentLevel < kLevelCount) {
        std::string& tasks = levelTexts[static_cast<std::size_t>(currentLevel)];
        tasks = withLineBreaks(std::move(tasks));
        if (obj2Text) obj2Text->setText(tasks);
    } else {
        ww::Log::error("uiHandler: level ", currentLevel, " has no task list (levels 0 to ", kLevelCount - 1,
                       ")");
    }
    // The greeting is independent of the task list: if either index is out of range, that text
    // keeps what the scene gave it and the dialog still opens. It has to open, since
    // okButtonClicked is what starts the countdown.
    if (currentText >= 0 && currentText < kGreetingCount) {
        if (objText) objText->setText(levelObjectives[static_cast<std::size_t>(currentText)]);
    } else {
        ww::Log::error("uiHandler: there is no greeting ", currentText);
    }
    setImages();
    ww::setActiveIfSet(ObjectiveDialogue, true);
}

void uiHandler::setImages() {
    LevelHandler* l = levelHandlerScript.get();
    if (!l) return;
    taskFlows = l->taskFlowArr;
    // Row i of the check list shows job i of the flow, and within the row the child at
    // taskSlot(code) is the icon to reveal. Icons are only ever switched on here, so the rows must
    // start with theirs hidden. A row missing its code or object is logged and skipped, and the
    // later rows are still filled.
    for (std::int32_t i = 0; i < l->totalTasks; ++i) {
        const auto row = static_cast<std::size_t>(i);
        if (row >= taskFlows.size() || row >= checkListImages.size() || !checkListImages[row]) {
            ww::Log::error("uiHandler: no task code or icon row for task ", i, " (", taskFlows.size(),
                           " codes, ", checkListImages.size(), " rows)");
            continue;
        }
        const TaskCode code = taskFlows[row];
        if (!isJob(code)) continue;  // not a job with an icon: the row stays blank
        if (ww::Transform* icon = checkListImages[row]->child(taskSlot(code))) icon->object().setActive(true);
    }
}

void uiHandler::okButtonClicked() {
    // The dialog stays on screen for 1.5 s while its closing clip runs, so OK can be pressed
    // again. Without this guard a second press would replay the sounds and start the clip and the
    // hiding routine anew.
    if (objectiveConfirmed_) return;
    objectiveConfirmed_ = true;
    if (auto* s = soundHandler.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
        s->playGp(true);
    }
    buttonPressed = true;
    engine().setTimeScale(1.0f);
    playClip(ObjectiveDialogue ? ObjectiveDialogue->child(1) : nullptr, "DailogueGoingDown",
             "ObjectiveDialogue's child 1");
    startRoutine(hideIt());
    // The countdown and the controls start at once, not when the dialog has gone: hideIt waits in
    // the background and only removes the dialog.
    startTimer = true;
    showControls();
}

ww::Routine uiHandler::hideIt() {
    co_await ww::waitSeconds(kDialogCloseSeconds);
    ww::setActiveIfSet(ObjectiveDialogue, false);
}

// --- Countdown ---------------------------------------------------------------------

void uiHandler::everyFrame() {
    // With the countdown off nothing below runs, so time alone never fails the level, whatever
    // totaltime holds.
    if (!startTimer || !countdownOn_) return;
    // Tested before any time is added: when the last second brings timepassed from 1 to 0, that
    // frame shows 0 and the next one opens the fail dialog.
    if (timepassed <= 0.0f) {
        // Time is up: the timer stops here, so the seconds never run below 0.
        startTimer = false;
        showLevelFailDialogue();
        return;
    }
    setcounter += ww::Time::deltaTime();
    if (setcounter < 1.0f) return;
    timepassed -= 1.0f;
    if (Time_comp) Time_comp->setText(shortestDecimal(timepassed));
    // The bar loses an equal share each second: with totaltime 200 that is 0.005, so a full bar is
    // empty after 200 steps. The early return above keeps a limit that starts at zero from
    // reaching this division.
    if (timerBar) timerBar->setFillAmount(timerBar->fillAmount() + -1.0f / totaltime);
    // Reset, not reduced by one: what a long frame carried past the second is dropped.
    setcounter = 0.0f;
}

// --- Controls ----------------------------------------------------------------------

void uiHandler::showControls() {
    // Everything is switched on first and the unwanted groups are then taken away. Index 0 is
    // driving, 1 walking and 2 repair; driving leaves only 0 of these, walking only 1, and
    // repairing 1 and 2. Elements from index 3 up stay on in each case.
    for (const auto& group : controls) ww::setActiveIfSet(group, true);
    if (controls.size() < 3) {
        ww::Log::error("uiHandler: controls has ", controls.size(),
                       " groups; driving, walking and repair need 3");
        return;
    }
    const LevelHandler* l = levelHandlerScript.get();
    // The car's controls once the car is being driven; on the walk to the
    // driving marker the mechanic still needs his own.
    if (l && l->driveUnderWay()) {
        ww::setActiveIfSet(controls[1], false);
        ww::setActiveIfSet(controls[2], false);
        return;
    }
    ww::setActiveIfSet(controls[0], false);
    // Without a level handler the player gets the walking controls.
    if (!l || !l->repairingModeOn) ww::setActiveIfSet(controls[2], false);
}

void uiHandler::hideControls() {
    for (const auto& group : controls) ww::setActiveIfSet(group, false);
}

// --- Check list and alert bar ------------------------------------------------------

void uiHandler::showCheckBox(int count) {
    // Too many tasks is only logged: the loop stops at the last row, so the rows that exist are
    // still shown. A count of zero or less shows nothing.
    if (count > static_cast<int>(checklist.size()))
        ww::Log::error("uiHandler: ", count, " tasks but only ", checklist.size(), " check-list rows");
    for (int i = 0; i < count && i < static_cast<int>(checklist.size()); ++i)
        ww::setActiveIfSet(checklist[static_cast<std::size_t>(i)], true);
}

void uiHandler::showTick(int index) {
    if (index < 0 || index >= static_cast<int>(tick.size())) {
        ww::Log::error("uiHandler: no tick ", index, " (", tick.size(), " ticks)");
        return;
    }
    // Ticks are only ever switched on, so marking the same task twice changes nothing.
    ww::setActiveIfSet(tick[static_cast<std::size_t>(index)], true);
}

void uiHandler::alert(std::string text, double seconds) {
    if (alertText) alertText->setText(std::move(text));
    ww::setActiveIfSet(hintBar, true);
    // An earlier pending hide is left as it is: it may cut a newer message short.
    invokeLater("hideBar", seconds);
}

// Plays the task-completed sound along with the message; showCheckBar and checkPointAlert call
// alert directly and so stay silent.
void uiHandler::showAlertBar(std::string text) {
    if (auto* s = soundHandler.get()) s->playTaskComplete();
    alert(std::move(text), 4.0);
}

void uiHandler::showCheckBar() { alert("Please pass the previous checkpoint first", 4.0); }

void uiHandler::checkPointAlert() { alert("Pass through all the checkpoints to reach the destination", 6.0); }

void uiHandler::hideBar() { ww::setActiveIfSet(hintBar, false); }

// --- Level end ---------------------------------------------------------------------

void uiHandler::showLevelCompleteDialogue() {
    // The held objectives dialog is closed before the guards, so it goes even when the rest of the
    // call is refused.
    ww::setActiveIfSet(objDialogueToShowLater, false);
    if (islevelFailed) return;    // a failed level is never paid
    if (islevelComplete) return;  // nor a completed one twice
    // Set before DisplayCoins, because this flag is what keeps the bill from being added to the
    // saved coins again.
    islevelComplete = true;
    startTimer = false;
    if (auto* s = soundHandler.get()) {
        s->playGp(false);
        s->playLevelComplete();
    }
    hideControls();
    DisplayCoins();
    ww::setActiveIfSet(levelCompleteDialogue, true);
    startRoutine(ShowAd());
}

void uiHandler::DisplayCoins() {
    const std::int32_t bill = ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0);
    if (WinRewardText) WinRewardText->setText(std::to_string(bill));
    // The new total comes from the stored coins, or the default when none are stored, plus the
    // bill. It is saved even if the texts are missing. The bill stays in the store, so each call
    // pays it once more and the caller must see to it that there is only one.
    const std::int32_t total =
        addCoins(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins), bill);
    if (coinstext) coinstext->setText(std::to_string(total));
    ww::Prefs::setInt(MyPlayerPrefs::Total_coins, total);
}

void uiHandler::showLevelFailDialogue() {
    ww::setActiveIfSet(objDialogueToShowLater, false);
    // A completed level can no longer fail. Setting islevelFailed below closes the other
    // direction, so whichever result comes first stands.
    if (islevelComplete) return;
    islevelFailed = true;
    // The car stops with the level: a drive finished under the dialog would
    // still unlock the next level.
    if (LevelHandler* l = levelHandlerScript.get()) l->levelFailed();
    if (auto* s = soundHandler.get()) {
        s->playGp(false);
        s->playLevelFail();
    }
    hideControls();
    ww::setActiveIfSet(levelFailDialogue, true);
    startRoutine(ShowAd());
}

// What a finished video grants is up to the rewarded-video listener of the scene.
ww::Routine uiHandler::ShowAd() {
    // The wait holds up only this routine; the result dialog is already open when it starts.
    // Without an ad manager nothing is shown and the result stands as it is.
    co_await ww::waitSeconds(kAdDelaySeconds);
    if (AdManager* ads = adFacade()) ads->ShowRewardedVideo();
}

// --- Pause and resume --------------------------------------------------------------

void uiHandler::showPauseDialogue() {
    ww::setActiveIfSet(objDialogueToShowLater, false);
    // Stops the countdown outright, so it does not depend on the time scale. afterResume is what
    // starts it again.
    startTimer = false;
    if (auto* s = soundHandler.get()) s->playButtonClickedSound();
    if (AdManager* ads = adFacade()) ads->ShowNonSkipable();
    if (auto* s = soundHandler.get()) s->playGp(false);
    hideControls();
    ww::setActiveIfSet(PauseDialogue, true);
    // The game is slowed to kPausedTimeScale, and the waits in afterResume are measured under that
    // scale, so this value and kResumeStepSeconds must be changed together.
    engine().setTimeScale(kPausedTimeScale);
}

// Only swaps the dialog for the resume texts. The game stays paused until afterResume has shown
// them all, so the controls, normal speed, countdown and music come back together at its end.
void uiHandler::resumeButtonClicked() {
    if (auto* s = soundHandler.get()) s->playButtonClickedSound();
    buttonPressed = true;
    ww::setActiveIfSet(PauseDialogue, false);
    ww::setActiveIfSet(resumeTextParent, true);
    startRoutine(afterResume());
}

ww::Routine uiHandler::afterResume() {
    for (std::size_t i = 0; i < resumeText.size(); ++i) {
        // Each element is shown alone: enabled, held for one step, then disabled before the next.
        // A missing one is logged but still takes its step, so the resume delay keeps its length.
        ww::Ref<ww::Text> step = resumeText[i] ? resumeText[i]->getComponent<ww::Text>() : nullptr;
        if (step)
            step->setEnabled(true);
        else
            ww::Log::error("uiHandler: resumeText[", i, "] has no Text");
        // Still paused: this lasts one real second.
        co_await ww::waitSeconds(kResumeStepSeconds);
        if (step) step->setEnabled(false);
    }
    ww::setActiveIfSet(resumeTextParent, false);
    showControls();
    engine().setTimeScale(1.0f);
    startTimer = true;
    if (auto* s = soundHandler.get()) s->playGp(true);
}

ww::Routine uiHandler::timeScale() {
    co_await ww::waitSeconds(kTimeScaleCheckSeconds);
    // A button handler that sets buttonPressed keeps the game at its current speed. The flag is
    // used up by this check, so the next check needs a press of its own; with no press the game
    // drops to the paused scale.
    if (buttonPressed)
        buttonPressed = false;
    else
        engine().setTimeScale(kPausedTimeScale);
}

void uiHandler::startTimeScaleRoutine() { startRoutine(timeScale()); }

// --- Scene changes -----------------------------------------------------------------

void uiHandler::restartButtonClicked() {
    if (auto* s = soundHandler.get()) s->playButtonClickedSound();
    buttonPressed = true;
    // Restart can be pressed from the pause dialog, where the game is still slowed, so normal
    // speed is restored before the scene is loaded.
    engine().setTimeScale(1.0f);
    engine().loadScene(kGamePlayScene);
}

void uiHandler::homeButtonClicked() {
    if (auto* s = soundHandler.get()) s->playButtonClickedSound();
    buttonPressed = true;
    // Normal speed must be restored here, since the menu scene would otherwise be loaded with the
    // paused scale still set.
    engine().setTimeScale(1.0f);
    if (AdManager* ads = adFacade()) ads->ShowInterstitial();
    engine().loadScene(kMainMenuScene);
}

// Next follows the level index alone, not the unlock state; the last level plays again.
void uiHandler::nextButtonClicked() {
    buttonPressed = true;
    if (auto* s = soundHandler.get()) s->playButtonClickedSound();
    // With n levels the last index is n - 1, so n - 2 is the highest from which the index may
    // rise. The result is stored in MyGameConstants because that is where the next scene's
    // onCreate reads its level.
    if (MyGameConstants::currentLevel <= kLevelCount - 2) {
        const LevelHandler* l = levelHandlerScript.get();
        MyGameConstants::currentLevel = (l ? l->currentLevel : currentLevel) + 1;
    }
    if (AdManager* ads = adFacade()) ads->ShowInterstitial();
    engine().loadScene(kGamePlayScene);
}

// --- Hold-to-view objectives, store dialog, health pack -----------------------------

void uiHandler::obj2DialogueButtonDown() { ww::setActiveIfSet(objDialogueToShowLater, true); }

void uiHandler::obj2DialogueButtonUp() { ww::setActiveIfSet(objDialogueToShowLater, false); }

void uiHandler::storeButtonUp() {
    // Opening the dialog arms its close button again, since crossClicked2 ignores presses while
    // this flag is set.
    storeClosing_ = false;
    if (auto* s = soundHandler.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    ww::setActiveIfSet(storeDialogue, true);
}

void uiHandler::crossClicked2() {
    // The flag stays set after the dialog is hidden, until the store is next opened. Repeated
    // presses during the closing clip therefore neither restart it nor queue another hide.
    if (storeClosing_) return;
    storeClosing_ = true;
    if (auto* s = soundHandler.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    playClip(storeDialogue.get(), "storeDialogueGone", "storeDialogue");
    invokeLater("hideStoreDialogue", kDialogCloseSeconds);
}

void uiHandler::hideStoreDialogue() { ww::setActiveIfSet(storeDialogue, false); }

void uiHandler::HealthPackButton(bool val) {
    const auto index = static_cast<std::size_t>(kHealthPackControl);
    // The size is checked before indexing, so a short list and an empty element both end as a null
    // pack and the warning below.
    ww::SceneObject* pack = index < controls.size() ? controls[index].get() : nullptr;
    if (!pack) {
        ww::Log::warn("uiHandler: HealthPackButton: controls has no element ", kHealthPackControl,
                      ", so there is no health-pack button to change");
        return;
    }
    // A missing Button is only logged and the animation is still handled, so one absent component
    // does not block the other. The same value drives both: true makes the button pressable and
    // plays its animation, false does the opposite.
    if (auto* button = pack->getComponent<ww::Button>())
        button->interactable = val;
    else
        ww::Log::error("uiHandler: HealthPackButton: '", pack->name(), "' has no Button");
    auto* animation = pack->getComponent<ww::Animation>();
    if (!animation) {
        ww::Log::error("uiHandler: HealthPackButton: '", pack->name(), "' has no Animation");
        return;
    }
    if (val)
        animation->play();
    else
        animation->stop();
}
