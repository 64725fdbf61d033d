// Command line only: CLI11 is slow to compile, so it stays in this one file.

#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/ManPage.h"
#include "platform/core/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every option --help lists, for the manual page. The default data directory
// in a description is this machine's; the page names the rule instead.
std::vector<app::ManOption> manOptions(const CLI::App& cli) {
    std::vector<app::ManOption> out;
    const std::string here = app::defaultDataDir();
    for (const CLI::Option* opt : cli.get_options()) {
        if (opt->get_group().empty()) continue;  // hidden, as in --help
        std::string text = opt->get_description();
        if (auto at = text.find(here); at != std::string::npos)
            text.replace(at, here.size(), "$XDG_DATA_HOME/wrenchworks");
        const bool takesValue = opt->get_items_expected_max() > 0;
        out.push_back({opt->get_name(false, true), takesValue ? opt->get_type_name() : "", text});
    }
    return out;
}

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
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames (1 or more)")->type_name("N");
    auto* dataOpt = cli.add_option("--data-dir", dataDir,
                                   "Directory for preferences, the log file and screenshots (default: " +
                                       app::defaultDataDir() + ")");
    auto* settingsOpt =
        cli.add_option("--settings", settings, "Settings file (TOML)")->check(CLI::ExistingFile);
    auto* levelsOpt = cli.add_option("--levels", levels, "Level data replacing the built-in levels (TOML)")
                          ->check(CLI::ExistingFile);
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE");
    auto* seedOpt = cli.add_option("--seed", seed,
                                   "Seed every random choice (0 to 18446744073709551615), for a reproducible run")
                       ->type_name("N");
    std::string autoplay, autoplayDirect, mechanic = "male", report;
    int outfit = 0, customer = 0;
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay,
                                       "A bot plays these levels (\"all\", or e.g. 1-3,7) through the menus and "
                                       "reports each; without --data-dir your saved game is left untouched");
    auto* directOpt = cli.add_option("--autoplay-direct", autoplayDirect,
                                     "As --autoplay, but each level starts straight in the garage, locked or not")
                          ->excludes(autoplayOpt);
    auto* mechanicOpt = cli.add_option("--mechanic", mechanic, "The bot's mechanic: male (default) or female")
                            ->check(CLI::IsMember({"male", "female"}))
                            ->excludes(directOpt);
    auto* outfitOpt = cli.add_option("--outfit", outfit, "The bot's outfit, 0 to 3 (default 0)")
                          ->check(CLI::Range(0, 3))
                          ->excludes(directOpt);
    auto* customerOpt =
        cli.add_option("--customer", customer, "The female mechanic's customer, 0 to 2 (default: Skip)")
            ->check(CLI::Range(0, 2))
            ->excludes(directOpt);
    auto* idleOpt = cli.add_flag("--idle", o.autoplayOptions.idle,
                                 "The bot does nothing after the objective's OK, so each level fails on time");
    auto* reportOpt = cli.add_option("--report", report, "Write the autoplay run as JSON to FILE");
    std::string frameLog;
    auto* frameLogOpt =
        cli.add_option("--frame-log", frameLog, "Write every frame's wall time (ms) and scene to FILE at the end");

    cli.set_version_flag("--version", "wrenchworks " + app::versionText(), "Print the version and exit");
    // Hidden (no group): the build runs it to write the manual page.
    bool manPage = false;
    cli.add_flag("--man-page", manPage, "Print the manual page (troff)")->group("");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line and a hint, not the whole help text.
        std::fprintf(stderr, "wrenchworks: %s (see --help)\n", ww::Log::escaped(e.what()).c_str());
        return 2;
    }

    if (manPage) {
        std::fputs(app::manPage(manOptions(cli), app::versionText()).c_str(), stdout);
        return 0;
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
    if (directOpt->count() > 0) {
        o.autoplay = autoplayDirect;
        o.autoplayOptions.throughMenus = false;
    }
    o.autoplayOptions.female = mechanic == "female";
    o.autoplayOptions.outfit = outfit;
    if (customerOpt->count() > 0) o.autoplayOptions.customer = customer;
    o.customerGiven = customerOpt->count() > 0;
    o.mechanicGiven = mechanicOpt->count() > 0 || outfitOpt->count() > 0;
    o.idleGiven = idleOpt->count() > 0;
    if (reportOpt->count() > 0) o.report = report;
    if (frameLogOpt->count() > 0) o.frameLog = frameLog;
    return app::run(o);
}
