#pragma once
// Frames the chosen one of a set of buttons (UIStyle's selected frame): the
// outfit swatch that is worn, the colour that will be sprayed. The choice
// itself lives with the game; `chosen` reads it, so the mark can never
// disagree with what the game will use.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace ww {

class Button;

class ChoiceMark : public Component {
public:
    std::vector<Ref<Button>> choices;
    // The index into `choices` of the chosen one; anything outside marks none.
    std::function<int()> chosen;

    // Marks the chosen button now (also done every frame).
    void refresh();

protected:
    void onEnable() override { refresh(); }
    void everyFrame() override { refresh(); }
};

}  // namespace ww
