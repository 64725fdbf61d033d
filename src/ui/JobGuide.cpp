/*
 * Works out, afresh in each frame, what the player should do next, and shows it as text and as the
 * pointer's place. The four update methods read the level and the shared game constants, and the
 * static methods build their strings from codes and counts alone. Nothing is remembered between
 * frames, and text or visibility is written only when it differs from what the scene already
 * holds.
 */
#include "ui/JobGuide.h"

#include "level/LevelHandler.h"
#include "level/manageTask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "state/MyGameConstants.h"

#include <string_view>

namespace {

// As the shelf's buttons are labelled, left to right (keys 1 to 6).
constexpr const char* kToolNames[kToolKinds] = {"Wheel", "Paint gun", "Hammer", "Sticker", "Engine", "Light"};

void setTextIfChanged(ww::Text& text, std::string value) {
    if (text.text() != value) text.setText(std::move(value));
}

// Compares the object's own flag, not its visibility in the hierarchy: under a hidden parent an
// active object would otherwise look changed in every frame.
void setActiveIfChanged(ww::SceneObject& object, bool active) {
    if (object.activeSelf() != active) object.setActive(active);
}

}  // namespace

const char* JobGuide::jobName(TaskCode code) {
    const char* name = taskName(code);
    return *name ? name : "?";
}

// The needsTool test must stay ahead of the lookup, since it keeps codes without a tool from
// indexing the table.
const char* JobGuide::toolName(TaskCode code) { return needsTool(code) ? kToolNames[taskSlot(code)] : ""; }

std::string JobGuide::progressLines(const std::vector<TaskCode>& flow, std::int32_t completed) {
    std::string out = "One job at a time, in this order:";
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // With completed = 1 and three jobs, the first is done, the second is now and the third is
        // unmarked. Once completed reaches the size of the flow, no job is now.
        const char* mark = index < completed ? "  done" : index == completed ? "  <- now" : "";
        out += "\n" + std::to_string(i + 1) + ". " + jobName(flow[i]) + mark;
    }
    return out;
}

std::string JobGuide::toolLine(TaskCode code) {
    const std::string_view tool = toolName(code);
    if (tool.empty()) return "";
    return std::string(jobName(code)) + " needs the " + std::string(tool) + " tool: shelf button " +
           std::to_string(taskNumber(code)) + ".";
}

std::string JobGuide::checkpointLine(std::int32_t passed, std::int32_t total) {
    if (total <= 0) return "";
    // passed counts from 0: 0 of 5 gives "Checkpoint 1 of 5", and 5 of 5 gives the parking line.
    if (passed >= total) return "All checkpoints passed: park in the bay";
    return "Checkpoint " + std::to_string(passed + 1) + " of " + std::to_string(total);
}

void JobGuide::everyFrame() {
    updateJobsPanel();
    updateToolHint();
    updatePointer();
    updateCheckpoints();
}

void JobGuide::updateJobsPanel() {
    if (!jobsPanel || !jobsProgress || !level || !jobsPanel->activeInHierarchy()) return;
    setTextIfChanged(*jobsProgress, progressLines(level->taskFlowArr, level->completedTasks));
}

void JobGuide::updateToolHint() {
    if (!toolHint || !toolHintText) return;
    // Only while the bar shows one of the marker's two hints: any other
    // message written over it takes the line away.
    bool shown = false;
    if (hintBar && alertText && hintBar->activeInHierarchy()) {
        const std::string& message = alertText->text();
        // Whole-text comparison: whoever writes these hints must use the same constants, or the
        // second line stays hidden.
        if (message == kWrongToolHint || message == kNoToolHint) {
            const std::string line = toolLine(static_cast<TaskCode>(MyGameConstants::currentTask));
            shown = !line.empty();
            if (shown) setTextIfChanged(*toolHintText, line);
        }
    }
    setActiveIfChanged(*toolHint, shown);
}

void JobGuide::updatePointer() {
    if (!pointer) return;
    const std::int32_t tool = MyGameConstants::toolInHand;
    const ww::SceneObject* marker = level ? level->newPosition.get() : nullptr;
    // An empty hand is ruled out first, because it would match a current task of none.
    const bool toMarker = level && !level->ISDriveModeOn && tool != taskNumber(TaskCode::none) &&
                          tool == MyGameConstants::currentTask && marker && marker->activeInHierarchy();
    const glm::vec3 at = toMarker ? marker->transform().position() + glm::vec3(0.0f, pointerAboveMarker, 0.0f)
                                  : pointerAtShelf;
    if (pointer->transform().position() != at) pointer->transform().setPosition(at);
}

std::int32_t JobGuide::courseSize() const {
    const ww::SceneObject* course = level ? level->checkPoints.get() : nullptr;
    return course ? static_cast<std::int32_t>(course->transform().childCount()) : 0;
}

void JobGuide::updateCheckpoints() {
    if (!checkpointBadge) return;
    const bool driving =
        level && level->ISDriveModeOn && level->checkPoints && level->checkPoints->activeInHierarchy();
    // The text is set before the badge is shown, so it appears with the current count.
    if (driving && checkpointText)
        setTextIfChanged(*checkpointText, checkpointLine(MyGameConstants::checkPointsPassed, courseSize()));
    setActiveIfChanged(*checkpointBadge, driving);
}
