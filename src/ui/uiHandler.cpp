#include "ui/uiHandler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"

namespace {

void setActive(const ww::Ref<ww::SceneObject>& object, bool active, const char* field) {
    if (object)
        object->setActive(active);
    else
        ww::Log::error("uiHandler: ", field, " is not set in the scene");
}

}  // namespace

std::span<const ww::Operation> uiHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&uiHandler::showCheckBox>("showCheckBox"),
        ww::op<&uiHandler::showTick>("showTick"),
        ww::op<&uiHandler::showCheckBar>("showCheckBar"),
        ww::op<&uiHandler::checkPointAlert>("checkPointAlert"),
        ww::op<&uiHandler::hideBar>("hideBar"),
        ww::op<&uiHandler::hideControls>("hideControls"),
        ww::op<&uiHandler::showLevelCompleteDialogue>("showLevelCompleteDialogue"),
    };
    return ops;
}

void uiHandler::onCreate() { currentLevel = MyGameConstants::currentLevel; }

void uiHandler::showCheckBox(int count) {
    if (count > static_cast<int>(checklist.size()))
        ww::Log::error("uiHandler: ", count, " tasks but only ", checklist.size(), " check-list rows");
    for (int i = 0; i < count && i < static_cast<int>(checklist.size()); ++i)
        setActive(checklist[static_cast<std::size_t>(i)], true, "checklist row");
}

void uiHandler::showTick(int index) {
    if (index < 0 || index >= static_cast<int>(tick.size())) {
        ww::Log::error("uiHandler: no tick ", index, " (", tick.size(), " ticks)");
        return;
    }
    setActive(tick[static_cast<std::size_t>(index)], true, "tick");
}

void uiHandler::alert(std::string text, double seconds) {
    if (alertText)
        alertText->setText(std::move(text));
    else
        ww::Log::error("uiHandler: alertText is not set in the scene");
    setActive(hintBar, true, "hintBar");
    // An earlier pending hide is left as it is: it may cut a newer message short.
    invokeLater("hideBar", seconds);
}

void uiHandler::showAlertBar(std::string text) { alert(std::move(text), 4.0); }

void uiHandler::showCheckBar() { alert("Please pass the previous checkpoint first", 4.0); }

void uiHandler::checkPointAlert() { alert("Pass through all the checkpoints to reach the destination", 6.0); }

void uiHandler::hideBar() { setActive(hintBar, false, "hintBar"); }

void uiHandler::hideControls() {
    for (const auto& group : controls) setActive(group, false, "controls element");
}

void uiHandler::showLevelCompleteDialogue() {
    setActive(objDialogueToShowLater, false, "objDialogueToShowLater");
    if (islevelFailed) return;    // a failed level is never paid
    if (islevelComplete) return;  // nor a completed one twice
    islevelComplete = true;
    startTimer = false;
    hideControls();
    DisplayCoins();
    setActive(levelCompleteDialogue, true, "levelCompleteDialogue");
}

void uiHandler::DisplayCoins() {
    const std::int32_t bill = ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0);
    if (WinRewardText) WinRewardText->setText(std::to_string(bill));
    const std::int32_t total =
        bill + ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins);
    if (coinstext) coinstext->setText(std::to_string(total));
    ww::Prefs::setInt(MyPlayerPrefs::Total_coins, total);
}
