/*
 * Static front for the advertising service: each method looks up the running engine's AdService,
 * which is created on first use, and passes its arguments on unchanged. No state is held here and
 * no service pointer is kept between calls, so a call never reaches the service of an engine that
 * has gone. Settings are best made before initialize, and results of loads and shows arrive later
 * through the registered listeners.
 */
#include "platform/services/Ads.h"

namespace ww {

// The null test comes first, so without an engine the && stops before the service is touched and
// the caller gets false, the same answer as for a refused key.
bool Ads::initialize(std::string_view appKey, AdType types, bool consentGiven) {
    AdService* s = AdService::current();
    return s && s->initialize(appKey, types, consentGiven);
}

bool Ads::initialize(std::string_view appKey, AdType types) {
    AdService* s = AdService::current();
    return s && s->initialize(appKey, types);
}

bool Ads::initialize(std::string_view appKey, AdType types, const ConsentRecord& consent) {
    AdService* s = AdService::current();
    return s && s->initialize(appKey, types, consent);
}

bool Ads::isInitialized(AdType types) {
    AdService* s = AdService::current();
    return s && s->isInitialized(types);
}

void Ads::setLocationPermissionCheck(bool on) {
    if (AdService* s = AdService::current()) s->setLocationPermissionCheck(on);
}

void Ads::setTriggerOnLoadedOnPrecache(AdType types, bool on) {
    if (AdService* s = AdService::current()) s->setTriggerOnLoadedOnPrecache(types, on);
}

void Ads::setSmartBanners(bool on) {
    if (AdService* s = AdService::current()) s->setSmartBanners(on);
}

void Ads::setBannerAnimation(bool on) {
    if (AdService* s = AdService::current()) s->setBannerAnimation(on);
}

void Ads::setTabletBanners(bool on) {
    if (AdService* s = AdService::current()) s->setTabletBanners(on);
}

void Ads::setBannerBackground(bool on) {
    if (AdService* s = AdService::current()) s->setBannerBackground(on);
}

void Ads::setChildDirectedTreatment(bool on) {
    if (AdService* s = AdService::current()) s->setChildDirectedTreatment(on);
}

void Ads::setMuteVideosIfCallsMuted(bool on) {
    if (AdService* s = AdService::current()) s->setMuteVideosIfCallsMuted(on);
}

void Ads::setSharedAdsInstanceAcrossActivities(bool on) {
    if (AdService* s = AdService::current()) s->setSharedAdsInstanceAcrossActivities(on);
}

// Auto-cache is on by default and initialising a kind requests a load, so switch it off before
// initialize to prevent that first load.
void Ads::setAutoCache(AdType types, bool on) {
    if (AdService* s = AdService::current()) s->setAutoCache(types, on);
}

void Ads::setUseSafeArea(bool on) {
    if (AdService* s = AdService::current()) s->setUseSafeArea(on);
}

void Ads::cache(AdType types) {
    if (AdService* s = AdService::current()) s->cache(types);
}

bool Ads::isLoaded(AdType type) {
    AdService* s = AdService::current();
    return s && s->isLoaded(type);
}

bool Ads::canShow(AdType type, std::string_view placement) {
    AdService* s = AdService::current();
    return s && s->canShow(type, placement);
}

// False does not always mean failure: a bannerBottom that is still loading returns false here,
// then goes up by itself once its load succeeds.
bool Ads::show(AdType type, std::string_view placement) {
    AdService* s = AdService::current();
    return s && s->show(type, placement);
}

bool Ads::showBannerView(int y, AdXAlign xAlign, std::string_view placement) {
    AdService* s = AdService::current();
    return s && s->showBannerView(y, xAlign, placement);
}

bool Ads::showMrecView(int y, AdXAlign xAlign, std::string_view placement) {
    AdService* s = AdService::current();
    return s && s->showMrecView(y, xAlign, placement);
}

void Ads::hide(AdType types) {
    if (AdService* s = AdService::current()) s->hide(types);
}

// Narrower than hide(AdType::bannerView), which takes the banner down wherever it is; this one
// leaves a banner shown at the bottom or top alone.
void Ads::hideBannerView() {
    if (AdService* s = AdService::current()) s->hideBannerView();
}

void Ads::hideMrecView() {
    if (AdService* s = AdService::current()) s->hideMrecView();
}

void Ads::destroy(AdType types) {
    if (AdService* s = AdService::current()) s->destroy(types);
}

// A null listener is still forwarded, since that is how a listener is unregistered. Without an
// engine the registration is not remembered and has to be made again.
void Ads::setInterstitialCallbacks(InterstitialAdListener* listener) {
    if (AdService* s = AdService::current()) s->setInterstitialCallbacks(listener);
}

void Ads::setBannerCallbacks(BannerAdListener* listener) {
    if (AdService* s = AdService::current()) s->setBannerCallbacks(listener);
}

void Ads::setMrecCallbacks(MrecAdListener* listener) {
    if (AdService* s = AdService::current()) s->setMrecCallbacks(listener);
}

void Ads::setRewardedVideoCallbacks(RewardedVideoAdListener* listener) {
    if (AdService* s = AdService::current()) s->setRewardedVideoCallbacks(listener);
}

}  // namespace ww
