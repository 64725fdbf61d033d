#pragma once
// The customer dialogue: three customers with their bills, 500, 750 and
// 1000 coins. The bill chosen is stored under "Customerbill" for the next
// level, which pays it on completion and gives less time the dearer the
// customer; then the dialogue gives way to level selection.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ww {
class Text;
}

class CustomerSelection : public ww::Component {
public:
    std::int32_t Customers_reward = 0;  // the bill of the customer chosen last
    ww::Ref<ww::Text> CoinsText;        // the coin total
    // Per customer, the time the level will give, under the timer option in
    // force each time the dialogue opens.
    std::vector<ww::Ref<ww::Text>> timeTexts;

    // Bill of customer 0, 1 or 2; 0 for any other number.
    static std::int32_t billOf(int customerno);

    // 0, 1 or 2 stores that customer's bill; any other number stores
    // nothing. Either way level selection opens and the dialogue closes.
    void SetCustomer(int customerno);

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;
    void beforeFirstFrame() override;
};
