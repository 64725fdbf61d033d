#pragma once
// The health-pack store. It keeps a coin balance of its own under "Coins"
// (default 0), apart from the "TotalCoins" that levels pay and the tool shop
// spends, and the packs bought under "HealthPacks" (default 1). Four offers,
// chosen by the last character of the pressed buy button's object name:
//
//   "1"  300 coins,  1 pack      "3"  2200 coins,  8 packs
//   "2"  800 coins,  3 packs     "4"  3000 coins, 12 packs
//
// No purchase is made while 100 or more packs are stored (a purchase at 99
// still goes through). A short balance opens the not-enough-coins dialog.
// Both dialogs close with their clip and are hidden 1.5 s later.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <span>
#include <string>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class soundManagerGamePlay;

class StoreScript : public ww::Component {
public:
    static constexpr std::int32_t kPackCap = 100;
    static constexpr double kHideDelaySeconds = 1.5;

    struct Offer {
        std::int32_t price;
        std::int32_t packs;
    };
    // The offer a buy button of that name stands for; nullptr when its name
    // ends in anything but 1 to 4.
    static const Offer* offerFor(const std::string& buttonName);

    ww::Ref<soundManagerGamePlay> soundManager;
    ww::Ref<ww::SceneObject> healthPacksDialog;     // clips "storeDialogueShow", "storeDialogueGone"
    ww::Ref<ww::SceneObject> notEnoughCoinsDialog;  // clips "notEnoughCoins", "notEnoughCoinsGone"
    ww::Ref<ww::Text> coinsText;
    ww::Ref<ww::Text> healthPacksText;
    std::int32_t TotalCoins = 0;
    std::int32_t noOfHealthPacks = 0;
    std::string name;  // object name of the last buy button pressed

    void HealthPacksButtonUp();
    void CloseButtonUpHealthPacksDialog();
    void BuyHealthPackButtonUp(ww::SceneObject& obj);
    void OkButtonDownNoCoinsDialogUp();
    void HideHealthPacksDialogue();
    void HideNotEnoiughCoinsDialogue();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;
    void beforeFirstFrame() override;

private:
    void showCoins();
    void showPacks();
    void playClip(const ww::Ref<ww::SceneObject>& dialog, const char* field, const char* clip);
};
