/*
 * Takes the consent manager and its form through update, load, show and answer inside a real
 * Engine, and checks the events and the resulting consent record. The steps depend on each other:
 * a form loads only after a successful info update and shows only once loaded. One listener
 * component notes the event names and keeps the latest record and error. Each request is followed
 * by a frame, since results are delivered there. Answers are given by simulated pointer clicks on
 * the form's buttons or by a direct call.
 */
#include "platform/services/ConsentManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Listens to both the info update and the form, so the order between the two can be checked in one
// list. record and error keep the latest value only and aren't emptied together with heard.
struct ConsentEars : ww::Component, ww::ConsentInfoUpdateListener, ww::ConsentFormListener {
    std::vector<std::string> heard;
    std::optional<ww::ConsentRecord> record;
    std::optional<ww::ConsentManagerError> error;

    void onConsentInfoUpdated(ww::ConsentRecord consent) override {
        heard.push_back("InfoUpdated");
        record = consent;
    }
    void onFailedToUpdateConsentInfo(std::optional<ww::ConsentManagerError> e) override {
        heard.push_back("FailedToUpdate");
        error = e;
    }
    void onConsentFormLoaded() override { heard.push_back("FormLoaded"); }
    void onConsentFormError(ww::ConsentManagerError e) override {
        heard.push_back("FormError");
        error = e;
    }
    void onConsentFormOpened() override { heard.push_back("FormOpened"); }
    void onConsentFormClosed(ww::ConsentRecord consent) override {
        heard.push_back("FormClosed");
        record = consent;
    }
};

struct Ticker : ww::Component {
    int frames = 0;
    void everyFrame() override { ++frames; }
};

class ConsentManagerTest : public ::testing::Test {
protected:
    ConsentManagerTest() {
        ww::Log::clearRecent();
        engine.input().setWindowSize({1280.0f, 720.0f});
    }
    // Created on first use and owned by the engine, so tests that never listen have no such
    // component, and repeated calls return the same one.
    ConsentEars& ears() {
        if (!ears_) ears_ = &engine.createObject("ears").addComponent<ConsentEars>();
        return *ears_;
    }
    // One complete info update: the request, then the frame that delivers its answer.
    void update() {
        consent.requestConsentInfoUpdate(kKey, &ears());
        engine.frame(0.02);
    }
    // A form with the ears as listener, loaded and shown.
    std::shared_ptr<ww::ConsentForm> shownForm(bool dialog) {
        // Each stage gets its own frame, as loading needs the finished update and showing needs
        // the finished load. The events of these stages are cleared at the end, so a test sees
        // only what follows.
        update();
        auto form = ww::ConsentForm::Builder().withListener(&ears()).build();
        form->load();
        engine.frame(0.02);
        dialog ? form->showAsDialog() : form->showAsActivity();
        engine.frame(0.02);
        ears().heard.clear();
        return form;
    }
    void click(const char* name) {
        ww::SceneObject* o = engine.find(name);
        ASSERT_NE(o, nullptr) << name;
        // The position comes from the laid-out rectangle, so a click lands on the button wherever
        // the layout has put it. Down and up get a frame each, as a real click would.
        const glm::vec2 at = o->getComponent<ww::RectTransform>()->screenRect().center();
        engine.input().pointerDown(0, at);
        engine.frame(0.02);
        engine.input().pointerUp(0, at);
        engine.frame(0.02);
    }

    ww::Engine engine;
    // Fetched after the engine exists, because members are initialised in the order they are
    // declared; keep it below engine.
    ww::ConsentManager& consent = *ww::ConsentManager::getInstance();
    ConsentEars* ears_ = nullptr;
};

TEST_F(ConsentManagerTest, UpdateReportsTheZoneOnTheNextFrame) {
    EXPECT_EQ(consent.getConsentZone(), ww::ConsentZone::unknown);
    EXPECT_FALSE(consent.shouldShowConsentDialog());
    consent.requestConsentInfoUpdate(kKey, &ears());
    EXPECT_TRUE(ears().heard.empty()) << "not from inside the request";
    engine.frame(0.02);
    EXPECT_EQ(ears().heard, std::vector<std::string>{"InfoUpdated"});
    ASSERT_TRUE(ears().record);
    EXPECT_EQ(ears().record->zone(), ww::ConsentZone::gdpr);
    EXPECT_EQ(ears().record->status(), ww::ConsentStatus::unknown);
    EXPECT_EQ(consent.getConsentZone(), ww::ConsentZone::gdpr);
    EXPECT_TRUE(consent.shouldShowConsentDialog());
}

TEST_F(ConsentManagerTest, ZoneWithoutRegulationNeedsNoDialog) {
    // Must be set before the update, which is what takes the zone over. Without regulation,
    // personalised ads are allowed although nobody was asked.
    consent.setStandInZone(ww::ConsentZone::none);
    update();
    EXPECT_EQ(consent.getConsentZone(), ww::ConsentZone::none);
    EXPECT_FALSE(consent.shouldShowConsentDialog());
    EXPECT_TRUE(consent.getConsent().allowsPersonalizedAds());
}

TEST_F(ConsentManagerTest, MalformedKeyFailsAsInconsistentUse) {
    consent.requestConsentInfoUpdate("not-a-key", &ears());
    engine.frame(0.02);
    EXPECT_EQ(ears().heard, std::vector<std::string>{"FailedToUpdate"});
    ASSERT_TRUE(ears().error);
    EXPECT_EQ(ears().error->code, ww::ConsentManagerError::inconsistent);
    // The reason names the expected format, while the log must not repeat the key that was passed.
    EXPECT_NE(ears().error->reason.find("48 lower-case hexadecimal digits"), std::string::npos);
    EXPECT_FALSE(consent.consentInfoUpdated());
    EXPECT_FALSE(ww::Log::contains("not-a-key"));
}

TEST_F(ConsentManagerTest, FormRefusesToLoadBeforeAnUpdateAndToShowBeforeLoading) {
    auto form = ww::ConsentForm::Builder().withListener(&ears()).build();
    // Too early, as no update has run, so this gives the first FormError. The later showAsDialog()
    // gives the second, because the update doesn't load the form after the fact.
    form->load();
    engine.frame(0.02);
    EXPECT_FALSE(form->isLoaded());
    update();
    form->showAsDialog();
    engine.frame(0.02);
    EXPECT_FALSE(form->isShowing());
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(ears().heard, (std::vector<std::string>{"FormError", "InfoUpdated", "FormError"}));
    EXPECT_EQ(ears().error->code, ww::ConsentManagerError::inconsistent);
}

TEST_F(ConsentManagerTest, AcceptingInTheDialogRecordsPersonalisedConsent) {
    // Registered before the form is answered, so that accepting covers this vendor too.
    consent.setCustomVendor(
        {"Partner Ads", "com.partner.ads", "https://partner.example/privacy", {100}, {400}, {700}});
    auto& ticker = engine.createObject("game").addComponent<Ticker>();
    auto form = shownForm(true);
    EXPECT_TRUE(engine.suspended());
    // Read once the form is up; the two frames of the click must not add to it.
    const int frames = ticker.frames;
    click("ConsentForm_Accept");
    EXPECT_EQ(ticker.frames, frames) << "the game stood still while the form was up";
    EXPECT_FALSE(form->isShowing());
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(ears().heard, std::vector<std::string>{"FormClosed"});
    const ww::ConsentRecord& r = *ears().record;
    EXPECT_EQ(r.status(), ww::ConsentStatus::personalized);
    EXPECT_EQ(r.authorizationStatus(), ww::ConsentAuthorizationStatus::authorized);
    EXPECT_TRUE(r.hasConsentForVendor("com.partner.ads"));
    EXPECT_EQ(r.iabConsentString().front(), 'C');
    EXPECT_EQ(consent.getConsentStatus(), ww::ConsentStatus::personalized);
    EXPECT_FALSE(consent.shouldShowConsentDialog());
}

TEST_F(ConsentManagerTest, DecliningFullScreenRecordsNonPersonalisedConsent) {
    consent.setCustomVendor(
        {"Partner Ads", "com.partner.ads", "https://partner.example/privacy", {}, {}, {}});
    // false selects the full-screen activity, whose panel has to match the 1280x720 window set by
    // the fixture.
    auto form = shownForm(false);
    const ww::UIRect panel =
        engine.find("ConsentForm_Panel")->getComponent<ww::RectTransform>()->screenRect();
    EXPECT_EQ(panel.size(), glm::vec2(1280.0f, 720.0f)) << "an activity covers the window";
    click("ConsentForm_Decline");
    ASSERT_TRUE(ears().record);
    EXPECT_EQ(ears().record->status(), ww::ConsentStatus::nonPersonalized);
    EXPECT_EQ(ears().record->authorizationStatus(), ww::ConsentAuthorizationStatus::denied);
    EXPECT_FALSE(ears().record->hasConsentForVendor("com.partner.ads"));
    EXPECT_FALSE(form->isLoaded()) << "shown once; loading again asks again";
}

TEST_F(ConsentManagerTest, SecondFormCannotShowOverTheFirst) {
    auto first = shownForm(true);
    auto second = ww::ConsentForm::Builder().withListener(&ears()).build();
    // Loading works while another form is on screen; only the show after it is refused, and the
    // first form stays the current one.
    second->load();
    engine.frame(0.02);
    second->showAsActivity();
    engine.frame(0.02);
    EXPECT_EQ(ears().heard, (std::vector<std::string>{"FormLoaded", "FormError"}));
    EXPECT_EQ(consent.formOnScreen(), first);
}

TEST_F(ConsentManagerTest, CustomVendorIsReadBackByItsBundle) {
    const ww::Vendor v{"Partner Ads",   "com.partner.ads", "https://partner.example/privacy",
                       {100, 200, 300}, {400, 500, 600},   {700, 800, 900}};
    ASSERT_TRUE(consent.setCustomVendor(v));
    ASSERT_TRUE(consent.getCustomVendor("com.partner.ads"));
    EXPECT_EQ(*consent.getCustomVendor("com.partner.ads"), v);
    EXPECT_FALSE(consent.getCustomVendor("com.unknown"));

    // Only the name differs. The bundle is the key, so this overwrites the stored vendor and the
    // count stays at one.
    ww::Vendor renamed = v;
    renamed.name = "Partner Ads 2";
    ASSERT_TRUE(consent.setCustomVendor(renamed));
    EXPECT_EQ(consent.customVendors().size(), 1u) << "same bundle replaces";
    EXPECT_EQ(consent.getCustomVendor("com.partner.ads")->name, "Partner Ads 2");

    EXPECT_FALSE(consent.setCustomVendor({"No bundle", "", "https://x.example", {}, {}, {}}));
    EXPECT_EQ(consent.customVendors().size(), 1u);
}

TEST_F(ConsentManagerTest, ListenerOfAnEndedSceneIsSkipped) {
    engine.registerScene("Consent", [](ww::Scene& s) { s.create("scene ears").addComponent<ConsentEars>(); });
    engine.registerScene("Menu", [](ww::Scene&) {});
    engine.loadSceneNow("Consent");
    // Valid only until the scene ends. The manager and the form keep it past that point and must
    // detect that the component is gone.
    auto* sceneEars = engine.findFirst<ConsentEars>();
    consent.requestConsentInfoUpdate(kKey, sceneEars);
    auto form = ww::ConsentForm::Builder().withListener(sceneEars).build();
    engine.loadSceneNow("Menu");
    engine.frame(0.02);
    // Loaded after the listener's scene has ended, so the update and the form each have an event
    // to drop, and each drop is logged separately.
    form->load();
    engine.frame(0.02);
    EXPECT_TRUE(form->isLoaded()) << "the form loads with nobody listening";
    EXPECT_TRUE(ww::Log::contains("onConsentInfoUpdated dropped"));
    EXPECT_TRUE(ww::Log::contains("onConsentFormLoaded dropped"));
}

// The dialog (760x460 reference pixels, centred) and its two answers, each
// centred on its anchor: 30 % and 70 % across the panel's bottom edge, 64
// reference pixels up; in window pixels, worked out by hand.
TEST_F(ConsentManagerTest, AnswerButtonsSitCentredOnTheirAnchorsAtEveryInterfaceSize) {
    struct Case {
        float scale;
        glm::vec2 panelMin, acceptMin, declineMin, buttonSize;
    };
    // At scale 1 the panel starts at ((1280 - 760) / 2, (720 - 460) / 2) = (260, 130) and ends at
    // y 590. Accept is centred at x 260 + 0.3 * 760 = 488 and y 590 - 64 = 526; less half of
    // 220x64 that gives (378, 494). At 1.5 the panel is 1140x690 from (70, 15), and the same steps
    // give (247, 561).
    const Case cases[] = {
        {1.0f, {260, 130}, {378, 494}, {682, 494}, {220, 64}},
        {1.5f, {70, 15}, {247, 561}, {703, 561}, {330, 96}},
    };
    for (const Case& c : cases) {
        ww::Canvas::setInterfaceScale(c.scale);
        auto form = shownForm(true);
        auto rectOf = [&](const char* name) {
            return engine.find(name)->getComponent<ww::RectTransform>()->screenRect();
        };

        EXPECT_NEAR(rectOf("ConsentForm_Panel").min.x, c.panelMin.x, 0.01f) << c.scale;
        EXPECT_NEAR(rectOf("ConsentForm_Panel").min.y, c.panelMin.y, 0.01f) << c.scale;
        for (const auto& [name, min] :
             {std::pair{"ConsentForm_Accept", c.acceptMin}, std::pair{"ConsentForm_Decline", c.declineMin}}) {
            const ww::UIRect r = rectOf(name);
            EXPECT_NEAR(r.min.x, min.x, 0.01f) << name << " at " << c.scale;
            EXPECT_NEAR(r.min.y, min.y, 0.01f) << name << " at " << c.scale;
            EXPECT_NEAR(r.size().x, c.buttonSize.x, 0.01f) << name << " at " << c.scale;
            EXPECT_NEAR(r.size().y, c.buttonSize.y, 0.01f) << name << " at " << c.scale;
        }
        // Closes the form without a click, so the next round can show its own; two can't be up
        // together.
        form->decline();
        engine.frame(0.02);
    }
    // The scale is static and would otherwise carry over into later tests.
    ww::Canvas::setInterfaceScale(1.0f);
}

}  // namespace
