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
// Each level starts straight in the gameplay scene, as the level-complete
// dialog's Next does; the menus are not walked through, so locked levels can
// be played too. One line per level goes to the reporter, then a summary.
// A level that makes no progress (a walk that cannot arrive, a job that does
// not finish) is given up with a line saying where it stuck, and the run
// goes on with the next.

#include "bot/Navigator.h"
#include "bot/RoadDriver.h"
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

namespace bot {

struct LevelResult {
    int level = 0;  // counted from 0
    bool completed = false;
    std::string outcome;  // the report line, without the level number
    double seconds = 0.0;  // game time from the objective's OK to the end
};

class AutoplayBot : public ww::EngineService {
public:
    using Reporter = std::function<void(const std::string&)>;

    explicit AutoplayBot(ww::Engine& engine) : engine_(engine) {}

    // Plays `levels` (counted from 0) in order, starting now.
    void start(std::vector<int> levels, Reporter report);
    bool finished() const { return step_ == Step::done; }
    const std::vector<LevelResult>& results() const { return results_; }
    bool allCompleted() const;

    void afterFrame() override;
    void suspendedFrame() override;

private:
    enum class Step { idle, loading, objective, next, walkToShelf, pickTool, walkToMarker, repair, drive, ending, done };

    void beginLevel();
    void chooseNextStep();
    void enter(Step step, double limitSeconds);
    void giveUp(const std::string& why);
    void endLevel(bool completed, const std::string& outcome);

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

    static constexpr int kPointer = 9;  // a finger of its own, apart from the mouse

    ww::Engine& engine_;
    Reporter report_;
    std::vector<int> levels_;
    std::size_t levelIndex_ = 0;
    std::vector<LevelResult> results_;

    Step step_ = Step::idle;
    double stepDeadline_ = 0.0;
    double levelStarted_ = 0.0;
    int code_ = 0;       // task code being worked on
    int taskIndex_ = 0;  // its place in the level's flow
    int pickStage_ = 0;  // where the tool choice got to
    double settleUntil_ = 0.0;
    double nextVideoTry_ = 0.0;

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
