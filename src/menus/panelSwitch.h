#pragma once
// What a menu button does when all it has to do is hide one panel and show
// another (About, Settings, Back, Continue): the scene binds the button's
// click to `switchPanels`. Either panel may be left empty.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>

namespace ww {
class SceneObject;
}

class soundManagerGamePlay;

class panelSwitch : public ww::Component {
public:
    ww::Ref<ww::SceneObject> hide;
    ww::Ref<ww::SceneObject> show;
    // Plays the click cue first when set; left empty where another binding
    // of the same button already sounds.
    ww::Ref<soundManagerGamePlay> clickSound;

    void switchPanels();

    std::span<const ww::Operation> operations() const override;
};
