/*
 * Turns shelf presses into a tool in the mechanic's hand and dialog picks into numbers on the
 * level handler. The six tool operations all go through takeTool, which shows one model out of
 * `tools`, the list onCreate fills from the chosen mechanic's set. For a locked item the index
 * waits in MyGameConstants while the video runs; videoFinished then saves the unlock to the
 * preferences and hides the lock object. beforeFirstFrame reads the same preference keys, so
 * earlier unlocks are applied when the scene starts.
 */
#include "player/toolHandler.h"

#include "ads/AdManager.h"
#include "level/LevelHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Ads.h"
#include "platform/ui/Text.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

#include <algorithm>

namespace {

// Bounds the loops that restore saved unlocks, so indices 0 to 4 are looked up. An item at index 5
// would keep its lock at start, whatever was saved, until this is raised.
constexpr int kItems = 5;  // stickers, and paints, in their dialogs
// Each prefix is combined with an item index by MyPlayerPrefs::key, both when an unlock is saved
// and when it is read back. Changing the text would lose sight of unlocks already stored.
const std::string kStickerUnlock = "Stickersunlock";
const std::string kPaintUnlock = "paintsunlock";

}  // namespace

// The strings are how callers reach these methods: TextShow itself schedules "HideText" by name,
// so renaming an entry means changing its users too.
std::span<const ww::Operation> toolHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&toolHandler::showWheelTool>("showWheelTool"),
        ww::op<&toolHandler::showPaintTool>("showPaintTool"),
        ww::op<&toolHandler::showDentingTool>("showDentingTool"),
        ww::op<&toolHandler::showStickeringTool>("showStickeringTool"),
        ww::op<&toolHandler::showEngineTool>("showEngineTool"),
        ww::op<&toolHandler::showLightTool>("showLightTool"),
        ww::op<&toolHandler::hideAllTools>("hideAllTools"),
        ww::op<&toolHandler::playAnim>("playAnim"),
        ww::op<&toolHandler::showStickerDialogue>("showStickerDialogue"),
        ww::op<&toolHandler::sticker>("sticker"),
        ww::op<&toolHandler::watchVideoButtonClickedSticker>("watchVideoButtonClickedSticker"),
        ww::op<&toolHandler::showPaintDialogue>("showPaintDialogue"),
        ww::op<&toolHandler::Paint>("Paint"),
        ww::op<&toolHandler::watchVideoButtonClickedpaints>("watchVideoButtonClickedpaints"),
        ww::op<&toolHandler::ShowRewardedVideo>("ShowRewardedVideo"),
        ww::op<&toolHandler::TextShow>("TextShow"),
        ww::op<&toolHandler::HideText>("HideText"),
        ww::op<&toolHandler::rewardedVideoCompleteSticker>("rewardedVideoCompleteSticker"),
        ww::op<&toolHandler::rewardedVideoCompletepaints>("rewardedVideoCompletepaints"),
    };
    // The span does not own the table; `ops` is static so that it outlives the call.
    return ops;
}

std::span<const ww::SceneRef> toolHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&toolHandler::maleTools>("maleTools"),
        ww::sceneRef<&toolHandler::FemaleTools>("FemaleTools"),
        ww::sceneRef<&toolHandler::stickers>("stickers"),
        ww::sceneRef<&toolHandler::paints>("paints"),
        ww::sceneRef<&toolHandler::soundHandler>("soundHandler"),
        ww::sceneRef<&toolHandler::stickerDialog>("stickerDialog"),
        ww::sceneRef<&toolHandler::PaintsDialog>("PaintsDialog"),
        ww::sceneRef<&toolHandler::levelHandlerScript>("levelHandlerScript"),
        ww::sceneRef<&toolHandler::textfield>("textfield"),
    };
    return refs;
}

// --- Start ------------------------------------------------------------------------

void toolHandler::onCreate() {
    // A preference that was never written reads as 0 and selects the male set; every other value
    // selects the female one.
    const bool female = ww::Prefs::getInt("CharaterSelect", 0) != 0;
    const auto& chosen = female ? FemaleTools : maleTools;
    // The copy needs at least as many slots as it writes. The list only grows: with 6 chosen
    // models an empty list becomes 6 long, while a list of 8 keeps its own entries 6 and 7.
    if (tools.size() < chosen.size()) tools.resize(chosen.size());
    std::copy(chosen.begin(), chosen.end(), tools.begin());

    if (textfield) {
        textfield->setText(kNoVideoText);
        textfield->setEnabled(false);
    }
}

void toolHandler::beforeFirstFrame() {
    // The scene builds both mechanics and the level controller picks one at
    // set-up; a scene that leaves `player` empty means that one.
    if (!player && LevelHandler::LH) player = LevelHandler::LH->myPlayer;

    // No consent value goes with this call: the facade's stays.
    ww::Ads::initialize(AdManager::appKey(),
                        ww::AdType::interstitial | ww::AdType::banner | ww::AdType::rewardedVideo);
    // From here on the rewarded-video events come to this object, which is how videoFinished gets
    // called.
    ww::Ads::setRewardedVideoCallbacks(this);

    // An unlock is stored as exactly 1. A missing key reads as 0, and that lock object stays as
    // the scene set it.
    for (int i = 0; i < kItems; ++i) {
        if (ww::Prefs::getInt(MyPlayerPrefs::key(kStickerUnlock, i), 0) == 1)
            if (ww::SceneObject* lock = ww::element(stickers, i, *this, "stickers")) lock->setActive(false);
    }
    for (int i = 0; i < kItems; ++i) {
        if (ww::Prefs::getInt(MyPlayerPrefs::key(kPaintUnlock, i), 0) == 1)
            if (ww::SceneObject* lock = ww::element(paints, i, *this, "paints")) lock->setActive(false);
    }
}

// --- Tools ------------------------------------------------------------------------

void toolHandler::clickSound() {
    if (soundHandler) soundHandler->playButtonClickedSound();
}

// The task code gives two values: its number goes to toolInHand and its slot picks the model. The
// engine, code 5, shows tools[4]. The number is recorded even when that slot holds no model.
void toolHandler::takeTool(TaskCode code) {
    clickSound();
    playAnim();
    MyGameConstants::toolInHand = taskNumber(code);
    // Has to come before the new model is shown: it clears the previous tool, and run afterwards
    // it would hide the new one as well.
    hideAllTools();
    if (ww::SceneObject* tool = ww::element(tools, static_cast<int>(taskSlot(code)), *this, "tools"))
        tool->setActive(true);
}

void toolHandler::showWheelTool() { takeTool(TaskCode::wheelRepair); }
void toolHandler::showPaintTool() { takeTool(TaskCode::painting); }
void toolHandler::showDentingTool() { takeTool(TaskCode::denting); }
void toolHandler::showStickeringTool() { takeTool(TaskCode::stickering); }
void toolHandler::showEngineTool() { takeTool(TaskCode::engineRepair); }
void toolHandler::showLightTool() { takeTool(TaskCode::lightRepair); }

void toolHandler::hideAllTools() {
    for (const auto& tool : tools)
        if (tool) tool->setActive(false);
}

// A missing player or Animator is logged and nothing more, so takeTool still goes on to change the
// tool.
void toolHandler::playAnim() {
    ww::Animator* animator = player ? player->getComponent<ww::Animator>() : nullptr;
    if (animator)
        animator->setBool("PickUp", true);
    else
        ww::Log::error("toolHandler: ", player ? "the player has no Animator" : "player is not set",
                       ", so no pick-up plays");
}

// --- Sticker and paint choice -----------------------------------------------------------

void toolHandler::showStickerDialogue() {
    clickSound();
    ww::setActiveIfSet(stickerDialog, true);
}

// Plays no click of its own, because showStickeringTool reaches clickSound through takeTool.
void toolHandler::sticker(int number) {
    if (levelHandlerScript) levelHandlerScript->stickerNumber = number;
    ww::setActiveIfSet(stickerDialog, false);
    showStickeringTool();
}

// The index is parked here because the video's callback carries only an amount and a name, not the
// item that was asked for.
void toolHandler::watchVideoButtonClickedSticker(int index) {
    MyGameConstants::stickers = index;
    ShowRewardedVideo();
}

void toolHandler::showPaintDialogue() {
    clickSound();
    ww::setActiveIfSet(PaintsDialog, true);
}

void toolHandler::Paint(int paintnumber) {
    if (levelHandlerScript) levelHandlerScript->paintmatNumber = paintnumber;
    ww::setActiveIfSet(PaintsDialog, false);
}

void toolHandler::watchVideoButtonClickedpaints(int index) {
    MyGameConstants::paints = index;
    ShowRewardedVideo();
}

// --- Rewarded video ------------------------------------------------------------------------

void toolHandler::ShowRewardedVideo() {
    // Starting the video unlocks nothing; that waits for videoFinished.
    if (ww::Ads::isLoaded(ww::AdType::rewardedVideo))
        ww::Ads::show(ww::AdType::rewardedVideo);
    else
        TextShow();
}

void toolHandler::TextShow() {
    if (textfield) textfield->setEnabled(true);
    // Queued even without a text field, since HideText makes the same check.
    invokeLater("HideText", 2.0);
}

void toolHandler::HideText() {
    if (textfield) textfield->setEnabled(false);
}

void toolHandler::rewardedVideoCompletepaints() {
    const int index = MyGameConstants::paints;
    // Saved before the lock is looked up, so the unlock is recorded even if the scene has no lock
    // object at this index.
    ww::Prefs::setInt(MyPlayerPrefs::key(kPaintUnlock, index), 1);
    if (ww::SceneObject* lock = ww::element(paints, index, *this, "paints")) lock->setActive(false);
}

void toolHandler::rewardedVideoCompleteSticker() {
    const int index = MyGameConstants::stickers;
    ww::Prefs::setInt(MyPlayerPrefs::key(kStickerUnlock, index), 1);
    if (ww::SceneObject* lock = ww::element(stickers, index, *this, "stickers")) lock->setActive(false);
}

// The reward's amount and name are ignored; the indices stored in MyGameConstants decide what is
// unlocked.
void toolHandler::videoFinished(double, const std::string&) {
    // Whichever dialog asked, a finished video pays out both pending items.
    rewardedVideoCompletepaints();
    rewardedVideoCompleteSticker();
}
