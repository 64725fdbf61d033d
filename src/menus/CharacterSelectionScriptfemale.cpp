#include "menus/CharacterSelectionScriptfemale.h"

#include "menus/CharacterSelectionScript.h"
#include "menus/MenuFields.h"
#include "menus/mainMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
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
    if (soundManager)
        soundManager->playButtonClickedSound();
    else
        ww::Log::error(kOwner, ": soundManager is not set in the scene");
}

void CharacterSelectionScriptfemale::ChangeTexture(int textureno) {
    MyGameConstants::textureNofemale = textureno;
    showOutfitTexture(textureno);
    ww::Log::info("Female outfit shown: ", textureno);
    CheckUNlockedCharacter();
}

void CharacterSelectionScriptfemale::CheckUNlockedCharacter() {
    const int v = MyPlayerPrefs::GetCharacterUnlockedfemale(MyGameConstants::textureNofemale);
    menus::showUnlockState(v, selectButton, watchvideoButton, lockedImage, kOwner);
}

void CharacterSelectionScriptfemale::leftpressed() {
    menus::setShown(left_btn, false, kOwner, "left_btn");
    menus::setShown(Right_btn, true, kOwner, "Right_btn");
    menus::setShown(Female_mechanic, false, kOwner, "Female_mechanic");
    menus::setShown(male_mechanic, true, kOwner, "male_mechanic");
    menus::setShown(male_texture_panal, true, kOwner, "male_texture_panal");
    menus::setShown(Female_texture_panal, false, kOwner, "Female_texture_panal");
}

void CharacterSelectionScriptfemale::Rightpressed() {
    menus::setShown(left_btn, true, kOwner, "left_btn");
    menus::setShown(Right_btn, false, kOwner, "Right_btn");
    menus::setShown(Female_mechanic, true, kOwner, "Female_mechanic");
    menus::setShown(male_mechanic, false, kOwner, "male_mechanic");
    menus::setShown(male_texture_panal, false, kOwner, "male_texture_panal");
    menus::setShown(Female_texture_panal, true, kOwner, "Female_texture_panal");
}

void CharacterSelectionScriptfemale::SelectButtonClicked() {
    ww::Prefs::setInt("CharaterSelect", 1);
    ChangeTexture(MyGameConstants::textureNofemale);
    if (mainMenuHandler::mmh)
        menus::setShown(mainMenuHandler::mmh->CustomerDialogue, true, "mainMenuHandler", "CustomerDialogue");
    else
        ww::Log::error(kOwner, ": no main-menu controller is running, so the customer dialogue cannot open");
    menus::setShown(characterSelection, false, kOwner, "characterSelection");
}

void CharacterSelectionScriptfemale::backButtonPressed() {
    clickSound();
    engine().loadScene("MainMenu");
}

void CharacterSelectionScriptfemale::watchVideoButtonClicked() {
    clickSound();
    if (!ww::Ads::isLoaded(ww::AdType::rewardedVideo)) {
        TextShow();
        return;
    }
    if (ww::AdService* service = ww::AdService::current(); service && !borrowedListener_) {
        previousListener_.reset(service->rewardedVideoCallbacks());
        borrowedListener_ = true;
    }
    ww::Ads::setRewardedVideoCallbacks(this);
    ww::Ads::show(ww::AdType::rewardedVideo);
}

void CharacterSelectionScriptfemale::handListenerBack() {
    if (!borrowedListener_) return;
    borrowedListener_ = false;
    ww::Ads::setRewardedVideoCallbacks(previousListener_.get());
    previousListener_.reset();
}

void CharacterSelectionScriptfemale::TextShow() {
    if (textfield) {
        textfield->setText(CharacterSelectionScript::kNoVideoText);
        textfield->setEnabled(true);
    } else {
        ww::Log::error(kOwner, ": textfield is not set in the scene");
    }
    invokeLater("HideText", CharacterSelectionScript::kNoticeSeconds);
}

void CharacterSelectionScriptfemale::HideText() {
    if (textfield) textfield->setEnabled(false);
}

void CharacterSelectionScriptfemale::rewardedVideoComplete() {
    if (soundManager)
        soundManager->StopSelectionScreenMusic();
    else
        ww::Log::error(kOwner, ": soundManager is not set in the scene");
    GetCharcter();
    CheckUNlockedCharacter();
}

void CharacterSelectionScriptfemale::GetCharcter() {
    MyPlayerPrefs::SetCharacterUnlockedfemale(MyGameConstants::textureNofemale, 1);
}

void CharacterSelectionScriptfemale::videoFinished(double, const std::string&) { rewardedVideoComplete(); }
void CharacterSelectionScriptfemale::videoClosed(bool) { handListenerBack(); }
void CharacterSelectionScriptfemale::videoShowFailed() { handListenerBack(); }
