#pragma once
// Keeps one coin counter alive across scene loads. The first instance is kept
// and survives loads; a later one (from a scene that carries another) removes
// its own object at the end of the frame. The count is not persisted.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace ww {
class Text;
}

class ManagerScript : public ww::Component {
public:
    ww::Ref<ww::Text> CoinsTxt;

    static ManagerScript* Instance() { return instance_.get(); }

    std::int32_t Coins() const { return coins; }
    // Stores the value and shows it in CoinsTxt.
    void setCoins(std::int32_t value);

protected:
    void onCreate() override;

private:
    std::int32_t coins = 0;
    inline static ww::Ref<ManagerScript> instance_;
};
