#pragma once
// The local advertising service: a stand-in for a mediation SDK that behaves
// like one without any network. Game code usually reaches it through the
// static facade in Ads.h; this is the engine service behind it
// (Engine::service<AdService>()).
//
// Behaviour, all in real time (the game's pause does not stop ads):
// - A load request completes `load_delay` seconds (settings) after it was
//   made, filled or not as the `fill` setting says, counting requests per
//   kind from 1. Then the listener hears onXLoaded(false) or
//   onXFailedToLoad. A failed load is not retried on its own; the next
//   cache() (or show of a banner or medium rectangle) asks again. A loaded ad that is not shown within
//   kLoadedAdLifetime expires (onXExpired) and, with auto-cache, reloads.
// - Auto-cache (on by default for every kind) requests a load when a kind is
//   initialised, when auto-cache is switched on for an initialised kind, after
//   an interstitial or video closes, and after a loaded ad expired.
// - show() of a loaded interstitial or video opens a full-screen overlay and
//   suspends the game (a ModalLayer: no scene frame runs and no game time
//   passes; input reaches only the overlay). The overlay shows
//   "Advertisement" and a countdown: `interstitial_seconds` or
//   `video_seconds`. Its close button appears when the countdown ends.
//   A video also offers a skip button "×" from kSkipAfterSeconds on; skipping
//   forfeits the reward. Escape works as the close button once it is shown.
// - Banners and the medium rectangle are strips drawn over the game that do
//   not suspend it. Showing one that is not loaded yet asks for a load (if
//   none is running) and puts it on screen as soon as it loads.
// - Every event is queued and delivered from modalFrame, the service's step of
//   the frame, which the engine runs every frame (after afterFrame, or alone
//   while suspended). Events raised inside a callback go out the next frame.
//   Each kind has one listener, the one registered last; an event whose
//   listener has been destroyed is dropped with a debug log line.

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Consent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ww {

class AdOverlay;

// A rectangle in window pixels, origin top-left, y down.
struct AdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const AdRect&) const = default;
};

// What a rewarded video pays, reported with onRewardedVideoFinished.
struct AdReward {
    double amount = 1.0;
    std::string currency = "coins";
};

// The interstitial or video on screen.
struct FullScreenAdState {
    AdType type = AdType::none;  // interstitial or rewardedVideo
    std::string placement;
    double duration = 0.0;        // seconds of its countdown
    double secondsLeft = 0.0;     // real seconds until the close button appears; 0 once it has
    bool closeAvailable = false;  // the countdown has ended
    bool skipAvailable = false;   // a video's early close ("×"), before the end
};

// A banner or medium rectangle on screen.
struct AdStripState {
    AdType position = AdType::none;  // bannerBottom/Top/View/Left/Right, or mrec
    AdRect rect;
    std::string placement;
};

class AdService final : public EngineService, public ModalLayer {
public:
    // Longest time a loaded, unshown ad stays valid (real seconds).
    static constexpr double kLoadedAdLifetime = 3600.0;
    // When a video's skip button appears (real seconds after it opened).
    static constexpr double kSkipAfterSeconds = 1.0;
    // The medium rectangle's size in window pixels.
    static constexpr AdRect kMrecSize{0, 0, 300, 250};

    explicit AdService(Engine& engine);
    ~AdService() override;

    // The running engine's service, created on first use; nullptr (with an
    // error line) when no engine exists.
    static AdService* current();

    // Whether `appKey` has the form of an application key: exactly 48
    // lower-case hexadecimal digits.
    static bool isValidAppKey(std::string_view appKey);

    // Starts the service for `types`. A malformed key is refused with an
    // error line (the key itself is not logged) and nothing gets initialised.
    // A later call adds kinds; one with a different key than the first
    // accepted one is refused. With a consent record, consent counts as
    // given when the record allows personalised ads.
    bool initialize(std::string_view appKey, AdType types, bool consentGiven);
    bool initialize(std::string_view appKey, AdType types, const ConsentRecord& consent);
    // The same without a consent value: the consent the service holds (a
    // record, a flag, or none yet) stays as it is.
    bool initialize(std::string_view appKey, AdType types);
    // Whether every kind in `types` is initialised.
    bool isInitialized(AdType types) const;
    bool consentGiven() const { return consentGiven_; }
    const std::optional<ConsentRecord>& consentRecord() const { return consentRecord_; }
    // Consent given and no child-directed treatment.
    bool personalizedAdsAllowed() const { return consentGiven_ && !childDirected_; }

    // Settings, best made before initialize(). Each is stored as given and
    // read back by its getter; the notes say what the stand-in does with it.
    void setLocationPermissionCheck(bool on) { locationCheck_ = on; }  // no location is used
    bool locationPermissionCheck() const { return locationCheck_; }
    // Report onXLoaded for precache loads too (the stand-in loads no precache ads).
    void setTriggerOnLoadedOnPrecache(AdType types, bool on);
    bool triggerOnLoadedOnPrecache(AdType type) const;
    // Smart banners span the window's width, 32/50/90 px high by window height.
    void setSmartBanners(bool on) { smartBanners_ = on; }
    bool smartBanners() const { return smartBanners_; }
    void setBannerAnimation(bool on) { bannerAnimation_ = on; }  // stand-in strips appear at once
    bool bannerAnimation() const { return bannerAnimation_; }
    // Tablet banners are 728 × 90 instead of 320 × 50 (when not smart).
    void setTabletBanners(bool on) { tabletBanners_ = on; }
    bool tabletBanners() const { return tabletBanners_; }
    // A band across the whole width behind a bottom or top banner.
    void setBannerBackground(bool on) { bannerBackground_ = on; }
    bool bannerBackground() const { return bannerBackground_; }
    void setChildDirectedTreatment(bool on) { childDirected_ = on; }  // see personalizedAdsAllowed
    bool childDirectedTreatment() const { return childDirected_; }
    void setMuteVideosIfCallsMuted(bool on) { muteVideos_ = on; }  // stand-in videos are silent
    bool muteVideosIfCallsMuted() const { return muteVideos_; }
    // When off, a scene load takes banners and the medium rectangle off the
    // screen; when on they stay, as one ad instance shared by every screen.
    void setSharedAdsInstanceAcrossActivities(bool on) { sharedInstance_ = on; }
    bool sharedAdsInstanceAcrossActivities() const { return sharedInstance_; }
    void setAutoCache(AdType types, bool on);
    bool autoCache(AdType type) const;
    void setUseSafeArea(bool on) { safeArea_ = on; }  // a desktop window has no insets
    bool useSafeArea() const { return safeArea_; }
    // The reward a finished rewarded video reports (default 1.0 "coins").
    void setReward(AdReward reward) { reward_ = std::move(reward); }
    const AdReward& reward() const { return reward_; }

    // Asks for a load of each kind in `types` that is initialised and neither
    // loaded nor loading.
    void cache(AdType types);
    // Whether an ad of the kind is loaded (for a combination: any of them).
    bool isLoaded(AdType type) const;
    // Loaded, and for an interstitial or video no full-screen ad is up. Any
    // placement is allowed (the stand-in caps no placement).
    bool canShow(AdType type, std::string_view placement = kDefaultPlacement) const;
    // Shows one kind (a single value; a banner value picks the position:
    // `banner` means bottom, `bannerView` and `mrec` without a height sit at
    // the bottom edge, centred). Returns whether it is on screen now. An
    // interstitial or video that cannot show reports onXShowFailed; a banner
    // or medium rectangle that is not loaded yet returns false and goes up
    // once its load succeeds. Outcomes reach the listener from the next frame
    // step, never from inside this call. An empty placement means "default".
    bool show(AdType type, std::string_view placement = kDefaultPlacement);
    // A banner or medium rectangle with its top edge at `y` window pixels
    // from the top, centred or at an edge horizontally. It is placed there
    // even when part of it falls outside the window (with a warning), as a
    // mobile SDK places a view.
    bool showBannerView(int y, AdXAlign xAlign, std::string_view placement = kDefaultPlacement);
    bool showMrecView(int y, AdXAlign xAlign, std::string_view placement = kDefaultPlacement);
    // Takes banners (any banner value: the banner wherever it is) or the
    // medium rectangle off the screen; they stay loaded. Interstitials and
    // videos are closed only by the player.
    void hide(AdType types);
    void hideBannerView();  // only a banner shown as a view
    void hideMrecView();
    // Releases the ads of `types`: off the screen, loaded ad and running
    // load dropped. An interstitial or video on screen stays until closed.
    void destroy(AdType types);

    // One listener per kind, the one registered last; nullptr unregisters.
    // The listener must be a Component (it is held by a Ref).
    void setInterstitialCallbacks(InterstitialAdListener* listener);
    void setBannerCallbacks(BannerAdListener* listener);
    void setMrecCallbacks(MrecAdListener* listener);
    void setRewardedVideoCallbacks(RewardedVideoAdListener* listener);
    InterstitialAdListener* interstitialCallbacks() const { return interstitialListener_.ref.get(); }
    BannerAdListener* bannerCallbacks() const { return bannerListener_.ref.get(); }
    MrecAdListener* mrecCallbacks() const { return mrecListener_.ref.get(); }
    RewardedVideoAdListener* rewardedVideoCallbacks() const { return videoListener_.ref.get(); }

    // What is on screen.
    const std::optional<FullScreenAdState>& fullScreenAd() const { return fullScreen_; }
    std::optional<AdStripState> bannerOnScreen() const;
    std::optional<AdStripState> mrecOnScreen() const;
    // Size of a banner in the current window with the current settings.
    AdRect bannerSize() const;

    // The player's actions on the overlay (its buttons call these).
    // Close or skip the full-screen ad; false, and nothing happens, while
    // neither button is offered yet.
    bool closeFullScreenAd();
    void clickFullScreenAd();
    void clickBanner();
    void clickMrec();

    // ModalLayer: blocking while an interstitial or video is on screen.
    bool blocking() const override { return fullScreen_.has_value(); }
    void modalFrame(double realDelta) override;

    // EngineService.
    void beforeSceneUnload() override;

    Engine& engine() const { return *engine_; }

private:
    enum Kind { kInterstitial, kBanner, kMrec, kVideo, kKindCount };

    struct KindState {
        bool initialized = false;
        bool autoCache = true;
        bool triggerOnPrecache = false;
        bool loading = false;
        double loadDueAt = 0.0;  // engine real time
        std::int64_t loadNumber = 0;
        bool loaded = false;
        double loadedAt = 0.0;
        std::int64_t requests = 0;
    };

    struct StripRequest {
        AdType position = AdType::none;
        int y = 0;
        AdXAlign align = AdXAlign::center;
        std::string placement;
    };

    template <class L>
    struct ListenerSlot {
        Ref<L> ref;
        bool registered = false;  // something was registered and not unregistered
    };

    using Call =
        std::variant<std::function<void(InterstitialAdListener&)>, std::function<void(BannerAdListener&)>,
                     std::function<void(MrecAdListener&)>, std::function<void(RewardedVideoAdListener&)>>;
    struct Event {
        std::string_view name;
        Call call;
    };

    static std::vector<Kind> kindsOf(AdType types);
    static std::string_view kindName(Kind kind);
    bool initializeKinds(std::string_view appKey, AdType types);
    void requestLoad(Kind kind);
    void completeLoads(double now);
    void expireLoads(double now);
    void autoCacheIfWanted(Kind kind);
    bool showFullScreen(Kind kind, AdType type, std::string_view placement);
    bool showStrip(Kind kind, StripRequest request);
    void putStripOnScreen(Kind kind);
    void closeFullScreen(bool finished);
    void updateCountdown(double now);
    void handleKeys();
    AdRect stripRect(const StripRequest& r) const;
    void warnIfOutside(std::string_view what, int y, int height) const;
    double now() const;

    void postLoaded(Kind kind);
    void postFailedToLoad(Kind kind);
    void postShowFailed(Kind kind);
    void postShown(Kind kind);
    void postClicked(Kind kind);
    void postExpired(Kind kind);
    template <class L, class F>
    void post(std::string_view name, F&& call);
    void deliver(Event& event);
    template <class L>
    void deliverTo(ListenerSlot<L>& slot, std::string_view listenerName, std::string_view eventName,
                   const std::function<void(L&)>& call);
    template <class L>
    void registerListener(ListenerSlot<L>& slot, L* listener, std::string_view what);

    Engine* engine_;
    std::array<KindState, kKindCount> kinds_{};
    std::string appKey_;
    bool consentGiven_ = false;
    std::optional<ConsentRecord> consentRecord_;

    bool locationCheck_ = true;
    bool smartBanners_ = true;
    bool bannerAnimation_ = true;
    bool tabletBanners_ = false;
    bool bannerBackground_ = true;
    bool childDirected_ = false;
    bool muteVideos_ = false;
    bool sharedInstance_ = false;
    bool safeArea_ = false;
    AdReward reward_;

    std::optional<FullScreenAdState> fullScreen_;
    Kind fullScreenKind_ = kInterstitial;
    double fullScreenOpenedAt_ = 0.0;
    // Banner and medium rectangle: what was asked for, and whether it is up
    // (it waits for its load when asked for before).
    std::optional<StripRequest> bannerWanted_, mrecWanted_;
    bool bannerUp_ = false, mrecUp_ = false;

    ListenerSlot<InterstitialAdListener> interstitialListener_;
    ListenerSlot<BannerAdListener> bannerListener_;
    ListenerSlot<MrecAdListener> mrecListener_;
    ListenerSlot<RewardedVideoAdListener> videoListener_;
    std::vector<Event> queue_;

    std::unique_ptr<AdOverlay> overlay_;
};

}  // namespace ww
