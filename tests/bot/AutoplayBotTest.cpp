#include "bot/AutoplayBot.h"

#include "level/LevelData.h"
#include "platform/core/Random.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "state/PlayerOptions.h"
#include "state/StoredControls.h"
#include "ui/CaptionDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The bot plays the real gameplay scene, headless, with a fresh saved game.
class AutoplayBotTest : public ::testing::Test {
protected:
    AutoplayBotTest() : saved_(ww::Settings::active()) {
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        ww::Random::seed(11);
        scenes::registerGameScenes(engine);
    }
    ~AutoplayBotTest() override {
        ww::Canvas::setInterfaceScale(1.0f);
        ww::Settings::setActive(saved_);
        ww::Prefs::install(nullptr);
    }

    // Plays `levels` (counted from 0), each started straight in the garage
    // unless `options` say otherwise; false when the bot has not finished
    // within `minutes` of game time.
    bool play(std::vector<int> levels, double minutes, bot::AutoplayOptions options = direct()) {
        auto& bot = engine.service<bot::AutoplayBot>();
        bot.start(std::move(levels), options, [this](const std::string& line) { lines.push_back(line); });
        // Thirty frames a second: the bot is a steady player, and the
        // sanitizer build plays every level in this file.
        for (long i = 0, n = std::lround(minutes * 60.0 * 30.0); i < n && !bot.finished(); ++i)
            engine.frame(1.0 / 30.0);
        return bot.finished();
    }

    static bot::AutoplayOptions direct() {
        bot::AutoplayOptions o;
        o.throughMenus = false;
        return o;
    }

    ww::Engine engine;
    std::vector<std::string> lines;

private:
    ww::Settings saved_;
};

// Levels 1, 3 and 8 hold every kind of job between them: wheel and test
// drive; light and sticker; engine, dent, paint and test drive. On a fresh
// saved game every sticker and colour is locked, so the bot also watches a
// video to unlock one, as a player must.
TEST_F(AutoplayBotTest, PlaysEveryKindOfJobToTheEndOfTheLevel) {
    ASSERT_TRUE(play({0, 2, 7}, 20.0)) << (lines.empty() ? "" : lines.back());
    const auto& results = engine.service<bot::AutoplayBot>().results();
    ASSERT_EQ(results.size(), 3u);
    for (const bot::LevelResult& r : results) EXPECT_TRUE(r.completed()) << r.level + 1 << ": " << r.outcome;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("level 1: completed in ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("level 3: completed in ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("level 8: completed in ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("summary: 3 completed, 0 failed, 0 locked, of 3 levels", 0), 0u) << lines[3];
    EXPECT_TRUE(engine.service<bot::AutoplayBot>().allAsAsked());
    // What the levels left in the saved game, as a player would have it.
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 1);
    EXPECT_EQ(ww::Prefs::getInt("Stickersunlock0", 0), 1);
}

// Every option a player can set, with walking rebound to I J K L: the bot
// presses the bound keys, so it plays as that player would.
TEST_F(AutoplayBotTest, FinishesALevelWithEveryOptionOnAndWalkingRebound) {
    ww::Prefs::setInt(MyPlayerPrefs::Customerbill, 500);
    PlayerOptions::setTimer(PlayerOptions::Timer::relaxed);
    PlayerOptions::setUiScale(150);
    PlayerOptions::setCaptions(true);
    ww::ActionMap map = StoredControls::load();
    for (auto [action, k] : {std::pair{"walk_forward", ww::Key::I},
                             {"walk_left", ww::Key::J},
                             {"walk_back", ww::Key::K},
                             {"walk_right", ww::Key::L}})
        ASSERT_EQ(StoredControls::choose(map, action, ww::InputControl::ofKey(k)), "");

    ASSERT_TRUE(play({0}, 10.0)) << (lines.empty() ? "" : lines.back());

    EXPECT_TRUE(engine.service<bot::AutoplayBot>().allAsAsked()) << lines.front();
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0), 1000);  // the same bill
    EXPECT_TRUE(engine.input().actions().uses("walk_forward", ww::InputControl::ofKey(ww::Key::I)));
    EXPECT_EQ(ww::Canvas::interfaceScale(), 1.5f);
    const CaptionDisplay* captions = CaptionDisplay::find();
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->caption(), "[Fanfare: level complete]");
}

// Through the menus at the largest interface size, in the smallest window
// and a large one, both mechanics: the bot presses each button where it is
// drawn (the female one passes the customer dialog too).
TEST_F(AutoplayBotTest, FindsTheMenusButtonsWhereTheyAreDrawnAtAnyInterfaceAndWindowSize) {
    ww::Settings settings = ww::Settings::active();
    settings.accessibility.uiScale = 150;  // as a settings file gives it
    ww::Settings::setActive(settings);
    for (const glm::vec2 window : {glm::vec2(1280.0f, 720.0f), glm::vec2(1920.0f, 1080.0f)})
        for (const bool female : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + (female ? ", female" : ", male"));
            ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
            MyGameConstants::resetForNewRun();
            lines.clear();
            engine.input().setWindowSize(window);
            bot::AutoplayOptions options;
            options.female = female;
            options.customer = 1;
            ASSERT_TRUE(play({0}, 10.0)) << (lines.empty() ? "" : lines.back());
            EXPECT_TRUE(engine.service<bot::AutoplayBot>().allAsAsked()) << lines.front();
            EXPECT_EQ(ww::Canvas::interfaceScale(), 1.5f);
            EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 1);
        }
}

// The built-in levels are meant to be finished by someone who knows the
// game: each one, played in turn from a fresh saved game, ends complete
// within its time limit. Five at a time, so the three parts run side by side.
class EveryLevel : public AutoplayBotTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, CanBeFinishedInTime) {
    std::vector<int> five;
    for (int i = GetParam(); i < GetParam() + 5; ++i) five.push_back(i);
    ASSERT_TRUE(play(five, 30.0)) << (lines.empty() ? "" : lines.back());
    for (const bot::LevelResult& r : engine.service<bot::AutoplayBot>().results())
        EXPECT_TRUE(r.completed()) << "level " << r.level + 1 << ": " << r.outcome;
    EXPECT_EQ(lines.back().rfind("summary: 5 completed, 0 failed", 0), 0u) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(FromLevel, EveryLevel, ::testing::Values(0, 5, 10),
                         [](const auto& info) { return std::to_string(info.param + 1); });

// With no video to be had the locked sticker cannot be chosen: that level
// is given up with a line saying where, and the run goes on. Through the
// menus the bot first leaves the level as a player would: it closes the
// sticker dialog, pauses and presses Home.
TEST_F(AutoplayBotTest, ALevelThatCannotBeFinishedIsGivenUpAndTheRunGoesOn) {
    ww::Settings s = ww::Settings::active();
    s.ads.fill = {ww::AdFill::Mode::never, 1};
    ww::Settings::setActive(s);
    ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, 2);  // a saved game with level 3 open
    for (const bool throughMenus : {false, true}) {
        SCOPED_TRACE(throughMenus ? "through the menus" : "straight into the garage");
        bot::AutoplayOptions options;
        options.throughMenus = throughMenus;
        lines.clear();

        ASSERT_TRUE(play({2, 0}, 10.0, options));

        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("level 3: failed: stuck taking the tool for Stickering;", 0), 0u)
            << lines[0];
        EXPECT_EQ(lines[1].rfind("level 1: completed in ", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2].rfind("summary: 1 completed, 1 failed, 0 locked, of 2 levels", 0), 0u) << lines[2];
        EXPECT_FALSE(engine.service<bot::AutoplayBot>().allAsAsked());
    }
}

// Through the menus a locked outfit needs a video; with none to be had the
// bot says it stuck in the menus, having written nothing itself.
TEST_F(AutoplayBotTest, ALockedOutfitWithNoVideoStopsTheBotInTheMenus) {
    ww::Settings s = ww::Settings::active();
    s.ads.fill = {ww::AdFill::Mode::never, 1};
    ww::Settings::setActive(s);
    bot::AutoplayOptions menus;
    menus.outfit = 1;

    ASSERT_TRUE(play({0}, 5.0, menus));

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "level 1: failed: stuck in the menus; coins 500, LevelsUnlocked 0");
    EXPECT_EQ(ww::Prefs::getInt("CharacterUnlocked1", 0), 0);
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 0);
    EXPECT_FALSE(engine.service<bot::AutoplayBot>().allAsAsked());
    // Its last input was a click on Watch video, made as a mouse user makes
    // one: the touch controls stay hidden as they would for a player at a desk.
    EXPECT_EQ(engine.input().lastDevice(), ww::InputDevice::keyboardMouse);
}

}  // namespace
