#pragma once
// What the two tool-shop panels share: the scene's references, the stored
// ownership flags "Tool1".."Tool4" (1 owned, 0 or missing locked), the coin
// total "TotalCoins" (default 500) and the purchase rule. A tool k (0..3)
// may be bought when the total is at least its price; a short total opens
// the not-enough-coins popup and nothing is stored or charged. Ownership is
// permanent. The panels play no click cue of their own.
//
// The two panels, ToolsSelection and Toolsunlock, differ in how a tile shows
// ownership (see each header).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class ToolShopPanel : public ww::Component {
public:
    static constexpr int kToolCount = 4;

    std::vector<ww::Ref<ww::SceneObject>> Tools;    // one per tool, index k = tool k
    std::vector<ww::Ref<ww::SceneObject>> buy_btn;  // the buy button of each tool
    ww::Ref<ww::SceneObject> Coins_popup;           // not enough coins
    std::vector<std::int32_t> Tools_prices;         // coins, per tool
    ww::Ref<ww::Text> coinstext;                    // the shop's coin total

    // "Tool" followed by k + 1.
    static std::string toolKey(int k);

    // Brings every tile into line with the stored flags.
    virtual void setbtns() = 0;
    // Buys tool `toolnum` (0..3); any other number does nothing.
    virtual void Buy_tool(int toolnum) = 0;

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void beforeFirstFrame() override;

    // Writes the "Ch" + key + ":" + v line and returns v, the stored flag of tool k.
    static std::int32_t loggedFlag(int k);
    // The price of `toolnum` when it can be bought now; otherwise nullopt,
    // with the popup shown for a short total.
    std::optional<std::int32_t> affordablePrice(int toolnum);
    // Stores the tool as owned and the total lowered by `price`; returns the new total.
    std::int32_t charge(int toolnum, std::int32_t price);
    void showCoins(std::int32_t total);
    // The class name for log lines.
    virtual const char* owner() const = 0;
};
