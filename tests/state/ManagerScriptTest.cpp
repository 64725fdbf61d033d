/*
 * Checks how the two Instance() lookups behave as their objects come and go: ManagerScript keeps
 * its first copy across scene loads, while GameDelegates follows whichever object currently
 * exists.
 */
#include "state/GameDelegates.h"
#include "state/ManagerScript.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Runs on every load of the scene it is registered for, so each load adds another manager with its
// own text.
void managedScene(ww::Scene& s) {
    auto& holder = s.create("Manager");
    auto& text = s.create("CoinsText").addComponent<ww::Text>();
    holder.addComponent<ManagerScript>().CoinsTxt = text;
}

TEST(ManagerScript, FirstSurvivesLoadsAndASecondCopyRemovesItself) {
    ww::Engine engine;
    engine.registerScene("A", managedScene);
    engine.loadSceneNow("A");
    ManagerScript* first = ManagerScript::Instance();
    ASSERT_NE(first, nullptr);

    engine.loadSceneNow("A");  // the new scene brings a second ManagerScript
    // The second copy may take until the end of this frame to go, so the count comes after it.
    engine.frame(0.02);

    EXPECT_EQ(ManagerScript::Instance(), first);
    EXPECT_EQ(engine.findAll<ManagerScript>().size(), 1u);
}

TEST(ManagerScript, CoinsShowInItsText) {
    ww::Engine engine;
    engine.registerScene("A", managedScene);
    engine.loadSceneNow("A");
    ManagerScript::Instance()->setCoins(750);
    EXPECT_EQ(ManagerScript::Instance()->Coins(), 750);
    EXPECT_EQ(engine.findFirst<ww::Text>()->text(), "750");
}

TEST(GameDelegates, InstanceFindsFirstActiveAndRefreshesWhenGone) {
    ww::Engine engine;
    auto& a = engine.createObject("a");
    a.addComponent<GameDelegates>();
    EXPECT_EQ(GameDelegates::Instance(), a.getComponent<GameDelegates>());

    engine.destroy(a);
    engine.frame(0.02);
    EXPECT_EQ(GameDelegates::Instance(), nullptr);

    // The lookup has just returned null, and that result must not stick once a new component
    // appears.
    auto& b = engine.createObject("b").addComponent<GameDelegates>();
    EXPECT_EQ(GameDelegates::Instance(), &b);
}

}  // namespace
