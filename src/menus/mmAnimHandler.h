#pragma once
// Sits on the object that plays the main-menu intro and relays the intro's
// animation events to the scene's main-menu controller.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>

class mainMenuHandler;

class mmAnimHandler : public ww::Component {
public:
    ww::Ref<mainMenuHandler> mmHandler;

    // Animation events: the Play button shows, then becomes pressable.
    void playAnim();
    void playOtherAnims();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;
};
