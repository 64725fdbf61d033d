#pragma once
// The game's one facade over the advertising and consent services. It lives
// on the scene object "Ads_Manager", which survives scene loads; every caller
// finds it by that name each time it needs it. A scene that carries its own
// "Ads_Manager" once a facade is alive gets a copy that removes itself at the
// end of its first frame without touching the advertising service.
//
// Show requests never fail towards the caller: an ad that is not ready is
// asked for (cached) and the caller goes on; with automatic caching on, a
// later request finds one loaded. Every service callback only writes its
// line to the log; rewards are granted by the rewarded-video listener that
// registered last (tool handling in the gameplay scene, outfit selection in
// the menu), never by the facade.

#include "ads/LoggingRewardedVideoListener.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Consent.h"
#include "platform/services/ConsentManager.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

class AdManager : public ww::Component,
                  public ww::InterstitialAdListener,
                  public ww::BannerAdListener,
                  public ww::MrecAdListener,
                  public LoggingRewardedVideoListener,
                  public ww::ConsentInfoUpdateListener,
                  public ww::ConsentFormListener {
public:
    // The name every caller looks the facade up by.
    static constexpr const char* kObjectName = "Ads_Manager";

    AdManager() : LoggingRewardedVideoListener(Wording::named) {}

    // The facade that survives scene loads; empty until the first one starts.
    inline static ww::Ref<AdManager> instance;

    // The application key every initialisation of the advertising service
    // uses (48 lower-case hex digits): the settings' ads.app_key, read the
    // first time it is asked for and fixed for the rest of the process.
    static const std::string& appKey();

    // The live facade by its object's name, as callers reach it; nullptr with
    // a log line when the scene has none.
    static AdManager* find();

    // Initialises the service with the last consent record, if one was reported.
    void Initialize();
    // Applies the service settings, initialises interstitial, banner,
    // rewarded video and medium rectangle (with the consent record when
    // `isConsent`, otherwise with consent given) and listens to all four.
    void InitWithConsent(bool isConsent);

    void ShowInterstitial();
    void ShowRewardedVideo();
    // The same kind as a rewarded video for this service.
    void ShowNonSkipable();

    void ShowBannerBottom();
    void ShowBannerTop();
    void HideBanner();
    // Centred, its top edge at h - h / 10 window pixels (h the window's height).
    void ShowBannerView();
    void HideBannerView();
    void ShowMrecView();
    void HideMrecView();
    void ShowBannerLeft();
    void ShowBannerRight();

    // Consent service operations: each writes its result to the log.
    void RequestConsentInfoUpdate();
    void SetCustomVendor();
    void ShouldShowForm();
    void GetConsentZone();
    void GetConsentStatus();
    void LoadConsentForm();
    void IsLoadedConsentForm();
    void ShowFormAsActivity();
    void ShowFormAsDialog();
    void PrintIABString();
    void PrintCurrentConsent();
    void PrintAuthorizationStatus();

    // Banner listener.
    void onBannerLoaded(int height, bool isPrecache) override;
    void onBannerFailedToLoad() override;
    void onBannerShown() override;
    void onBannerClicked() override;
    void onBannerExpired() override;
    // Interstitial listener.
    void onInterstitialLoaded(bool isPrecache) override;
    void onInterstitialFailedToLoad() override;
    void onInterstitialShowFailed() override;
    void onInterstitialShown() override;
    void onInterstitialClosed() override;
    void onInterstitialClicked() override;
    void onInterstitialExpired() override;
    // The rewarded-video listener only logs, under the events' names.
    // Medium-rectangle listener.
    void onMrecLoaded(bool isPrecache) override;
    void onMrecFailedToLoad() override;
    void onMrecShown() override;
    void onMrecClicked() override;
    void onMrecExpired() override;
    // Consent listeners.
    void onConsentFormLoaded() override;
    void onConsentFormError(ww::ConsentManagerError error) override;
    void onConsentFormOpened() override;
    void onConsentFormClosed(ww::ConsentRecord consent) override;
    void onConsentInfoUpdated(ww::ConsentRecord consent) override;
    void onFailedToUpdateConsentInfo(std::optional<ww::ConsentManagerError> error) override;

    // The last consent record the consent service reported, if any.
    const std::optional<ww::ConsentRecord>& consentRecord() const { return currentConsent; }

    std::span<const ww::Operation> operations() const override;

protected:
    void beforeFirstFrame() override;
    void onDestroy() override;

private:
    // Shows an interstitial or video when one may be shown, else asks for one.
    static void showOrCache(ww::AdType type);
    // h - h / 10 for the window's current height in pixels.
    int bannerViewY() const;
    ww::ConsentManager* consent(const char* operation) const;

    std::shared_ptr<ww::ConsentForm> consentForm;
    ww::ConsentManager* consentManager = nullptr;  // an engine service: lives as long as the engine
    std::optional<ww::ConsentRecord> currentConsent;
};
