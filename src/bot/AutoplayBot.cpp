/*
 * Plays a list of levels through the game's own input and records how each one ends. After each
 * frame the bot reads the running level's state and advances one step: load, accept the objective,
 * walk to the shelf, take the tool, walk to the marker, repair or drive. It then asks the level
 * what comes next, until the level is complete or failed. Each step has a deadline set on entry,
 * and a step that cannot go on ends the level as failed rather than stopping the run. Keys and the
 * pointer stay down across frames, so the state that tracks them must match what was sent to the
 * input.
 */
#include "bot/AutoplayBot.h"

#include "art/GarageArt.h"
#include "level/LevelHandler.h"
#include "level/shelfHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/toolHandler.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/uiHandler.h"

#include <algorithm>
#include <cstdio>

namespace bot {
namespace {

// The first key of `action`; Unknown (pressing nothing) when only gamepad
// buttons work it.
ww::Key boundKey(const ww::Input& input, std::string_view action) {
    for (const ww::InputControl& c : input.actions().controls(action))
        if (c.isKey()) return c.key;
    return ww::Key::Unknown;
}

// How long each step may take, in game seconds, before the bot gives up on
// the level: generous next to what a player needs.
constexpr double kLoadLimit = 10.0;
constexpr double kMenuLimit = 60.0;  // splash to the level's button, a video for the outfit included
constexpr double kObjectiveLimit = 15.0;
constexpr double kWalkLimit = 60.0;
constexpr double kPickLimit = 30.0;  // a video to unlock a sticker or colour included
constexpr double kVideoRetrySeconds = 3.0;
constexpr double kRepairLimit = 60.0;
constexpr double kDriveLimit = 180.0;
constexpr double kEndingLimit = 30.0;
constexpr double kSettleLimit = 5.0;

constexpr float kClearance = 0.45f;     // kept from walls and the car when planning, metres
constexpr float kArrive = 0.3f;         // close enough to the goal
constexpr float kWaypointReach = 0.5f;  // on to the next point of the plan
constexpr double kStuckSeconds = 2.5;   // less than kStuckMetres in this long: plan again
constexpr float kStuckMetres = 0.3f;
// Each new plan adds 0.1 m of clearance, so the sixth keeps 0.45 + 0.6 = 1.05 m. After that the
// bot keeps to its last plan until the walk's own limit ends the level.
constexpr int kReplans = 6;

// The shelf's choice for each tool code 1..6, and the tool button that works it.
const char* const kShelfChoice[kToolKinds] = {"WheelTool",   "PaintTool",  "DentingTool",
                                              "StickerTool", "EngineTool", "LightTool"};
// Both tables are indexed by the task's slot and must stay in the same order. They have no entry
// for the test drive, so callers have to rule that code out before indexing.
const char* const kRepairButton[kToolKinds] = {"WheelRepairButton",     "PaintingButton",
                                               "HammerUseButton",       "StickeringButton",
                                               "EngineRepairingButton", "LightRepairingButton"};

// A descendant of `root` by name; nothing when `root` is nothing.
ww::SceneObject* below(const ww::SceneObject* root, std::string_view name) {
    return root ? root->findInChildren(name) : nullptr;
}

// Planning happens on the ground plane, so world z becomes the second component: (3, 1, -2) gives
// (3, -2). Height plays no part in distances or arrival.
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

int coins() { return ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins); }

// Compares with the game's own record of the tool in hand, not with what the bot last clicked, so
// a click without effect is noticed and a tool put back is too.
bool holdsToolFor(TaskCode code) { return MyGameConstants::toolInHand == taskNumber(code); }

}  // namespace

const char* outcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::completed:
            return "completed";
        case LevelOutcome::failed:
            return "failed";
        case LevelOutcome::locked:
            return "locked";
    }
    return "failed";
}

void AutoplayBot::start(std::vector<int> levels, const AutoplayOptions& options, Reporter report) {
    levels_ = std::move(levels);
    options_ = options;
    report_ = std::move(report);
    levelIndex_ = 0;
    results_.clear();
    // With no levels there is nothing for levels_[levelIndex_] to read, so the run goes straight
    // to its summary, with zero counts.
    if (levels_.empty()) {
        finish();
        return;
    }
    // The first scene is loaded once for the whole run. Later levels reach the menus again through
    // the leaving step.
    if (options_.throughMenus) engine_.loadSceneNow(scenes::kFirstScene);
    beginLevel();
}

// An idle run is as asked only if each level failed because its clock ran out. Getting stuck also
// counts as failed, which is why timeRanOut is tested too. With no results the answer is true.
bool AutoplayBot::allAsAsked() const {
    return std::all_of(results_.begin(), results_.end(), [this](const LevelResult& r) {
        return options_.idle ? r.result == LevelOutcome::failed && r.timeRanOut : r.completed();
    });
}

// --- Steps -------------------------------------------------------------------------------

void AutoplayBot::beginLevel() {
    // Input left down from the previous level would carry over into this one, so it is released
    // before anything else.
    releaseEverything();
    pausedToLeave_ = false;
    nextVideoTry_ = 0.0;
    billAtStart_ = ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0);
    coinsAtStart_ = coins();
    if (options_.throughMenus) {
        // Stays false until a level is really entered. endLevel then leaves out times and task
        // counts, and nextLevel knows there is no level to leave.
        levelChosen_ = false;
        enter(Step::menus, kMenuLimit);
        return;
    }
    // The level number must be set before the scene is loaded, since this path skips the menu that
    // would choose it.
    MyGameConstants::currentLevel = levels_[levelIndex_];
    engine_.loadScene(scenes::kGamePlayScene);
    levelChosen_ = true;
    enter(Step::loading, kLoadLimit);
}

// What the level starts from, read as the level shows it: the bill its
// customer pays and the coins already earned.
void AutoplayBot::levelLoaded() {
    billAtStart_ = ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0);
    coinsAtStart_ = coins();
    levelStarted_ = engine_.gameTime();
    enter(Step::objective, kObjectiveLimit);
}

// The names are looked up by the step's numeric value, so a new step needs its name at the same
// position here. The limit counts game seconds from this moment, and entering the same step again
// starts it afresh.
void AutoplayBot::enter(Step step, double limitSeconds) {
    static const char* const kNames[] = {
        "idle",           "menus",  "loading", "objective",         "next",   "walk to shelf", "take tool",
        "walk to marker", "repair", "drive",   "wait out the time", "ending", "leaving",       "done"};
    ww::Log::debug("Autoplay: ", kNames[static_cast<int>(step)], " at ", engine_.gameTime(), " s (task code ",
                   taskNumber(code_), ")");
    step_ = step;
    stepDeadline_ = engine_.gameTime() + limitSeconds;
}

void AutoplayBot::giveUp(const std::string& why) { endLevel(LevelOutcome::failed, "failed: stuck " + why); }

// The one way out of a level that was being played. It gathers the figures while the level handler
// still exists, records them, and leaves the ending step to move on after a short pause.
void AutoplayBot::endLevel(LevelOutcome result, const std::string& outcome, bool timeRanOut) {
    releaseEverything();
    LevelResult r;
    r.level = levels_[levelIndex_];
    r.result = result;
    r.outcome = outcome;
    r.timeRanOut = timeRanOut;
    // When no level was entered, levelStarted_ and the level handler could only describe an
    // earlier level, so neither is read.
    r.seconds = levelChosen_ ? engine_.gameTime() - levelStarted_ : 0.0;
    LevelHandler* level = levelChosen_ ? LevelHandler::LH.get() : nullptr;
    if (level) {
        r.tasks = level->completedTasks;
        r.taskCount = static_cast<int>(level->taskFlowArr.size());
        if (const uiHandler* ui = level->uiHandlerScript.get()) r.timeLimit = ui->totaltime;
    }
    r.bill = billAtStart_;
    record(r);
    // Half a second of game time passes before the next level begins. The limit given to the
    // ending step is not what ends it.
    settleUntil_ = engine_.gameTime() + 0.5;
    enter(Step::ending, kEndingLimit);
}

void AutoplayBot::record(LevelResult r) {
    r.coinsAfter = coins();
    // Payment is measured as the change in coins since the level began: from 500 to 650 gives 150.
    // Anything else that changes the coins in between is counted as well.
    r.paid = r.coinsAfter - coinsAtStart_;
    r.levelsUnlockedAfter = ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0);
    std::string line = "level " + std::to_string(r.level + 1) + ": " + r.outcome;
    // Level numbers are kept from zero and reported from one, so level 0 reads "level 1". The bill
    // and time are added only when a task list was seen.
    if (r.taskCount > 0)  // the level ran
        line += "; paid " + std::to_string(r.paid) + " of a bill of " + std::to_string(r.bill) + " with " +
                seconds(r.timeLimit) + " to do it";
    line += "; coins " + std::to_string(r.coinsAfter) + ", LevelsUnlocked " +
            std::to_string(r.levelsUnlockedAfter);
    results_.push_back(std::move(r));
    if (report_) report_(line);
}

// The index moves on before it is compared, so after the last of three levels it becomes 3 and the
// run ends. A run through the menus that never entered its level is still in the menus and can
// begin the next one directly.
void AutoplayBot::nextLevel() {
    if (++levelIndex_ >= levels_.size()) {
        finish();
    } else if (options_.throughMenus && levelChosen_) {
        // Leaving gets its deadline in real time, because afterFrame hands this step over before
        // it checks the game-time deadline.
        leaveDeadline_ = engine_.realTime() + kEndingLimit;
        enter(Step::leaving, kEndingLimit);  // Home, then round the menus again
    } else {
        beginLevel();
    }
}

void AutoplayBot::finish() {
    releaseEverything();
    step_ = Step::done;
    int count[3] = {0, 0, 0};
    // The outcome's numeric value picks the counter, and the summary labels the counters
    // completed, failed, locked. The enum must keep that order, starting from zero.
    for (const LevelResult& r : results_) ++count[static_cast<int>(r.result)];
    if (report_)
        report_("summary: " + std::to_string(count[0]) + " completed, " + std::to_string(count[1]) +
                " failed, " + std::to_string(count[2]) + " locked, of " + std::to_string(results_.size()) +
                " levels; coins " + std::to_string(coins()) + ", LevelsUnlocked " +
                std::to_string(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0)));
}

std::string AutoplayBot::where() const {
    switch (step_) {
        case Step::menus:
            return "in the menus";
        case Step::loading:
            return "loading the level";
        case Step::objective:
            return "at the objective dialog";
        case Step::walkToShelf:
            return "walking to the shelf for " + taskName();
        case Step::pickTool:
            return "taking the tool for " + taskName();
        case Step::walkToMarker:
            return "walking to the task marker for " + taskName();
        case Step::repair:
            return "repairing for " + taskName();
        case Step::drive:
            return "on the test drive for " + taskName();
        case Step::waitOut:
            return "waiting for the time to run out";
        default:
            return "waiting for the level to end";
    }
}

std::string AutoplayBot::taskName() const {
    const std::string name = ::taskName(code_);
    return name.empty() ? "task code " + std::to_string(taskNumber(code_)) : name;
}

// Decides afresh from the level's state, so it can be called after any step, even one that ended
// early. The result flags come first: a finished level must not be given another task, and an idle
// run must get its outcome here once its wait is over.
void AutoplayBot::chooseNextStep() {
    LevelHandler* level = LevelHandler::LH.get();
    uiHandler* ui = level ? level->uiHandlerScript.get() : nullptr;
    if (!level || !ui) {
        giveUp("with no level running");
        return;
    }
    const std::string of = " of " + std::to_string(level->taskFlowArr.size());
    if (ui->islevelComplete) {
        endLevel(LevelOutcome::completed, "completed in " + seconds(engine_.gameTime() - levelStarted_) +
                                              ", " + std::to_string(level->completedTasks) + of + " tasks");
        return;
    }
    if (ui->islevelFailed) {
        // The count of finished tasks is also the index of the current one, so with 2 of 5 done
        // the report says task 3 of 5.
        endLevel(LevelOutcome::failed,
                 "failed: the time ran out at task " + std::to_string(level->completedTasks + 1) + of, true);
        return;
    }
    if (options_.idle) {
        // The wait covers the level's whole time plus a margin, so the level's own clock should
        // end it before the bot gives up.
        enter(Step::waitOut, ui->totaltime + kEndingLimit);
        return;
    }
    taskIndex_ = level->completedTasks;
    if (taskIndex_ < 0 || static_cast<std::size_t>(taskIndex_) >= level->taskFlowArr.size()) {
        // Every task is done and the dialog is on its way.
        enter(Step::next, kEndingLimit);
        return;
    }
    code_ = level->taskFlowArr[static_cast<std::size_t>(taskIndex_)];
    // The test drive needs no tool, and a tool already in hand makes the shelf unnecessary. For
    // task code 2 with tool 2 in hand the bot goes to the marker, with any other tool to the
    // shelf.
    if (code_ == TaskCode::testDrive || holdsToolFor(code_)) {
        if (!level->newPosition) {
            giveUp("with no task marker for " + taskName());
            return;
        }
        planWalk(level->newPosition->transform().position());
        enter(Step::walkToMarker, kWalkLimit);
    } else {
        if (!level->pickingUpPosition) {
            giveUp("with no way to the shelf");
            return;
        }
        planWalk(level->pickingUpPosition->position());
        enter(Step::walkToShelf, kWalkLimit);
    }
}

// Order matters here. A click in progress is finished first, the quit question comes before all
// steps, and the menu steps are handled before the checks that need a running level. While the
// question is open the step's deadline is not checked.
void AutoplayBot::afterFrame() {
    if (step_ == Step::idle || step_ == Step::done) return;
    if (finishPress()) return;
    // Asked once a run, in whatever scene comes first: the bot plays on, as
    // a player who wants the run's report would.
    if (ww::SceneObject* question = engine_.find("QuitQuestion")) {
        click(question->findInChildren("PlayOnButton"));
        return;
    }
    if (step_ == Step::menus) {
        stepMenus();
        return;
    }
    if (step_ == Step::leaving) {
        stepLeaving();
        return;
    }
    if (step_ != Step::ending && engine_.gameTime() > stepDeadline_) {
        giveUp(where());
        return;
    }

    LevelHandler* level = LevelHandler::LH.get();
    uiHandler* ui = level ? level->uiHandlerScript.get() : nullptr;
    if (step_ == Step::loading) {
        stepLoading(ui);
    } else if (step_ == Step::ending) {
        stepEnding();
    } else if (!ui) {
        giveUp("with no level running");
    } else {
        stepInLevel(*level, *ui);
    }
}

// A click goes up the frame after it went down, and that frame does nothing
// else; Escape, pressed for an advertisement, goes up on the next frame too.
bool AutoplayBot::finishPress() {
    if (pointerClickPending_) {
        // The release goes to the point recorded at the press, so down and up land on the same
        // spot even if the button has moved since.
        engine_.input().pointerUp(kPointer, pointerAt_);
        pointerClickPending_ = false;
        return true;
    }
    // suspendedFrame normally releases Escape. This covers the case where the advertisement has
    // gone and ordinary frames have resumed with the key still down.
    if (escapeHeld_) {
        engine_.input().releaseKey(ww::Key::Escape);
        escapeHeld_ = false;
    }
    return false;
}

void AutoplayBot::stepInLevel(LevelHandler& level, uiHandler& ui) {
    switch (step_) {
        case Step::objective:
            stepObjective(ui);
            break;
        case Step::next:
            // Once OK has gone up, the controls are back.
            if (!pointerClickPending_) chooseNextStep();
            break;
        case Step::walkToShelf:
            stepWalkToShelf();
            break;
        case Step::pickTool:
            stepPickTool();
            break;
        case Step::walkToMarker:
            stepWalkToMarker(level);
            break;
        case Step::repair:
            stepRepair(level, ui);
            break;
        case Step::drive:
            stepDrive(level, ui);
            break;
        case Step::waitOut:
            if (ui.islevelComplete || ui.islevelFailed) chooseNextStep();
            break;
        case Step::idle:
        case Step::menus:
        case Step::loading:
        case Step::ending:
        case Step::leaving:
        case Step::done:
            break;  // not steps inside a running level
    }
}

void AutoplayBot::stepLoading(const uiHandler* ui) {
    // Both conditions are needed: the scene's name alone does not show that the level's handler
    // and its interface exist yet.
    if (engine_.activeSceneName() == scenes::kGamePlayScene && ui) levelLoaded();
}

void AutoplayBot::stepObjective(uiHandler& ui) {
    ww::SceneObject* dialog = ui.ObjectiveDialogue.get();
    ww::SceneObject* ok = below(dialog, "OkButton");
    // The step moves on only if the press was really sent. Otherwise it tries again next frame,
    // for instance while the dialog is still closed.
    if (dialog && dialog->activeInHierarchy() && clickable(ok) && click(ok)) {
        // The clock starts with OK, and so do the controls.
        levelStarted_ = engine_.gameTime();
        enter(Step::next, kSettleLimit);
    }
}

void AutoplayBot::stepWalkToShelf() {
    shelfHandler* shelf = engine_.findFirst<shelfHandler>();
    const bool offered =
        shelf && !shelf->tools.empty() && shelf->tools.front() && shelf->tools.front()->activeInHierarchy();
    if (offered) {
        // Letting go of the keys stops the mechanic at the shelf. The first tool being shown
        // counts as arrival, whatever distance is left on the path.
        holdWalkKeys({});
        pickStage_ = PickStage::choice;
        enter(Step::pickTool, kPickLimit);
    } else {
        walk();
    }
}

void AutoplayBot::stepWalkToMarker(LevelHandler& level) {
    const bool drive = code_ == TaskCode::testDrive;
    // The drive begins when the mechanic gives way to the car; a job when the
    // mechanic stands at the car in repair mode.
    const bool arrived =
        drive ? level.driveCar && level.driveCar->activeInHierarchy() && !level.myPlayer->activeSelf()
              : level.repairingModeOn && level.rePosition;
    // Arrival is read from the level's state, not from walk()'s result, because the marker may
    // react before or after the path's last point is reached.
    if (arrived) {
        holdWalkKeys({});
        if (drive) {
            // The driver plans on the standard yard for a default garage, so it follows the road
            // only if the scene's yard was built from the same layout.
            driver_.emplace(art::YardLayout::standard(art::GarageLayout{}));
            enter(Step::drive, kDriveLimit);
        } else {
            enter(Step::repair, kRepairLimit);
        }
    } else if (!drive && !holdsToolFor(code_)) {
        chooseNextStep();  // the tool went back: fetch it again
    } else {
        walk();
    }
}

void AutoplayBot::stepRepair(LevelHandler& level, uiHandler& ui) {
    // A changed task count means this job is done. The pointer must be let go here, since
    // pressAndHold refuses to press while it is still held for the last job.
    if (level.completedTasks != taskIndex_ || ui.islevelComplete || ui.islevelFailed) {
        letGoOfPointer();
        enter(Step::next, kSettleLimit);
        return;
    }
    ww::SceneObject* button = engine_.findIncludingInactive(kRepairButton[taskSlot(code_)]);
    // The press is sent once and then kept. Until the button can be clicked, each frame tries
    // again, up to the repair limit.
    if (!pointerHeld_ && clickable(button)) pressAndHold(button);
}

void AutoplayBot::stepDrive(LevelHandler& level, uiHandler& ui) {
    if (ui.islevelComplete || ui.islevelFailed) {
        holdDriveKeys({});
        chooseNextStep();
        return;
    }
    ww::SceneObject* car = level.driveCar.get();
    auto* controller = car ? car->getComponent<ww::VehicleController>() : nullptr;
    if (!controller) {
        giveUp("with no car to drive");
        return;
    }
    // The driver gives a full set of keys every frame, and those it no longer asks for are
    // released.
    holdDriveKeys(driver_->step(car->transform(), controller->speedKmh()));
}

void AutoplayBot::stepEnding() {
    if (engine_.gameTime() >= settleUntil_) nextLevel();
}

// Advertisements hold the scene; a player closes them as soon as they may.
void AutoplayBot::suspendedFrame() {
    if (step_ == Step::idle || step_ == Step::done) return;
    // Escape goes down on one held frame and up on the next, so an advertisement that ignores the
    // first press gets another.
    if (escapeHeld_) {
        engine_.input().releaseKey(ww::Key::Escape);
        escapeHeld_ = false;
        return;
    }
    const ww::AdService* ads = engine_.findService<ww::AdService>();
    if (!ads || !ads->fullScreenAd()) return;
    if (ads->fullScreenAd()->closeAvailable || ads->fullScreenAd()->skipAvailable) {
        engine_.input().pressKey(ww::Key::Escape);
        escapeHeld_ = true;
    }
}

// Called each frame until the tool is in hand. Each call sends at most one click, and pickStage_
// remembers whether the colour or sticker is already chosen.
void AutoplayBot::stepPickTool() {
    if (holdsToolFor(code_)) {
        chooseNextStep();
        return;
    }
    toolHandler* tools = engine_.findFirst<toolHandler>();
    // Checked before the shelf table is indexed, as a task without a tool has no entry there.
    if (!needsTool(code_) || !tools) {
        giveUp("with no tool for " + taskName());
        return;
    }
    // Stickers and paint come with a choice first: the first item not
    // locked, or else a video watched to unlock the first one.
    auto choose = [&](ww::SceneObject* dialog, const std::vector<ww::Ref<ww::SceneObject>>& locks,
                      const char* itemName, const char* opener) {
        if (!dialog || !dialog->activeSelf()) {
            click(engine_.findIncludingInactive(opener));
            return;
        }
        for (std::size_t i = 0; i < locks.size(); ++i)
            if (locks[i] && !locks[i]->activeSelf()) {
                // An inactive lock means the item is free, and its button is named by index: with
                // locks 0 and 1 active and 2 inactive, "Sticker2" is clicked. The stage changes
                // only if the click was sent, so a failed one is repeated.
                if (click(below(dialog, itemName + std::to_string(i)))) pickStage_ = PickStage::tool;
                return;
            }
        // Reached only when no item is free. The pause keeps the bot from asking for a video on
        // every frame while the last request takes effect.
        if (engine_.gameTime() < nextVideoTry_) return;
        if (click(below(below(dialog, std::string(itemName) + "0"), "WatchVideo")))
            nextVideoTry_ = engine_.gameTime() + kVideoRetrySeconds;
    };
    if (code_ == TaskCode::stickering && pickStage_ == PickStage::choice) {
        choose(tools->stickerDialog.get(), tools->stickers, "Sticker", "StickerTool");
        return;
    }
    if (code_ == TaskCode::painting && pickStage_ == PickStage::choice) {
        choose(tools->PaintsDialog.get(), tools->paints, "Paint", "PaintColour");
        return;
    }
    if (code_ == TaskCode::stickering) return;  // the sticker's choice takes the tool itself
    ww::SceneObject* choice = engine_.findIncludingInactive(kShelfChoice[taskSlot(code_)]);
    if (clickable(choice)) click(choice);
}

// --- Walking --------------------------------------------------------------------------------

void AutoplayBot::planWalk(glm::vec3 target) {
    LevelHandler* level = LevelHandler::LH.get();
    ww::SceneObject* mechanic = level ? level->myPlayer.get() : nullptr;
    target_ = target;
    path_.clear();
    waypoint_ = 0;
    lastProgressTime_ = engine_.gameTime();
    replans_ = 0;
    // Without a mechanic the path stays empty. walk() then does nothing, and the step's limit ends
    // the level.
    if (!mechanic) return;
    const glm::vec2 from = flat(mechanic->transform().position());
    lastProgressAt_ = from;
    WalkPlanner planner(WalkPlanner::obstacles(engine_, mechanic, kClearance));
    path_ = planner.plan(from, flat(target));
    if (path_.empty()) path_ = {flat(target)};  // no way round: straight at it, and see
}

// Steers one frame along the path and returns true only at its end. Progress is the straight
// distance from the last noted position, so pacing to and fro within 0.3 m counts as stuck.
bool AutoplayBot::walk() {
    LevelHandler* level = LevelHandler::LH.get();
    ww::SceneObject* mechanic = level ? level->myPlayer.get() : nullptr;
    ww::SceneObject* camera = level ? level->mainCam.get() : nullptr;
    if (!mechanic || !camera || path_.empty()) return false;
    const glm::vec2 at = flat(mechanic->transform().position());

    if (glm::length(at - lastProgressAt_) > kStuckMetres) {
        lastProgressAt_ = at;
        lastProgressTime_ = engine_.gameTime();
    } else if (engine_.gameTime() - lastProgressTime_ > kStuckSeconds && replans_ < kReplans) {
        // Caught on something: plan again from here, with more room.
        ++replans_;
        const int tries = replans_;
        WalkPlanner planner(
            WalkPlanner::obstacles(engine_, mechanic, kClearance + 0.1f * static_cast<float>(tries)));
        path_ = planner.plan(at, flat(target_));
        if (path_.empty()) path_ = {flat(target_)};
        waypoint_ = 0;
        replans_ = tries;
        // The new plan gets a full 2.5 seconds to show progress. Without this the next frame would
        // plan again and use up the tries at once.
        lastProgressTime_ = engine_.gameTime();
    }

    while (waypoint_ + 1 < path_.size() && glm::length(path_[waypoint_] - at) < kWaypointReach) ++waypoint_;
    // Points closer than 0.5 m have been passed over, but never the last, so path_[waypoint_] is
    // valid and the goal keeps its tighter 0.3 m.
    const glm::vec2 to = path_[waypoint_] - at;
    if (waypoint_ + 1 == path_.size() && glm::length(to) < kArrive) {
        holdWalkKeys({});
        return true;
    }
    // Walking keys act relative to the view, so the direction is turned into keys using the
    // camera's forward, anew each frame as the camera may turn.
    holdWalkKeys(keysToward(to, camera->transform().forward()));
    return false;
}

// --- Input ------------------------------------------------------------------------------

void AutoplayBot::hold(ww::Key key, bool down) {
    // keysHeld_ lists the keys that are down, so calling this every frame sends one press and one
    // release per change. Keys pressed past this list would not be let go by releaseEverything.
    const auto it = std::find(keysHeld_.begin(), keysHeld_.end(), key);
    if (down && it == keysHeld_.end()) {
        engine_.input().pressKey(key);
        keysHeld_.push_back(key);
    } else if (!down && it != keysHeld_.end()) {
        engine_.input().releaseKey(key);
        keysHeld_.erase(it);
    }
}

// The bot presses the keys the player bound, as a player would.
void AutoplayBot::holdWalkKeys(WalkKeys k) {
    const ww::Input& in = engine_.input();
    hold(boundKey(in, "walk_forward"), k.forward);
    hold(boundKey(in, "walk_back"), k.back);
    hold(boundKey(in, "walk_left"), k.left);
    hold(boundKey(in, "walk_right"), k.right);
}

void AutoplayBot::holdDriveKeys(const RoadDriver::Keys& k) {
    const ww::Input& in = engine_.input();
    hold(boundKey(in, "drive_accelerate"), k.up);
    hold(boundKey(in, "drive_brake"), k.down);
    hold(boundKey(in, "drive_left"), k.left);
    hold(boundKey(in, "drive_right"), k.right);
}

void AutoplayBot::releaseEverything() {
    // Walks over a copy, because hold() erases from keysHeld_ and would invalidate the loop's
    // iterators.
    for (ww::Key k : std::vector<ww::Key>(keysHeld_)) hold(k, false);
    letGoOfPointer();
    if (pointerClickPending_) {
        engine_.input().pointerUp(kPointer, pointerAt_);
        pointerClickPending_ = false;
    }
    driver_.reset();
}

bool AutoplayBot::clickable(const ww::SceneObject* button) const {
    if (!button || !button->activeInHierarchy()) return false;
    const auto* b = button->getComponent<ww::Button>();
    return b && b->interactable && b->isActiveAndEnabled();
}

glm::vec2 AutoplayBot::screenCentre(const ww::SceneObject& object) const {
    const auto* rect = object.getComponent<ww::RectTransform>();
    return rect ? rect->screenRectFor(engine_.input().windowSize()).center() : glm::vec2(0.0f);
}

bool AutoplayBot::click(ww::SceneObject* button) {
    // One pointer serves both clicks and holds, so a new press must wait until the last has gone
    // up. finishPress sends the release on the next frame.
    if (!clickable(button) || pointerHeld_ || pointerClickPending_) return false;
    pointerAt_ = screenCentre(*button);
    engine_.input().pointerDown(kPointer, pointerAt_, kPointerDevice);
    pointerClickPending_ = true;
    return true;
}

bool AutoplayBot::pressAndHold(ww::SceneObject* button) {
    if (!clickable(button) || pointerHeld_ || pointerClickPending_) return false;
    pointerAt_ = screenCentre(*button);
    engine_.input().pointerDown(kPointer, pointerAt_, kPointerDevice);
    // Unlike a click, this press is not ended by finishPress. It lasts until letGoOfPointer is
    // called, directly or through releaseEverything.
    pointerHeld_ = true;
    return true;
}

void AutoplayBot::letGoOfPointer() {
    if (!pointerHeld_) return;
    engine_.input().pointerUp(kPointer, pointerAt_);
    pointerHeld_ = false;
}

}  // namespace bot
