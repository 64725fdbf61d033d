/*
 * Runs the star rating dialog: a press lights stars and reveals the submit button, and submitting
 * stores a mark and swaps the boxes. lightStars does the drawing both for the reset on enabling
 * and for a press.
 */
#include "menus/handleRateUs.h"

#include "menus/MenuFields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "state/MyGameConstants.h"

namespace {
constexpr const char* kOwner = "handleRateUs";
}

std::span<const ww::Operation> handleRateUs::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&handleRateUs::starCliked>("starCliked"),
        ww::op<&handleRateUs::RateUsSubmit>("RateUsSubmit"),
    };
    return ops;
}

void handleRateUs::onEnable() {
    StarsRatted = 0;
    lightStars(0);
}

// Position decides the sprite: with count 3, children 0 to 2 get ClickedStar and children 3 and 4
// UnclickedStar; count 0 unlights the row.
void handleRateUs::lightStars(int count) {
    if (!Stars) {
        ww::Log::error(kOwner, ": Stars is not set in the scene");
        return;
    }
    for (int i = 0; i < kStars; ++i) {
        ww::SceneObject* star = Stars->child(static_cast<std::size_t>(i));
        // A missing child is skipped silently, while a child without an Image is logged.
        ww::Image* image = star ? star->getComponent<ww::Image>() : nullptr;
        if (image)
            image->sprite = i < count ? ClickedStar : UnclickedStar;
        else if (star)
            ww::Log::error(kOwner, ": star ", i, " has no Image");
    }
}

void handleRateUs::starCliked(int index) {
    menus::setShown(SubmitButton, true, kOwner, "SubmitButton");
    StarsRatted = index;
    lightStars(index);
    ww::Log::info("SRRR:", index);
}

void handleRateUs::RateUsSubmit() {
    ww::Prefs::setInt(MyGameConstants::RateUs, 1);
    menus::setShown(RateUsBox, false, kOwner, "RateUsBox");
    menus::setShown(ThanksBox, true, kOwner, "ThanksBox");
}
