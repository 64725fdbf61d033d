#pragma once
// The faults found while checking a TOML file (settings, level data), kept so
// that one report names every one of them at once: in file order, one per
// line, each as "file:line:column: message". Control characters in names
// and values echoed from the file are escaped, so a report cannot forge a
// line or send a terminal escape sequence.

#include "platform/core/Log.h"

#include <toml++/toml.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ww {

class TomlFaults {
public:
    explicit TomlFaults(std::string fileName) : fileName_(std::move(fileName)) {}

    void add(const toml::source_region& where, std::string message) {
        faults_.push_back({where.begin, std::move(message)});
    }
    bool empty() const { return faults_.empty(); }
    std::size_t count() const { return faults_.size(); }

    // What a value is, for a message: "a string", "an integer", ...
    static std::string kindOf(const toml::node& node) {
        switch (node.type()) {
            case toml::node_type::string:
                return "a string";
            case toml::node_type::integer:
                return "an integer";
            case toml::node_type::floating_point:
                return "a floating-point number";
            case toml::node_type::boolean:
                return "a boolean";
            case toml::node_type::table:
                return "a table";
            case toml::node_type::array:
                return "an array";
            case toml::node_type::date:
                return "a date";
            case toml::node_type::time:
                return "a time";
            case toml::node_type::date_time:
                return "a date-time";
            case toml::node_type::none:
                break;
        }
        return "nothing";
    }

    // The faults named one by one; past them a report says how many more.
    static constexpr std::size_t kReported = 20;

    // The first kReported faults in file order, then "and N more"; empty
    // when there is none.
    std::string report() const {
        std::vector<Fault> sorted = faults_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Fault& a, const Fault& b) {
            return std::pair(a.where.line, a.where.column) < std::pair(b.where.line, b.where.column);
        });
        std::string out;
        for (std::size_t i = 0; i < sorted.size() && i < kReported; ++i) {
            if (!out.empty()) out += '\n';
            out += located(fileName_, sorted[i].where, sorted[i].message);
        }
        if (sorted.size() > kReported)
            out += "\n" + Log::escaped(fileName_) + ": and " + std::to_string(sorted.size() - kReported) +
                   " more";
        return out;
    }

    // One line about `where` in `file` (no line number when it is unknown).
    static std::string located(std::string_view file, const toml::source_position& where,
                               std::string_view message) {
        std::ostringstream out;
        out << Log::escaped(file);
        if (where.line > 0) out << ':' << where.line << ':' << where.column;
        out << ": " << Log::escaped(message);
        return out.str();
    }

private:
    struct Fault {
        toml::source_position where;
        std::string message;
    };

    std::string fileName_;
    std::vector<Fault> faults_;
};

}  // namespace ww
