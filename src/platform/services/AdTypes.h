#pragma once
// Ad kinds and the listener interfaces of the local advertising stand-in.
//
// A listener is a Component that also derives from one of the interfaces
// below; the service holds it through a Ref, so a listener whose object has
// been destroyed (its scene ended) is never called. Every callback runs on the
// main thread, from the service's own step of the frame, never from inside
// the call that caused it.

#include <cstdint>
#include <string>
#include <string_view>

namespace ww {

// Ad kinds, combinable as a bit set for initialize / cache / hide / destroy.
// The banner values all name one banner: `banner` is it at whatever position
// it was shown, the others pick a position for show(). Non-skippable video is
// the same kind as rewarded video for this service (same value).
enum class AdType : std::uint32_t {
    none = 0,
    interstitial = 1u << 0,
    banner = 1u << 1,
    bannerBottom = 1u << 2,
    bannerTop = 1u << 3,
    bannerView = 1u << 4,  // at a given height, see AdService::showBannerView
    bannerLeft = 1u << 5,
    bannerRight = 1u << 6,
    mrec = 1u << 7,  // medium rectangle, 300 × 250
    rewardedVideo = 1u << 8,
    nonSkippableVideo = rewardedVideo,
};

constexpr AdType operator|(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr AdType operator&(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// Whether `set` contains any of the kinds in `kinds`.
constexpr bool hasAny(AdType set, AdType kinds) { return (set & kinds) != AdType::none; }

// Every banner value, for "is this any banner".
inline constexpr AdType kAnyBanner = AdType::banner | AdType::bannerBottom | AdType::bannerTop |
                                     AdType::bannerView | AdType::bannerLeft | AdType::bannerRight;

// "interstitial|rewardedVideo" and the like, for log lines.
std::string describe(AdType types);

// Horizontal placement of a banner view or medium rectangle.
enum class AdXAlign { left, center, right };

// The placement every caller of this game passes.
inline constexpr std::string_view kDefaultPlacement = "default";

class InterstitialAdListener {
public:
    virtual ~InterstitialAdListener() = default;
    // isPrecache: the ad is a low-priority precache one (never, in the stand-in).
    virtual void onInterstitialLoaded(bool isPrecache) = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    // show() found nothing loaded, or another full-screen ad was up.
    virtual void onInterstitialShowFailed() = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialClosed() = 0;
    virtual void onInterstitialClicked() = 0;
    // A loaded ad went stale before it was shown; it is no longer loaded.
    virtual void onInterstitialExpired() = 0;
};

class BannerAdListener {
public:
    virtual ~BannerAdListener() = default;
    // height: the banner's height in window pixels.
    virtual void onBannerLoaded(int height, bool isPrecache) = 0;
    virtual void onBannerFailedToLoad() = 0;
    virtual void onBannerShown() = 0;
    virtual void onBannerClicked() = 0;
    virtual void onBannerExpired() = 0;
};

class MrecAdListener {
public:
    virtual ~MrecAdListener() = default;
    virtual void onMrecLoaded(bool isPrecache) = 0;
    virtual void onMrecFailedToLoad() = 0;
    virtual void onMrecShown() = 0;
    virtual void onMrecClicked() = 0;
    virtual void onMrecExpired() = 0;
};

// Rewarded and non-skippable videos report here, in this order for one video:
// Shown, then either Finished + Closed(true) (watched to the end) or
// Closed(false) (closed early: the reward is forfeited).
class RewardedVideoAdListener {
public:
    virtual ~RewardedVideoAdListener() = default;
    virtual void onRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    // amount and name: the reward configured at the service (AdService::reward()).
    virtual void onRewardedVideoFinished(double amount, std::string name) = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

}  // namespace ww
