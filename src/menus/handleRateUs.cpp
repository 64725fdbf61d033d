/*
 * Runs the rating dialog from the first star press to the thank-you box. A press reveals the
 * submit button, records the number of stars and repaints the row. The number stays in StarsRatted
 * and is not written to the preferences.
 */
#include "menus/handleRateUs.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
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

std::span<const ww::SceneRef> handleRateUs::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&handleRateUs::Stars>("Stars"),
        ww::sceneRef<&handleRateUs::RateUsBox>("RateUsBox"),
        ww::sceneRef<&handleRateUs::ThanksBox>("ThanksBox"),
        ww::sceneRef<&handleRateUs::SubmitButton>("SubmitButton"),
    };
    return refs;
}

void handleRateUs::onEnable() {
    StarsRatted = 0;
    lightStars(0);
}

void handleRateUs::lightStars(int count) {
    if (!Stars) return;  // reported at creation
    // All five stars are repainted on each call, so going from 4 to 2 also unlights children 2 and
    // 3. With count 2, children 0 and 1 take ClickedStar and children 2 to 4 UnclickedStar.
    for (int i = 0; i < kStars; ++i) {
        ww::SceneObject* star = Stars->child(static_cast<std::size_t>(i));
        ww::Image* image = star ? star->getComponent<ww::Image>() : nullptr;
        if (image)
            image->sprite = i < count ? ClickedStar : UnclickedStar;
        else if (star)
            ww::Log::error(kOwner, ": star ", i, " has no Image");
    }
}

void handleRateUs::starCliked(int index) {
    ww::setActiveIfSet(SubmitButton, true);
    // Kept as given, without clamping. `index` is a count, so the first star passes 1 although it
    // is child 0.
    StarsRatted = index;
    lightStars(index);
    ww::Log::info("SRRR:", index);
}

void handleRateUs::RateUsSubmit() {
    ww::Prefs::setInt(MyGameConstants::RateUs, 1);
    ww::setActiveIfSet(RateUsBox, false);
    ww::setActiveIfSet(ThanksBox, true);
}
