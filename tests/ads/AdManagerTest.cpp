/*
 * Tests the advertisement facade through a real engine and its ad service, with simulated time
 * instead of waiting. The fixture saves the global settings, makes loads succeed after one second
 * and registers a "Menu" scene that creates a facade. A test calls start(), triggers facade
 * methods, advances frames with run(), and reads the outcome from the service's state or from the
 * recent log. Settings and log outlive a single test, so the fixture restores the first and clears
 * the second.
 */
#include "ads/AdManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using ww::AdType;

class AdManagerTest : public ::testing::Test {
protected:
    // Member initialisation comes first: saved_ takes the settings before fill changes them, and
    // engine and ads already exist when the body runs.
    AdManagerTest() : saved_(ww::Settings::active()) {
        fill(ww::AdFill::Mode::always);
        ww::Log::clearRecent();
        engine.registerScene("Menu", [](ww::Scene& s) {
            s.create(AdManager::kObjectName).addComponent<AdManager>();
            s.create("MenuPanel");
        });
    }
    ~AdManagerTest() override { ww::Settings::setActive(saved_); }

    void fill(ww::AdFill::Mode mode) {
        ww::Settings s = ww::Settings::active();
        s.ads.fill = {mode, 1};
        // Loads take one simulated second, hence the run(1.1) calls in the tests: one frame past
        // the delay.
        s.ads.loadDelay = 1.0;
        ww::Settings::setActive(s);
    }
    AdManager& start() {
        engine.loadSceneNow("Menu");
        engine.frame(0.1);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(AdManager::instance);
        return *AdManager::instance;
    }
    void run(double seconds) {
        // Rounded, because the division is inexact: 5.1 / 0.1 comes out just under 51, and
        // truncation would lose a frame.
        for (long i = 0, n = std::lround(seconds / 0.1); i < n; ++i) engine.frame(0.1);
    }
    static bool logged(const std::string& line) {
        const auto lines = ww::Log::recent();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    ww::Settings saved_;
    ww::Engine engine;
    // Must stay declared after engine: members are initialised in declaration order, and this
    // reference is obtained from it.
    ww::AdService& ads = engine.service<ww::AdService>();
};

TEST_F(AdManagerTest, StartAppliesEveryServiceSettingAndListensToAllFourKinds) {
    AdManager& facade = start();
    EXPECT_FALSE(ads.locationPermissionCheck());
    EXPECT_TRUE(ads.triggerOnLoadedOnPrecache(AdType::interstitial));
    EXPECT_TRUE(ads.smartBanners());
    EXPECT_FALSE(ads.bannerAnimation());
    EXPECT_FALSE(ads.tabletBanners());
    EXPECT_FALSE(ads.bannerBackground());
    EXPECT_FALSE(ads.childDirectedTreatment());
    EXPECT_TRUE(ads.muteVideosIfCallsMuted());
    EXPECT_TRUE(ads.sharedAdsInstanceAcrossActivities());
    EXPECT_TRUE(ads.autoCache(AdType::interstitial));
    EXPECT_TRUE(ads.autoCache(AdType::rewardedVideo));
    EXPECT_TRUE(ads.useSafeArea());
    EXPECT_TRUE(
        ads.isInitialized(AdType::interstitial | AdType::banner | AdType::rewardedVideo | AdType::mrec));
    EXPECT_TRUE(ads.consentGiven());
    EXPECT_EQ(ads.bannerCallbacks(), &facade);
    EXPECT_EQ(ads.interstitialCallbacks(), &facade);
    EXPECT_EQ(ads.rewardedVideoCallbacks(), &facade);
    EXPECT_EQ(ads.mrecCallbacks(), &facade);
    EXPECT_TRUE(engine.keptAcrossLoads(facade.object()));
}

TEST_F(AdManagerTest, FirstShowRequestOnlyLoadsAndALaterOneShows) {
    // Two operations share the rewardedVideo kind, so a loaded video left over from the second
    // case would fail the ASSERT_FALSE of the third.
    const std::vector<std::pair<const char*, AdType>> cases = {{"ShowInterstitial", AdType::interstitial},
                                                               {"ShowRewardedVideo", AdType::rewardedVideo},
                                                               {"ShowNonSkipable", AdType::rewardedVideo}};
    AdManager& facade = start();
    for (const auto& [operation, kind] : cases) {
        ASSERT_FALSE(ads.isLoaded(kind)) << operation;
        facade.invoke(operation);
        engine.frame(0.1);
        EXPECT_FALSE(ads.fullScreenAd()) << operation << " showed an ad that was not loaded yet";
        run(1.0);
        facade.invoke(operation);
        ASSERT_TRUE(ads.fullScreenAd()) << operation;
        EXPECT_EQ(ads.fullScreenAd()->type, kind) << operation;
        EXPECT_EQ(ads.fullScreenAd()->placement, "default");
        run(5.1);
        ASSERT_TRUE(ads.closeFullScreenAd());
        engine.frame(0.1);  // closing starts the next load (auto-cache) ...
        ads.destroy(AdType::interstitial | AdType::rewardedVideo);  // ... which the next case must not find
    }
}

TEST_F(AdManagerTest, WithoutFillEveryShowRequestAsksForAnotherLoad) {
    fill(ww::AdFill::Mode::never);
    AdManager& facade = start();
    run(1.1);
    facade.ShowRewardedVideo();
    run(1.1);
    facade.ShowNonSkipable();
    run(1.1);
    const auto lines = ww::Log::recent();
    // One failure comes from the load at start and one from each of the two show calls. The exact
    // count also shows that a failed load is not repeated unasked within the time run.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "onRewardedVideoFailedToLoad"), 3);
    EXPECT_FALSE(ads.fullScreenAd());
}

TEST_F(AdManagerTest, BannerViewAndMediumRectangleSitATenthAboveTheBottom) {
    engine.input().setWindowSize({1080.0f, 1920.0f});
    AdManager& facade = start();
    facade.ShowBannerView();
    facade.ShowMrecView();
    run(1.1);
    ASSERT_TRUE(ads.bannerOnScreen());
    EXPECT_EQ(ads.bannerOnScreen()->position, AdType::bannerView);
    // 1920 less a tenth (192) is 1728, so both ads share the same y. The rectangle is 300 wide and
    // centred, which puts x at 390.
    EXPECT_EQ(ads.bannerOnScreen()->rect.y, 1728);
    ASSERT_TRUE(ads.mrecOnScreen());
    EXPECT_EQ(ads.mrecOnScreen()->rect.y, 1728);
    EXPECT_EQ(ads.mrecOnScreen()->rect.x, (1080 - 300) / 2);
}

TEST_F(AdManagerTest, SceneEnteredAgainWithItsOwnFacadeKeepsTheFirstOneRegistered) {
    AdManager& first = start();
    engine.loadSceneNow("Menu");
    engine.frame(0.1);  // the copy starts, sees the live facade and leaves
    engine.frame(0.1);
    // The scene function builds a facade on every load, so two would be found here if the copy had
    // stayed. ASSERT on the size stops the test before facades[0] is read from an empty list.
    const std::vector<AdManager*> facades = engine.findAll<AdManager>(true);
    ASSERT_EQ(facades.size(), 1u);
    EXPECT_EQ(facades[0], &first);
    EXPECT_EQ(AdManager::instance.get(), &first);
    EXPECT_EQ(AdManager::find(), &first);
    EXPECT_EQ(ads.bannerCallbacks(), &first);
    EXPECT_EQ(ads.interstitialCallbacks(), &first);
    EXPECT_EQ(ads.mrecCallbacks(), &first);
}

TEST_F(AdManagerTest, DestroyedFacadeTakesItsBannerOffTheScreen) {
    AdManager& facade = start();
    facade.ShowBannerBottom();
    run(1.1);
    // Without this check the final expectation would also pass if no banner had ever appeared.
    ASSERT_TRUE(ads.bannerOnScreen());
    engine.destroy(facade.object());
    engine.frame(0.1);
    EXPECT_FALSE(ads.bannerOnScreen());
}

TEST_F(AdManagerTest, CallbacksWriteTheirLogLines) {
    AdManager& f = start();
    // Drops what start() logged, because the comparison at the end covers the whole list, order
    // included.
    ww::Log::clearRecent();
    f.onBannerLoaded(90, false);
    f.onRewardedVideoClosed(true);
    f.onRewardedVideoFinished(2.5, "gems");
    f.onMrecLoaded(true);
    f.onInterstitialExpired();
    f.onConsentFormError({"form not loaded", 3});
    // Three shapes of the same callback: code 2 adds a third line with the kind of error, code 9
    // stops after the reason, and an absent error leaves just the name line.
    f.onFailedToUpdateConsentInfo(ww::ConsentManagerError{"offline", 2});
    f.onFailedToUpdateConsentInfo(ww::ConsentManagerError{"odd", 9});
    f.onFailedToUpdateConsentInfo(std::nullopt);
    EXPECT_EQ(ww::Log::recent(),
              (std::vector<std::string>{
                  "onBannerLoaded", "Banner height - 90", "Banner precache - False",
                  "onRewardedVideoClosed. Finished - True", "onRewardedVideoFinished. Reward: 2.5 gems",
                  "onMrecLoaded. Precache - True", "onInterstitialExpired",
                  "ConsentFormListener - onConsentFormError, reason - form not loaded",
                  "onFailedToUpdateConsentInfo", "onFailedToUpdateConsentInfo Reason: offline",
                  "onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response ",
                  "onFailedToUpdateConsentInfo", "onFailedToUpdateConsentInfo Reason: odd",
                  "onFailedToUpdateConsentInfo"}));
}

TEST_F(AdManagerTest, ConsentUpdateStoresTheRecordThatThePrintOperationsShow) {
    AdManager& f = start();
    // Called before any record exists: the print must leave no status line, while the form call
    // still logs its result as false.
    f.PrintCurrentConsent();
    f.ShowFormAsDialog();
    EXPECT_FALSE(logged("consent.getStatus() - UNKNOWN")) << "nothing to print before a record arrives";
    EXPECT_TRUE(logged("showForm - false"));
    f.RequestConsentInfoUpdate();
    engine.frame(0.1);
    ASSERT_TRUE(f.consentRecord());
    EXPECT_TRUE(logged("onConsentInfoUpdated"));
    f.PrintCurrentConsent();
    f.PrintAuthorizationStatus();
    f.GetConsentZone();
    EXPECT_TRUE(logged("consent.getStatus() - UNKNOWN"));
    EXPECT_TRUE(logged("consent.getZone() - GDPR"));
    // logged() compares whole lines, so the trailing space is part of the expected text.
    EXPECT_TRUE(logged("AuthorizationStatus - NOT_DETERMINED "));
    EXPECT_TRUE(logged("getConsentZone: GDPR"));
}

TEST_F(AdManagerTest, CustomVendorIsReadBackWithEveryId) {
    AdManager& f = start();
    f.SetCustomVendor();
    const std::string bundle = ww::Settings::active().vendor.bundle;
    EXPECT_TRUE(logged("Vendor getBundle: " + bundle));
    // Since whole lines are compared, each id must have been logged on a line of its own.
    for (int id : {100, 200, 300}) EXPECT_TRUE(logged("Vendor getPurposeIds: " + std::to_string(id)));
    for (int id : {400, 500, 600}) EXPECT_TRUE(logged("Vendor getFeatureIds: " + std::to_string(id)));
    for (int id : {700, 800, 900})
        EXPECT_TRUE(logged("Vendor getLegitimateInterestPurposeIds: " + std::to_string(id)));
}

}  // namespace
