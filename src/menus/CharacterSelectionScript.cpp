/*
 * Runs the male outfit panel: an outfit number goes into MyGameConstants::textureNo, and the
 * preview, the buttons and the stored unlock flag are then handled for that number.
 * CheckUNlockedCharacter, GetCharcter and SelectButtonClicked read the number from there instead
 * of taking an argument, so it has to be set before they run. The watch-video button leads through
 * ShowRewardedVideo to the ad service, and the result comes back through videoFinished, which
 * unlocks the number current at that moment.
 */
#include "menus/CharacterSelectionScript.h"

#include "ads/AdManager.h"
#include "menus/MenuFields.h"
#include "menus/mainMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Ads.h"
#include "platform/ui/Text.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

namespace {
constexpr const char* kOwner = "CharacterSelectionScript";
}

std::span<const ww::Operation> CharacterSelectionScript::operations() const {
    // Static because the span returned only points at the table; an ordinary local array would be
    // gone when the call returns. TextShow schedules HideText by the same string, so a rename has
    // to change both.
    static constexpr ww::Operation ops[] = {
        ww::op<&CharacterSelectionScript::ChangeTexture>("ChangeTexture"),
        ww::op<&CharacterSelectionScript::CheckUNlockedCharacter>("CheckUNlockedCharacter"),
        ww::op<&CharacterSelectionScript::watchVideoButtonClicked>("watchVideoButtonClicked"),
        ww::op<&CharacterSelectionScript::ShowRewardedVideo>("ShowRewardedVideo"),
        ww::op<&CharacterSelectionScript::TextShow>("TextShow"),
        ww::op<&CharacterSelectionScript::HideText>("HideText"),
        ww::op<&CharacterSelectionScript::rewardedVideoComplete>("rewardedVideoComplete"),
        ww::op<&CharacterSelectionScript::GetCharcter>("GetCharcter"),
        ww::op<&CharacterSelectionScript::SelectButtonClicked>("SelectButtonClicked"),
        ww::op<&CharacterSelectionScript::backButtonPressed>("backButtonPressed"),
    };
    return ops;
}

std::span<const ww::SceneRef> CharacterSelectionScript::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&CharacterSelectionScript::soundManager>("soundManager"),
        ww::sceneRef<&CharacterSelectionScript::selectButton>("selectButton"),
        ww::sceneRef<&CharacterSelectionScript::watchvideoButton>("watchvideoButton"),
        ww::sceneRef<&CharacterSelectionScript::lockedImage>("lockedImage"),
        ww::sceneRef<&CharacterSelectionScript::characterSelection>("characterSelection"),
        ww::sceneRef<&CharacterSelectionScript::SelectionMat>("SelectionMat"),
        ww::sceneRef<&CharacterSelectionScript::CapMat>("CapMat"),
        ww::sceneRef<&CharacterSelectionScript::textfield>("textfield"),
    };
    return refs;
}

glm::vec4 CharacterSelectionScript::capColour(int textureno) {
    switch (textureno) {
        case 0:
            return {0.0f, 1.0f, 0.0f, 1.0f};
        case 1:
            return {0.0f, 0.0f, 1.0f, 1.0f};
        case 2:
            // The divisions bring 0 to 255 channel values into the 0 to 1 range: 235 gives about
            // 0.922 and 4 about 0.016.
            return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
        // Outfit 3 lands here, and so does a number outside 0 to 3, so the cap gets a valid colour
        // for every argument.
        default:
            return {1.0f, 0.0f, 0.0f, 1.0f};
    }
}

void CharacterSelectionScript::onEnable() {
    // No consent value goes with this call: the facade's stays.
    ww::Ads::initialize(AdManager::appKey(),
                        ww::AdType::interstitial | ww::AdType::banner | ww::AdType::rewardedVideo);
    ww::Ads::setRewardedVideoCallbacks(this);
    // Reset before CheckUNlockedCharacter, which reads it: with a number left from an earlier
    // visit the buttons would describe a different outfit from the one on the preview.
    MyGameConstants::textureNo = 0;
    MyPlayerPrefs::SetCharacterUnlocked(0, 1);
    showOutfitTexture(0);  // the cap keeps the colour it had
    CheckUNlockedCharacter();
    if (textfield) {
        // The wording is set once while the notice is hidden, so TextShow only has to enable it.
        textfield->setText(kNoVideoText);
        textfield->setEnabled(false);
    }
}

void CharacterSelectionScript::showOutfitTexture(int textureno) {
    menus::showOutfit(SelectionMat, characterTexture, textureno, kOwner);
}

// The number is stored first because the check at the end takes it from MyGameConstants. For
// ChangeTexture(2) the preview gets texture 2, the cap turns yellow and the buttons follow the
// unlock flag of outfit 2.
void CharacterSelectionScript::ChangeTexture(int textureno) {
    MyGameConstants::textureNo = textureno;
    showOutfitTexture(textureno);
    if (CapMat) CapMat->setColor(capColour(textureno));
    ww::Log::info("Male outfit shown: ", textureno);
    CheckUNlockedCharacter();
}

void CharacterSelectionScript::CheckUNlockedCharacter() {
    const int v = MyPlayerPrefs::GetCharacterUnlocked(MyGameConstants::textureNo);
    menus::showUnlockState(v, selectButton, watchvideoButton, lockedImage);
}

void CharacterSelectionScript::watchVideoButtonClicked() {
    if (soundManager) soundManager->playButtonClickedSound();
    ShowRewardedVideo();
}

void CharacterSelectionScript::ShowRewardedVideo() {
    if (ww::Ads::isLoaded(ww::AdType::rewardedVideo))
        ww::Ads::show(ww::AdType::rewardedVideo);
    else
        TextShow();
}

void CharacterSelectionScript::TextShow() {
    if (textfield) textfield->setEnabled(true);
    invokeLater("HideText", kNoticeSeconds);
}

void CharacterSelectionScript::HideText() {
    if (textfield) textfield->setEnabled(false);
}

void CharacterSelectionScript::rewardedVideoComplete() {
    if (soundManager) soundManager->StopSelectionScreenMusic();
    // The flag is written before the check reads it back; in the other order the buttons would
    // still show the outfit as locked.
    GetCharcter();
    CheckUNlockedCharacter();
}

void CharacterSelectionScript::GetCharcter() {
    MyPlayerPrefs::SetCharacterUnlocked(MyGameConstants::textureNo, 1);
}

// The unlock flag is not tested here: the rule that only an unlocked outfit is selected rests on
// when the select button is shown.
void CharacterSelectionScript::SelectButtonClicked() {
    ww::Prefs::setInt("CharaterSelect", 0);
    ChangeTexture(MyGameConstants::textureNo);
    if (mainMenuHandler::mmh)
        ww::setActiveIfSet(mainMenuHandler::mmh->levelSelection, true);
    else
        ww::Log::error(kOwner, ": no main-menu controller is running, so level selection cannot open");
    // Closes the panel in both cases, also when no controller was found and only the error was
    // logged.
    ww::setActiveIfSet(characterSelection, false);
}

void CharacterSelectionScript::backButtonPressed() {
    if (soundManager) soundManager->playButtonClickedSound();
    if (AdManager* ads = AdManager::find()) ads->ShowRewardedVideo();
    engine().loadScene("MainMenu");
}

// The reward's amount and name are ignored: one finished video unlocks one outfit, whatever the
// service reports.
void CharacterSelectionScript::videoFinished(double, const std::string&) { rewardedVideoComplete(); }
