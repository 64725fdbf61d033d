/*
 * Turns a TOML settings text into a Settings value, starting from built-in defaults so that a key
 * the text leaves out keeps its default. Settings::load reads the file under a size cap and hands
 * the text to Settings::parse, where a Checker walks the document and finds the reader for each
 * key in schema(). A reader writes its field only when the value is good and otherwise returns a
 * message. Those messages gather in one report, and a single fault refuses the whole result. A
 * parsed result takes effect only once a caller passes it to setActive.
 */
#include "platform/services/Settings.h"

#include "platform/input/ActionMap.h"
#include "platform/services/TomlFaults.h"
#include "platform/services/WebPages.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace ww {
namespace {

// A made-up key of the stated form: the stand-in service accepts any.
constexpr std::string_view kDefaultAppKey = "8eb834b1661213268a4dbfc2772b4d207420c8905367f39d";
// The defaults do not pass through readAppKey, so the length it demands is checked here at compile
// time. The digits are not checked.
static_assert(kDefaultAppKey.size() == 48);

// Settings files are a few hundred bytes; anything this large is the wrong file.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// A value's problem, without the "[table] key" it is about; empty when fine.
using Problem = std::string;

// Used when the node has the wrong type. A value of the right type but out of range gets the
// expectation without the kind, since the type is not the problem.
Problem wrongType(std::string_view expectation, const toml::node& node) {
    return std::string(expectation) + " (got " + TomlFaults::kindOf(node) + ")";
}

// TOML keeps 2 and 2.0 as different types; both are accepted here so that a player may write whole
// seconds without a decimal point.
std::optional<double> numberOf(const toml::node& node) {
    if (const auto* i = node.as_integer()) return static_cast<double>(i->get());
    if (const auto* f = node.as_floating_point()) return f->get();
    return std::nullopt;
}

// The lower bound is inclusive only when minAllowed is true. load_delay passes 0, true, 60, so 0
// is accepted; video_seconds passes 0, false, 600, so 0 fails and the message reads "above 0 and
// at most 600".
Problem readSeconds(const toml::node& node, double& out, double min, bool minAllowed, double max) {
    std::ostringstream expectation;
    expectation << "must be a number of seconds " << (minAllowed ? "from " : "above ") << min
                << (minAllowed ? " to " : " and at most ") << max;
    const std::optional<double> value = numberOf(node);
    if (!value) return wrongType(expectation.str(), node);
    // Written so that NaN fails too.
    const bool aboveMin = minAllowed ? *value >= min : *value > min;
    // TOML allows nan and inf. A comparison with NaN is false, so the negated condition rejects
    // it, while inf fails the upper bound. Testing for "below min or above max" instead would let
    // NaN through.
    if (!(aboveMin && *value <= max)) return expectation.str();
    out = *value;
    return {};
}

// Only a TOML integer is taken: 1280.0 is reported as the wrong type, not rounded. The limits are
// repeated in the message text, so both have to change together.
Problem readPixels(const toml::node& node, int& out) {
    constexpr std::int64_t kMin = 320, kMax = 7680;
    std::string expectation = "must be a whole number of pixels from 320 to 7680";
    const auto* value = node.as_integer();
    if (!value) return wrongType(expectation, node);
    // Compared as 64-bit values before the cast, so a huge number is refused here and cannot wrap
    // into the valid range of an int.
    if (value->get() < kMin || value->get() > kMax) return expectation;
    out = static_cast<int>(value->get());
    return {};
}

Problem readBool(const toml::node& node, bool& out) {
    const auto* value = node.as_boolean();
    if (!value) return wrongType("must be true or false", node);
    out = value->get();
    return {};
}

// The string's text, or nullptr after filling `problem` when it is no string.
const std::string* textOf(const toml::node& node, std::string_view expectation, Problem& problem) {
    const auto* value = node.as_string();
    if (!value) problem = wrongType(expectation, node);
    // The pointer leads into the node, so it lasts only as long as the parsed document. Readers
    // copy the text into their field before returning.
    return value ? &value->get() : nullptr;
}

Problem readWebAddress(const toml::node& node, std::string& out) {
    constexpr std::string_view expectation =
        "must be an http:// or https:// address with a host name and no spaces";
    Problem problem;
    const std::string* text = textOf(node, expectation, problem);
    if (!text) return problem;
    if (!WebPages::isWebAddress(*text)) return std::string(expectation);
    out = *text;
    return {};
}

Problem readAppKey(const toml::node& node, std::string& out) {
    constexpr std::string_view expectation = "must be 48 lower-case hexadecimal digits";
    Problem problem;
    const std::string* text = textOf(node, expectation, problem);
    if (!text) return problem;
    // all_of is true for an empty string, so an empty key is refused by the length test alone and
    // reported as "got 0 characters". The message gives the length and whether the digits are
    // wrong, but not the key itself.
    const bool hex = std::all_of(text->begin(), text->end(),
                                 [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (text->size() != 48 || !hex) {
        return std::string(expectation) + " (got " + std::to_string(text->size()) + " characters" +
               (hex ? "" : ", not all of them 0-9 or a-f") + ")";
    }
    out = *text;
    return {};
}

// The one setting that takes either a number or a word, so both types are tried before the type is
// called wrong. With "always" and "never" the count is set to 1 merely to fill the field;
// AdFill::fills does not look at it in those modes.
Problem readFill(const toml::node& node, AdFill& out) {
    constexpr std::string_view expectation =
        "must be \"always\", \"never\" or a whole number N of at least 1 (every Nth request fills)";
    if (const auto* every = node.as_integer()) {
        if (every->get() < 1 || every->get() > 1'000'000) return std::string(expectation);
        out = {AdFill::Mode::everyNth, static_cast<int>(every->get())};
        return {};
    }
    if (const auto* word = node.as_string()) {
        if (word->get() == "always")
            out = {AdFill::Mode::always, 1};
        else if (word->get() == "never")
            out = {AdFill::Mode::never, 1};
        else
            return std::string(expectation);
        return {};
    }
    return wrongType(expectation, node);
}

Problem readVendorName(const toml::node& node, std::string& out) {
    constexpr std::string_view expectation = "must be a name of 1 to 100 characters on one line";
    Problem problem;
    const std::string* text = textOf(node, expectation, problem);
    if (!text) return problem;
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names with
    // accents, would be negative there and count as control characters.
    const bool printable = std::none_of(
        text->begin(), text->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (text->empty() || text->size() > 100 || !printable) return std::string(expectation);
    out = *text;
    return {};
}

// Needs at least one dot and no empty part: "com.example" passes, while "com", ".com.example" and
// "com..example" fail. The empty test comes first because front() and back() must not be called on
// an empty view.
bool isBundleIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.find('.') == std::string_view::npos) return false;
    if (id.front() == '.' || id.back() == '.' || id.find("..") != std::string_view::npos) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '_' || c == '-';
    });
}

Problem readBundle(const toml::node& node, std::string& out) {
    constexpr std::string_view expectation =
        "must be a reverse-DNS identifier such as com.example.vendor "
        "(letters, digits, '_' and '-' in parts joined by '.')";
    Problem problem;
    const std::string* text = textOf(node, expectation, problem);
    if (!text) return problem;
    if (!isBundleIdentifier(*text)) return std::string(expectation);
    out = *text;
    return {};
}

// One of a few words, each naming a value of E.
template <class E>
Problem readChoice(const toml::node& node, std::initializer_list<std::pair<std::string_view, E>> words,
                   std::string_view expectation, E& out) {
    Problem problem;
    const std::string* text = textOf(node, expectation, problem);
    if (!text) return problem;
    // The match is exact, including case: "low" is accepted, "Low" is not. `out` keeps its earlier
    // value when no word matches.
    for (const auto& [word, value] : words)
        if (*text == word) {
            out = value;
            return {};
        }
    return std::string(expectation);
}

Problem readQuality(const toml::node& node, Settings::Graphics::Quality& out) {
    using Quality = Settings::Graphics::Quality;
    return readChoice(node, {{"auto", Quality::automatic}, {"low", Quality::low}, {"high", Quality::high}},
                      "must be \"auto\", \"low\" or \"high\"", out);
}

// "auto" and the percentage share one int: the word is stored as kAutoResolution, so code that
// reads the field has to test for that value before using it as a per cent.
Problem readResolution(const toml::node& node, int& out) {
    constexpr std::string_view expectation = "must be \"auto\" or a whole number from 50 to 100 (per cent)";
    if (const auto* text = node.as_string()) {
        if (text->get() != "auto") return std::string(expectation);
        out = Settings::Graphics::kAutoResolution;
        return {};
    }
    const auto* value = node.as_integer();
    if (!value) return wrongType(expectation, node);
    if (value->get() < 50 || value->get() > 100) return std::string(expectation);
    out = static_cast<int>(value->get());
    return {};
}

Problem readTimer(const toml::node& node, Settings::Accessibility::Timer& out) {
    using Timer = Settings::Accessibility::Timer;
    return readChoice(node, {{"normal", Timer::normal}, {"relaxed", Timer::relaxed}, {"off", Timer::off}},
                      "must be \"normal\", \"relaxed\" or \"off\"", out);
}

Problem readUiScale(const toml::node& node, int& out) {
    constexpr std::string_view expectation = "must be 100, 125 or 150 (per cent)";
    const auto* value = node.as_integer();
    if (!value) return wrongType(expectation, node);
    if (value->get() != 100 && value->get() != 125 && value->get() != 150) return std::string(expectation);
    out = static_cast<int>(value->get());
    return {};
}

// Ties a key's name to the function that checks its value and stores it in the right field of
// Settings. The lambdas in schema() capture nothing, which is what lets them convert to this plain
// function pointer.
struct Key {
    std::string_view name;
    Problem (*read)(const toml::node&, Settings&);
};

// The order of `keys` is also the order in which an unknown-key message lists them.
struct Table {
    std::string_view name;
    std::vector<Key> keys;
};

// The single list of what a file may contain: both the lookups and the "known keys" and "known
// tables" messages come from it, so a new setting needs a row here as well as a field. Built on
// the first call and kept until the program ends, so pointers and iterators into it stay valid.
const std::vector<Table>& schema() {
    using N = const toml::node&;
    static const std::vector<Table> tables = {
        {"ads",
         {{"app_key", [](N n, Settings& s) { return readAppKey(n, s.ads.appKey); }},
          {"fill", [](N n, Settings& s) { return readFill(n, s.ads.fill); }},
          {"load_delay", [](N n, Settings& s) { return readSeconds(n, s.ads.loadDelay, 0, true, 60); }},
          {"video_seconds",
           [](N n, Settings& s) { return readSeconds(n, s.ads.videoSeconds, 0, false, 600); }},
          {"interstitial_seconds",
           [](N n, Settings& s) { return readSeconds(n, s.ads.interstitialSeconds, 0, false, 600); }}}},
        {"web",
         {{"privacy_policy", [](N n, Settings& s) { return readWebAddress(n, s.web.privacyPolicy); }},
          {"store_page", [](N n, Settings& s) { return readWebAddress(n, s.web.storePage); }},
          {"more_games", [](N n, Settings& s) { return readWebAddress(n, s.web.moreGames); }}}},
        {"vendor",
         {{"name", [](N n, Settings& s) { return readVendorName(n, s.vendor.name); }},
          {"bundle", [](N n, Settings& s) { return readBundle(n, s.vendor.bundle); }},
          {"policy_url", [](N n, Settings& s) { return readWebAddress(n, s.vendor.policyUrl); }}}},
        {"window",
         {{"width", [](N n, Settings& s) { return readPixels(n, s.window.width); }},
          {"height", [](N n, Settings& s) { return readPixels(n, s.window.height); }},
          {"fullscreen", [](N n, Settings& s) { return readBool(n, s.window.fullscreen); }}}},
        {"graphics",
         {{"quality", [](N n, Settings& s) { return readQuality(n, s.graphics.quality); }},
          {"resolution", [](N n, Settings& s) { return readResolution(n, s.graphics.resolution); }}}},
        {"accessibility",
         {{"timer", [](N n, Settings& s) { return readTimer(n, s.accessibility.timer); }},
          {"ui_scale", [](N n, Settings& s) { return readUiScale(n, s.accessibility.uiScale); }},
          {"captions", [](N n, Settings& s) { return readBool(n, s.accessibility.captions); }}}},
        // Its keys are the action names; checkControls reads it.
        {"controls", {}},
    };
    return tables;
}

// Joins the `name` members with ", " for messages. It serves tables, keys and the action table
// alike, as it asks nothing else of the items.
template <class Items>
std::string listOf(const Items& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + std::string(item.name);
    return out;
}

// Collects every fault of a file so the player can fix them in one go; they
// are reported in file order.
class Checker {
public:
    explicit Checker(std::string_view fileName) : faults_(std::string(fileName)) {}

    void fault(const toml::source_region& where, std::string message) {
        faults_.add(where, std::move(message));
    }

    // Goes on after a fault, so one pass finds them all. An unknown key is located at the key and
    // a bad value at the value, which is where the player has to edit. Settings may end up partly
    // filled; parse discards them if there was a fault.
    void checkTable(const Table& table, const toml::table& values, Settings& settings) {
        for (auto&& [key, value] : values) {
            // A named copy: clang 14 cannot capture a structured binding.
            const std::string_view keyName = key.str();
            const auto known = std::find_if(table.keys.begin(), table.keys.end(),
                                            [&](const Key& k) { return k.name == keyName; });
            if (known == table.keys.end()) {
                fault(key.source(), "unknown key [" + std::string(table.name) + "] " +
                                        std::string(key.str()) + " (known keys: " + listOf(table.keys) + ")");
                continue;
            }
            // A reader's message starts with "must", so the parts join into a sentence such as
            // "[ads] fill must be ...".
            if (Problem problem = known->read(value, settings); !problem.empty())
                fault(value.source(),
                      "[" + std::string(table.name) + "] " + std::string(key.str()) + " " + problem);
        }
    }

    // One action's list of key names; the controls, or nothing after a fault.
    std::optional<std::vector<InputControl>> controlsOf(std::string_view action, const toml::node& value) {
        const std::string where = "[controls] " + std::string(action);
        const toml::array* names = value.as_array();
        if (!names) {
            fault(value.source(),
                  wrongType(where + " must be a list of key names such as [\"W\", \"Up\"]", value));
            return std::nullopt;
        }
        std::vector<InputControl> controls;
        // A bad name does not end the loop, so each bad name in the list is reported. The list is
        // then dropped as a whole, so an action is not left with only some of the keys the player
        // asked for. An empty list counts as good here and goes on to ActionMap::assign.
        bool good = true;
        for (const toml::node& item : *names) {
            const auto* name = item.as_string();
            const auto control = name ? InputControl::fromName(name->get()) : std::nullopt;
            if (control) {
                controls.push_back(*control);
                continue;
            }
            good = false;
            fault(item.source(), name ? where + ": unknown key name \"" + name->get() +
                                            "\" (SDL key names such as \"W\", \"Up\", \"Return\", "
                                            "\"Left Shift\", or gamepad buttons such as \"Gamepad A\")"
                                      : wrongType(where + " must list key names", item));
        }
        return good ? std::optional(std::move(controls)) : std::nullopt;
    }

    // Conflicts are judged on the finished set, so two actions may swap keys.
    void checkControls(const toml::table& values, Settings& settings) {
        // A local map used only to test the assignments; what checkControls hands on is
        // settings.controls.
        ActionMap map;
        // Remembers the actions that were assigned without a fault, with the node each came from,
        // so that the second pass can place a conflict at the right spot. The pointers stay valid
        // because the document outlives this call.
        std::vector<std::pair<std::string, const toml::node*>> given;
        for (auto&& [key, value] : values) {
            const std::string action(key.str());
            if (!ActionMap::info(action)) {
                fault(key.source(), "unknown key [controls] " + action +
                                        " (known actions: " + listOf(ActionMap::actionTable()) + ")");
                continue;
            }
            auto controls = controlsOf(action, value);
            if (!controls) continue;
            if (Problem problem = map.assign(action, *controls); !problem.empty()) {
                fault(value.source(), "[controls] " + action + " " + problem);
                continue;
            }
            settings.controls.emplace_back(action, std::move(*controls));
            given.emplace_back(action, &value);
        }
        // Has to wait until each listed action is assigned. Suppose the file swaps the keys of two
        // actions: after the first assignment both may hold the same key, and only the second one
        // clears that up. An empty string from conflictFor means no conflict.
        for (const auto& [action, value] : given)
            for (const InputControl& c : map.controls(action))
                if (std::string other = map.conflictFor(action, c); !other.empty())
                    fault(value->source(), "[controls] " + action + ": \"" + c.name() + "\" is also " +
                                               other + "'s key, and both work at the same time");
    }

    void checkDocument(const toml::table& document, Settings& settings) {
        for (auto&& [key, value] : document) {
            const auto& tables = schema();
            const std::string name(key.str());
            const auto known =
                std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return t.name == name; });
            if (known == tables.end()) {
                // The wording depends on what was found: a stray line such as `speed = 3` above
                // the first table header is a key outside any table, not an unknown table.
                fault(key.source(), (value.is_table() ? "unknown table [" + name + "]"
                                                      : "unknown key " + name + " outside any table") +
                                        " (known tables: " + listOf(tables) + ")");
            } else if (const toml::table* values = value.as_table()) {
                // The schema row for "controls" has no keys, so checkTable would report each
                // action as unknown.
                if (known->name == "controls")
                    checkControls(*values, settings);
                else
                    checkTable(*known, *values, settings);
            } else {
                fault(value.source(), wrongType("[" + name + "] must be a table", value));
            }
        }
    }

    // Empty when no fault was added; parse takes that as success.
    std::string report() const { return faults_.report(); }

private:
    TomlFaults faults_;
};

// A failed result has no settings and a message; a successful one has settings and an empty
// message.
SettingsResult refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// Request numbers count from 1. With `every` at 3, requests 3, 6 and 9 fill while 1, 2, 4 and 5 do
// not. The test for a positive request number keeps 0 from filling, since 0 % 3 is 0, and the test
// on `every` prevents a division by zero.
bool AdFill::fills(std::int64_t requestNumber) const {
    switch (mode) {
        case Mode::always:
            return true;
        case Mode::never:
            return false;
        case Mode::everyNth:
            return every > 0 && requestNumber > 0 && requestNumber % every == 0;
    }
    // Reached only if `mode` holds a value outside the enumerators; such a request does not fill.
    return false;
}

// The base that parse writes over. Fields not set here keep what default construction gives them.
// These values do not go through the readers, so a change here has to respect their rules by hand.
Settings Settings::defaults() {
    Settings s;
    s.ads.appKey = std::string(kDefaultAppKey);
    s.web.privacyPolicy = "https://wrenchworks.example/privacy";
    s.web.storePage = "https://wrenchworks.example/store/wrenchworks";
    s.web.moreGames = "https://wrenchworks.example/games";
    s.vendor.name = "Wrenchworks Demo Vendor";
    s.vendor.bundle = "example.wrenchworks.demovendor";
    s.vendor.policyUrl = "https://wrenchworks.example/vendor-privacy";
    return s;
}

// `fileName` serves only to label messages; nothing is opened here.
SettingsResult Settings::parse(std::string_view text, std::string_view fileName) {
    toml::table document;
    try {
        document = toml::parse(text, fileName);
    } catch (const toml::parse_error& e) {
        // A syntax error stops the parser, so just that one is reported. The faults of a
        // well-formed document are collected together instead.
        return refused(TomlFaults::located(fileName, e.source().begin, e.description()));
    }
    Settings settings = defaults();
    Checker checker(fileName);
    checker.checkDocument(document, settings);
    // Any fault refuses everything, including the keys that were read without trouble, so a caller
    // does not receive a half-applied file.
    if (std::string error = checker.report(); !error.empty()) return refused(std::move(error));
    return {std::move(settings), {}};
}

SettingsResult Settings::load(const std::filesystem::path& path) {
    // The escaped form is for messages only; the file is opened through the original path.
    const std::string name = Log::escaped(path.string());
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file is accepted and a link to a directory is
    // refused.
    const auto status = std::filesystem::status(path, ec);
    if (ec) return refused(name + ": cannot read the settings file: " + ec.message());
    // A device or pipe may never end (/dev/zero), and a size it reports means
    // nothing: only a regular file is read, and never past the cap.
    if (std::filesystem::is_directory(status))
        return refused(name + ": cannot read the settings file: it is a directory");
    if (!std::filesystem::is_regular_file(status))
        return refused(name + ": cannot read the settings file: not a regular file");
    // Cleared so that a failure to open does not report an error left over from an earlier call. A
    // stream is not bound to set errno, hence the fallback to EIO below.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int code = errno != 0 ? errno : EIO;
        return refused(name + ": cannot read the settings file: " + std::generic_category().message(code));
    }
    // One byte more than the cap, so that an oversized file shows itself without being read to its
    // end: 1,048,576 bytes are accepted, and if the extra byte arrives too the file is refused.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only bad() is tested: a file shorter than the buffer sets the eof and fail bits, which is
    // the normal case here.
    if (in.bad()) return refused(name + ": cannot read the settings file: read error");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes)
        return refused(name + ": is larger than 1 MiB, so it is not a settings file");
    // An empty file gets this far as an empty text, which is a valid document without tables, so
    // it yields the defaults.
    return parse(text, name);
}

namespace {

// Created on first use, so active() gives the defaults until setActive has been called.
Settings& activeSettings() {
    static Settings s = Settings::defaults();
    return s;
}

}  // namespace

const Settings& Settings::active() { return activeSettings(); }

// Assigns into the same object, so a reference obtained from active() stays valid and shows the
// new values. Pointers or views into its strings and lists do not survive the call.
void Settings::setActive(Settings settings) { activeSettings() = std::move(settings); }

}  // namespace ww
