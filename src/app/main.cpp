// Command line only: CLI11 is slow to compile, so it stays in this one file.

#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/ManPage.h"
#include "platform/core/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// --help as a player reads it in a terminal: the options in their groups,
// each value named by what it is (FILE, DIR, N, LEVELS), descriptions
// wrapped under 80 columns.
class HelpFormatter : public CLI::Formatter {
public:
    static constexpr std::size_t kNameColumn = 26, kWidth = 80;

    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_items_expected_max() == 0) return {};
        return " " + placeholder(*opt);
    }

    std::string make_option(const CLI::Option* opt, bool positional) const override {
        std::string head = "  " + make_option_name(opt, positional) + make_option_opts(opt);
        std::string out;
        std::string line = head;
        if (head.size() >= kNameColumn) {
            out = head + "\n";
            line = std::string(kNameColumn, ' ');
        } else {
            line.resize(kNameColumn, ' ');
        }
        std::istringstream words(opt->get_description());
        bool first = true;
        for (std::string word; words >> word; first = false) {
            if (!first && line.size() + 1 + word.size() > kWidth) {
                out += line + "\n";
                line = std::string(kNameColumn, ' ');
                first = true;
            }
            if (!first) line += ' ';
            line += word;
        }
        return out + line + "\n";
    }

    // CLI11 appends what a check accepts ("N:INT in [0 - 3]"); only the name
    // of the value is shown, the description gives the rule.
    static std::string placeholder(const CLI::Option& opt) {
        const std::string type = opt.get_type_name();
        return type.substr(0, type.find(':'));
    }
};

constexpr const char* kPlayGroup = "Playing";
constexpr const char* kDataGroup = "Files and folders";
constexpr const char* kBotGroup = "The autoplay bot";
constexpr const char* kInfoGroup = "Information";

// Every option --help lists, for the manual page. The default data directory
// in a description is this machine's; the page names the rule instead.
std::vector<app::ManOption> manOptions(const CLI::App& cli) {
    std::vector<app::ManOption> out;
    const std::pair<std::string, std::string> rules[] = {
        {app::defaultDataDir(), "$XDG_DATA_HOME/wrenchworks"},
        {app::defaultStateDir(), "$XDG_STATE_HOME/wrenchworks"},
        {app::defaultSettingsText(), "$XDG_CONFIG_HOME/wrenchworks/settings.toml"}};
    for (const CLI::Option* opt : cli.get_options()) {
        if (opt->get_group().empty()) continue;  // hidden, as in --help
        std::string text = opt->get_description();
        for (const auto& [here, rule] : rules)
            if (auto at = text.find(here); at != std::string::npos) text.replace(at, here.size(), rule);
        const bool takesValue = opt->get_items_expected_max() > 0;
        out.push_back({opt->get_name(false, true), takesValue ? HelpFormatter::placeholder(*opt) : "", text,
                       opt->get_group()});
    }
    return out;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): only a programmer error or exhausted memory gets here
int main(int argc, char** argv) {
    app::AppOptions o;
    CLI::App cli{"Wrenchworks: repair cars in the garage, then test-drive them."};
    cli.name("wrenchworks");
    cli.formatter(std::make_shared<HelpFormatter>());

    std::string frames, seed, dataDir, settings, screenshot, levels;
    cli.add_flag("--headless", o.headless, "Run without a window or sound (tests, bots)")->group(kPlayGroup);
    auto* framesOpt =
        cli.add_option("--frames", frames, "Stop after N frames (1 or more)")->type_name("N")->group(kPlayGroup);
    auto* seedOpt = cli.add_option("--seed", seed,
                                   "Seed every random choice (0 to 18446744073709551615), for a reproducible run")
                        ->type_name("N")
                        ->group(kPlayGroup);
    auto* dataOpt = cli.add_option("--data-dir", dataDir,
                                   "Folder for the saved game and the log file (default: " + app::defaultDataDir() +
                                       " and the log in " + app::defaultStateDir() + ")")
                        ->type_name("DIR")
                        ->group(kDataGroup);
    auto* settingsOpt = cli.add_option("--settings", settings,
                                       "Settings file (TOML), instead of " + app::defaultSettingsText())
                            ->check(CLI::ExistingFile)
                            ->type_name("FILE")
                            ->group(kDataGroup);
    auto* levelsOpt = cli.add_option("--levels", levels,
                                     "Level file replacing the built-in levels (TOML, see wrenchworks-levels(5))")
                          ->check(CLI::ExistingFile)
                          ->type_name("FILE")
                          ->group(kDataGroup);
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE")
                        ->type_name("FILE")
                        ->group(kDataGroup);
    std::string autoplay, autoplayDirect, mechanic = "male", report;
    int outfit = 0, customer = 0;
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay,
                                       "A bot plays these levels (\"all\", or e.g. 1-3,7) through the menus and "
                                       "reports each; without --data-dir your saved game is left untouched")
                            ->type_name("LEVELS")
                            ->group(kBotGroup);
    auto* directOpt = cli.add_option("--autoplay-direct", autoplayDirect,
                                     "As --autoplay, but each level starts straight in the garage, locked or not "
                                     "(not with --autoplay, --mechanic, --outfit or --customer)")
                          ->type_name("LEVELS")
                          ->group(kBotGroup)
                          ->excludes(autoplayOpt);
    auto* mechanicOpt = cli.add_option("--mechanic", mechanic, "The bot's mechanic: male (default) or female")
                            ->check(CLI::IsMember({"male", "female"}))
                            ->type_name("male|female")
                            ->group(kBotGroup)
                            ->excludes(directOpt);
    auto* outfitOpt = cli.add_option("--outfit", outfit, "The bot's outfit, 0 to 3 (default 0)")
                          ->check(CLI::Range(0, 3))
                          ->type_name("N")
                          ->group(kBotGroup)
                          ->excludes(directOpt);
    auto* customerOpt =
        cli.add_option("--customer", customer, "The female mechanic's customer, 0 to 2 (default: Skip)")
            ->check(CLI::Range(0, 2))
            ->type_name("N")
            ->group(kBotGroup)
            ->excludes(directOpt);
    auto* idleOpt = cli.add_flag("--idle", o.autoplayOptions.idle,
                                 "The bot does nothing after the objective's OK, so each level fails on time")
                        ->group(kBotGroup);
    auto* reportOpt = cli.add_option("--report", report, "Write the autoplay run as JSON to FILE")
                          ->type_name("FILE")
                          ->group(kBotGroup);
    std::string frameLog;
    auto* frameLogOpt =
        cli.add_option("--frame-log", frameLog, "Write every frame's wall time (ms) and scene to FILE at the end")
            ->type_name("FILE")
            ->group(kDataGroup);

    // Made again here so that its group comes last.
    cli.set_help_flag("-h,--help", "Print this help and exit")->group(kInfoGroup);
    cli.set_version_flag("--version", "wrenchworks " + app::versionText(), "Print the version and exit")
        ->group(kInfoGroup);
    // Hidden (no group): the build runs `--man-page DATE` to write the manual page.
    std::string manPageDate;
    auto* manPageOpt = cli.add_option("--man-page", manPageDate, "Print the manual page (troff)")->group("");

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

    if (manPageOpt->count() > 0) {
        std::fputs(app::manPage(manOptions(cli), app::versionText(), manPageDate).c_str(), stdout);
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
