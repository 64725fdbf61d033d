/*
 * Sends the game's ad and consent requests to the services and writes what they report to the log.
 * The first facade to reach beforeFirstFrame becomes the shared instance, fetches the consent
 * manager and initialises the ad service, so the consent operations depend on that step having
 * run. Interstitials and videos go through showOrCache, while banners and medium rectangles go
 * straight to the service. Consent answers arrive later through the listener methods, which keep
 * the latest record in currentConsent; the next initialisation and the print operations read it
 * from there.
 */
#include "ads/AdManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Ads.h"
#include "platform/services/Settings.h"

#include <utility>
#include <vector>

namespace {

using ww::AdType;
using ww::Log;

// The kinds are combined as flags, so one initialize call covers all four. InitWithConsent passes
// this same set on both of its paths.
constexpr AdType kFacadeKinds = AdType::interstitial | AdType::banner | AdType::rewardedVideo | AdType::mrec;

}  // namespace

// The key is copied into a function-local static, so the returned reference stays valid even if
// the active settings change later. The first call fixes the value, so the right settings must be
// active before anything here asks for the key.
const std::string& AdManager::appKey() {
    static const std::string key = ww::Settings::active().ads.appKey;
    return key;
}

// The engine check comes first because the lookup goes through the current engine. No engine, no
// object of that name and an object without this component all end in nullptr, so a caller has to
// test the result. Each call searches the scene by name instead of using `instance`, which makes
// it better suited to events than to per-frame code.
AdManager* AdManager::find() {
    if (!ww::Engine::exists()) {
        Log::error("AdManager: no engine is running");
        return nullptr;
    }
    ww::SceneObject* object = ww::Engine::current().find(kObjectName);
    AdManager* facade = object ? object->getComponent<AdManager>() : nullptr;
    if (!facade) Log::error("AdManager: no '", kObjectName, "' object with an AdManager in the scene");
    return facade;
}

std::span<const ww::Operation> AdManager::operations() const {
    // The table must stay static: the returned span only points at it, and an ordinary local array
    // would be gone once the method returns. Each entry ties a name to one method, so renaming a
    // method means deciding whether its text changes too.
    static constexpr ww::Operation ops[] = {
        ww::op<&AdManager::Initialize>("Initialize"),
        ww::op<&AdManager::InitWithConsent>("InitWithConsent"),
        ww::op<&AdManager::ShowInterstitial>("ShowInterstitial"),
        ww::op<&AdManager::ShowRewardedVideo>("ShowRewardedVideo"),
        ww::op<&AdManager::ShowNonSkipable>("ShowNonSkipable"),
        ww::op<&AdManager::ShowBannerBottom>("ShowBannerBottom"),
        ww::op<&AdManager::ShowBannerTop>("ShowBannerTop"),
        ww::op<&AdManager::HideBanner>("HideBanner"),
        ww::op<&AdManager::ShowBannerView>("ShowBannerView"),
        ww::op<&AdManager::HideBannerView>("HideBannerView"),
        ww::op<&AdManager::ShowMrecView>("ShowMrecView"),
        ww::op<&AdManager::HideMrecView>("HideMrecView"),
        ww::op<&AdManager::ShowBannerLeft>("ShowBannerLeft"),
        ww::op<&AdManager::ShowBannerRight>("ShowBannerRight"),
        ww::op<&AdManager::RequestConsentInfoUpdate>("RequestConsentInfoUpdate"),
        ww::op<&AdManager::SetCustomVendor>("SetCustomVendor"),
        ww::op<&AdManager::ShouldShowForm>("ShouldShowForm"),
        ww::op<&AdManager::GetConsentZone>("GetConsentZone"),
        ww::op<&AdManager::GetConsentStatus>("GetConsentStatus"),
        ww::op<&AdManager::LoadConsentForm>("LoadConsentForm"),
        ww::op<&AdManager::IsLoadedConsentForm>("IsLoadedConsentForm"),
        ww::op<&AdManager::ShowFormAsActivity>("ShowFormAsActivity"),
        ww::op<&AdManager::ShowFormAsDialog>("ShowFormAsDialog"),
        ww::op<&AdManager::PrintIABString>("PrintIABString"),
        ww::op<&AdManager::PrintCurrentConsent>("PrintCurrentConsent"),
        ww::op<&AdManager::PrintAuthorizationStatus>("PrintAuthorizationStatus"),
    };
    return ops;
}

// --- Lifetime ---------------------------------------------------------------------

void AdManager::beforeFirstFrame() {
    // `instance` is empty for the first facade, which then falls through and claims it. Testing
    // against `this` as well lets the facade that already holds the slot pass.
    if (instance && instance.get() != this) {
        // A scene brought its own copy: the facade of an earlier scene lives
        // on, so this one leaves without a word to the service.
        engine().destroy(object());
        // Returning here keeps the copy from replacing `instance` or registering itself as the
        // listener in place of the surviving facade.
        return;
    }
    instance = this;
    engine().keepAcrossLoads(object());
    consentManager = ww::ConsentManager::getInstance();
    // currentConsent is filled only by the consent callbacks, so a facade that has received none
    // takes the path without a record.
    InitWithConsent(currentConsent.has_value());
}

void AdManager::onDestroy() {
    // A duplicate that removed itself also ends up here, and without this test it would destroy
    // the banner that the surviving facade is showing.
    if (instance.get() != this) return;
    // Only when the engine still has the service: at shutdown nothing may
    // bring up a new one.
    if (auto* ads = engine().findService<ww::AdService>()) ads->destroy(AdType::banner);
}

// --- Initialisation -----------------------------------------------------------------

void AdManager::Initialize() { InitWithConsent(currentConsent.has_value()); }

void AdManager::InitWithConsent(bool isConsent) {
    // The switches are set ahead of initialize so that they are in place when the service starts.
    // They are applied again on every call, so a value changed elsewhere falls back to the one
    // given here at the next initialisation.
    ww::Ads::setLocationPermissionCheck(false);
    ww::Ads::setTriggerOnLoadedOnPrecache(AdType::interstitial, true);
    ww::Ads::setSmartBanners(true);
    ww::Ads::setBannerAnimation(false);
    ww::Ads::setTabletBanners(false);
    ww::Ads::setBannerBackground(false);
    ww::Ads::setChildDirectedTreatment(false);
    ww::Ads::setMuteVideosIfCallsMuted(true);
    ww::Ads::setSharedAdsInstanceAcrossActivities(true);
    // Automatic caching is turned on for the two kinds that showOrCache mainly serves, so a
    // request that found nothing ready can succeed later without another explicit load.
    ww::Ads::setAutoCache(AdType::interstitial, true);
    ww::Ads::setAutoCache(AdType::rewardedVideo, true);
    ww::Ads::setUseSafeArea(true);
    // Both tests are needed: InitWithConsent(true) can be called before any record has arrived,
    // and dereferencing the empty optional would be undefined behaviour. That case takes the
    // second branch, just as `false` does.
    if (isConsent && currentConsent)
        ww::Ads::initialize(appKey(), kFacadeKinds, *currentConsent);
    else
        ww::Ads::initialize(appKey(), kFacadeKinds, true);
    // Registration is repeated on every initialisation. For rewarded video the last listener
    // registered receives the events, so a later Initialize puts this logging facade back in that
    // place, and a listener that grants rewards has to register again afterwards.
    ww::Ads::setBannerCallbacks(this);
    ww::Ads::setInterstitialCallbacks(this);
    ww::Ads::setRewardedVideoCallbacks(this);
    ww::Ads::setMrecCallbacks(this);
}

// --- Show and hide ------------------------------------------------------------------

void AdManager::showOrCache(AdType type) {
    // An ad must be both loaded and allowed for the default placement. If either test fails,
    // nothing appears and a load is requested: a first press with no ad ready only caches, and a
    // later press shows the ad once it has loaded.
    if (ww::Ads::isLoaded(type) && ww::Ads::canShow(type, ww::kDefaultPlacement))
        ww::Ads::show(type, ww::kDefaultPlacement);
    else
        ww::Ads::cache(type);
}

void AdManager::ShowInterstitial() { showOrCache(AdType::interstitial); }
void AdManager::ShowRewardedVideo() { showOrCache(AdType::rewardedVideo); }
void AdManager::ShowNonSkipable() { showOrCache(AdType::nonSkippableVideo); }

void AdManager::ShowBannerBottom() { ww::Ads::show(AdType::bannerBottom, ww::kDefaultPlacement); }
void AdManager::ShowBannerTop() { ww::Ads::show(AdType::bannerTop, ww::kDefaultPlacement); }
// Hiding uses the general banner kind and not the bottom or top one, so the caller need not
// remember which position was shown.
void AdManager::HideBanner() { ww::Ads::hide(AdType::banner); }

int AdManager::bannerViewY() const {
    // The height is cut to whole pixels before the integer division, which rounds down too: 720
    // gives 720 - 72 = 648, and 725 gives 725 - 72 = 653. It is read anew on each call, so a
    // resized window affects the next show request.
    const int h = static_cast<int>(engine().input().windowSize().y);
    return h - h / 10;
}

void AdManager::ShowBannerView() {
    ww::Ads::showBannerView(bannerViewY(), ww::AdXAlign::center, ww::kDefaultPlacement);
}
void AdManager::HideBannerView() { ww::Ads::hideBannerView(); }
void AdManager::ShowMrecView() {
    ww::Ads::showMrecView(bannerViewY(), ww::AdXAlign::center, ww::kDefaultPlacement);
}
void AdManager::HideMrecView() { ww::Ads::hideMrecView(); }
// Left and right banners go without a placement (the service then uses its default).
void AdManager::ShowBannerLeft() { ww::Ads::show(AdType::bannerLeft, ""); }
void AdManager::ShowBannerRight() { ww::Ads::show(AdType::bannerRight, ""); }

// --- Consent operations -------------------------------------------------------------

ww::ConsentManager* AdManager::consent(const char* operation) const {
    // The pointer is null until beforeFirstFrame has fetched the service, so an operation called
    // earlier logs its own name and gets null back. Callers must test the result before using it.
    if (!consentManager) Log::error("AdManager.", operation, ": the consent service is not available");
    return consentManager;
}

void AdManager::RequestConsentInfoUpdate() {
    // Only starts the request. The answer comes through onConsentInfoUpdated or
    // onFailedToUpdateConsentInfo, because this facade is passed as the listener.
    if (auto* c = consent("RequestConsentInfoUpdate")) c->requestConsentInfoUpdate(appKey(), this);
}

void AdManager::SetCustomVendor() {
    auto* c = consent("SetCustomVendor");
    if (!c) return;
    const ww::Settings::Vendor& demo = ww::Settings::active().vendor;
    ww::Vendor vendor;
    vendor.name = demo.name;
    vendor.bundle = demo.bundle;
    vendor.policyUrl = demo.policyUrl;
    vendor.purposeIds = {100, 200, 300};
    vendor.featureIds = {400, 500, 600};
    vendor.legitimateInterestPurposeIds = {700, 800, 900};
    c->setCustomVendor(vendor);
    // Reads the vendor back by its bundle, so the lines below show what the service holds and not
    // the local copy. If it returns none, the method ends without logging.
    const std::optional<ww::Vendor> back = c->getCustomVendor(demo.bundle);
    if (!back) return;
    Log::info("Vendor getName: ", back->name);
    Log::info("Vendor getBundle: ", back->bundle);
    Log::info("Vendor getPolicyUrl: ", back->policyUrl);
    for (int id : back->purposeIds) Log::info("Vendor getPurposeIds: ", id);
    for (int id : back->featureIds) Log::info("Vendor getFeatureIds: ", id);
    for (int id : back->legitimateInterestPurposeIds)
        Log::info("Vendor getLegitimateInterestPurposeIds: ", id);
}

void AdManager::ShouldShowForm() {
    if (auto* c = consent("ShouldShowForm"))
        Log::info("shouldShowConsentDialog: ", Log::trueFalse(c->shouldShowConsentDialog()));
}

void AdManager::GetConsentZone() {
    if (auto* c = consent("GetConsentZone")) Log::info("getConsentZone: ", c->getConsentZone());
}

void AdManager::GetConsentStatus() {
    if (auto* c = consent("GetConsentStatus")) Log::info("getConsentStatus: ", c->getConsentStatus());
}

void AdManager::LoadConsentForm() {
    // Each call builds a new form and drops this facade's hold on the previous one. The outcome of
    // load arrives through the onConsentForm callbacks.
    consentForm = ww::ConsentForm::Builder().withListener(this).build();
    consentForm->load();
}

void AdManager::IsLoadedConsentForm() {
    if (consentForm) Log::info("isLoadedConsentForm:  ", Log::trueFalse(consentForm->isLoaded()));
}

void AdManager::ShowFormAsActivity() {
    // A form exists only after LoadConsentForm has run; without one, the request comes down to a
    // log line.
    if (consentForm)
        consentForm->showAsActivity();
    else
        Log::info("showForm - false");
}

void AdManager::ShowFormAsDialog() {
    if (consentForm)
        consentForm->showAsDialog();
    else
        Log::info("showForm - false");
}

void AdManager::PrintIABString() {
    // Asks the consent service directly, whereas PrintCurrentConsent reads the record stored by
    // the last callback, so the two can differ.
    if (auto* c = consent("PrintIABString"))
        Log::info("Consent IAB String is: ", c->getConsent().iabConsentString());
}

void AdManager::PrintCurrentConsent() {
    if (!currentConsent) return;
    Log::info("consent.getIabConsentString() - ", currentConsent->iabConsentString());
    // Asks about the same bundle that SetCustomVendor registers, so both follow the vendor in the
    // active settings.
    Log::info("consent.hasConsentForVendor() - ",
              Log::trueFalse(currentConsent->hasConsentForVendor(ww::Settings::active().vendor.bundle)));
    Log::info("consent.getStatus() - ", currentConsent->status());
    Log::info("consent.getZone() - ", currentConsent->zone());
}

void AdManager::PrintAuthorizationStatus() {
    if (currentConsent) Log::info("AuthorizationStatus - ", currentConsent->authorizationStatus(), " ");
}

// --- Banner, interstitial, video and medium-rectangle callbacks ---------------------

void AdManager::onBannerLoaded(int height, bool isPrecache) {
    Log::info("onBannerLoaded");
    Log::info("Banner height - ", height);
    Log::info("Banner precache - ", Log::trueFalse(isPrecache));
}
void AdManager::onBannerFailedToLoad() { Log::info("onBannerFailedToLoad"); }
void AdManager::onBannerShown() { Log::info("onBannerShown"); }
void AdManager::onBannerClicked() { Log::info("onBannerClicked"); }
void AdManager::onBannerExpired() { Log::info("onBannerExpired"); }

void AdManager::onInterstitialLoaded(bool) { Log::info("onInterstitialLoaded"); }
void AdManager::onInterstitialFailedToLoad() { Log::info("onInterstitialFailedToLoad"); }
void AdManager::onInterstitialShowFailed() { Log::info("onInterstitialShowFailed"); }
void AdManager::onInterstitialShown() { Log::info("onInterstitialShown"); }
void AdManager::onInterstitialClosed() { Log::info("onInterstitialClosed"); }
void AdManager::onInterstitialClicked() { Log::info("onInterstitialClicked"); }
void AdManager::onInterstitialExpired() { Log::info("onInterstitialExpired"); }

void AdManager::onMrecLoaded(bool isPrecache) {
    Log::info("onMrecLoaded. Precache - ", Log::trueFalse(isPrecache));
}
void AdManager::onMrecFailedToLoad() { Log::info("onMrecFailedToLoad"); }
void AdManager::onMrecShown() { Log::info("onMrecShown"); }
void AdManager::onMrecClicked() { Log::info("onMrecClicked"); }
void AdManager::onMrecExpired() { Log::info("onMrecExpired"); }

// --- Consent callbacks -----------------------------------------------------------------

void AdManager::onConsentFormLoaded() { Log::info("ConsentFormListener - onConsentFormLoaded"); }

void AdManager::onConsentFormError(ww::ConsentManagerError error) {
    Log::info("ConsentFormListener - onConsentFormError, reason - ", error.reason);
}

void AdManager::onConsentFormOpened() { Log::info("ConsentFormListener - onConsentFormOpened"); }

void AdManager::onConsentFormClosed(ww::ConsentRecord consent) {
    // The parameter is moved from here, so the log line below must read the status from
    // currentConsent. Storing the record does not initialise the ad service again; it is passed on
    // at the next Initialize or InitWithConsent(true).
    currentConsent = std::move(consent);
    Log::info("ConsentFormListener - onConsentFormClosed, consentStatus - ", currentConsent->status());
}

void AdManager::onConsentInfoUpdated(ww::ConsentRecord consent) {
    currentConsent = std::move(consent);
    Log::info("onConsentInfoUpdated");
}

void AdManager::onFailedToUpdateConsentInfo(std::optional<ww::ConsentManagerError> error) {
    Log::info("onFailedToUpdateConsentInfo");
    // A failure may come without details, and then the general line above is all that is logged.
    if (!error) return;
    Log::info("onFailedToUpdateConsentInfo Reason: ", error->reason);
    switch (error->code) {
        case ww::ConsentManagerError::unknown:
            Log::info("onFailedToUpdateConsentInfo - UNKNOWN");
            break;
        case ww::ConsentManagerError::internal:
            Log::info(
                "onFailedToUpdateConsentInfo - INTERNAL - Error on SDK side. Includes JS-bridge or "
                "encoding/decoding errors");
            break;
        case ww::ConsentManagerError::networking:
            Log::info("onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response ");
            break;
        case ww::ConsentManagerError::inconsistent:
            Log::info("onFailedToUpdateConsentInfo - INCONSISTENT - Incorrect SDK API usage");
            break;
        // Codes not listed above add no line of their own; the reason has already been logged
        // before the switch.
        default:
            break;
    }
}
