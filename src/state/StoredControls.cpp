/*
 * Translates between stored preferences and an action map. Loading starts from the defaults, lays
 * each readable stored choice over them, then takes back choices that clash. Choosing a control
 * goes the other way: the map must accept the binding before anything is stored. For each action
 * the count entry decides whether its control entries are read at all, so writing and resetting
 * both hinge on it.
 */
#include "state/StoredControls.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Settings.h"

#include <optional>
#include <vector>

namespace {

// Serves both as the default when reading and as the value a reset writes, so a reset action looks
// the same as one never changed.
constexpr std::int32_t kNoChoice = -1;

// Reading and writing both build their keys through these two helpers; changing the format would
// orphan choices already stored.
std::string countKey(std::string_view action) { return "Binding." + std::string(action); }
std::string controlKey(std::string_view action, std::size_t i) {
    return countKey(action) + "." + std::to_string(i);
}

// The stored controls of `action`, if a readable choice is stored.
std::optional<std::vector<ww::InputControl>> storedControls(std::string_view action) {
    const std::int32_t count = ww::Prefs::getInt(countKey(action), kNoChoice);
    if (count == kNoChoice) return std::nullopt;
    // This check must precede the cast to an unsigned size below, where a negative count would
    // turn into a huge loop bound.
    if (count < 1 || count > static_cast<std::int32_t>(ww::ActionMap::kMaxControls)) {
        ww::Log::warn("Preferences: ", countKey(action), " holds ", count,
                      ", not 1 to 4 controls; the stored binding is ignored");
        return std::nullopt;
    }
    std::vector<ww::InputControl> controls;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const std::int32_t code = ww::Prefs::getInt(controlKey(action, i), 0);
        const auto control = ww::InputControl::fromCode(code);
        if (!control) {
            ww::Log::warn("Preferences: ", controlKey(action, i), " holds ", code,
                          ", which names no key or button; the stored binding of ", action, " is ignored");
            // One unreadable control discards the whole choice, including those already read, so
            // the player never gets half a binding.
            return std::nullopt;
        }
        controls.push_back(*control);
    }
    return controls;
}

}  // namespace

ww::ActionMap StoredControls::defaults() {
    // Actions the settings file does not mention keep the bindings a fresh map has.
    ww::ActionMap map;
    // The file was checked as a whole when it was loaded.
    for (const auto& [action, controls] : ww::Settings::active().controls) map.assign(action, controls);
    return map;
}

// The stored choices are judged as a whole, as the player made them; one that
// clashes goes back to its default, which may show a further clash, until
// none is left (the defaults never clash).
ww::ActionMap StoredControls::load() {
    // Kept unchanged beside the working map, as the source for putting single actions back.
    const ww::ActionMap base = defaults();
    ww::ActionMap map = base;
    std::vector<std::string_view> chosen;
    for (const ww::ActionInfo& a : ww::ActionMap::actionTable()) {
        auto controls = storedControls(a.name);
        if (!controls) continue;
        if (const std::string why = map.assign(a.name, *controls); !why.empty()) {
            ww::Log::warn("Preferences: the stored binding of ", a.name, " (",
                          ww::ActionMap::describe(*controls), ") is ignored: it ", why);
            continue;
        }
        chosen.push_back(a.name);
    }
    // Each round reverts at most one choice and then starts again, since the restored default may
    // clash with another choice. Every repeat shortens the chosen list, so the loop ends. The walk
    // follows the action table, so the first choice found clashing is the one that gives way.
    for (bool clash = true; clash;) {
        clash = false;
        for (auto it = chosen.begin(); it != chosen.end() && !clash; ++it) {
            for (const ww::InputControl& c : map.controls(*it)) {
                const std::string other = map.conflictFor(*it, c);
                if (other.empty()) continue;
                // Logged before the assignment, because the message describes the controls that
                // are about to be replaced.
                ww::Log::warn("Preferences: the stored binding of ", *it, " (",
                              ww::ActionMap::describe(map.controls(*it)), ") is ignored: \"", c.name(),
                              "\" also works ", other, " at the same time");
                map.assign(*it, base.controls(*it));
                chosen.erase(it);
                clash = true;
                break;
            }
        }
    }
    return map;
}

std::string StoredControls::choose(ww::ActionMap& map, std::string_view action,
                                   const ww::InputControl& control) {
    // The new control comes first and replaces all others of its kind. An action with two keys and
    // one gamepad button, given a new key, ends with that key and the button.
    std::vector<ww::InputControl> controls{control};
    for (const ww::InputControl& c : map.controls(action))
        if (c.isKey() != control.isKey() && controls.size() < ww::ActionMap::kMaxControls)
            controls.push_back(c);
    // A refusal returns here, before the store is touched.
    if (std::string why = map.bind(action, controls); !why.empty()) return why;
    store(action, map.controls(action));
    return {};
}

// When a binding shrinks from three controls to two, the old third entry stays in the store but is
// not read, because loading stops at the count.
void StoredControls::store(std::string_view action, const std::vector<ww::InputControl>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i)
        ww::Prefs::setInt(controlKey(action, i), controls[i].code());
    // The count last, so it never counts a control not yet written.
    ww::Prefs::setInt(countKey(action), static_cast<std::int32_t>(controls.size()));
}

// Only the counts are reset; the control codes stay behind unread. Actions without a stored choice
// are skipped, which spares a write for each.
void StoredControls::resetToDefaults(ww::ActionMap& map) {
    for (const ww::ActionInfo& a : ww::ActionMap::actionTable())
        if (ww::Prefs::getInt(countKey(a.name), kNoChoice) != kNoChoice)
            ww::Prefs::setInt(countKey(a.name), kNoChoice);
    map = defaults();
}
