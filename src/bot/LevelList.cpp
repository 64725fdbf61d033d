/*
 * Turns the written level list into indices counted from 0, cutting it at commas and reading each
 * item as a number or a range. An item is checked for form, then order, then bounds before its
 * levels are added. The first bad item clears the list and ends the parse, so levels and an error
 * never come back together.
 */
#include "bot/LevelList.h"

#include <charconv>

namespace bot {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int> number(std::string_view s) {
    s = trim(s);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must use up the whole trimmed text: "3x", an empty item and a value too big for
    // int all give nullopt.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

LevelListResult parseLevelList(std::string_view text, int levelCount) {
    LevelListResult r;
    const std::string range = "1 to " + std::to_string(levelCount);
    if (trim(text) == "all") {
        for (int i = 0; i < levelCount; ++i) r.levels.push_back(i);
        return r;
    }
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = trim(rest.substr(0, comma));
        const std::size_t dash = item.find('-');
        // "2-5" splits into 2 and 5, while "7" is both ends of its own range. "-3" has an empty
        // first number and is refused.
        const std::optional<int> first = number(item.substr(0, dash));
        const std::optional<int> last =
            dash == std::string_view::npos ? first : number(item.substr(dash + 1));
        if (!first || !last) {
            r.error = "\"" + std::string(item) + "\" is not a level number or a range like 2-5 (levels are " +
                      range + ", or \"all\")";
            r.levels.clear();
            return r;
        }
        if (*first > *last) {
            r.error = "\"" + std::string(item) + "\" runs backwards: write the lower level first, as " +
                      std::to_string(*last) + "-" + std::to_string(*first);
            r.levels.clear();
            return r;
        }
        if (*first < 1 || *last > levelCount) {
            r.error = "\"" + std::string(item) + "\" is outside the levels " + range;
            r.levels.clear();
            return r;
        }
        // "2-4" adds 1, 2, 3. Repeats are kept, so "3,3" adds level 3 twice.
        for (int level = *first; level <= *last; ++level) r.levels.push_back(level - 1);
        if (comma == std::string_view::npos) break;
        // After a trailing comma the rest is empty, which the next round refuses as a bad item.
        rest.remove_prefix(comma + 1);
    }
    return r;
}

}  // namespace bot
