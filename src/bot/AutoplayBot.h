#pragma once
// The autoplay bot: plays levels through the inputs a player uses and says
// how each one went.
//
// It reads the scene as a player reads the screen (where the mechanic, the
// shelf and the task marker are, which buttons are up) and acts only through
// the engine's input feed: W A S D to walk, the arrow keys to drive, pointer
// presses on the heads-up display's buttons (the objective dialog's OK, the
// shelf's tool choices, the sticker and colour dialogs, the held tool
// button) and Escape to close an advertisement once it can be closed.
//
// By default the bot plays a career as a player does, all through the menus:
// it starts the game at the splash, accepts the consent screen when it
// shows, presses Play, picks the mechanic and outfit (watching a video
// first when the outfit is locked), for the female mechanic picks the
// customer (or skips), presses the level's button, plays the level, and on
// the level-complete or level-failed dialog presses Home and goes round the
// menus again for the next level of its list. A level whose button shows
// the lock when the bot gets to level selection is reported locked and
// skipped. The bot never writes preferences; the game does, as it would for
// a player.
//
// With AutoplayOptions::throughMenus false each level starts straight in the
// gameplay scene instead, as the level-complete dialog's Next does, so
// locked levels can be played too.
//
// One line per level goes to the reporter, then a summary. A level that
// makes no progress (a walk that cannot arrive, a job that does not finish,
// a menu that does not answer) is given up with a line saying where it
// stuck, and the run goes on with the next.

#include "bot/Navigator.h"
#include "bot/RoadDriver.h"
#include "level/TaskCode.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
}
class LevelHandler;
class uiHandler;

namespace bot {

struct AutoplayOptions {
    bool throughMenus = true;     // false: each level starts straight in the garage
    bool female = false;          // which mechanic character selection gets
    int outfit = 0;               // 0..3
    std::optional<int> customer;  // 0..2, female path only; none: the dialog's Skip
    bool idle = false;            // after the objective's OK do nothing, so the time runs out
};

enum class LevelOutcome { completed, failed, locked };

// "completed", "failed" or "locked".
const char* outcomeName(LevelOutcome outcome);

struct LevelResult {
    int level = 0;  // counted from 0
    LevelOutcome result = LevelOutcome::failed;
    std::string outcome;          // the report line, without the level number
    int tasks = 0;                // tasks completed
    int taskCount = 0;            // tasks of the level
    double seconds = 0.0;         // game time from the objective's OK to the end
    int bill = 0;                 // "Customerbill" when the level started
    int paid = 0;                 // coins the level added to "TotalCoins"
    float timeLimit = 0.0f;       // the level's countdown, seconds
    int coinsAfter = 0;           // "TotalCoins" afterwards
    int levelsUnlockedAfter = 0;  // "LevelsUnlocked" afterwards
    bool timeRanOut = false;      // failed on the countdown, not stuck
    bool completed() const { return result == LevelOutcome::completed; }
};

class AutoplayBot : public ww::EngineService {
public:
    using Reporter = std::function<void(const std::string&)>;

    explicit AutoplayBot(ww::Engine& engine) : engine_(engine) {}

    // Plays `levels` (counted from 0) in order, starting now; through the
    // menus it loads the first scene itself, as a launch does.
    void start(std::vector<int> levels, const AutoplayOptions& options, Reporter report);
    bool finished() const { return step_ == Step::done; }
    const std::vector<LevelResult>& results() const { return results_; }
    const AutoplayOptions& options() const { return options_; }
    // Every level ended as asked: completed, or failed when idle.
    bool allAsAsked() const;

    void afterFrame() override;
    void suspendedFrame() override;

private:
    enum class Step {
        idle,
        menus,
        loading,
        objective,
        next,
        walkToShelf,
        pickTool,
        walkToMarker,
        repair,
        drive,
        waitOut,
        ending,
        leaving,
        done
    };
    // How far taking the tool has got: paint and stickers come with a choice
    // (a colour, a sticker) made before the shelf's tool is taken.
    enum class PickStage { choice, tool };

    void beginLevel();
    void levelLoaded();
    void chooseNextStep();
    void enter(Step step, double limitSeconds);
    void giveUp(const std::string& why);
    void endLevel(LevelOutcome result, const std::string& outcome, bool timeRanOut = false);
    void record(LevelResult r);
    void nextLevel();
    void finish();
    std::string where() const;

    // One function a step, each called once a frame while the bot is in it.
    bool finishPress();
    void stepInLevel(LevelHandler& level, uiHandler& ui);
    void stepLoading(const uiHandler* ui);
    void stepObjective(uiHandler& ui);
    void stepWalkToShelf();
    void stepWalkToMarker(LevelHandler& level);
    void stepRepair(LevelHandler& level, uiHandler& ui);
    void stepDrive(LevelHandler& level, uiHandler& ui);
    void stepEnding();

    // The menus (AutoplayBot_menus.cpp).
    void stepMenus();
    void stepMainMenu();
    void stepCharacterSelection(ww::SceneObject& panel);
    void stepCustomer(ww::SceneObject& dialog);
    void stepLevelSelection(ww::SceneObject& panel);
    void reportLocked();
    void stepLeaving();

    // Walking along a planned path; true once `target` is within reach.
    void planWalk(glm::vec3 target);
    bool walk();
    void holdWalkKeys(WalkKeys keys);
    void holdDriveKeys(const RoadDriver::Keys& keys);
    void hold(ww::Key key, bool down);
    void releaseEverything();

    // Pointer presses on UI objects: a click goes down this frame and up the next.
    bool click(ww::SceneObject* button);
    bool pressAndHold(ww::SceneObject* button);
    void letGoOfPointer();
    bool clickable(const ww::SceneObject* button) const;
    glm::vec2 screenCentre(const ww::SceneObject& object) const;

    void stepPickTool();
    std::string taskName() const;

    static constexpr int kPointer = 9;  // a pointer of its own, apart from the mouse
    // It walks by keys, so its clicks count as a mouse user's: the touch
    // controls stay hidden as they would for a player at a desk.
    static constexpr ww::InputDevice kPointerDevice = ww::InputDevice::keyboardMouse;

    ww::Engine& engine_;
    AutoplayOptions options_;
    Reporter report_;
    std::vector<int> levels_;
    std::size_t levelIndex_ = 0;
    std::vector<LevelResult> results_;

    Step step_ = Step::idle;
    double stepDeadline_ = 0.0;
    double levelStarted_ = 0.0;
    TaskCode code_ = TaskCode::none;  // the task being worked on
    int taskIndex_ = 0;               // its place in the level's flow
    PickStage pickStage_ = PickStage::choice;
    double settleUntil_ = 0.0;
    double nextVideoTry_ = 0.0;
    bool levelChosen_ = false;  // its button pressed: the next gameplay scene is the level
    bool pausedToLeave_ = false;
    double leaveDeadline_ = 0.0;  // real seconds
    int billAtStart_ = 0;
    int coinsAtStart_ = 0;

    // Walking.
    std::vector<glm::vec2> path_;
    std::size_t waypoint_ = 0;
    glm::vec3 target_{0.0f};
    glm::vec2 lastProgressAt_{0.0f};
    double lastProgressTime_ = 0.0;
    int replans_ = 0;
    std::optional<RoadDriver> driver_;

    // Input the bot holds.
    std::vector<ww::Key> keysHeld_;
    bool pointerHeld_ = false;
    bool pointerClickPending_ = false;
    glm::vec2 pointerAt_{0.0f};
    bool escapeHeld_ = false;
};

}  // namespace bot
