/*
 * Switches lock overlays and buy buttons together by the stored flags, and shows a confirmation
 * panel once affordablePrice has accepted a purchase.
 */
#include "menus/Toolsunlock.h"

#include "menus/MenuFields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void Toolsunlock::setbtns() {
    for (int k = 0; k < static_cast<int>(Tools.size()); ++k) {
        const std::int32_t v = loggedFlag(k);
        // Other values leave the overlay and the button as they are; past this line v == 0 alone
        // decides both.
        if (v != 0 && v != 1) continue;
        ww::Log::info(v == 1 ? "unlocked" : "if locked");
        if (ww::SceneObject* overlay = menus::element(Tools, k, owner(), "Tools")) overlay->setActive(v == 0);
        if (ww::SceneObject* buy = menus::element(buy_btn, k, owner(), "buy_btn")) buy->setActive(v == 0);
    }
}

void Toolsunlock::Buy_tool(int toolnum) {
    const std::optional<std::int32_t> price = affordablePrice(toolnum);
    if (!price) return;
    menus::setShown(BuyToolPanel, true, owner(), "BuyToolPanel");
    charge(toolnum, *price);
    if (ww::SceneObject* buy = menus::element(buy_btn, toolnum, owner(), "buy_btn")) buy->setActive(false);
}
