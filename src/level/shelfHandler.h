#pragma once
// On the tool shelf's trigger volume: offers the tool choices while the
// mechanic stands at the shelf. During the test drive it only says that no
// tool is needed.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class LevelHandler;

class shelfHandler : public ww::Component {
public:
    std::vector<ww::Ref<ww::SceneObject>> tools;  // the on-screen tool choices
    ww::Ref<ww::SceneObject> pointShelf;
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<ww::SceneObject> hintBar;
    ww::Ref<ww::Text> alertText;

    void hideBar();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onTriggerEnter(ww::Collider& other) override;
    void onTriggerExit(ww::Collider& other) override;

private:
    bool driveModeOn() const;
    void showTools(bool shown);
};
