/*
 * Sells health packs for coins and runs the store's two dialogs. The stored balance and pack count
 * are loaded into TotalCoins and noOfHealthPacks; a purchase changes these members, writes both
 * back and has the show methods copy them to the texts. A purchase goes from the button's name to
 * an offer, then past the pack cap and the balance check, before anything is changed. Dialogs
 * close in two steps: the clip starts, then a delayed call deactivates the object.
 */
#include "menus/StoreScript.h"

#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/MyPlayerPrefs.h"
#include "ui/CaptionDisplay.h"
#include "ui/soundManagerGamePlay.h"

namespace {
constexpr const char* kOwner = "StoreScript";
constexpr std::int32_t kDefaultCoins = 0;
constexpr std::int32_t kDefaultPacks = 1;
}  // namespace

std::span<const ww::Operation> StoreScript::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&StoreScript::HealthPacksButtonUp>("HealthPacksButtonUp"),
        ww::op<&StoreScript::CloseButtonUpHealthPacksDialog>("CloseButtonUpHealthPacksDialog"),
        ww::op<&StoreScript::BuyHealthPackButtonUp>("BuyHealthPackButtonUp"),
        ww::op<&StoreScript::OkButtonDownNoCoinsDialogUp>("OkButtonDownNoCoinsDialogUp"),
        ww::op<&StoreScript::HideHealthPacksDialogue>("HideHealthPacksDialogue"),
        ww::op<&StoreScript::HideNotEnoiughCoinsDialogue>("HideNotEnoiughCoinsDialogue"),
    };
    return ops;
}

std::span<const ww::SceneRef> StoreScript::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&StoreScript::soundManager>("soundManager"),
        ww::sceneRef<&StoreScript::healthPacksDialog>("healthPacksDialog"),
        ww::sceneRef<&StoreScript::notEnoughCoinsDialog>("notEnoughCoinsDialog"),
        ww::sceneRef<&StoreScript::coinsText>("coinsText"),
        ww::sceneRef<&StoreScript::healthPacksText>("healthPacksText"),
    };
    return refs;
}

// Compares only the last character, so a button named "Buy3" and one named "Buy13" both give 8
// packs for 2200 coins. The table is static, so the returned pointer stays valid after the call.
const StoreScript::Offer* StoreScript::offerFor(const std::string& buttonName) {
    static constexpr struct {
        char suffix;
        Offer offer;
    } offers[] = {{'1', {300, 1}}, {'2', {800, 3}}, {'3', {2200, 8}}, {'4', {3000, 12}}};
    // back() on an empty string is undefined behaviour, so an empty name has to leave before the
    // loop.
    if (buttonName.empty()) return nullptr;
    for (const auto& o : offers)
        if (buttonName.back() == o.suffix) return &o.offer;
    return nullptr;
}

void StoreScript::onEnable() {
    // Read again on each enable, so a balance stored under this key while the store was disabled
    // is picked up before the next purchase. The pack count is loaded in beforeFirstFrame instead.
    TotalCoins = ww::Prefs::getInt(MyPlayerPrefs::coins, kDefaultCoins);
    showCoins();
}

void StoreScript::beforeFirstFrame() {
    TotalCoins = ww::Prefs::getInt(MyPlayerPrefs::coins, kDefaultCoins);
    noOfHealthPacks = ww::Prefs::getInt(MyPlayerPrefs::healthPacks, kDefaultPacks);
    showCoins();
    showPacks();
}

void StoreScript::showCoins() {
    if (coinsText) coinsText->setText(std::to_string(TotalCoins));
}

void StoreScript::showPacks() {
    if (healthPacksText) healthPacksText->setText(std::to_string(noOfHealthPacks));
}

// `field` serves only the log line, naming the reference whose object lacks an Animation. An unset
// dialog is passed over without a message.
void StoreScript::playClip(const ww::Ref<ww::SceneObject>& dialog, const char* field, const char* clip) {
    ww::Animation* anim = dialog ? dialog->getComponent<ww::Animation>() : nullptr;
    if (anim)
        anim->play(clip);
    else if (dialog)
        ww::Log::error(kOwner, ": ", field, " has no Animation, so '", clip, "' does not play");
}

void StoreScript::HealthPacksButtonUp() {
    if (soundManagerGamePlay* s = soundManager.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    // Opening activates the dialog before starting its clip; closing runs the other way round,
    // clip first and deactivation later.
    ww::setActiveIfSet(healthPacksDialog, true);
    playClip(healthPacksDialog, "healthPacksDialog", "storeDialogueShow");
}

void StoreScript::CloseButtonUpHealthPacksDialog() {
    if (soundManagerGamePlay* s = soundManager.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    playClip(healthPacksDialog, "healthPacksDialog", "storeDialogueGone");
    invokeLater("HideHealthPacksDialogue", kHideDelaySeconds);
}

void StoreScript::BuyHealthPackButtonUp(ww::SceneObject& obj) {
    if (soundManagerGamePlay* s = soundManager.get()) s->playButtonClickedSound();
    name = obj.name();
    const Offer* offer = offerFor(name);
    if (!offer) {
        ww::Log::warn(kOwner, ": buy button '", name, "' names no offer (its name must end in 1 to 4)");
        return;
    }
    // The cap looks at the stored count before the purchase, not at the result: with 99 packs the
    // 12-pack offer still goes through and leaves 111. At the cap the press ends here, after the
    // click sound and without a dialog.
    if (ww::Prefs::getInt(MyPlayerPrefs::healthPacks, kDefaultPacks) >= kPackCap) return;
    // A balance equal to the price is enough: 300 coins buy the first offer and leave 0. On a
    // short balance the method returns before either member or preference has changed.
    if (TotalCoins < offer->price) {
        if (soundManagerGamePlay* s = soundManager.get()) s->dialogueBoxSound();
        ww::setActiveIfSet(notEnoughCoinsDialog, true);
        if (CaptionDisplay* c = CaptionDisplay::find()) c->show(kNotEnoughCoinsCaption, nullptr);
        playClip(notEnoughCoinsDialog, "notEnoughCoinsDialog", "notEnoughCoins");
        return;
    }
    TotalCoins -= offer->price;
    showCoins();
    noOfHealthPacks += offer->packs;
    // Both writes have to stay below this line and within its scope to be grouped.
    ww::PreferenceBatch batch;  // the packs and their price together
    ww::Prefs::setInt(MyPlayerPrefs::coins, TotalCoins);
    ww::Prefs::setInt(MyPlayerPrefs::healthPacks, noOfHealthPacks);
    showPacks();
}

void StoreScript::OkButtonDownNoCoinsDialogUp() {
    if (soundManagerGamePlay* s = soundManager.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    playClip(notEnoughCoinsDialog, "notEnoughCoinsDialog", "notEnoughCoinsGone");
    invokeLater("HideNotEnoiughCoinsDialogue", kHideDelaySeconds);
}

void StoreScript::HideHealthPacksDialogue() { ww::setActiveIfSet(healthPacksDialog, false); }

void StoreScript::HideNotEnoiughCoinsDialogue() { ww::setActiveIfSet(notEnoughCoinsDialog, false); }
