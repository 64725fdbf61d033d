/*
 * Checks how the accessibility options are resolved: a stored choice first, then the active
 * settings, with a stored value outside the choices skipped and logged. A choice takes effect as
 * soon as it is set, and the interface scale also reaches the canvas at once.
 */
#include "state/PlayerOptions.h"

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlayerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>()); }
    void TearDown() override {
        // Settings and canvas scale are process-wide as well; left changed, they would leak into
        // later tests.
        ww::Prefs::uninstall();
        ww::Settings::setActive(ww::Settings::defaults());
        ww::Canvas::setInterfaceScale(1.0f);
    }
};

TEST_F(PlayerOptionsTest, NothingSetPlaysByTheRules) {
    EXPECT_EQ(PlayerOptions::current(), ww::Settings::Accessibility{});
    EXPECT_EQ(PlayerOptions::timeLimitFactor(), 1.0f);
    EXPECT_TRUE(PlayerOptions::countdownOn());
}

TEST_F(PlayerOptionsTest, AChoiceOverridesTheFileUntilReset) {
    ww::Settings file = ww::Settings::defaults();
    // In order: timer, interface scale in percent, captions. Each differs from what is chosen
    // below, so an override can't pass by coincidence.
    file.accessibility = {PlayerOptions::Timer::off, 125, true};
    ww::Settings::setActive(file);
    EXPECT_FALSE(PlayerOptions::countdownOn());

    PlayerOptions::setTimer(PlayerOptions::Timer::relaxed);
    PlayerOptions::setUiScale(150);
    PlayerOptions::setCaptions(false);
    EXPECT_EQ(PlayerOptions::current(),
              (ww::Settings::Accessibility{PlayerOptions::Timer::relaxed, 150, false}));
    EXPECT_EQ(PlayerOptions::timeLimitFactor(), 1.5f);
    EXPECT_EQ(ww::Canvas::interfaceScale(), 1.5f);

    // Clearing the choices brings back the settings' 125 percent, and the canvas follows to 1.25.
    PlayerOptions::resetToDefaults();
    EXPECT_EQ(PlayerOptions::current(), file.accessibility);
    EXPECT_EQ(ww::Canvas::interfaceScale(), 1.25f);
}

TEST_F(PlayerOptionsTest, AStoredValueOutsideTheChoicesIsIgnoredWithALogLine) {
    // Written straight to the store, past the setters, as a damaged save would hold them.
    ww::Prefs::setInt(PlayerOptions::kUiScaleKey, 300);
    ww::Prefs::setInt(PlayerOptions::kTimerKey, 7);

    EXPECT_EQ(PlayerOptions::current(), ww::Settings::Accessibility{});
    EXPECT_TRUE(ww::Log::contains("OptionUiScale holds 300"));
    EXPECT_TRUE(ww::Log::contains("OptionTimer holds 7"));
}

}  // namespace
