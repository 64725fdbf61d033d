#pragma once
// The advertising service as game code calls it:
//
//   ww::Ads::initialize(appKey, ww::AdType::interstitial | ww::AdType::rewardedVideo, true);
//   ww::Ads::setRewardedVideoCallbacks(this);
//   if (ww::Ads::isLoaded(ww::AdType::rewardedVideo)) ww::Ads::show(ww::AdType::rewardedVideo);
//
// Every call forwards to the running engine's AdService (AdService.h, which
// documents the behaviour). Without a running engine a call writes an error
// line and does nothing (queries answer false).

#include "platform/services/AdService.h"

namespace ww {

class Ads {
public:
    static bool initialize(std::string_view appKey, AdType types, bool consentGiven);
    static bool initialize(std::string_view appKey, AdType types, const ConsentRecord& consent);
    // Leaves the consent the service holds as it is.
    static bool initialize(std::string_view appKey, AdType types);
    static bool isInitialized(AdType types);

    static void setLocationPermissionCheck(bool on);
    static void setTriggerOnLoadedOnPrecache(AdType types, bool on);
    static void setSmartBanners(bool on);
    static void setBannerAnimation(bool on);
    static void setTabletBanners(bool on);
    static void setBannerBackground(bool on);
    static void setChildDirectedTreatment(bool on);
    static void setMuteVideosIfCallsMuted(bool on);
    static void setSharedAdsInstanceAcrossActivities(bool on);
    static void setAutoCache(AdType types, bool on);
    static void setUseSafeArea(bool on);

    static void cache(AdType types);
    static bool isLoaded(AdType type);
    static bool canShow(AdType type, std::string_view placement = kDefaultPlacement);
    static bool show(AdType type, std::string_view placement = kDefaultPlacement);
    static bool showBannerView(int y, AdXAlign xAlign, std::string_view placement = kDefaultPlacement);
    static bool showMrecView(int y, AdXAlign xAlign, std::string_view placement = kDefaultPlacement);
    static void hide(AdType types);
    static void hideBannerView();
    static void hideMrecView();
    static void destroy(AdType types);

    static void setInterstitialCallbacks(InterstitialAdListener* listener);
    static void setBannerCallbacks(BannerAdListener* listener);
    static void setMrecCallbacks(MrecAdListener* listener);
    static void setRewardedVideoCallbacks(RewardedVideoAdListener* listener);
};

}  // namespace ww
