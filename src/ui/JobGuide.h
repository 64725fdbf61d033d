#pragma once
// Tells a new player what to do next, in lines added beside the game's own
// messages (it never rewrites them):
//   - the held jobs panel lists the level's jobs in their order, marking
//     the ones done and the one to do now;
//   - under the marker's "wrong tool" and "bring some tool" hints, a second
//     line names the tool the job needs and its shelf key;
//   - once the right tool is in hand, the shelf pointer hangs over the
//     marker instead of the shelf (where and whether it shows stays the
//     level's rule: only its place changes);
//   - during a test drive, "Checkpoint n of m" for the checkpoint due next.
// Every reference may be left empty; that part then stays silent.

#include "level/TaskCode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class LevelHandler;

class JobGuide : public ww::Component {
public:
    ww::Ref<LevelHandler> level;

    ww::Ref<ww::SceneObject> jobsPanel;  // the held jobs panel
    ww::Ref<ww::Text> jobsProgress;      // its added list

    ww::Ref<ww::SceneObject> hintBar;  // the alert bar and its message
    ww::Ref<ww::Text> alertText;
    ww::Ref<ww::SceneObject> toolHint;  // the second line, under the bar
    ww::Ref<ww::Text> toolHintText;

    ww::Ref<ww::SceneObject> pointer;  // the shelf pointer
    glm::vec3 pointerAtShelf{0.0f};    // where it hangs while the shelf is the way on
    float pointerAboveMarker = 2.6f;   // metres above the marker's foot

    ww::Ref<ww::SceneObject> checkpointBadge;  // shown during the drive
    ww::Ref<ww::Text> checkpointText;

    // A job's name ("?" for none) and the shelf tool that does it ("" for none or the drive).
    static const char* jobName(TaskCode code);
    static const char* toolName(TaskCode code);
    // The added list: one line per job of `flow`, "done" up to `completed`,
    // "now" for the next, and a line saying they go in order.
    static std::string progressLines(const std::vector<TaskCode>& flow, std::int32_t completed);
    // The second hint line for a job of `code` ("" for none or the drive).
    static std::string toolLine(TaskCode code);
    // "Checkpoint n of m" for the one due after `passed`, then where to stop.
    static std::string checkpointLine(std::int32_t passed, std::int32_t total);

protected:
    void everyFrame() override;

private:
    void updateJobsPanel();
    void updateToolHint();
    void updatePointer();
    void updateCheckpoints();
    std::int32_t courseSize() const;
};
