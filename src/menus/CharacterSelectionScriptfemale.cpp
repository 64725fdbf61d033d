/*
 * Runs the female outfit panel around MyGameConstants::textureNofemale, which the lock check, the
 * unlocking and the selection read instead of an argument. It also borrows the rewarded-video
 * listener role for its own videos: watchVideoButtonClicked saves the current listener and
 * registers this component, videoFinished unlocks the outfit, and videoClosed or videoShowFailed
 * gives the role back through handListenerBack. borrowedListener_ and previousListener_ belong
 * together, the second being meaningful only while the first is true.
 */
#include "menus/CharacterSelectionScriptfemale.h"

#include "menus/CharacterSelectionScript.h"
#include "menus/MenuFields.h"
#include "menus/mainMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/services/Ads.h"
#include "platform/ui/Text.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

namespace {
constexpr const char* kOwner = "CharacterSelectionScriptfemale";
}

std::span<const ww::Operation> CharacterSelectionScriptfemale::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&CharacterSelectionScriptfemale::ChangeTexture>("ChangeTexture"),
        ww::op<&CharacterSelectionScriptfemale::CheckUNlockedCharacter>("CheckUNlockedCharacter"),
        ww::op<&CharacterSelectionScriptfemale::leftpressed>("leftpressed"),
        ww::op<&CharacterSelectionScriptfemale::Rightpressed>("Rightpressed"),
        ww::op<&CharacterSelectionScriptfemale::SelectButtonClicked>("SelectButtonClicked"),
        ww::op<&CharacterSelectionScriptfemale::backButtonPressed>("backButtonPressed"),
        ww::op<&CharacterSelectionScriptfemale::watchVideoButtonClicked>("watchVideoButtonClicked"),
        ww::op<&CharacterSelectionScriptfemale::TextShow>("TextShow"),
        ww::op<&CharacterSelectionScriptfemale::HideText>("HideText"),
        ww::op<&CharacterSelectionScriptfemale::rewardedVideoComplete>("rewardedVideoComplete"),
        ww::op<&CharacterSelectionScriptfemale::GetCharcter>("GetCharcter"),
    };
    return ops;
}

std::span<const ww::SceneRef> CharacterSelectionScriptfemale::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&CharacterSelectionScriptfemale::soundManager>("soundManager"),
        ww::sceneRef<&CharacterSelectionScriptfemale::selectButton>("selectButton"),
        ww::sceneRef<&CharacterSelectionScriptfemale::watchvideoButton>("watchvideoButton"),
        ww::sceneRef<&CharacterSelectionScriptfemale::lockedImage>("lockedImage"),
        ww::sceneRef<&CharacterSelectionScriptfemale::characterSelection>("characterSelection"),
        ww::sceneRef<&CharacterSelectionScriptfemale::SelectionMat>("SelectionMat"),
        ww::sceneRef<&CharacterSelectionScriptfemale::male_mechanic>("male_mechanic"),
        ww::sceneRef<&CharacterSelectionScriptfemale::Female_mechanic>("Female_mechanic"),
        ww::sceneRef<&CharacterSelectionScriptfemale::male_texture_panal>("male_texture_panal"),
        ww::sceneRef<&CharacterSelectionScriptfemale::Female_texture_panal>("Female_texture_panal"),
        ww::sceneRef<&CharacterSelectionScriptfemale::left_btn>("left_btn"),
        ww::sceneRef<&CharacterSelectionScriptfemale::Right_btn>("Right_btn"),
        ww::sceneRef<&CharacterSelectionScriptfemale::textfield>("textfield"),
    };
    return refs;
}

// Unlike the male panel, this one neither initialises the ad service nor registers as listener
// here; it takes that role only when its own video is about to start. The number is reset before
// the check because the check reads it.
void CharacterSelectionScriptfemale::onEnable() {
    MyGameConstants::textureNofemale = 0;
    MyPlayerPrefs::SetCharacterUnlockedfemale(0, 1);
    showOutfitTexture(0);
    CheckUNlockedCharacter();
}

void CharacterSelectionScriptfemale::showOutfitTexture(int textureno) {
    menus::showOutfit(SelectionMat, characterTexture, textureno, kOwner);
}

void CharacterSelectionScriptfemale::clickSound() {
    if (soundManager) soundManager->playButtonClickedSound();
}

// Stores the number before the check that reads it. There is no cap to colour here, so only the
// clothing texture changes.
void CharacterSelectionScriptfemale::ChangeTexture(int textureno) {
    MyGameConstants::textureNofemale = textureno;
    showOutfitTexture(textureno);
    ww::Log::info("Female outfit shown: ", textureno);
    CheckUNlockedCharacter();
}

void CharacterSelectionScriptfemale::CheckUNlockedCharacter() {
    const int v = MyPlayerPrefs::GetCharacterUnlockedfemale(MyGameConstants::textureNofemale);
    menus::showUnlockState(v, selectButton, watchvideoButton, lockedImage);
}

// Each arrow hides itself and shows the other, so one press leads to a state from which only the
// opposite switch is offered. Preview and outfit row have to change together, or the row would
// dress a preview that is hidden.
void CharacterSelectionScriptfemale::leftpressed() {
    ww::setActiveIfSet(left_btn, false);
    ww::setActiveIfSet(Right_btn, true);
    ww::setActiveIfSet(Female_mechanic, false);
    ww::setActiveIfSet(male_mechanic, true);
    ww::setActiveIfSet(male_texture_panal, true);
    ww::setActiveIfSet(Female_texture_panal, false);
}

// The exact mirror of leftpressed: an object added to one of the two needs the opposite line in
// the other.
void CharacterSelectionScriptfemale::Rightpressed() {
    ww::setActiveIfSet(left_btn, true);
    ww::setActiveIfSet(Right_btn, false);
    ww::setActiveIfSet(Female_mechanic, true);
    ww::setActiveIfSet(male_mechanic, false);
    ww::setActiveIfSet(male_texture_panal, false);
    ww::setActiveIfSet(Female_texture_panal, true);
}

void CharacterSelectionScriptfemale::SelectButtonClicked() {
    // 1 stands for the female mechanic; the male panel writes 0 under the same key, so the last
    // selection wins.
    ww::Prefs::setInt("CharaterSelect", 1);
    ChangeTexture(MyGameConstants::textureNofemale);
    if (mainMenuHandler::mmh)
        ww::setActiveIfSet(mainMenuHandler::mmh->CustomerDialogue, true);
    else
        ww::Log::error(kOwner, ": no main-menu controller is running, so the customer dialogue cannot open");
    ww::setActiveIfSet(characterSelection, false);
}

void CharacterSelectionScriptfemale::backButtonPressed() {
    clickSound();
    engine().loadScene("MainMenu");
}

void CharacterSelectionScriptfemale::watchVideoButtonClicked() {
    clickSound();
    // Tested before the listener is touched, so a press that only brings up the notice leaves the
    // registered listener in place.
    if (!ww::Ads::isLoaded(ww::AdType::rewardedVideo)) {
        TextShow();
        return;
    }
    // The flag keeps a second press, made before the first video has closed, from saving again: by
    // then this component is the registered listener, and it would overwrite the real previous one
    // with itself. Without a current service there is nothing to save, and no role counts as
    // borrowed.
    if (ww::AdService* service = ww::AdService::current(); service && !borrowedListener_) {
        previousListener_.reset(service->rewardedVideoCallbacks());
        borrowedListener_ = true;
    }
    // Registered before show, so that the events of this video, a failure to show included, reach
    // this component.
    ww::Ads::setRewardedVideoCallbacks(this);
    ww::Ads::show(ww::AdType::rewardedVideo);
}

void CharacterSelectionScriptfemale::handListenerBack() {
    // Makes a repeated call harmless: once the role is returned, a further close or failure event
    // must not register an outdated listener.
    if (!borrowedListener_) return;
    borrowedListener_ = false;
    // Has to come before the reset, which empties the reference that get() reads.
    ww::Ads::setRewardedVideoCallbacks(previousListener_.get());
    previousListener_.reset();
}

void CharacterSelectionScriptfemale::TextShow() {
    if (textfield) {
        // Written on each showing, since the text object may be shared and this panel's onEnable
        // does not set it.
        textfield->setText(CharacterSelectionScript::kNoVideoText);
        textfield->setEnabled(true);
    }
    invokeLater("HideText", CharacterSelectionScript::kNoticeSeconds);
}

void CharacterSelectionScriptfemale::HideText() {
    if (textfield) textfield->setEnabled(false);
}

// The flag is stored before the check. With textureNofemale at 3, outfit 3 is marked 1 and the
// check then reads that 1.
void CharacterSelectionScriptfemale::rewardedVideoComplete() {
    if (soundManager) soundManager->StopSelectionScreenMusic();
    GetCharcter();
    CheckUNlockedCharacter();
}

void CharacterSelectionScriptfemale::GetCharcter() {
    MyPlayerPrefs::SetCharacterUnlockedfemale(MyGameConstants::textureNofemale, 1);
}

// Only unlocks; the listener role stays here until the close event arrives.
void CharacterSelectionScriptfemale::videoFinished(double, const std::string&) { rewardedVideoComplete(); }
// The finished flag is not needed: the role goes back whether the video was watched to the end or
// broken off.
void CharacterSelectionScriptfemale::videoClosed(bool) { handListenerBack(); }
void CharacterSelectionScriptfemale::videoShowFailed() { handListenerBack(); }
