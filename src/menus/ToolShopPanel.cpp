/*
 * Holds the shared part of selling tools: reading ownership flags, deciding whether a tool can be
 * bought, and storing the sale. beforeFirstFrame shows the coin total and then calls the
 * subclass's setbtns to draw the tiles. A subclass's Buy_tool calls affordablePrice first and goes
 * on to charge only when a price comes back. The total is read from the preferences each time, so
 * the panel holds no balance of its own.
 */
#include "menus/ToolShopPanel.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/CoinMath.h"
#include "state/MyPlayerPrefs.h"
#include "ui/CaptionDisplay.h"

std::span<const ww::Operation> ToolShopPanel::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&ToolShopPanel::setbtns>("setbtns"),
        ww::op<&ToolShopPanel::Buy_tool>("Buy_tool"),
    };
    return ops;
}

std::span<const ww::SceneRef> ToolShopPanel::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&ToolShopPanel::Tools>("Tools"),
        ww::sceneRef<&ToolShopPanel::buy_btn>("buy_btn"),
        ww::sceneRef<&ToolShopPanel::Coins_popup>("Coins_popup"),
        ww::sceneRef<&ToolShopPanel::coinstext>("coinstext"),
    };
    return refs;
}

std::string ToolShopPanel::toolKey(int k) { return MyPlayerPrefs::key("Tool", k + 1); }

void ToolShopPanel::beforeFirstFrame() {
    showCoins(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins));
    setbtns();
}

std::int32_t ToolShopPanel::loggedFlag(int k) {
    const std::string key = toolKey(k);
    const std::int32_t v = ww::Prefs::getInt(key, 0);
    ww::Log::info("Ch", key, ":", v);
    return v;
}

std::optional<std::int32_t> ToolShopPanel::affordablePrice(int toolnum) {
    if (toolnum < 0 || toolnum >= kToolCount) {
        ww::Log::warn(owner(), ": no tool ", toolnum, " to buy (0 to ", kToolCount - 1, ")");
        return std::nullopt;
    }
    // Prices are set apart from kToolCount and may be fewer, so a tool without an entry is refused
    // here instead of being read past the end of the vector.
    if (static_cast<std::size_t>(toolnum) >= Tools_prices.size()) {
        ww::Log::error(owner(), ": Tools_prices has no price for tool ", toolnum, ", so it is not sold");
        return std::nullopt;
    }
    const std::int32_t price = Tools_prices[static_cast<std::size_t>(toolnum)];
    // A total equal to the price passes: 500 coins buy a tool priced at 500.
    if (ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins) < price) {
        ww::setActiveIfSet(Coins_popup, true);
        if (CaptionDisplay* c = CaptionDisplay::find()) c->show(kNotEnoughCoinsCaption, nullptr);
        return std::nullopt;
    }
    return price;
}

// Does not check the funds itself, so it must follow a successful affordablePrice for the same
// tool.
std::int32_t ToolShopPanel::charge(int toolnum, std::int32_t price) {
    // The tool and its price together: a crash between them would give the
    // tool away.
    ww::PreferenceBatch batch;
    ww::Prefs::setInt(toolKey(toolnum), 1);
    // The price is widened to 64 bits before the minus sign, so negating it cannot overflow. With
    // a total of 500 and a price of 200, addCoins receives 500 and -200.
    const std::int32_t total = addCoins(
        ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins), -std::int64_t{price});
    ww::Prefs::setInt(MyPlayerPrefs::Total_coins, total);
    showCoins(total);
    return total;
}

void ToolShopPanel::showCoins(std::int32_t total) {
    if (coinstext) coinstext->setText(std::to_string(total));
}
