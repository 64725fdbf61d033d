#pragma once
// The rating dialog: five star buttons light the stars up to the one
// pressed, and the submit button (hidden until a star is chosen) stores
// "RateUs" = 1 and swaps the rating box for the thank-you box, whatever the
// number of stars. Every time the dialog is shown the stars start unlit; the
// submit button stays as it was.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <span>

namespace ww {
class SceneObject;
}

class handleRateUs : public ww::Component {
public:
    static constexpr int kStars = 5;

    ww::SpritePtr ClickedStar;
    ww::SpritePtr UnclickedStar;
    std::int32_t StarsRatted = 0;    // 0..5
    ww::Ref<ww::SceneObject> Stars;  // children 0..4: the star images, left to right
    ww::Ref<ww::SceneObject> RateUsBox;
    ww::Ref<ww::SceneObject> ThanksBox;
    ww::Ref<ww::SceneObject> SubmitButton;

    // `index` stars (1..5 from the buttons) lit, the rest unlit.
    void starCliked(int index);
    void RateUsSubmit();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;

private:
    void lightStars(int count);
};
