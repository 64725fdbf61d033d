#pragma once
// The gameplay scene's on-screen interface. This part: the task check list
// and its ticks, the alert bar with its three kinds of message, hiding the
// control groups, and the level-complete dialog that pays the customer's
// bill. The loading fade, objective dialog, countdown, pause and the other
// dialogs build on the same fields.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Text;
class Transform;
}  // namespace ww

class LevelHandler;

class uiHandler : public ww::Component {
public:
    ww::Ref<ww::SceneObject> levelCompleteDialogue;
    std::vector<ww::Ref<ww::SceneObject>> controls;
    std::vector<ww::Ref<ww::SceneObject>> checklist;  // one row per task slot
    std::vector<ww::Ref<ww::SceneObject>> tick;       // one tick per task slot
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<ww::SceneObject> objDialogueToShowLater;
    bool startTimer = false;
    ww::Ref<ww::Text> coinstext;
    ww::Ref<ww::Text> WinRewardText;
    bool islevelFailed = false;
    bool islevelComplete = false;
    ww::Ref<ww::SceneObject> hintBar;
    ww::Ref<ww::Text> alertText;
    std::int32_t currentLevel = 0;
    // Per check-list row, seven icons: child k stands for task code k + 1.
    std::vector<ww::Ref<ww::Transform>> checkListImages;

    // Shows the first `count` check-list rows (none for a count below 1).
    void showCheckBox(int count);
    // Ticks off task `index` (counted from 0).
    void showTick(int index);
    // The alert bar with `text` for 4 s.
    void showAlertBar(std::string text);
    void showCheckBar();     // "Please pass the previous checkpoint first", 4 s
    void checkPointAlert();  // "Pass through all the checkpoints to reach the destination", 6 s
    void hideBar();
    void hideControls();
    // Level complete (once, and never after the level failed): stops the
    // timer, hides the controls, pays the bill and opens the dialog.
    void showLevelCompleteDialogue();

    std::span<const ww::Operation> operations() const override;

protected:
    void onCreate() override;

private:
    void alert(std::string text, double seconds);
    // Adds the bill to the coin balance and shows both on the dialog.
    void DisplayCoins();
};
