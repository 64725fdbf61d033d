/*
 * Holds the built-in list of actions and, for each map, the controls now bound to them. The two
 * are parallel: controls_[i] belongs to row i of the table, so one row number serves both. The
 * table is shared by all maps and stays as built, while controls_ starts as a copy of its defaults
 * and changes through assign and resetToDefaults. The queries held, wentDown and uses go through
 * controls(), which gives an empty list for an unknown name, so they answer false without a check
 * of their own.
 */
#include "platform/input/ActionMap.h"

#include "platform/input/Input.h"

#include <algorithm>

namespace ww {
namespace {

InputControl k(Key key) { return InputControl::ofKey(key); }
InputControl p(GamepadButton b) { return InputControl::ofPad(b); }

// ActionInfo keeps string views, so each name and label must outlive the table. Literals do, and
// the tool strings do because their arrays are static. The order of the rows is also the order of
// controls_.
std::vector<ActionInfo> buildTable() {
    using namespace InputContext;
    using G = GamepadButton;
    std::vector<ActionInfo> t = {
        {"walk_forward", "Walk forward", walking, {k(Key::W), k(Key::Up)}},
        {"walk_back", "Walk back", walking, {k(Key::S), k(Key::Down)}},
        {"walk_left", "Walk left", walking, {k(Key::A), k(Key::Left)}},
        {"walk_right", "Walk right", walking, {k(Key::D), k(Key::Right)}},
        {"jump", "Jump", walking, {k(Key::Space), p(G::A)}},
        {"fly", "Fly (toggle)", walking, {k(Key::F), p(G::Y)}},
        {"run", "Run", walking, {k(Key::R), p(G::X)}},
        {"sprint", "Sprint", walking, {k(Key::LeftShift), p(G::RightBumper)}},
    };
    for (int i = 1; i <= 7; ++i) {
        static const std::string names[] = {"tool_1", "tool_2", "tool_3", "tool_4",
                                            "tool_5", "tool_6", "tool_7"};
        static const std::string labels[] = {"Shelf tool 1", "Shelf tool 2", "Shelf tool 3", "Shelf tool 4",
                                             "Shelf tool 5", "Shelf tool 6", "Shelf tool 7"};
        // i runs from 1 while the arrays start at 0: i = 3 takes names[2], "tool_3", and Num0 + 3,
        // which is Num3. This needs the digit keys to stay consecutive in Key.
        t.push_back(
            {names[i - 1], labels[i - 1], walking, {k(static_cast<Key>(static_cast<int>(Key::Num0) + i))}});
    }
    const std::vector<ActionInfo> rest = {
        {"use_tool", "Use the tool (hold)", repair, {k(Key::E), p(G::B)}},
        {"confirm", "OK, Next, Restart", menus, {k(Key::Enter), p(G::A)}},
        {"pause", "Pause, resume", menus | walking | repair | drive, {k(Key::P), p(G::Start)}},
        {"drive_accelerate", "Accelerate", drive, {k(Key::Up), k(Key::W)}},
        {"drive_brake", "Brake, reverse", drive, {k(Key::Down), k(Key::S)}},
        {"drive_left", "Steer left", drive, {k(Key::Left), k(Key::A)}},
        {"drive_right", "Steer right", drive, {k(Key::Right), k(Key::D)}},
        {"back_on_track", "Back on track", drive, {k(Key::B), p(G::Back)}},
        {"menu_up", "Menu up", menus, {k(Key::Up), p(G::DpadUp)}},
        {"menu_down", "Menu down", menus, {k(Key::Down), p(G::DpadDown)}},
        {"menu_left", "Menu left", menus, {k(Key::Left), p(G::DpadLeft)}},
        {"menu_right", "Menu right", menus, {k(Key::Right), p(G::DpadRight)}},
        {"close_advert", "Close an advert", advert, {k(Key::Escape), p(G::B)}},
        // The notices' bar sits over every scene, so its Dismiss needs
        // controls that nothing else uses anywhere.
        {"dismiss_notices", "Dismiss the notices", everywhere, {k(Key::X), p(G::LeftBumper)}},
        {"fullscreen", "Fullscreen", everywhere, {k(Key::F11)}},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

const std::vector<InputControl>& none() {
    static const std::vector<InputControl> empty;
    return empty;
}

}  // namespace

const std::vector<ActionInfo>& ActionMap::actionTable() {
    // Built on the first call and kept to the end of the program, so the pointers that info()
    // hands out stay valid.
    static const std::vector<ActionInfo> table = buildTable();
    return table;
}

const ActionInfo* ActionMap::info(std::string_view name) {
    for (const ActionInfo& a : actionTable())
        if (a.name == name) return &a;
    return nullptr;
}

ActionMap::ActionMap() { resetToDefaults(); }

void ActionMap::resetToDefaults() {
    controls_.clear();
    // One entry per row, in table order; every use of indexOf on controls_ relies on this match.
    for (const ActionInfo& a : actionTable()) controls_.push_back(a.defaults);
}

int ActionMap::indexOf(std::string_view action) const {
    const auto& table = actionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == action) return static_cast<int>(i);
    return -1;
}

const std::vector<InputControl>& ActionMap::controls(std::string_view action) const {
    const int i = indexOf(action);
    return i < 0 ? none() : controls_[static_cast<std::size_t>(i)];
}

bool ActionMap::isDefault(std::string_view action) const {
    const ActionInfo* a = info(action);
    // Vectors compare in order, so walk_forward bound to Up, W does not count as the default W,
    // Up.
    return a && controls(action) == a->defaults;
}

std::string ActionMap::conflictFor(std::string_view action, const InputControl& control) const {
    const ActionInfo* mine = info(action);
    if (!mine) return {};
    const auto& table = actionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Contexts are bit masks, and a shared bit means both actions can be live together. Space
        // for pause: its mask 1 + 2 + 4 + 8 = 15 meets jump's 2, so jump is returned. Up may serve
        // both walk_forward (2) and drive_accelerate (8), which share no bit. The action's own row
        // is skipped, so it can keep a control it already has.
        if (table[i].name == action || (table[i].contexts & mine->contexts) == 0) continue;
        const auto& theirs = controls_[i];
        if (std::find(theirs.begin(), theirs.end(), control) != theirs.end())
            return std::string(table[i].name);
    }
    return {};
}

std::string ActionMap::bind(std::string_view action, std::vector<InputControl> controls) {
    // Tested against the bindings as they stand, so a key must be given up by the other action
    // first. An unknown action finds no conflict here and gets its error from assign.
    for (const InputControl& c : controls)
        if (std::string other = conflictFor(action, c); !other.empty())
            return "\"" + c.name() + "\" already works " + other + " at the same time";
    return assign(action, std::move(controls));
}

// Each check returns before controls_ is touched, so a refused list leaves the old binding whole.
std::string ActionMap::assign(std::string_view action, std::vector<InputControl> controls) {
    const int i = indexOf(action);
    if (i < 0) return "there is no action " + std::string(action);
    if (controls.empty()) return "needs at least one key or button";
    if (controls.size() > kMaxControls)
        return "takes at most " + std::to_string(kMaxControls) + " keys or buttons";
    for (std::size_t a = 0; a < controls.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (controls[a] == controls[b]) return "names \"" + controls[a].name() + "\" twice";
    // An action the keyboard works by default is one a keyboard player
    // needs: without a key of its own it could not be done at all.
    const ActionInfo& a = actionTable()[static_cast<std::size_t>(i)];
    const auto isKey = [](const InputControl& c) { return c.isKey(); };
    // Jump defaults to Space and gamepad A, so gamepad A alone is refused, while K alone passes
    // because a key remains.
    if (std::any_of(a.defaults.begin(), a.defaults.end(), isKey) &&
        std::none_of(controls.begin(), controls.end(), isKey))
        return "would leave the keyboard no key for " + std::string(a.label) + ": keep at least one key";
    controls_[static_cast<std::size_t>(i)] = std::move(controls);
    return {};
}

bool ActionMap::held(std::string_view action, const Input& input, bool keys, bool pads) const {
    for (const InputControl& c : controls(action))
        if ((c.isKey() ? keys : pads) && c.held(input)) return true;
    return false;
}

// Judged control by control, so a new press counts even while another control of the action is
// already held.
bool ActionMap::wentDown(std::string_view action, const Input& input, bool keys, bool pads) const {
    for (const InputControl& c : controls(action))
        if ((c.isKey() ? keys : pads) && c.wentDown(input)) return true;
    return false;
}

bool ActionMap::uses(std::string_view action, const InputControl& control) const {
    const auto& list = controls(action);
    return std::find(list.begin(), list.end(), control) != list.end();
}

std::string ActionMap::describe(const std::vector<InputControl>& controls) {
    std::string out;
    for (const InputControl& c : controls) out += (out.empty() ? "" : ", ") + c.name();
    return out;
}

}  // namespace ww
