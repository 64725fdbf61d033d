#pragma once
// What the advertising stand-in puts on screen, built from the UI classes:
// one canvas above every game canvas, on an object kept across scene loads
// so an advertisement stays up while the scene behind it changes.
//
// Objects (names fixed, for tests and the autoplay bot, which click what a
// player clicks):
//   "AdOverlay"             the canvas (sortOrder kSortOrder), created the
//                           first time anything is shown
//   "AdOverlay_BannerBand"  band across the window behind a bottom/top banner
//   "AdOverlay_Banner"      the banner strip, labelled "Advertisement"
//   "AdOverlay_Mrec"        the medium rectangle, labelled "Advertisement"
//   "AdOverlay_FullScreen"  the interstitial or video, covering the window;
//                           clicking it reports a click on the ad
//   "AdOverlay_Title"       "Advertisement"
//   "AdOverlay_Countdown"   whole seconds left, rounded up
//   "AdOverlay_Close"       "Close" button, once the countdown has ended
//   "AdOverlay_Skip"        "×" button of a video, from 1 s until the end
//
// The canvas's reference resolution follows the window (divided back by the
// interface size every canvas is grown by), so its reference pixels are
// window pixels at every interface size and everything, the strips at the
// service's rects, lies inside the window.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>

namespace ww {

class AdService;
struct AdStripState;
struct FullScreenAdState;
class Canvas;
class SceneObject;
class Text;

// The overlay's button target: forwards the player's clicks to the service.
// A press that starts less than kInputGuardSeconds after its advert
// appeared is not the player's answer to it (a click already on its way
// when the advert came up): it clicks nothing.
class AdOverlayControls : public Component {
public:
    static constexpr double kInputGuardSeconds = 0.35;  // real seconds
    enum class Surface { fullScreen, banner, mrec };

    explicit AdOverlayControls(AdService& service) : service_(&service) {}

    void closeAd();
    void clickAd();
    void clickBanner();
    void clickMrec();
    // A press went down on a surface's button (its onPress).
    void pressFullScreen();
    void pressBanner();
    void pressMrec();
    // The overlay says whether each surface is up; the first frame it is,
    // starts its guard.
    void showing(Surface surface, bool shown);

    std::span<const Operation> operations() const override;

private:
    struct Guard {
        double shownAt = -1.0;    // real time it appeared, -1 while hidden
        double pressedAt = -1.0;  // real time of the press being released
    };
    Guard& guard(Surface s) { return guards_[static_cast<int>(s)]; }
    void pressed(Surface s);
    bool pressCounts(Surface s);

    AdService* service_;
    Guard guards_[3];
};

class AdOverlay {
public:
    static constexpr int kSortOrder = 30000;
    static constexpr const char* kRootName = "AdOverlay";

    explicit AdOverlay(AdService& service);
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Brings the UI objects in line with what the service has on screen:
    // which parts show, where, and the countdown's text. Only with `mayBuild`
    // are missing objects (re)built: paths that only take things off the
    // screen pass false, so they never create objects (say, from a component's
    // onDestroy while the engine shuts down).
    void sync(bool mayBuild = true);
    // Routes this frame's pointers to the overlay's canvas alone (the engine
    // runs no UI routing while a full-screen ad suspends it).
    void routeInput();

    // The canvas, or nullptr before anything was shown (or after something
    // destroyed it; it is built again when needed).
    Canvas* canvas() const;

private:
    void build();
    // Every object is there and not on its way out (a destroyed object
    // lingers until the end of the frame, or of the engine's teardown).
    bool intact() const;
    // The banner (with its band across the window) and the rectangle, each
    // where the service put it; the full-screen ad, sized to the window.
    void placeStrips(const std::optional<AdStripState>& banner, const std::optional<AdStripState>& mrec,
                     glm::vec2 window);
    void placeFullScreen(const FullScreenAdState& ad, glm::vec2 window);

    AdService* service_;
    Ref<Canvas> canvas_;
    Ref<AdOverlayControls> controls_;
    Ref<SceneObject> band_, banner_, mrec_, fullScreen_, close_, skip_;
    Ref<Text> bannerLabel_, mrecLabel_, title_, countdown_, closeLabel_, skipLabel_;
};

}  // namespace ww
