/*
 * Checks two tool shops: the ToolsSelection panel inside the panels menu, and the Toolsunlock
 * variant in a small scene built here. A purchase is followed to the places it must reach: the
 * stored total, the coin labels, the tool's own key and the state of its tile. Opening a shop
 * loads its scene again, so what it shows then comes from the preferences. A test that needs a
 * certain total must therefore store it before opening.
 */
#include "menus/ToolsSelection.h"
#include "menus/Toolsunlock.h"

#include "MenuPanelsScene.h"
#include "platform/ui/Button.h"
#include "state/MyPlayerPrefs.h"

namespace {

using menutest::kFrame;

class ToolsSelectionTest : public menutest::PanelsTest {
protected:
    mainMenuHandler& openShop() {
        mainMenuHandler& menu = enterMainMenu();
        menu.showToolsMenu();
        // The panel has just been activated, so it gets one frame before anything is read from it.
        engine.frame(kFrame);
        return menu;
    }
    // Falls back to the default total, so an untouched store counts as holding that many coins.
    int coins() { return ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins); }
    std::string shopCoins() { return textOf("ToolsDialogue", "CoinsText"); }
    // The main menu is hidden while the shop is open, so inactive objects are searched too.
    // CoinsText is the only text this scene puts there.
    std::string menuCoins() { return object("MainMenu").getComponentInChildren<ww::Text>(true)->text(); }

    // The tests meet two states: {true, false, true} is a tool for sale and {false, true, false}
    // an owned one.
    struct Tile {
        bool locked;  // child 0 shown
        bool interactable, buyShown;
        bool operator==(const Tile&) const = default;
    };
    Tile tile(int k) {
        ww::SceneObject& t = button("ToolsDialogue", "Tool" + std::to_string(k));
        return {t.child(0)->activeSelf(), t.getComponent<ww::Button>()->interactable,
                shown("ToolsDialogue", "Buy" + std::to_string(k))};
    }
};

TEST_F(ToolsSelectionTest, FreshInstallBuysAToolAtOrBelowTheDefaultTotal) {
    for (int k = 0; k < 3; ++k) {
        // Guards the premise: if a price rises above the default total, the test stops here and
        // not at a puzzling later check.
        ASSERT_LE(scenes::kToolPrices[k], MyPlayerPrefs::Default_coins);
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        openShop();
        ASSERT_EQ(tile(k), (Tile{true, false, true}));

        press("ToolsDialogue", "Buy" + std::to_string(k));

        const int left = MyPlayerPrefs::Default_coins - scenes::kToolPrices[k];
        EXPECT_EQ(coins(), left) << "tool " << k;
        EXPECT_EQ(shopCoins(), std::to_string(left));
        EXPECT_EQ(menuCoins(), std::to_string(left));
        EXPECT_EQ(ww::Prefs::getInt(ToolShopPanel::toolKey(k), 0), 1);
        EXPECT_EQ(tile(k), (Tile{false, true, false}));
        EXPECT_FALSE(object("NotEnoughCoins").activeSelf());
    }
}

TEST_F(ToolsSelectionTest, ATotalOneCoinShortOpensThePopupAndChangesNothing) {
    struct Case {
        int tool, total;
    };
    // Tool 3 is tried with the default total, which must be below its price; tools 2 and 0 are
    // tried with exactly one coin too few.
    for (const Case c : {Case{3, MyPlayerPrefs::Default_coins}, Case{2, scenes::kToolPrices[2] - 1},
                         Case{0, scenes::kToolPrices[0] - 1}}) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        // The default total is left unstored, so that case also covers a shop working from the
        // fallback value.
        if (c.total != MyPlayerPrefs::Default_coins) ww::Prefs::setInt(MyPlayerPrefs::Total_coins, c.total);
        openShop();

        press("ToolsDialogue", "Buy" + std::to_string(c.tool));

        EXPECT_TRUE(button("ToolsDialogue", "NotEnoughCoins").activeSelf()) << "tool " << c.tool;
        EXPECT_EQ(coins(), c.total);
        EXPECT_EQ(shopCoins(), std::to_string(c.total));
        EXPECT_EQ(ww::Prefs::getInt(ToolShopPanel::toolKey(c.tool), 0), 0);
        EXPECT_EQ(tile(c.tool), (Tile{true, false, true}));
        press("NotEnoughCoins", "OkButton");
        EXPECT_FALSE(button("ToolsDialogue", "NotEnoughCoins").activeSelf());
    }
}

TEST_F(ToolsSelectionTest, ABoughtToolIsOwnedAfterTheMenuReloads) {
    openShop();
    press("ToolsDialogue", "Buy1");

    // The store is kept and only the scene is new, so ownership can come back only through the
    // preferences.
    openShop();

    EXPECT_EQ(tile(1), (Tile{false, true, false}));
    EXPECT_EQ(tile(0), (Tile{true, false, true}));
    const std::string left = std::to_string(MyPlayerPrefs::Default_coins - scenes::kToolPrices[1]);
    EXPECT_EQ(shopCoins(), left);
    EXPECT_EQ(menuCoins(), left);
    // The log counts tools from one: index 1, just bought, appears as ChTool2, and index 0 as
    // ChTool1.
    EXPECT_TRUE(ww::Log::contains("ChTool2:1"));
    EXPECT_TRUE(ww::Log::contains("ChTool1:0"));
}

TEST_F(ToolsSelectionTest, ToolNumbersOutsideTheShopBuyNothing) {
    openShop();
    auto& shop = *object("ToolsDialogue").getComponent<ToolsSelection>();

    // Called directly, since the tiles only cover 0 to 3; 4 is the first number past them.
    for (int toolnum : {4, -1, 100}) shop.Buy_tool(toolnum);

    EXPECT_EQ(coins(), MyPlayerPrefs::Default_coins);
    EXPECT_FALSE(object("NotEnoughCoins").activeSelf());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(tile(k), (Tile{true, false, true})) << k;
    EXPECT_EQ(ww::Prefs::getInt("Tool5", 0) + ww::Prefs::getInt("Tool0", 0), 0);
}

// The confirming variant, laid out by hand: each Tools[k] is the lock overlay.
void buildUnlockShop(ww::Scene& scene) {
    ww::Engine& e = scene.engine();
    ww::SceneObject& panel = e.createObject("UnlockShop");
    auto& shop = panel.addComponent<Toolsunlock>();
    for (int k = 0; k < 2; ++k) {
        shop.Tools.emplace_back(&e.createObject("Overlay" + std::to_string(k), &panel));
        shop.buy_btn.emplace_back(&e.createObject("Buy" + std::to_string(k), &panel));
    }
    // The prices lie on either side of the 500 coins of a fresh install, so one tool can be bought
    // and the other cannot.
    shop.Tools_prices = {100, 900};
    shop.Coins_popup = &e.createObject("Popup", &panel);
    shop.Coins_popup->setActive(false);
    shop.BuyToolPanel = &e.createObject("Bought", &panel);
    shop.BuyToolPanel->setActive(false);
    shop.coinstext = &e.createObject("Coins", &panel).addComponent<ww::Text>();
}

TEST_F(ToolsSelectionTest, UnlockVariantKeepsTheOverlayUntilTheNextOpening) {
    engine.registerScene("UnlockShop", buildUnlockShop);
    // Each call replaces the scene, so a pointer from an earlier call must not be used after the
    // next one.
    auto load = [&] {
        engine.loadSceneNow("UnlockShop");
        engine.frame(kFrame);
        return object("UnlockShop").getComponent<Toolsunlock>();
    };
    Toolsunlock* shop = load();
    // Drops the lines of the first load, so those checked at the end come from the purchases or
    // the second load.
    ww::Log::clearRecent();

    shop->Buy_tool(1);
    EXPECT_TRUE(object("Popup").activeSelf()) << "900 is more than the 500 of a fresh install";
    // 500 - 100 leaves 400. The buy button goes at once, but the overlay stays until the shop is
    // loaded again.
    shop->Buy_tool(0);

    EXPECT_TRUE(object("Bought").activeSelf());
    EXPECT_TRUE(object("Overlay0").activeSelf());
    EXPECT_FALSE(object("Buy0").activeSelf());
    EXPECT_EQ(shop->coinstext->text(), "400");
    EXPECT_EQ(coins(), 400);

    load();
    EXPECT_FALSE(object("Overlay0").activeSelf());
    EXPECT_FALSE(object("Buy0").activeSelf());
    EXPECT_TRUE(object("Overlay1").activeSelf());
    EXPECT_TRUE(object("Buy1").activeSelf());
    // The second load meets one owned and one locked tool, so the lines of both cases must appear.
    for (const char* line : {"ChTool1:1", "unlocked", "ChTool2:0", "if locked"})
        EXPECT_TRUE(ww::Log::contains(line)) << line;
}

}  // namespace
