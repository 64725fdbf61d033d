// Command line only: CLI11 is slow to compile, so it stays in this one file.

#include "app/App.h"
#include "platform/core/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The whole text as a number of type T, or nothing: no sign the type cannot
// hold (so "-1" is not read as 2^64 - 1), no spaces, nothing left over.
template <class T>
std::optional<T> wholeNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [rest, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || rest != end) return std::nullopt;
    return value;
}

int refuse(const std::string& option, const std::string& value, const char* expected) {
    std::fprintf(stderr, "wrenchworks: %s: \"%s\" is not %s (see --help)\n", option.c_str(),
                 ww::Log::escaped(value).c_str(), expected);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions o;
    CLI::App cli{"Wrenchworks: repair cars in the garage, then test-drive them through the checkpoints."};
    cli.name("wrenchworks");

    std::string frames, seed, dataDir, settings, screenshot, levels;
    cli.add_flag("--headless", o.headless, "Run without a window or sound (tests, bots)");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames (1 or more)");
    auto* dataOpt = cli.add_option("--data-dir", dataDir,
                                   "Directory for preferences, the log file and screenshots (default: " +
                                       app::defaultDataDir() + ")");
    auto* settingsOpt =
        cli.add_option("--settings", settings, "Settings file (TOML)")->check(CLI::ExistingFile);
    auto* levelsOpt = cli.add_option("--levels", levels, "Level data replacing the built-in levels (TOML)")
                          ->check(CLI::ExistingFile);
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE");
    auto* seedOpt = cli.add_option("--seed", seed,
                                   "Seed every random choice (0 to 18446744073709551615), for a reproducible run");
    std::string autoplay;
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay,
                                       "A bot plays these levels (\"all\", or e.g. 1-3,7) and reports each; "
                                       "without --data-dir your saved game is left untouched");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line and a hint, not the whole help text.
        std::fprintf(stderr, "wrenchworks: %s (see --help)\n", ww::Log::escaped(e.what()).c_str());
        return e.get_exit_code() != 0 ? e.get_exit_code() : 2;
    }

    if (framesOpt->count() > 0) {
        const std::optional<long> n = wholeNumber<long>(frames);
        if (!n || *n < 1) return refuse("--frames", frames, "a whole number of 1 or more");
        o.frames = *n;
    }
    if (seedOpt->count() > 0) {
        const std::optional<std::uint64_t> n = wholeNumber<std::uint64_t>(seed);
        if (!n) return refuse("--seed", seed, "a whole number from 0 to 18446744073709551615");
        o.seed = *n;
        o.seedGiven = true;
    }
    if (dataOpt->count() > 0) o.dataDir = dataDir;
    if (settingsOpt->count() > 0) o.settingsFile = settings;
    if (levelsOpt->count() > 0) o.levelsFile = levels;
    if (shotOpt->count() > 0) o.screenshot = screenshot;
    if (autoplayOpt->count() > 0) o.autoplay = autoplay;
    return app::run(o);
}
