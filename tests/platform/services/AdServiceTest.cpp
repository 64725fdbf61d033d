/*
 * Drives an AdService inside a real Engine with simulated frames and checks which callbacks
 * arrive, in what order and on which frame. The fixture installs short, known ad timings, and its
 * listener writes labelled strings into one shared list, so a whole event sequence can be compared
 * in one go. The usual path is initialize, run past the load delay, show, run the countdown down,
 * then close. A frame has to follow a request before its callback can be expected, because events
 * are delivered from the frame step and not from inside the call. Settings and the log are shared
 * beyond a single test, so the fixture resets the log and puts the old settings back.
 */
#include "platform/services/AdService.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Ads.h"
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using ww::AdType;

// Sixteen lower-case hexadecimal digits three times over, 48 in all, which is the form the service
// accepts. The malformed keys further down are made by bending this one.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Hears every kind and writes what it heard, tagged with its own label.
struct Listener : ww::Component,
                  ww::InterstitialAdListener,
                  ww::BannerAdListener,
                  ww::MrecAdListener,
                  ww::RewardedVideoAdListener {
    // Not owned, and it has no fallback: hear() dereferences it unchecked, so it must be set
    // before the first event can arrive.
    std::vector<std::string>* heard = nullptr;
    std::string label = "L";
    // Thread of the latest event. Until something is heard it holds the default id, which matches
    // no running thread.
    std::thread::id thread;

    // Every callback ends here, so the order of the list is the order of delivery, also across ad
    // kinds and across listeners that share the list.
    void hear(const std::string& what) {
        heard->push_back(label + ":" + what);
        thread = std::this_thread::get_id();
    }
    static std::string flag(bool b) { return b ? "true" : "false"; }

    void onInterstitialLoaded(bool p) override { hear("InterstitialLoaded(" + flag(p) + ")"); }
    void onInterstitialFailedToLoad() override { hear("InterstitialFailedToLoad"); }
    void onInterstitialShowFailed() override { hear("InterstitialShowFailed"); }
    void onInterstitialShown() override { hear("InterstitialShown"); }
    void onInterstitialClosed() override { hear("InterstitialClosed"); }
    void onInterstitialClicked() override { hear("InterstitialClicked"); }
    void onInterstitialExpired() override { hear("InterstitialExpired"); }
    void onBannerLoaded(int height, bool p) override {
        hear("BannerLoaded(" + std::to_string(height) + "," + flag(p) + ")");
    }
    void onBannerFailedToLoad() override { hear("BannerFailedToLoad"); }
    void onBannerShown() override { hear("BannerShown"); }
    void onBannerClicked() override { hear("BannerClicked"); }
    void onBannerExpired() override { hear("BannerExpired"); }
    void onMrecLoaded(bool p) override { hear("MrecLoaded(" + flag(p) + ")"); }
    void onMrecFailedToLoad() override { hear("MrecFailedToLoad"); }
    void onMrecShown() override { hear("MrecShown"); }
    void onMrecClicked() override { hear("MrecClicked"); }
    void onMrecExpired() override { hear("MrecExpired"); }
    void onRewardedVideoLoaded(bool p) override { hear("VideoLoaded(" + flag(p) + ")"); }
    void onRewardedVideoFailedToLoad() override { hear("VideoFailedToLoad"); }
    void onRewardedVideoShowFailed() override { hear("VideoShowFailed"); }
    void onRewardedVideoShown() override { hear("VideoShown"); }
    void onRewardedVideoFinished(double amount, std::string name) override {
        // A stream prints 2.5 as "2.5" and 1.0 as "1", which is what the expected strings hold;
        // std::to_string would pad both to six decimals.
        std::ostringstream s;
        s << "VideoFinished(" << amount << "," << name << ")";
        hear(s.str());
    }
    void onRewardedVideoClosed(bool finished) override { hear("VideoClosed(" + flag(finished) + ")"); }
    void onRewardedVideoExpired() override { hear("VideoExpired"); }
    void onRewardedVideoClicked() override { hear("VideoClicked"); }
};

// Stands in for the game: its count moves only when the engine steps components, so an unchanged
// count shows that the game stood still.
struct FrameCounter : ww::Component {
    int frames = 0;
    void everyFrame() override { ++frames; }
};

class AdServiceTest : public ::testing::Test {
protected:
    // saved_ is initialised before the body replaces the active settings, so it holds the real old
    // ones. The engine is also built before the body runs, which means the values below reach the
    // service only through Settings::setActive.
    AdServiceTest() : saved_(ww::Settings::active()) {
        ww::Settings s = ww::Settings::defaults();
        s.ads.fill = {};
        // Ten frames of 0.1 s, the run(1.0) used throughout, cover this delay.
        s.ads.loadDelay = 1.0;
        // The tests step just short of and just past these lengths, for example to 4.9 s and then
        // 5.1 s of a video; changing a length means changing those steps too.
        s.ads.videoSeconds = 5.0;
        s.ads.interstitialSeconds = 3.0;
        ww::Settings::setActive(s);
        // Log::contains would otherwise also find lines that an earlier test left behind.
        ww::Log::clearRecent();
    }
    ~AdServiceTest() override { ww::Settings::setActive(saved_); }

    void setFill(ww::AdFill fill) {
        // Works on a copy of the active settings, so the delay and the ad lengths chosen by the
        // constructor stay as they are.
        ww::Settings s = ww::Settings::active();
        s.ads.fill = fill;
        ww::Settings::setActive(s);
    }
    // Creates a listener component owned by the engine and registers it for all four kinds. The
    // list is attached before registration, so no event can meet a null pointer. A second call
    // takes every kind over from the first listener.
    Listener& listen(const std::string& label = "L") {
        auto& l = engine.createObject(label).addComponent<Listener>();
        l.heard = &heard;
        l.label = label;
        ads.setInterstitialCallbacks(&l);
        ads.setBannerCallbacks(&l);
        ads.setMrecCallbacks(&l);
        ads.setRewardedVideoCallbacks(&l);
        return l;
    }
    void run(double seconds, double step = 0.1) {
        // Rounds instead of truncating, because the quotient can fall just below a whole number:
        // 0.3 / 0.1 is slightly less than 3 in doubles and would lose a frame.
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i) engine.frame(step);
    }
    // A video loaded and on screen, with the events up to here forgotten.
    void showVideo() {
        // A failed ASSERT here only leaves this helper; the calling test goes on. The
        // initialisation itself starts the load through auto-cache, so no cache() call is needed.
        ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo, true));
        run(1.0);
        ASSERT_TRUE(ads.isLoaded(AdType::rewardedVideo));
        ASSERT_TRUE(ads.show(AdType::rewardedVideo));
        // A frame of zero length delivers the shown event without using up any of the countdown,
        // so callers start with the full 5 s ahead of them.
        engine.frame(0.0);
        heard.clear();
    }

    ww::Settings saved_;
    ww::Engine engine;
    // Refers to a service inside the engine, so it must stay declared after it.
    ww::AdService& ads = engine.service<ww::AdService>();
    std::vector<std::string> heard;
};

// A call without a consent value adds kinds and leaves the consent the
// service holds, record or flag; the other two forms replace it.
TEST_F(AdServiceTest, InitialisingWithoutAConsentValueKeepsTheConsentHeld) {
    const ww::ConsentRecord record(ww::ConsentStatus::personalized, ww::ConsentZone::gdpr,
                                   ww::ConsentAuthorizationStatus::authorized, "CP", {});
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, record));

    ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo | AdType::banner));
    EXPECT_TRUE(ads.isInitialized(AdType::rewardedVideo | AdType::banner | AdType::interstitial));
    EXPECT_EQ(ads.consentRecord(), std::optional<ww::ConsentRecord>(record));
    EXPECT_TRUE(ads.consentGiven());

    // A plain flag removes the record instead of standing beside it, so the next call without a
    // consent value has only this refusal to carry on.
    ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo, false));
    EXPECT_FALSE(ads.consentRecord().has_value());
    ASSERT_TRUE(ads.initialize(kKey, AdType::banner));
    EXPECT_FALSE(ads.consentGiven());
}

TEST_F(AdServiceTest, NoFillNeverLoadsAndShowReportsFailureWithoutOverlay) {
    setFill({ww::AdFill::Mode::never, 1});
    listen();
    ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo | AdType::interstitial, true));
    // Three load delays long, so a retry after the first failure would show up as extra entries in
    // the list.
    run(3.0);
    EXPECT_FALSE(ads.isLoaded(AdType::rewardedVideo));
    EXPECT_FALSE(ads.canShow(AdType::rewardedVideo));
    // Auto-cache asked once per kind; failures are not retried on their own.
    EXPECT_EQ(heard, (std::vector<std::string>{"L:InterstitialFailedToLoad", "L:VideoFailedToLoad"}));

    heard.clear();
    // The failure is told twice: at once by the return value, and by the callback on the next
    // frame.
    EXPECT_FALSE(ads.show(AdType::rewardedVideo));
    engine.frame(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"L:VideoShowFailed"});
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_FALSE(engine.suspended());
}

TEST_F(AdServiceTest, EveryNthFillAnswersOnlyEachNthRequestOfAKind) {
    // With 2, requests 1 and 3 fail and requests 2 and 4 are filled.
    setFill({ww::AdFill::Mode::everyNth, 2});
    listen();
    // Switched off before initialising; otherwise the service would make requests of its own and
    // shift the count that the loop depends on.
    ads.setAutoCache(AdType::interstitial, false);
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, true));
    std::vector<bool> loaded;
    for (int request = 1; request <= 4; ++request) {
        ads.cache(AdType::interstitial);
        run(1.0);
        loaded.push_back(ads.isLoaded(AdType::interstitial));
        if (ads.isLoaded(AdType::interstitial)) {  // use it up so the next cache asks again
            ASSERT_TRUE(ads.show(AdType::interstitial));
            // Just past the 3 s of an interstitial, since closing is refused before its countdown
            // ends.
            run(3.1);
            ASSERT_TRUE(ads.closeFullScreenAd());
        }
    }
    EXPECT_EQ(loaded, (std::vector<bool>{false, true, false, true}));
}

TEST_F(AdServiceTest, LoadCompletesAfterTheDelayInRealTimeEvenWhenGameTimeStands) {
    ww::Settings s = ww::Settings::active();
    // With frames of 0.5 s the sum is exact in binary: two frames give 1.0 and are too early, the
    // third lands right on 1.5.
    s.ads.loadDelay = 1.5;
    ww::Settings::setActive(s);
    listen();
    // Game time stands still from here on, so only real frame time can complete the load.
    engine.setTimeScale(0.0f);
    ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo, true));
    engine.frame(0.5);
    engine.frame(0.5);
    EXPECT_FALSE(ads.isLoaded(AdType::rewardedVideo));
    EXPECT_TRUE(heard.empty());
    engine.frame(0.5);
    EXPECT_TRUE(ads.isLoaded(AdType::rewardedVideo));
    EXPECT_EQ(heard, std::vector<std::string>{"L:VideoLoaded(false)"});
    EXPECT_EQ(engine.gameTime(), 0.0);
}

TEST_F(AdServiceTest, VideoWatchedToTheEndReportsFinishedThenClosedTrue) {
    listen();
    // Replaces the reward that the other video tests get, which is 1 of "coins".
    ads.setReward({2.5, "gems"});
    showVideo();
    run(4.9);
    EXPECT_FALSE(ads.fullScreenAd()->closeAvailable);
    // Brings the total to 5.1 s. The remaining time is expected to stop at zero and not to run on
    // to -0.1.
    run(0.2);
    ASSERT_TRUE(ads.fullScreenAd()->closeAvailable);
    EXPECT_EQ(ads.fullScreenAd()->secondsLeft, 0.0);
    ASSERT_TRUE(ads.closeFullScreenAd());
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_TRUE(heard.empty()) << "closing reports from the next frame step";
    engine.frame(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"L:VideoFinished(2.5,gems)", "L:VideoClosed(true)"}));
}

TEST_F(AdServiceTest, VideoClosedEarlyForfeitsTheReward) {
    listen();
    showVideo();
    EXPECT_FALSE(ads.closeFullScreenAd()) << "no way out during the first second";
    // Leaves the video at 0.8 s, before the skip appears; the 0.4 s after it lead to 1.2 s, where
    // skipping is allowed though the video is far from its end.
    run(0.8);
    EXPECT_FALSE(ads.fullScreenAd()->skipAvailable);
    run(0.4);
    ASSERT_TRUE(ads.fullScreenAd()->skipAvailable);
    ASSERT_TRUE(ads.closeFullScreenAd());
    engine.frame(0.1);
    // A skipped video sends no finished event at all, so a game that grants its reward there gives
    // nothing; false in the closed event says the same.
    EXPECT_EQ(heard, std::vector<std::string>{"L:VideoClosed(false)"});
}

TEST_F(AdServiceTest, EscapeClosesOnlyOnceTheCloseButtonIsThere) {
    listen();
    showVideo();
    // Press and release each get their own frame, so the key is up again before the second
    // attempt. The two frames add 0.2 s to the countdown and also deliver the events of a close.
    const auto pressEscape = [&] {
        engine.input().pressKey(ww::Key::Escape);
        engine.frame(0.1);
        engine.input().releaseKey(ww::Key::Escape);
        engine.frame(0.1);
    };
    // At 2 s a skip would already be allowed by closeFullScreenAd(), so the video staying up shows
    // that Escape follows the stricter rule. The next attempt comes at 5.2 s, after the full 5 s.
    run(2.0);
    pressEscape();
    EXPECT_TRUE(ads.fullScreenAd()) << "Escape never skips a video";
    run(3.0);
    pressEscape();
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_EQ(heard, (std::vector<std::string>{"L:VideoFinished(1,coins)", "L:VideoClosed(true)"}));
}

TEST_F(AdServiceTest, InterstitialHasNoSkipAndReportsClosed) {
    listen();
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, true));
    run(1.0);
    ASSERT_TRUE(ads.show(AdType::interstitial));
    run(2.0);
    // At 2 of 3 seconds a video could be skipped, but an interstitial can't, so the close right
    // after this is refused as well.
    EXPECT_FALSE(ads.fullScreenAd()->skipAvailable);
    EXPECT_FALSE(ads.closeFullScreenAd());
    run(1.1);
    ASSERT_TRUE(ads.closeFullScreenAd());
    engine.frame(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"L:InterstitialLoaded(false)", "L:InterstitialShown",
                                               "L:InterstitialClosed"}));
}

TEST_F(AdServiceTest, OnlyTheListenerRegisteredLastHearsAVideo) {
    Listener& first = listen("first");
    auto& second = engine.createObject("second").addComponent<Listener>();
    second.heard = &heard;
    second.label = "second";
    // Takes over the video slot alone; first keeps the other three kinds that listen() gave it.
    ads.setRewardedVideoCallbacks(&second);
    EXPECT_EQ(ads.rewardedVideoCallbacks(), &second);
    showVideo();
    run(5.1);
    ads.closeFullScreenAd();
    engine.frame(0.1);
    // Without this an empty list would pass the loop below unnoticed. In that loop, rfind with
    // position 0 tests for a prefix.
    ASSERT_FALSE(heard.empty());
    for (const std::string& h : heard) EXPECT_EQ(h.rfind("second:", 0), 0u) << h;
    EXPECT_EQ(ads.interstitialCallbacks(), &first) << "other kinds keep their own listener";
}

TEST_F(AdServiceTest, ListenerOfAnEndedSceneIsDroppedWithoutACall) {
    engine.registerScene("Shop", [this](ww::Scene& s) {
        auto& l = s.create("shop listener").addComponent<Listener>();
        l.heard = &heard;
        ads.setRewardedVideoCallbacks(&l);
    });
    engine.registerScene("Menu", [](ww::Scene&) {});
    engine.loadSceneNow("Shop");
    ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo, true));
    // Ends the listener's scene while the load is still running, so its result comes in with
    // nobody left to call. The service has to notice that, log the drop and report an empty slot,
    // while the ad itself stays usable.
    engine.loadSceneNow("Menu");
    run(1.0);  // the load completes with its listener gone
    EXPECT_TRUE(ads.isLoaded(AdType::rewardedVideo));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ads.rewardedVideoCallbacks(), nullptr);
    EXPECT_TRUE(ww::Log::contains("onRewardedVideoLoaded dropped"));
}

TEST_F(AdServiceTest, EventsArriveFromTheFrameStepOnTheMainThread) {
    Listener& l = listen();
    ASSERT_TRUE(ads.initialize(kKey, AdType::rewardedVideo | AdType::interstitial, true));
    EXPECT_FALSE(ads.show(AdType::interstitial));  // not loaded yet
    EXPECT_TRUE(heard.empty()) << "show-failed is not reported from inside show()";
    run(1.0);
    // Forgets the failed show and the two loads that the run has delivered, leaving the list free
    // for the shown event alone.
    heard.clear();
    ASSERT_TRUE(ads.show(AdType::rewardedVideo));
    EXPECT_TRUE(heard.empty()) << "shown is not reported from inside show()";
    engine.frame(0.0);
    EXPECT_EQ(heard, std::vector<std::string>{"L:VideoShown"});
    EXPECT_EQ(l.thread, std::this_thread::get_id());
}

TEST_F(AdServiceTest, GameIsSuspendedWhileAVideoIsOnScreen) {
    listen();
    auto& counter = engine.createObject("game").addComponent<FrameCounter>();
    engine.frame(0.1);
    showVideo();
    // Taken after the video is up, so frames from the loading phase, when the game still ran,
    // don't count.
    const int framesBefore = counter.frames;
    const double gameTimeBefore = engine.gameTime();
    run(2.0);
    EXPECT_TRUE(engine.suspended());
    EXPECT_EQ(counter.frames, framesBefore);
    EXPECT_EQ(engine.gameTime(), gameTimeBefore);
    // 5 s less 2 s. A tolerance is needed because twenty steps of 0.1 don't add up exactly in
    // doubles.
    EXPECT_NEAR(ads.fullScreenAd()->secondsLeft, 3.0, 1e-6) << "the countdown runs in real time";

    run(3.1);
    ASSERT_TRUE(ads.closeFullScreenAd());
    run(0.5);
    EXPECT_FALSE(engine.suspended());
    EXPECT_GT(counter.frames, framesBefore);
    EXPECT_GT(engine.gameTime(), gameTimeBefore);
}

TEST_F(AdServiceTest, MalformedAppKeyLeavesTheServiceUninitialised) {
    listen();
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    // Each key breaks one part of the format: no characters, too few, upper-case letters, 49
    // digits instead of 48, and the right length with a last character outside a to f.
    for (const std::string& key : {std::string(), std::string("abc"), upper, std::string(kKey) + "0",
                                   std::string(kKey).substr(0, 47) + "g"}) {
        // Cleared for each key, so the message found below belongs to this attempt and not to the
        // one before.
        ww::Log::clearRecent();
        EXPECT_FALSE(ads.initialize(key, AdType::rewardedVideo, true)) << key;
        EXPECT_TRUE(ww::Log::contains("48 lower-case hexadecimal digits")) << key;
        if (!key.empty()) {
            EXPECT_FALSE(ww::Log::contains(key)) << "the key is not logged";
        }
    }
    EXPECT_FALSE(ads.isInitialized(AdType::rewardedVideo));
    // Neither this request nor the wait leaves an event: the list at the end holds the show
    // failure only, without a failed load.
    ads.cache(AdType::rewardedVideo);
    run(2.0);
    EXPECT_FALSE(ads.isLoaded(AdType::rewardedVideo));
    EXPECT_FALSE(ads.show(AdType::rewardedVideo));
    engine.frame(0.1);
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_EQ(heard, std::vector<std::string>{"L:VideoShowFailed"});
}

TEST_F(AdServiceTest, LaterInitialisationAddsKindsButNotAnotherKey) {
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, true));
    const std::string other = "ffffffffffffffffffffffffffffffffffffffffffffffff";
    // A different key refuses the whole call, so the kind named in it isn't added either. The same
    // key afterwards adds its kinds and also replaces the consent, here from true to false.
    EXPECT_FALSE(ads.initialize(other, AdType::rewardedVideo, true));
    EXPECT_FALSE(ads.isInitialized(AdType::rewardedVideo));
    EXPECT_TRUE(ads.initialize(kKey, AdType::rewardedVideo | AdType::banner, false));
    EXPECT_TRUE(ads.isInitialized(AdType::interstitial | AdType::rewardedVideo | AdType::bannerBottom));
    EXPECT_FALSE(ads.consentGiven());
}

TEST_F(AdServiceTest, ConsentRecordDecidesWhetherConsentIsGiven) {
    const ww::ConsentRecord declined(ww::ConsentStatus::nonPersonalized, ww::ConsentZone::gdpr,
                                     ww::ConsentAuthorizationStatus::denied, "", {});
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, declined));
    EXPECT_FALSE(ads.consentGiven());
    ASSERT_TRUE(ads.consentRecord());
    EXPECT_EQ(ads.consentRecord()->status(), ww::ConsentStatus::nonPersonalized);
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, true));
    EXPECT_TRUE(ads.personalizedAdsAllowed());
    // Child-directed treatment outweighs the consent that was just given.
    ads.setChildDirectedTreatment(true);
    EXPECT_FALSE(ads.personalizedAdsAllowed());
}

TEST_F(AdServiceTest, StripsSitWhereTheyWereAsked) {
    engine.input().setWindowSize({1080.0f, 1920.0f});
    ASSERT_TRUE(ads.initialize(kKey, AdType::banner | AdType::mrec, true));
    run(1.0);
    const int h = 1920;
    struct Case {
        bool smart;
        AdType position;
        ww::AdRect expected;
    };
    // y for a view is 1920 - 192 = 1728. A smart banner takes the full 1080 width at height 90;
    // the plain one is 320x50 and centred at (1080 - 320) / 2 = 380. Bottom is 1920 - 50 = 1870.
    // On the left the strip is turned to 50x320 and centred at (1920 - 320) / 2 = 800.
    for (const Case& c : {Case{true, AdType::bannerView, {0, 1728, 1080, 90}},
                          Case{false, AdType::bannerView, {380, 1728, 320, 50}},
                          Case{false, AdType::bannerBottom, {380, 1870, 320, 50}},
                          Case{false, AdType::bannerTop, {380, 0, 320, 50}},
                          Case{false, AdType::bannerLeft, {0, 800, 50, 320}}}) {
        ads.setSmartBanners(c.smart);
        // A banner view carries its own y and alignment, so it goes through a separate call; the
        // other positions are fixed by their type.
        if (c.position == AdType::bannerView) {
            ASSERT_TRUE(ads.showBannerView(h - h / 10, ww::AdXAlign::center));
        } else {
            ASSERT_TRUE(ads.show(c.position));
        }
        ASSERT_TRUE(ads.bannerOnScreen());
        EXPECT_EQ(ads.bannerOnScreen()->rect, c.expected) << ww::describe(c.position) << " smart " << c.smart;
        EXPECT_EQ(ads.bannerOnScreen()->placement, "default");
    }
    ww::Log::clearRecent();
    ASSERT_TRUE(ads.showMrecView(h - h / 10, ww::AdXAlign::center));
    // Where asked, though 250 pixels below 1728 run past 1920: a view is not moved.
    EXPECT_EQ(ads.mrecOnScreen()->rect, (ww::AdRect{390, 1728, 300, 250}));
    EXPECT_TRUE(ww::Log::contains("reaches outside the window"));
    // The last case left a banner at the left edge. Hiding the view must not touch it, which is
    // why it takes hide() with the banner kind to remove it.
    ads.hideBannerView();
    ads.hideMrecView();
    EXPECT_TRUE(ads.bannerOnScreen()) << "a bottom/left banner is no banner view";
    EXPECT_FALSE(ads.mrecOnScreen());
    ads.hide(AdType::banner);
    EXPECT_FALSE(ads.bannerOnScreen());
    EXPECT_TRUE(ads.isLoaded(AdType::banner)) << "hidden, not released";
}

TEST_F(AdServiceTest, BannerAskedForBeforeItLoadedGoesUpOnceLoaded) {
    listen();
    ads.setAutoCache(AdType::banner, false);
    engine.input().setWindowSize({1280.0f, 720.0f});
    ASSERT_TRUE(ads.initialize(kKey, AdType::banner, true));
    // Returns false as nothing is loaded, yet the wish is remembered and the load is started: with
    // auto-cache off there is no other request that could bring the banner up below.
    EXPECT_FALSE(ads.show(AdType::bannerBottom));
    EXPECT_FALSE(ads.bannerOnScreen());
    run(1.0);
    ASSERT_TRUE(ads.bannerOnScreen());
    EXPECT_EQ(heard, (std::vector<std::string>{"L:BannerLoaded(50,false)", "L:BannerShown"}));
    // Unlike hide(), this gives the loaded banner up, so showing one again needs a new load.
    ads.destroy(AdType::banner);
    EXPECT_FALSE(ads.bannerOnScreen());
    EXPECT_FALSE(ads.isLoaded(AdType::banner));
}

TEST_F(AdServiceTest, SceneLoadKeepsStripsOnlyWithASharedInstance) {
    engine.registerScene("A", [](ww::Scene&) {});
    ASSERT_TRUE(ads.initialize(kKey, AdType::banner, true));
    run(1.0);
    for (bool shared : {false, true}) {
        ads.setSharedAdsInstanceAcrossActivities(shared);
        // The second round shows again without waiting for a load, so the banner removed by the
        // first scene change must still be loaded.
        ASSERT_TRUE(ads.show(AdType::bannerTop));
        engine.loadSceneNow("A");
        EXPECT_EQ(ads.bannerOnScreen().has_value(), shared) << "shared " << shared;
    }
}

TEST_F(AdServiceTest, FullScreenAdStaysUpAcrossASceneLoad) {
    engine.registerScene("A", [](ww::Scene&) {});
    engine.registerScene("B", [](ww::Scene&) {});
    engine.loadSceneNow("A");
    listen();
    showVideo();
    // Only asks for the scene; the change happens in the next frame, even though the ad has the
    // game suspended.
    engine.loadScene("B");
    engine.frame(0.1);
    EXPECT_EQ(engine.activeSceneName(), "B");
    ASSERT_TRUE(ads.fullScreenAd());
    EXPECT_TRUE(engine.suspended());
}

TEST_F(AdServiceTest, AutoCacheReloadsAfterAShowAndAfterExpiry) {
    listen();
    showVideo();
    run(5.1);
    ASSERT_TRUE(ads.closeFullScreenAd());
    run(1.1);
    EXPECT_TRUE(ads.isLoaded(AdType::rewardedVideo));
    heard.clear();

    // Frames of 2 s (the engine's cap) up to just past an hour.
    for (int i = 0; i < 1805; ++i) engine.frame(2.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"L:VideoExpired", "L:VideoLoaded(false)"}));
    EXPECT_TRUE(ads.isLoaded(AdType::rewardedVideo));
}

TEST_F(AdServiceTest, SecondFullScreenAdCannotShowOverTheFirst) {
    listen();
    // This interstitial loads during the wait inside showVideo(), which also clears its loaded
    // event, so the failed show is the only entry left.
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial, true));
    showVideo();
    ASSERT_TRUE(ads.isLoaded(AdType::interstitial));
    EXPECT_FALSE(ads.canShow(AdType::interstitial));
    EXPECT_FALSE(ads.show(AdType::interstitial));
    engine.frame(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"L:InterstitialShowFailed"});
    EXPECT_EQ(ads.fullScreenAd()->type, AdType::rewardedVideo);
    EXPECT_TRUE(ads.isLoaded(AdType::interstitial)) << "still there for later";
}

TEST_F(AdServiceTest, CallbackThatShowsAgainIsHeardNextFrame) {
    // A listener that re-shows from inside its Closed callback must not
    // recurse into the delivery that is running.
    struct Again : Listener {
        ww::AdService* ads = nullptr;
        void onRewardedVideoClosed(bool finished) override {
            Listener::onRewardedVideoClosed(finished);
            // Called while events are being handed out. Its failure has to wait for the next frame
            // instead of joining the batch in progress.
            ads->show(AdType::rewardedVideo);
        }
    };
    auto& l = engine.createObject("again").addComponent<Again>();
    l.heard = &heard;
    l.ads = &ads;
    ads.setRewardedVideoCallbacks(&l);
    showVideo();
    run(5.1);
    ads.closeFullScreenAd();
    // Zero-length frames keep the auto-cache reload from completing, so the second show is certain
    // to find nothing loaded.
    engine.frame(0.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"L:VideoFinished(1,coins)", "L:VideoClosed(true)"}));
    engine.frame(0.0);
    EXPECT_EQ(heard.back(), "L:VideoShowFailed") << "nothing loaded yet: reported one frame later";
}

TEST_F(AdServiceTest, ShowRefusesSeveralTypesAtOnce) {
    ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial | AdType::rewardedVideo, true));
    run(1.0);
    // Both kinds are loaded at this point, so the refusal comes from the combined request and not
    // from a missing ad.
    EXPECT_FALSE(ads.show(AdType::interstitial | AdType::rewardedVideo));
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_TRUE(ww::Log::contains("exactly one ad type"));
}

TEST_F(AdServiceTest, ListenerThatIsNoComponentIsRefused) {
    // Implements the whole listener interface but doesn't derive from ww::Component, and that
    // alone makes the service leave the slot empty.
    struct Plain : ww::RewardedVideoAdListener {
        void onRewardedVideoLoaded(bool) override {}
        void onRewardedVideoFailedToLoad() override {}
        void onRewardedVideoShowFailed() override {}
        void onRewardedVideoShown() override {}
        void onRewardedVideoFinished(double, std::string) override {}
        void onRewardedVideoClosed(bool) override {}
        void onRewardedVideoExpired() override {}
        void onRewardedVideoClicked() override {}
    } plain;
    ads.setRewardedVideoCallbacks(&plain);
    EXPECT_EQ(ads.rewardedVideoCallbacks(), nullptr);
    EXPECT_TRUE(ww::Log::contains("not a component"));
}

TEST_F(AdServiceTest, StaticFacadeReachesTheRunningEnginesService) {
    Listener& l = listen();
    ASSERT_TRUE(ww::Ads::initialize(kKey, AdType::rewardedVideo, true));
    ww::Ads::setRewardedVideoCallbacks(&l);
    run(1.0);
    // A non-skippable video is served by the rewarded kind: it counts as loaded though only
    // rewardedVideo was initialised, and the ad on screen reports rewardedVideo as its type.
    EXPECT_TRUE(ww::Ads::isLoaded(AdType::nonSkippableVideo));
    EXPECT_TRUE(ww::Ads::show(AdType::nonSkippableVideo));
    EXPECT_EQ(ads.fullScreenAd()->type, AdType::rewardedVideo);
}

// Uses no fixture on purpose, since the fixture would create an engine. The calls must return
// false and log the reason.
TEST(AdServiceWithoutEngine, FacadeCallsDoNothing) {
    ww::Log::clearRecent();
    EXPECT_FALSE(ww::Ads::initialize(kKey, AdType::interstitial, true));
    EXPECT_FALSE(ww::Ads::isLoaded(AdType::interstitial));
    EXPECT_TRUE(ww::Log::contains("no engine is running"));
}

}  // namespace
