/*
 * Shows lock overlays on tools not yet owned and opens a confirmation panel after a purchase.
 * setbtns switches overlay and buy button together from the stored flag, while Buy_tool takes its
 * price check and its storage from the base class.
 */
#include "menus/Toolsunlock.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"

std::span<const ww::SceneRef> Toolsunlock::references() const {
    // This override replaces the base list, so the four shared references are repeated; one added
    // to ToolShopPanel has to be added here too.
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&Toolsunlock::Tools>("Tools"),
        ww::sceneRef<&Toolsunlock::buy_btn>("buy_btn"),
        ww::sceneRef<&Toolsunlock::Coins_popup>("Coins_popup"),
        ww::sceneRef<&Toolsunlock::coinstext>("coinstext"),
        ww::sceneRef<&Toolsunlock::BuyToolPanel>("BuyToolPanel"),
    };
    return refs;
}

void Toolsunlock::setbtns() {
    for (int k = 0; k < static_cast<int>(Tools.size()); ++k) {
        const std::int32_t v = loggedFlag(k);
        if (v != 0 && v != 1) continue;
        ww::Log::info(v == 1 ? "unlocked" : "if locked");
        if (ww::SceneObject* overlay = ww::element(Tools, k, *this, "Tools")) overlay->setActive(v == 0);
        if (ww::SceneObject* buy = ww::element(buy_btn, k, *this, "buy_btn")) buy->setActive(v == 0);
    }
}

void Toolsunlock::Buy_tool(int toolnum) {
    const std::optional<std::int32_t> price = affordablePrice(toolnum);
    if (!price) return;
    ww::setActiveIfSet(BuyToolPanel, true);
    charge(toolnum, *price);
    if (ww::SceneObject* buy = ww::element(buy_btn, toolnum, *this, "buy_btn")) buy->setActive(false);
}
