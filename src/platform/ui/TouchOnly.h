#pragma once
// Shows a UI element only to a touch-screen player: while the last input
// came from the keyboard, the mouse or a gamepad (Input::lastDevice), every
// graphic on this object and below draws nothing and takes no pointers; the
// first touch brings them back. Until any input has come they show.
//
// The object stays active, so what it carries keeps working unseen (the
// joystick still follows the keys and the left stick). Graphics that were
// disabled by someone else are left alone.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ww {

class Graphic;

class TouchOnly : public Component {
public:
    // Whether the element shows now.
    bool shown() const { return !hidden_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    void apply();
    void hide(const SceneObject& object);
    void show();

    bool hidden_ = false;
    std::vector<Ref<Graphic>> hiddenGraphics_;
};

}  // namespace ww
