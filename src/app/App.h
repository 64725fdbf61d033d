#pragma once
// The application: chooses the backends (window or headless, file or memory
// preferences), loads the settings, registers the scenes and runs the frame
// loop. main() only parses the command line into AppOptions.

#include "bot/AutoplayBot.h"
#include "platform/services/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<long> frames;          // stop after this many frames
    std::optional<std::string> dataDir;  // preferences and the log file
    std::optional<std::string> settingsFile;
    // The settings file was found by the game (beside the web page), not
    // named on the command line: a bad one is shown in the game, as the
    // player's own file is, instead of stopping the run.
    bool settingsFileFound = false;
    std::optional<std::string> levelsFile;
    std::optional<std::string> screenshot;  // PNG of the last frame
    std::optional<std::string> autoplay;    // levels for the bot as the player counts them: "all", "1-3,7"
    bot::AutoplayOptions autoplayOptions;   // throughMenus false: --autoplay-direct
    bool customerGiven = false;             // --customer was on the command line
    bool mechanicGiven = false;             // --mechanic or --outfit was
    bool idleGiven = false;
    std::optional<std::string> report;                       // JSON of the autoplay run
    std::optional<std::string> frameLog;                     // every frame's wall time, written at the end
    std::optional<ww::Settings::Graphics::Quality> quality;  // over the settings file's (the page's address)
    bool frameStats = false;  // the browser logs frame-time medians every 300 frames
    std::uint64_t seed = 0;
    bool seedGiven = false;
    double headlessFrameTime = 1.0 / 60.0;  // simulated seconds per headless frame
};

// Runs the game; returns the process exit code.
int run(const AppOptions& options);

// The saved game's folder: $XDG_DATA_HOME/wrenchworks, or
// ~/.local/share/wrenchworks. A relative XDG value is ignored, as the XDG
// rules ask, here and below.
std::string defaultDataDir();

// The log's folder: $XDG_STATE_HOME/wrenchworks, or ~/.local/state/wrenchworks.
std::string defaultStateDir();

// $XDG_CONFIG_HOME/wrenchworks/settings.toml, or
// ~/.config/wrenchworks/settings.toml; nothing without HOME or XDG_CONFIG_HOME.
std::optional<std::filesystem::path> defaultSettingsFile();
// The same for --help: the path, or a word when there is none.
std::string defaultSettingsText();

}  // namespace app
