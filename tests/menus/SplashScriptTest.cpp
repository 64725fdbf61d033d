/*
 * Measures how long the splash scene stays and which scene follows it for different stored consent
 * answers. secondsOnSplash steps frames until the active scene changes, and the tests compare that
 * time and the new scene's name with what they expect.
 */
#include "menus/SplashScript.h"

#include "MenuTestScene.h"

namespace {

using menutest::kFrame;

class SplashScriptTest : public menutest::MenuTest {
protected:
    // Seconds of 1/60 s frames from the splash until another scene is in.
    double secondsOnSplash() {
        engine.loadSceneNow(scenes::kFirstScene);
        int frames = 0;
        // The limit of 600 frames is 10 s, so a splash that never ends fails the checks instead of
        // hanging.
        while (engine.activeSceneName() == scenes::kFirstScene && frames < 600) {
            engine.frame(kFrame);
            ++frames;
        }
        return frames * kFrame;
    }
};

TEST_F(SplashScriptTest, FreshStoreShowsTheConsentSceneAfterFourSeconds) {
    const double shown = secondsOnSplash();
    EXPECT_EQ(engine.activeSceneName(), scenes::kConsentScene);
    EXPECT_GE(shown, SplashScript::kSeconds);
    EXPECT_LT(shown, SplashScript::kSeconds + 0.1);
}

TEST_F(SplashScriptTest, OnlyAStoredAcceptanceLeadsStraightToTheMainMenu) {
    const std::vector<std::pair<int, const char*>> cases = {
        {1, scenes::kMainMenuScene}, {0, scenes::kConsentScene}, {2, scenes::kConsentScene}};
    for (const auto& [stored, next] : cases) {
        ww::Prefs::setInt("ConsentDialouge", stored);
        const double shown = secondsOnSplash();
        EXPECT_EQ(engine.activeSceneName(), next) << "ConsentDialouge = " << stored;
        EXPECT_GE(shown, SplashScript::kSeconds) << "ConsentDialouge = " << stored;
    }
}

}  // namespace
