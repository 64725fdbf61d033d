/*
 * Turns TOML level data into a checked set of fifteen level definitions, or into a text of faults.
 * Whatever the source, a file or the embedded bytes, the text ends up in parse, which builds the
 * document and hands it to a checker used once. The checker stores good levels by index and notes
 * faults as it goes; a single fault makes the result carry the report and no levels. Accepted data
 * takes effect through install, which keeps one process-wide copy that installed hands out by
 * pointer.
 */
#include "level/LevelData.h"

#include "platform/services/TomlFaults.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

// The array is declared without a bound, so its length has to come from the separate size
// constant.
extern const unsigned char embeddedLevelsToml[];
extern const std::size_t embeddedLevelsToml_size;

namespace {

// Fifteen short tables take a few kilobytes; anything this large is the wrong file.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// A function-local static is built on first use, so the order in which other static objects are
// initialised does not matter.
std::optional<LevelData>& installedData() {
    static std::optional<LevelData> data;
    return data;
}

std::string got(const toml::node& node) { return " (got " + ww::TomlFaults::kindOf(node) + ")"; }

LevelDataResult refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// Walks a parsed document and collects every fault, so a modder can fix a
// file in one go; faults are reported in file order.
class LevelDataChecker {
public:
    LevelDataChecker(std::string_view fileName, int garageCarCount)
        : faults_(std::string(fileName)), garageCarCount_(garageCarCount) {}

    // Runs in three steps: stray top-level keys, then the level tables, then level numbers that no
    // table claimed. A fault does not end the walk; the levels are handed over only if the fault
    // list is still empty at the end.
    LevelDataResult check(const toml::table& document) {
        for (auto&& [key, value] : document) {
            if (key.str() != "level")
                fault(key.source(), "unknown " + std::string(value.is_table() ? "table [" : "key ") +
                                        std::string(key.str()) + (value.is_table() ? "]" : "") +
                                        " (the file holds only [[level]] tables)");
        }
        // Two pointers tell two faults apart: get gives null for an absent key, as_array gives
        // null for a value of another kind, such as a single [level] table.
        const toml::node* levels = document.get("level");
        const toml::array* list = levels ? levels->as_array() : nullptr;
        if (!levels) {
            fault({}, "no [[level]] tables: the file must define levels 0 to 14");
        } else if (!list) {
            fault(levels->source(), "level must be a list of [[level]] tables" + got(*levels));
        } else {
            for (const toml::node& entry : *list) {
                if (const toml::table* t = entry.as_table())
                    checkLevel(*t);
                else
                    fault(entry.source(), "each level must be a [[level]] table" + got(entry));
            }
        }
        // Looks at seen_ and not at levels_, so a level whose fields were refused is not reported
        // as missing too. A table with index = 15 claims no slot, so the number it was meant to
        // have can still show up here.
        for (int i = 0; i < LevelData::kLevelCount; ++i)
            if (!seen_[static_cast<std::size_t>(i)]) fault({}, "level " + std::to_string(i) + " is missing");
        if (!faults_.empty()) return refused(faults_.report());
        LevelData data;
        // With no faults and all fifteen slots seen, checkLevel has filled each slot, so position
        // i in the vector is level i, as LevelData::level expects.
        data.levels_.assign(levels_.begin(), levels_.end());
        return {std::move(data), {}};
    }

private:
    using Reader = std::string (LevelDataChecker::*)(const toml::node&, LevelDefinition&);
    struct Key {
        std::string_view name;
        Reader read;
    };

    // One table serves the search for a reader, the check for missing keys and the list of known
    // keys in messages, so a new field needs a row here and a reader. A reader returns an empty
    // string on success, or the end of a sentence that checkLevel starts with the level and the
    // key.
    static const std::array<Key, 8>& keys() {
        static const std::array<Key, 8> table = {{
            {"index", &LevelDataChecker::readIndex},
            {"tasksFlow", &LevelDataChecker::readFlow},
            {"carNumber", &LevelDataChecker::readCar},
            {"isDamaged", &LevelDataChecker::readDamaged},
            {"requiresPaint", &LevelDataChecker::readPaint},
            {"isTestDrive", &LevelDataChecker::readTestDrive},
            {"time", &LevelDataChecker::readTime},
            {"objText", &LevelDataChecker::readText},
        }};
        return table;
    }

    void fault(const toml::source_region& where, std::string message) {
        faults_.add(where, std::move(message));
    }

    // Checks one table and stores it under its index. A bad index does not stop the other fields
    // from being checked; it just keeps the table from being stored.
    void checkLevel(const toml::table& level) {
        // Compared again at the end to learn whether this table added faults, including those that
        // readFlow records by itself.
        const std::size_t faultsBefore = faults_.count();
        LevelDefinition def;
        label_ = "level ?";
        if (const toml::node* index = level.get("index")) {
            // The index first, so every other message can name the level.
            if (std::string problem = readIndex(*index, def); !problem.empty()) {
                fault(index->source(), label_ + ": index " + problem);
                // A fresh definition has index 0, which is a real level, so a failed read needs an
                // explicit mark for the test further down.
                def.index = -1;
            } else {
                label_ = "level " + std::to_string(def.index);
            }
        } else {
            fault(level.source(), label_ + ": missing key index (0 to 14)");
            def.index = -1;
        }
        for (auto&& [key, value] : level) {
            const std::string_view keyName = key.str();  // clang 14 cannot capture a structured binding
            const auto known =
                std::find_if(keys().begin(), keys().end(), [&](const Key& k) { return k.name == keyName; });
            if (known == keys().end()) {
                fault(key.source(), label_ + ": unknown key " + std::string(key.str()) +
                                        " (known keys: " + knownKeys() + ")");
            } else if (known->name != "index") {
                if (std::string problem = (this->*known->read)(value, def); !problem.empty())
                    fault(value.source(), label_ + ": " + std::string(key.str()) + " " + problem);
            }
        }
        for (const Key& k : keys())
            if (k.name != "index" && !level.contains(k.name))
                fault(level.source(), label_ + ": missing key " + std::string(k.name));
        if (def.index < 0) return;
        auto& seen = seen_[static_cast<std::size_t>(def.index)];
        // The first table to claim an index keeps it; a second one has had its fields checked but
        // is not stored.
        if (seen) {
            fault(level.source(), label_ + " is defined twice (first at line " +
                                      std::to_string(firstLine_[static_cast<std::size_t>(def.index)]) + ")");
            return;
        }
        // Claimed even if the table has faults, so a second table with the same index is still
        // caught.
        seen = true;
        firstLine_[static_cast<std::size_t>(def.index)] = level.source().begin.line;
        if (faults_.count() == faultsBefore) levels_[static_cast<std::size_t>(def.index)] = std::move(def);
    }

    std::string readIndex(const toml::node& node, LevelDefinition& def) {
        const auto* value = node.as_integer();
        const std::string expectation = "must be a level number from 0 to 14";
        if (!value) return expectation + got(node);
        // Compared at the 64-bit width of TOML integers, before the cast: 4294967296 is refused
        // here, whereas casting first would typically turn it into 0.
        if (value->get() < 0 || value->get() >= LevelData::kLevelCount)
            return expectation + " (got " + std::to_string(value->get()) + ")";
        def.index = static_cast<int>(value->get());
        return {};
    }

    // Faults of single elements are recorded here with their own position, so several bad codes in
    // one list are all reported. The returned string covers faults of the list as a whole.
    std::string readFlow(const toml::node& node, LevelDefinition& def) {
        const auto* list = node.as_array();
        if (!list) return "must be a list of task codes from 1 to 7" + got(node);
        if (list->empty()) return "must list at least one task";
        if (list->size() > LevelData::kMaxTasks)
            return "lists " + std::to_string(list->size()) + " tasks, more than the " +
                   std::to_string(LevelData::kMaxTasks) + " rows of the check list";
        std::vector<TaskCode> flow;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::node& element = *list->get(i);
            const std::string at = "tasksFlow[" + std::to_string(i) + "]";
            const auto* code = element.as_integer();
            const std::optional<TaskCode> task = code ? taskCodeOf(code->get()) : std::nullopt;
            if (!task) {
                fault(element.source(),
                      label_ + ": " + at + " must be a task code from 1 to 7" +
                          (code ? " (got " + std::to_string(code->get()) + ")" : got(element)));
                continue;
            }
            // In [1, 7, 3] the 7 sits at i = 1, and i + 1 is 2, not the size 3, so it is refused.
            // In [1, 7] it is 2 of 2 and passes.
            if (*task == TaskCode::testDrive && i + 1 != list->size())
                fault(element.source(), label_ + ": " + at +
                                            " is the test drive (7), which must be the last task: "
                                            "nothing leaves drive mode once it has begun");
            flow.push_back(*task);
        }
        // The list may lack refused elements, but then the fault count has risen and checkLevel
        // drops the whole definition.
        def.tasksFlow = std::move(flow);
        if (def.tasksFlow == std::vector<TaskCode>{TaskCode::testDrive})
            return "holds only the test drive (7): a level needs a repair before it, since drive mode "
                   "would start at set-up with no mechanic to walk to the car";
        return {};
    }

    std::string readCar(const toml::node& node, LevelDefinition& def) {
        const auto* value = node.as_integer();
        const std::string expectation = "must name a garage car from 1 to " + std::to_string(garageCarCount_);
        if (!value) return expectation + got(node);
        // With a count of 3 this accepts 1 to 3. The number is stored as written, still counted
        // from 1.
        if (value->get() < 1 || value->get() > garageCarCount_)
            return expectation + " (got " + std::to_string(value->get()) + ")";
        def.carNumber = static_cast<std::int32_t>(value->get());
        return {};
    }

    static std::string readBool(const toml::node& node, bool& out) {
        const auto* value = node.as_boolean();
        if (!value) return "must be true or false" + got(node);
        out = value->get();
        return {};
    }
    std::string readDamaged(const toml::node& n, LevelDefinition& d) { return readBool(n, d.isDamaged); }
    std::string readPaint(const toml::node& n, LevelDefinition& d) { return readBool(n, d.requiresPaint); }
    std::string readTestDrive(const toml::node& n, LevelDefinition& d) { return readBool(n, d.isTestDrive); }

    std::string readTime(const toml::node& node, LevelDefinition& def) {
        // A day: more is no level anyone plays, and 1e308 would be infinity as a float.
        constexpr double kMaxSeconds = 86400.0;
        std::string expectation = "must be a number of seconds, 0 to 86400";
        double seconds = 0.0;
        // TOML keeps integers and floats apart, so both are tried: 300 and 300.0 give the same
        // time.
        if (const auto* i = node.as_integer())
            seconds = static_cast<double>(i->get());
        else if (const auto* f = node.as_floating_point())
            seconds = f->get();
        else
            return expectation + got(node);
        // Written so that NaN fails too.
        if (!(seconds >= 0.0 && seconds <= kMaxSeconds)) return expectation;
        def.time = static_cast<float>(seconds);
        return {};
    }

    std::string readText(const toml::node& node, LevelDefinition& def) {
        const auto* value = node.as_string();
        if (!value) return "must be a string" + got(node);
        def.objText = value->get();
        return {};
    }

    static std::string knownKeys() {
        std::string out;
        for (const Key& k : keys()) out += (out.empty() ? "" : ", ") + std::string(k.name);
        return out;
    }

    ww::TomlFaults faults_;
    int garageCarCount_;
    std::string label_;
    // These three arrays are indexed by level number. An entry of levels_ holds a read level only
    // where seen_ is true and the table had no faults.
    std::array<bool, LevelData::kLevelCount> seen_{};
    std::array<toml::source_index, LevelData::kLevelCount> firstLine_{};
    std::array<LevelDefinition, LevelData::kLevelCount> levels_{};
};

LevelDataResult LevelData::parse(std::string_view text, std::string_view fileName, int garageCarCount) {
    toml::table document;
    try {
        document = toml::parse(text, fileName);
    } catch (const toml::parse_error& e) {
        // The parser stops at the first syntax error, so such a text gets a single message and its
        // levels are not checked.
        return refused(ww::TomlFaults::located(fileName, e.source().begin, e.description()));
    }
    return LevelDataChecker(fileName, garageCarCount).check(document);
}

LevelDataResult LevelData::loadFile(const std::filesystem::path& path, int garageCarCount) {
    const std::string name = ww::Log::escaped(path.string());
    std::error_code ec;
    // A directory can be examined without any error code, hence the fixed text as the alternative
    // to the system's message.
    if (!std::filesystem::is_regular_file(path, ec))
        return refused(name + ": cannot read the level data: " +
                       (ec ? ec.message() : std::string("not a regular file")));
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return refused(name + ": cannot read the level data: " + ec.message());
    // Tested before reading, so an oversized file is not pulled into memory. The limit is 1048576
    // bytes, and a file of exactly that size passes.
    if (size > kMaxFileBytes)
        return refused(name + ": is " + std::to_string(size) + " bytes, too large for level data (at most " +
                       std::to_string(kMaxFileBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failed open sets the fail bit but not the end-of-file bit, so it is refused here instead
    // of being parsed as empty text, which would complain about missing levels.
    if (!in && !in.eof()) return refused(name + ": cannot read the level data");
    return parse(text, name, garageCarCount);
}

LevelDataResult LevelData::builtIn(int garageCarCount) {
    // The length is passed along, so the array needs no terminating zero.
    const std::string_view text(reinterpret_cast<const char*>(embeddedLevelsToml), embeddedLevelsToml_size);
    return parse(text, "levels.toml (built in)", garageCarCount);
}

// The pointer leads into the shared copy. A later install overwrites what it points to and
// uninstall destroys it, so it must not be kept across either.
const LevelData* LevelData::installed() {
    const auto& data = installedData();
    return data ? &*data : nullptr;
}

void LevelData::install(LevelData data) { installedData() = std::move(data); }

void LevelData::uninstall() { installedData().reset(); }
