/*
 * Starts every test on the consent scene, presses one button of its card, and checks the scene,
 * the stored answer and the page opened. nextLaunch then replays the splash on the same store to
 * see whether the question returns: accepting skips it, declining does not.
 */
#include "menus/ConsentScreen.h"

#include "MenuTestScene.h"
#include "menus/SplashScript.h"

namespace {

using menutest::kFrame;

class ConsentScreenTest : public menutest::MenuTest {
protected:
    ConsentScreenTest() {
        engine.loadSceneNow(scenes::kConsentScene);
        engine.frame(kFrame);
    }
    // The scene the splash goes to at the next launch with the same store.
    std::string nextLaunch() {
        engine.loadSceneNow(scenes::kFirstScene);
        // Waits 0.2 s beyond the splash's own time, so that its scene change has happened.
        run(SplashScript::kSeconds + 0.2);
        return engine.activeSceneName();
    }
};

TEST_F(ConsentScreenTest, AcceptIsRememberedAndOpensTheMainMenu) {
    press("Card", "AcceptButton");
    EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
    EXPECT_EQ(ww::Prefs::getInt("ConsentDialouge", 0), 1);
    EXPECT_EQ(nextLaunch(), scenes::kMainMenuScene);
}

TEST_F(ConsentScreenTest, DeclineOpensTheMainMenuAndAsksAgainNextLaunch) {
    press("Card", "DeclineButton");
    EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
    // Read with -1 as the fallback, which tells a missing key from a stored 0.
    EXPECT_EQ(ww::Prefs::getInt("ConsentDialouge", -1), -1) << "decline must store nothing";
    EXPECT_EQ(nextLaunch(), scenes::kConsentScene);
}

TEST_F(ConsentScreenTest, PrivacyPolicyOpensThePageOfTheSettingsAndTheCardStays) {
    press("Card", "PrivacyPolicyButton");
    EXPECT_EQ(opened, std::vector<std::string>{menutest::kPrivacy});
    run(0.5);
    EXPECT_EQ(engine.activeSceneName(), scenes::kConsentScene);
    EXPECT_EQ(ww::Prefs::getInt("ConsentDialouge", -1), -1);
}

}  // namespace
