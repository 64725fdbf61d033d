/*
 * Drives the advert overlay through a real engine: the ad service is asked for an advert, frames
 * are run to move its clock, and pointer events are fed in as a player's would be. The fixture
 * puts a window-sized button and a frame counter underneath and a listener beside it, so a test
 * can tell whether a click went to the advert, to the game or nowhere. The overlay is built and
 * updated during frames, so the tests run one after a show or hide before looking. Timings depend
 * on the short durations the fixture sets before it initialises the service.
 */
#include "platform/services/AdOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using ww::AdType;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Listens for all three kinds of advert but writes down only clicks, finishes and closes. Tests
// compare the whole list, so they check order and also that no other recorded event came.
struct VideoEars : ww::Component,
                   ww::RewardedVideoAdListener,
                   ww::InterstitialAdListener,
                   ww::BannerAdListener {
    std::vector<std::string> heard;
    void onRewardedVideoLoaded(bool) override {}
    void onRewardedVideoFailedToLoad() override {}
    void onRewardedVideoShowFailed() override {}
    void onRewardedVideoShown() override {}
    void onRewardedVideoFinished(double, std::string) override { heard.push_back("Finished"); }
    // The flag goes into the text: it is true after the countdown has run out and false after a
    // skip.
    void onRewardedVideoClosed(bool f) override { heard.push_back(f ? "Closed(true)" : "Closed(false)"); }
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked() override { heard.push_back("VideoClicked"); }
    void onInterstitialLoaded(bool) override {}
    void onInterstitialFailedToLoad() override {}
    void onInterstitialShowFailed() override {}
    void onInterstitialShown() override {}
    void onInterstitialClosed() override { heard.push_back("InterstitialClosed"); }
    void onInterstitialClicked() override {}
    void onInterstitialExpired() override {}
    void onBannerLoaded(int, bool) override {}
    void onBannerFailedToLoad() override {}
    void onBannerShown() override {}
    void onBannerClicked() override { heard.push_back("BannerClicked"); }
    void onBannerExpired() override {}
};

// A game button covering the whole window, under any overlay.
struct GameButtonTarget : ww::Component {
    int hits = 0;
    // Counts the game's own frames, which must stand still while a full-screen advert is up.
    int frames = 0;
    void hit() { ++hits; }
    void everyFrame() override { ++frames; }
    // Static storage, because the returned span refers to the array after the call ends. The name
    // "hit" is the one the button's binding looks up.
    std::span<const ww::Operation> operations() const override {
        static constexpr ww::Operation ops[] = {ww::op<&GameButtonTarget::hit>("hit")};
        return ops;
    }
};

class AdOverlayTest : public ::testing::Test {
protected:
    // The active settings are shared by the whole process, so the old ones are kept here and put
    // back in the destructor. The new ones must be active before initialize and the loading frames
    // that follow it.
    AdOverlayTest() : saved_(ww::Settings::active()) {
        ww::Settings s = ww::Settings::defaults();
        s.ads.loadDelay = 0.5;
        s.ads.videoSeconds = 5.0;
        s.ads.interstitialSeconds = 3.0;
        ww::Settings::setActive(s);
        engine.input().setWindowSize({1280.0f, 720.0f});

        auto& root = engine.createObject("game canvas");
        root.addComponent<ww::Canvas>();
        game = &root.addComponent<GameButtonTarget>();
        auto& buttonObject = engine.createObject("game button", &root);
        buttonObject.addComponent<ww::RectTransform>().stretch();
        buttonObject.addComponent<ww::Image>();
        // Bound to the counter on the canvas, so a click the overlay lets through shows up as a
        // hit.
        buttonObject.addComponent<ww::Button>().onClick.push_back(ww::UIBinding::to(*game, "hit"));

        ears = &engine.createObject("ears").addComponent<VideoEars>();
        ads.setRewardedVideoCallbacks(ears);
        ads.setInterstitialCallbacks(ears);
        ads.setBannerCallbacks(ears);
        EXPECT_TRUE(
            ads.initialize(kKey, AdType::rewardedVideo | AdType::interstitial | AdType::banner, true));
        // Five frames of 0.1 s cover the load delay of 0.5 s, so the tests start with their
        // adverts ready to show.
        run(0.5);
    }
    ~AdOverlayTest() override { ww::Settings::setActive(saved_); }

    void run(double seconds, double step = 0.1) {
        // Rounded, not truncated: 0.3 / 0.1 comes out just under 3 in floating point and would
        // lose a frame.
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i) engine.frame(step);
    }
    // The press and the release each get their own frame, so the UI sees both states. A click
    // therefore also moves the advert's clock on by 0.04 s.
    void click(glm::vec2 at) {
        engine.input().pointerDown(0, at);
        engine.frame(0.02);
        engine.input().pointerUp(0, at);
        engine.frame(0.02);
    }
    glm::vec2 centreOf(const char* name) {
        ww::SceneObject* o = engine.find(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing object gives a point outside the window, so the test reports it and goes on
        // without following a null pointer.
        return o ? o->getComponent<ww::RectTransform>()->screenRect().center() : glm::vec2(-1.0f);
    }
    // The texts the player sees on the overlay, in draw order.
    std::vector<std::string> visibleTexts() {
        // Stays empty while there is no UI system or no overlay root, which is how tests see that
        // nothing is shown.
        std::vector<std::string> out;
        ww::Canvas* canvas = ads.engine().findService<ww::UISystem>() ? overlayCanvas() : nullptr;
        if (!canvas) return out;
        ww::UISystem::find()->forEachGraphic(*canvas, engine.input().windowSize(),
                                             [&](ww::Graphic& g, const ww::UIRect&, float) {
                                                 // The walk hands over graphics of every kind; the
                                                 // cast keeps the texts.
                                                 if (auto* t = dynamic_cast<ww::Text*>(&g))
                                                     out.push_back(t->text());
                                             });
        return out;
    }
    // Looked up afresh on each call, since the overlay can be destroyed and built again in the
    // middle of a test.
    ww::Canvas* overlayCanvas() {
        ww::SceneObject* o = engine.find(ww::AdOverlay::kRootName);
        return o ? o->getComponent<ww::Canvas>() : nullptr;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    // Declared before the engine, and the engine before the service reference, because members are
    // initialised in this order and the reference is taken from the engine.
    ww::Settings saved_;
    ww::Engine engine;
    ww::AdService& ads = engine.service<ww::AdService>();
    GameButtonTarget* game = nullptr;
    VideoEars* ears = nullptr;
};

TEST_F(AdOverlayTest, ShowsTitleAndCountdownThenTheCloseButton) {
    ASSERT_TRUE(ads.show(AdType::interstitial));
    // A frame of zero length lets the overlay appear without using up any of the countdown, so the
    // full 3 is still showing.
    engine.frame(0.0);
    ww::Canvas* canvas = overlayCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortOrder, 1000);
    // The root has to survive a scene change, or an advert shown just before one would vanish with
    // the old scene.
    EXPECT_TRUE(engine.keptAcrossLoads(canvas->object()));
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"Advertisement", "3"}));
    // Leaves 1.5 s of the 3, shown as 2: the countdown rounds up, so it does not reach 0 before it
    // is over.
    run(1.5);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"Advertisement", "2"}));
    // 3.1 s in all, just past the end, where Close takes the number's place.
    run(1.6);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"Advertisement", "Close"}));
}

TEST_F(AdOverlayTest, PointersReachOnlyTheOverlayUntilItCloses) {
    ASSERT_TRUE(ads.show(AdType::rewardedVideo));
    engine.frame(0.0);
    // Taken once the overlay is up, so that the count covers only the time the advert is showing.
    const int framesBefore = game->frames;
    run(0.4);                 // a press this soon would be one already on its way
    click({640.0f, 400.0f});  // on the ad, over the game's button
    EXPECT_EQ(game->hits, 0);
    EXPECT_EQ(ears->heard, std::vector<std::string>{"VideoClicked"});

    // With the 0.4 s and the click before it, this passes the video's 5 s, so Close is up and the
    // finish has been reported.
    run(5.1);
    click(centreOf("AdOverlay_Close"));
    EXPECT_FALSE(ads.fullScreenAd());
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"VideoClicked", "Finished", "Closed(true)"}));
    EXPECT_EQ(game->frames, framesBefore) << "no game frame ran while the ad was up";
    EXPECT_EQ(game->hits, 0) << "the closing click does not fall through to the game";

    // The same spot as the first click, which now reaches the game because nothing covers it.
    click({640.0f, 400.0f});
    EXPECT_EQ(game->hits, 1);
}

TEST_F(AdOverlayTest, VideoOffersTheSkipButtonAfterOneSecond) {
    ASSERT_TRUE(ads.show(AdType::rewardedVideo));
    // Half a second in, the skip button must not exist at all, not merely be hidden: find returns
    // null.
    run(0.5);
    EXPECT_EQ(engine.find("AdOverlay_Skip"), nullptr);
    // 1.2 s in, past the first second.
    run(0.7);
    EXPECT_TRUE(has(visibleTexts(), "\u00D7"));
    click(centreOf("AdOverlay_Skip"));
    // Skipping closes without a finish, so the listener hears neither "Finished" nor a true flag.
    EXPECT_EQ(ears->heard, std::vector<std::string>{"Closed(false)"});
    EXPECT_TRUE(visibleTexts().empty());
}

TEST_F(AdOverlayTest, InterstitialHasNoSkipButton) {
    ASSERT_TRUE(ads.show(AdType::interstitial));
    // Well past the second at which a video offers its skip button, yet still inside the 3 s
    // countdown.
    run(2.0);
    EXPECT_EQ(engine.find("AdOverlay_Skip"), nullptr);
    EXPECT_FALSE(has(visibleTexts(), "\u00D7"));
}

TEST_F(AdOverlayTest, BannerStripSitsAtTheServiceRectAndLeavesTheGameRunning) {
    engine.input().setWindowSize({1080.0f, 1920.0f});
    ASSERT_TRUE(ads.showBannerView(1728, ww::AdXAlign::center));
    engine.frame(0.02);
    const ww::UIRect r = engine.find("AdOverlay_Banner")->getComponent<ww::RectTransform>()->screenRect();
    const ww::AdRect expected = ads.bannerOnScreen()->rect;
    // Compared exactly: the strip must cover the very rectangle the service reports, since its
    // clicks are taken there.
    EXPECT_EQ(r.min, glm::vec2(expected.x, expected.y));
    EXPECT_EQ(r.size(), glm::vec2(expected.width, expected.height));
    EXPECT_EQ(visibleTexts(), std::vector<std::string>{"Advertisement"});

    // Waits out the first moments, in which a press on an advert is ignored.
    run(0.4);
    click(r.center());
    EXPECT_EQ(ears->heard, std::vector<std::string>{"BannerClicked"});
    click({540.0f, 200.0f});
    EXPECT_EQ(game->hits, 1) << "a banner blocks only its own strip";
    ads.hideBannerView();
    engine.frame(0.02);
    EXPECT_TRUE(visibleTexts().empty());
}

TEST_F(AdOverlayTest, OverlayStaysOnScreenThroughASceneLoad) {
    engine.registerScene("MainMenu", [](ww::Scene& s) { s.create("menu"); });
    // The listener lives in the old scene and has to outlast it, both for its callbacks and for
    // the pointer the test reads. The game button is not kept, so its pointer must not be used
    // after the load.
    engine.keepAcrossLoads(ears->object());
    ASSERT_TRUE(ads.show(AdType::interstitial));
    // No frame runs between the request and the load, so the overlay has to come up even though
    // its first frame is also the scene change.
    engine.loadScene("MainMenu");  // as the home button does right after asking for the ad
    engine.frame(0.1);
    EXPECT_NE(engine.find("menu"), nullptr);
    EXPECT_EQ(engine.find("game button"), nullptr);
    EXPECT_TRUE(has(visibleTexts(), "Advertisement"));
    // Together with the frame above this is 3.1 s, so the countdown has ended and Close can be
    // clicked.
    run(3.0);
    click(centreOf("AdOverlay_Close"));
    EXPECT_EQ(ears->heard, std::vector<std::string>{"InterstitialClosed"});
    EXPECT_FALSE(ads.fullScreenAd());
}

TEST_F(AdOverlayTest, OverlayIsBuiltAgainWhenSomethingDestroyedIt) {
    ASSERT_TRUE(ads.show(AdType::interstitial));
    // The overlay must be built before the next line, which dereferences the result of find.
    engine.frame(0.0);
    engine.destroy(*engine.find(ww::AdOverlay::kRootName));
    engine.frame(0.1);  // gone at the end of this frame
    // By this second frame the overlay must have noticed that its objects are gone and made new
    // ones, with the advert still running.
    engine.frame(0.1);
    EXPECT_TRUE(has(visibleTexts(), "Advertisement"));
}

// The facade releases its banners when it is destroyed, which at the end of
// the process happens while the engine tears everything down, maybe with an
// interstitial still up: that must not build the overlay again.
TEST(AdOverlayShutdown, ReleasingFromOnDestroyAtTeardownCreatesNoObjects) {
    // Stands in for the facade: it counts the engine's objects on either side of a call into the
    // service, from within its own destruction. The pointers lead to locals that outlive the
    // engine.
    struct Releaser : ww::Component {
        std::size_t* before = nullptr;
        std::size_t* after = nullptr;
        void onDestroy() override {
            *before = engine().objects().size();
            // The service must still be reachable here, while the engine is tearing its objects
            // down.
            ww::AdService::current()->destroy(AdType::banner);
            *after = engine().objects().size();
        }
    };
    const ww::Settings saved = ww::Settings::active();
    std::size_t before = 0, after = 0;
    {
        // Lives in its own block so that leaving it runs the teardown under test; the counts are
        // read afterwards.
        ww::Engine engine;
        auto& releaser =
            engine.createObject("facade").addComponent<Releaser>();  // destroyed after the overlay
        releaser.before = &before;
        releaser.after = &after;
        ww::AdService& ads = engine.service<ww::AdService>();
        ASSERT_TRUE(ads.initialize(kKey, AdType::interstitial | AdType::banner, true));
        // Two seconds of frames to let the adverts load; the show below requires that they have.
        for (int i = 0; i < 20; ++i) engine.frame(0.1);
        ASSERT_TRUE(ads.show(AdType::interstitial));
        engine.frame(0.1);
    }
    ww::Settings::setActive(saved);
    // Shows that onDestroy really ran. Without it both counts would still be zero and the
    // comparison below would pass for nothing.
    EXPECT_GT(before, 0u);
    EXPECT_EQ(after, before);
}

// A click the player started as the advert came up (or just before it was
// drawn) is not an answer to it; one started a moment later is.
TEST_F(AdOverlayTest, APressInTheFirstMomentsOfAnAdvertClicksNothing) {
    // The places are functions, not points, because the banner's rectangle exists only once it is
    // showing.
    const struct {
        const char* what;
        std::function<void()> show;
        std::function<glm::vec2()> where;
        const char* heard;
    } cases[] = {
        {"video", [&] { ads.show(AdType::rewardedVideo); }, [] { return glm::vec2(640.0f, 400.0f); },
         "VideoClicked"},
        {"banner", [&] { ads.showBannerView(1728, ww::AdXAlign::center); },
         [&] { return centreOf("AdOverlay_Banner"); }, "BannerClicked"},
    };
    for (const auto& c : cases) {
        // Also drops what closing the previous advert may have added at the end of the last round.
        ears->heard.clear();
        c.show();
        engine.frame(0.02);
        click(c.where());  // down in the frame it shows, up the next
        // This press comes about 0.06 s after the advert does and is released after 0.36 s. It
        // still counts for nothing, so it is the time of the press that decides, not that of the
        // release.
        engine.input().pointerDown(0, c.where());
        run(0.3);  // held from within the guard, released after it
        engine.input().pointerUp(0, c.where());
        engine.frame(0.02);
        EXPECT_TRUE(ears->heard.empty()) << c.what;
        EXPECT_EQ(game->hits, 0) << c.what << ": nor does it reach the game";

        // The same click in the same place, now begun late enough, must be heard exactly once.
        click(c.where());
        EXPECT_EQ(ears->heard, std::vector<std::string>{c.heard}) << c.what;
        // Each round shows one kind of advert, and both are put away so the next starts with a
        // clear screen.
        ads.hideBannerView();
        ads.closeFullScreenAd();
        engine.frame(0.02);
    }
}

TEST_F(AdOverlayTest, TheAdvertLiesInsideTheWindowAtEveryInterfaceSize) {
    for (float scale : {1.0f, 1.25f, 1.5f}) {
        ww::Canvas::setInterfaceScale(scale);
        for (glm::vec2 window :
             {glm::vec2(1280.0f, 720.0f), glm::vec2(800.0f, 600.0f), glm::vec2(1080.0f, 1920.0f)}) {
            engine.input().setWindowSize(window);
            // A shown video is used up, so each round asks for another and waits past the 0.5 s
            // load delay.
            ads.cache(AdType::rewardedVideo);
            run(0.6);  // loaded again after the last one
            ASSERT_TRUE(ads.show(AdType::rewardedVideo));
            run(5.2);  // the countdown over: Close is up
            for (const char* name : {"AdOverlay_FullScreen", "AdOverlay_Close", "AdOverlay_Countdown"}) {
                // Searches inactive objects too, because the countdown is no longer shown once
                // Close has taken its place, yet its rectangle must still lie in the window.
                const ww::SceneObject* o = engine.findIncludingInactive(name);
                ASSERT_NE(o, nullptr) << name;
                const ww::UIRect r = o->getComponent<ww::RectTransform>()->screenRect();
                // Half a pixel of tolerance at each edge for rounding.
                EXPECT_GE(r.min.x, -0.5f) << name << " at " << scale << ", " << window.x << "x" << window.y;
                EXPECT_GE(r.min.y, -0.5f) << name << " at " << scale;
                EXPECT_LE(r.max.x, window.x + 0.5f)
                    << name << " at " << scale << ", " << window.x << "x" << window.y;
                EXPECT_LE(r.max.y, window.y + 0.5f) << name << " at " << scale;
            }
            const glm::vec2 close = centreOf("AdOverlay_Close");
            run(0.4);
            click(close);
            // The click was aimed at the rectangle the layout reports, so drawing and hit testing
            // must use the same scale.
            EXPECT_FALSE(ads.fullScreenAd()) << "Close works where it is drawn, at " << scale;
            engine.frame(0.02);
        }
    }
    // The scale is shared by every canvas in the process, so it goes back to 1 for the tests that
    // follow.
    ww::Canvas::setInterfaceScale(1.0f);
}

// The corner layout, in window pixels at every interface size (the overlay
// is laid out in them): a tenth of the window's short side is the unit, 0.4
// of it the margin; the countdown and, once it ends, Close stand in the top
// right corner, their right edges on the margin, and × in the top left.
TEST_F(AdOverlayTest, CountdownCloseAndSkipKeepTheirCornersAtEveryInterfaceSize) {
    for (float scale : {1.0f, 1.5f}) {
        ww::Canvas::setInterfaceScale(scale);
        for (glm::vec2 window : {glm::vec2(1280.0f, 720.0f), glm::vec2(1080.0f, 1920.0f)}) {
            engine.input().setWindowSize(window);
            ads.cache(AdType::rewardedVideo);
            run(0.6);
            ASSERT_TRUE(ads.show(AdType::rewardedVideo));
            run(1.2);  // × is up, the countdown still runs
            // For 1280 by 720 the unit is 72 and the margin 28.8, which puts the countdown at x
            // 1179.2 to 1251.2 and y 28.8 to 100.8. For 1080 by 1920 the width is the short side,
            // giving 108 and 43.2. The interface scale does not enter into it.
            const float unit = std::min(window.x, window.y) / 10.0f, margin = unit * 0.4f;
            const std::string at = std::to_string(scale) + ", " + std::to_string(int(window.x));
            // Dereferences what find returns, so it may be used only on parts that are showing at
            // that moment.
            auto rectOf = [&](const char* name) {
                return engine.find(name)->getComponent<ww::RectTransform>()->screenRect();
            };

            const ww::UIRect countdown = rectOf("AdOverlay_Countdown");
            EXPECT_NEAR(countdown.min.x, window.x - margin - unit, 0.01f) << at;
            EXPECT_NEAR(countdown.min.y, margin, 0.01f) << at;
            EXPECT_NEAR(countdown.max.x, window.x - margin, 0.01f) << at;
            EXPECT_NEAR(countdown.max.y, margin + unit, 0.01f) << at;
            const ww::UIRect skip = rectOf("AdOverlay_Skip");
            EXPECT_NEAR(skip.min.x, margin, 0.01f) << at;
            EXPECT_NEAR(skip.max.y, margin + unit, 0.01f) << at;

            // 5.4 s in all, beyond the video's 5.
            run(4.2);  // the countdown over
            const ww::UIRect close = rectOf("AdOverlay_Close");
            // Close is two and a half units wide, 180 px in the 1280 by 720 window, and grows to
            // the left: it runs from 1071.2 to the same right edge as the countdown.
            EXPECT_NEAR(close.min.x, window.x - margin - unit * 2.5f, 0.01f) << at;
            EXPECT_NEAR(close.min.y, margin, 0.01f) << at;
            EXPECT_NEAR(close.max.x, window.x - margin, 0.01f) << at;
            EXPECT_NEAR(close.max.y, margin + unit, 0.01f) << at;
            // Closed through the service, without a click, as only the layout matters here; the
            // frame after it lets the overlay go before the next round.
            ads.closeFullScreenAd();
            engine.frame(0.02);
        }
    }
    ww::Canvas::setInterfaceScale(1.0f);
}

}  // namespace
