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
    // from_chars reports the first character it did not use. "12x" stops at the x and is refused
    // by the `rest != end` test; an empty text or a value too large for T sets `ec`. A signed T
    // still accepts "-1", so the caller has to check the range.
    T value{};
    const char* end = text.data() + text.size();
    const auto [rest, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || rest != end) return std::nullopt;
    return value;
}

// Returns the exit status so that main() can report and leave in one statement. For --frames 0 the
// line reads: wrenchworks: --frames: "0" is not a whole number of 1 or more (see --help).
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

    // CLI11 puts a blank line both after a group and before the next one's
    // heading; one is enough.
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        std::string out = CLI::Formatter::make_help(app, std::move(name), mode);
        for (std::size_t at; (at = out.find("\n\n\n")) != std::string::npos;) out.erase(at, 1);
        return out;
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

// The values as typed, and the options that say whether each was given.
struct CommandLine {
    std::string frames, seed, dataDir, settings, screenshot, levels;
    std::string autoplay, autoplayDirect, mechanic = "male", report, frameLog, manPageDate;
    int outfit = 0, customer = 0;
    CLI::Option *framesOpt = nullptr, *seedOpt = nullptr, *dataOpt = nullptr, *settingsOpt = nullptr,
                *levelsOpt = nullptr, *shotOpt = nullptr;
    CLI::Option *autoplayOpt = nullptr, *directOpt = nullptr, *mechanicOpt = nullptr, *outfitOpt = nullptr,
                *customerOpt = nullptr, *idleOpt = nullptr, *reportOpt = nullptr;
    CLI::Option *frameLogOpt = nullptr, *manPageOpt = nullptr;
};

void addPlayOptions(CLI::App& cli, CommandLine& c, app::AppOptions& o) {
    cli.add_flag("--headless", o.headless, "Run without a window or sound (tests, bots)")->group(kPlayGroup);
    c.framesOpt = cli.add_option("--frames", c.frames, "Stop after N frames (1 or more)")
                      ->type_name("N")
                      ->group(kPlayGroup);
    c.seedOpt = cli.add_option("--seed", c.seed,
                               "Seed every random choice (0 to 18446744073709551615), for a reproducible run")
                    ->type_name("N")
                    ->group(kPlayGroup);
    c.dataOpt =
        cli.add_option("--data-dir", c.dataDir,
                       "Folder for the saved game and the log file (default: " + app::defaultDataDir() +
                           " and the log in " + app::defaultStateDir() + ")")
            ->type_name("DIR")
            ->group(kDataGroup);
    c.settingsOpt = cli.add_option("--settings", c.settings,
                                   "Settings file (TOML), instead of " + app::defaultSettingsText())
                        ->check(CLI::ExistingFile)
                        ->type_name("FILE")
                        ->group(kDataGroup);
    c.levelsOpt = cli.add_option("--levels", c.levels,
                                 "Level file replacing the built-in levels (TOML, see wrenchworks-levels(5))")
                      ->check(CLI::ExistingFile)
                      ->type_name("FILE")
                      ->group(kDataGroup);
    c.shotOpt = cli.add_option("--screenshot", c.screenshot, "Write a PNG of the last frame to FILE")
                    ->type_name("FILE")
                    ->group(kDataGroup);
}

void addBotOptions(CLI::App& cli, CommandLine& c, app::AppOptions& o) {
    c.autoplayOpt = cli.add_option("--autoplay", c.autoplay,
                                   "A bot plays these levels (\"all\", or e.g. 1-3,7) through the menus and "
                                   "reports each; without --data-dir your saved game is left untouched")
                        ->type_name("LEVELS")
                        ->group(kBotGroup);
    c.directOpt = cli.add_option("--autoplay-direct", c.autoplayDirect,
                                 "As --autoplay, but each level starts straight in the garage, locked or not "
                                 "(not with --autoplay, --mechanic, --outfit or --customer)")
                      ->type_name("LEVELS")
                      ->group(kBotGroup)
                      ->excludes(c.autoplayOpt);
    c.mechanicOpt = cli.add_option("--mechanic", c.mechanic, "The bot's mechanic: male (default) or female")
                        ->check(CLI::IsMember({"male", "female"}))
                        ->type_name("male|female")
                        ->group(kBotGroup)
                        ->excludes(c.directOpt);
    c.outfitOpt = cli.add_option("--outfit", c.outfit, "The bot's outfit, 0 to 3 (default 0)")
                      ->check(CLI::Range(0, 3))
                      ->type_name("N")
                      ->group(kBotGroup)
                      ->excludes(c.directOpt);
    c.customerOpt =
        cli.add_option("--customer", c.customer, "The female mechanic's customer, 0 to 2 (default: Skip)")
            ->check(CLI::Range(0, 2))
            ->type_name("N")
            ->group(kBotGroup)
            ->excludes(c.directOpt);
    c.idleOpt = cli.add_flag("--idle", o.autoplayOptions.idle,
                             "The bot does nothing after the objective's OK, so each level fails on time")
                    ->group(kBotGroup);
    c.reportOpt = cli.add_option("--report", c.report, "Write the autoplay run as JSON to FILE")
                      ->type_name("FILE")
                      ->group(kBotGroup);
}

// Declared after the bot's options, in this order, so that --help and the
// manual page list them as they always have.
void addLastOptions(CLI::App& cli, CommandLine& c) {
    c.frameLogOpt = cli.add_option("--frame-log", c.frameLog,
                                   "Write every frame's wall time (ms) and scene to FILE at the end")
                        ->type_name("FILE")
                        ->group(kDataGroup);

    // Made again here so that its group comes last.
    cli.set_help_flag("-h,--help", "Print this help and exit")->group(kInfoGroup);
    cli.set_version_flag("--version", "wrenchworks " + app::versionText(), "Print the version and exit")
        ->group(kInfoGroup);
    // Hidden (no group): the build runs `--man-page DATE` to write the manual page.
    c.manPageOpt = cli.add_option("--man-page", c.manPageDate, "Print the manual page (troff)")->group("");
}

// Copies what was given into `o`; the exit status when a value is refused.
std::optional<int> readValues(const CommandLine& c, app::AppOptions& o) {
    if (c.framesOpt->count() > 0) {
        const std::optional<long> n = wholeNumber<long>(c.frames);
        if (!n || *n < 1) return refuse("--frames", c.frames, "a whole number of 1 or more");
        o.frames = *n;
    }
    if (c.seedOpt->count() > 0) {
        const std::optional<std::uint64_t> n = wholeNumber<std::uint64_t>(c.seed);
        if (!n) return refuse("--seed", c.seed, "a whole number from 0 to 18446744073709551615");
        o.seed = *n;
        o.seedGiven = true;
    }
    if (c.dataOpt->count() > 0) o.dataDir = c.dataDir;
    if (c.settingsOpt->count() > 0) o.settingsFile = c.settings;
    if (c.levelsOpt->count() > 0) o.levelsFile = c.levels;
    if (c.shotOpt->count() > 0) o.screenshot = c.screenshot;
    if (c.autoplayOpt->count() > 0) o.autoplay = c.autoplay;
    if (c.directOpt->count() > 0) {
        o.autoplay = c.autoplayDirect;
        o.autoplayOptions.throughMenus = false;
    }
    o.autoplayOptions.female = c.mechanic == "female";
    o.autoplayOptions.outfit = c.outfit;
    if (c.customerOpt->count() > 0) o.autoplayOptions.customer = c.customer;
    o.customerGiven = c.customerOpt->count() > 0;
    o.mechanicGiven = c.mechanicOpt->count() > 0 || c.outfitOpt->count() > 0;
    o.idleGiven = c.idleOpt->count() > 0;
    if (c.reportOpt->count() > 0) o.report = c.report;
    if (c.frameLogOpt->count() > 0) o.frameLog = c.frameLog;
    return std::nullopt;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): only a programmer error or exhausted memory gets here
int main(int argc, char** argv) {
    app::AppOptions o;
    CommandLine c;
    CLI::App cli{"Wrenchworks: repair cars in the garage, then test-drive them."};
    cli.name("wrenchworks");
    cli.formatter(std::make_shared<HelpFormatter>());
    addPlayOptions(cli, c, o);
    addBotOptions(cli, c, o);
    addLastOptions(cli, c);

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

    if (c.manPageOpt->count() > 0) {
        std::fputs(app::manPage(manOptions(cli), app::versionText(), c.manPageDate).c_str(), stdout);
        return 0;
    }
    if (const std::optional<int> refused = readValues(c, o)) return *refused;
    return app::run(o);
}
