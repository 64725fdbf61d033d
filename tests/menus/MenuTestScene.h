#pragma once
// The game's menu scenes headless, as a player meets them: a fresh in-memory
// store, known web addresses with a launcher that records instead of
// starting a browser, an audio backend that records every sound started,
// and helpers that press buttons with pointer events on their screen rects.
// "GamePlay" is a stand-in that only marks that it was loaded, unless a test
// registers the real one.

#include "ads/AdManager.h"
#include "menus/mainMenuHandler.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ConsentScene.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "state/MyGameConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace menutest {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kPrivacy = "https://menu.test/privacy";
inline constexpr const char* kStore = "https://menu.test/store";
inline constexpr const char* kMoreGames = "https://menu.test/games";

// Every sound started, by clip name, in order; voices sound until stopped.
class RecordingBackend : public ww::AudioBackend {
public:
    struct Sound {
        std::string clip;
        bool playing = true;
    };
    std::vector<Sound> voices;

    bool silent() const override { return true; }
    Voice play(const ww::AudioClipPtr& clip, bool, float) override {
        voices.push_back({clip ? clip->name : std::string()});
        return static_cast<Voice>(voices.size()) - 1;
    }
    void stop(Voice v) override { voices[static_cast<std::size_t>(v)].playing = false; }
    void setPaused(Voice, bool) override {}
    void setVolume(Voice, float) override {}
    bool playing(Voice v) const override { return voices[static_cast<std::size_t>(v)].playing; }

    std::vector<std::string> started() const {
        std::vector<std::string> out;
        for (const Sound& v : voices) out.push_back(v.clip);
        return out;
    }
    bool sounding(std::string_view clip) const {
        for (const Sound& v : voices)
            if (v.clip == clip && v.playing) return true;
        return false;
    }
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : savedSettings_(ww::Settings::active()) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        setAdFill(ww::AdFill::Mode::never);
        ww::WebPages::setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto backend = std::make_unique<RecordingBackend>();
        sounds = backend.get();
        engine.service<ww::AudioMixer>().setBackend(std::move(backend));
        engine.registerScene(scenes::kFirstScene, scenes::buildSplashScene);
        engine.registerScene(scenes::kConsentScene, scenes::buildConsentScene);
        engine.registerScene(scenes::kMainMenuScene, scenes::buildMainMenuScene);
        engine.registerScene("GamePlay", [](ww::Scene& s) { s.create("GamePlayStandIn"); });
    }
    ~MenuTest() override {
        ww::WebPages::setLauncher({});
        ww::Settings::setActive(savedSettings_);
        ww::Prefs::install(nullptr);
    }

    // How the advertising stand-in answers; ads load 0.1 s after a request
    // and can be closed 0.2 s after they open.
    void setAdFill(ww::AdFill::Mode mode) {
        ww::Settings s = ww::Settings::active();
        s.web.privacyPolicy = kPrivacy;
        s.web.storePage = kStore;
        s.web.moreGames = kMoreGames;
        s.ads.fill = {mode, 1};
        s.ads.loadDelay = 0.1;
        s.ads.videoSeconds = 0.2;
        s.ads.interstitialSeconds = 0.2;
        ww::Settings::setActive(s);
    }

    // Loads the main menu and runs its first frame.
    mainMenuHandler& enterMainMenu() {
        engine.loadSceneNow(scenes::kMainMenuScene);
        engine.frame(kFrame);
        EXPECT_NE(mainMenuHandler::mmh.get(), nullptr);
        return *mainMenuHandler::mmh;
    }

    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) engine.frame(kFrame);
    }

    // Any object of that name, shown or not; fails the test when missing.
    ww::SceneObject& object(std::string_view name) {
        ww::SceneObject* o = engine.findIncludingInactive(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return o ? *o : engine.createObject("missing");
    }
    // The child of that name below `root`, depth first.
    static ww::SceneObject* below(const ww::SceneObject& root, std::string_view name) {
        for (ww::Transform* c : root.transform().children()) {
            if (c->object().name() == name) return &c->object();
            if (ww::SceneObject* found = below(c->object(), name)) return found;
        }
        return nullptr;
    }
    ww::SceneObject& button(std::string_view panel, std::string_view name) {
        ww::SceneObject* b = below(object(panel), name);
        if (!b) ADD_FAILURE() << "no button " << name << " in " << panel;
        return b ? *b : object(panel);
    }

    // A click as a player makes it: down and up on the middle of the
    // button's rect, one frame each.
    void press(ww::SceneObject& target) {
        const auto* rect = target.getComponent<ww::RectTransform>();
        ASSERT_NE(rect, nullptr) << target.name();
        const glm::vec2 at = rect->screenRect().center();
        engine.input().pointerDown(0, at);
        engine.frame(kFrame);
        engine.input().pointerUp(0, at);
        engine.frame(kFrame);
    }
    void press(std::string_view panel, std::string_view name) { press(button(panel, name)); }

    // Names of the menu panels shown now.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> out;
        for (const char* p :
             {"MainMenu", "characterSelection", "CustomerDialogue", "levelSelection", "ToolsDialogue",
              "settingsDialogue", "aboutUsDialogue", "RateUsDialogue", "StoreDialogue", "Loading"})
            if (const ww::SceneObject* o = engine.findIncludingInactive(p); o && o->activeSelf())
                out.emplace_back(p);
        return out;
    }

    ww::AdService& ads() { return engine.service<ww::AdService>(); }

    ww::Settings savedSettings_;
    ww::Engine engine;
    RecordingBackend* sounds = nullptr;
    std::vector<std::string> opened;
};

}  // namespace menutest
