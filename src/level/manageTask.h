#pragma once
// On every task marker: when the mechanic walks in, either starts the repair
// (right tool) or shows a hint for 4 s (no tool, wrong tool). The driving
// marker starts the test drive whatever is in hand.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <span>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class LevelHandler;
class PlayerControl;

// The two hints, as the marker writes them.
inline constexpr const char* kWrongToolHint = "That's a wrong tool. Bring the right one.";
inline constexpr const char* kNoToolHint = "Please bring some tool from the shelf.";

class manageTask : public ww::Component {
public:
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<PlayerControl> playerController;  // the playing mechanic's, found before the first frame
    std::int32_t toolInHand = 0;              // copies taken on entry
    std::int32_t currentTask = 0;
    ww::Ref<ww::SceneObject> hintBar;
    ww::Ref<ww::Text> alertText;
    ww::Ref<ww::SceneObject> pointShelf;

    void hideBar();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void beforeFirstFrame() override;
    void onTriggerEnter(ww::Collider& other) override;
};
