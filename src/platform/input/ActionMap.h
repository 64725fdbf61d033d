#pragma once
// Every key and gamepad button the game reads, by action name, and which
// controls work each action. The running engine's Input holds the map in use
// (Input::actions()); the table of actions, their labels, contexts and
// default controls is actionTable().
//
// Contexts say when an action can work: in menus (the menu scenes and the
// dialogs of a level: pause, objective, level end), while walking, in repair
// mode, while driving, while an advert is on screen, or everywhere. One
// control may work two actions only if they never work at the same time,
// that is when they share no context: Return can be both "OK" (menus) and
// the tool (repair), but not both "Jump" and "Walk forward" (walking).
// The gamepad's D-pad and A also steer a focus over a level's buttons while
// walking; that focus takes A first, so it is left out of the check.

#include "platform/input/InputControl.h"

#include <string>
#include <string_view>
#include <vector>

namespace ww {

class Input;

namespace InputContext {
constexpr unsigned menus = 1, walking = 2, repair = 4, drive = 8, advert = 16;
constexpr unsigned everywhere = menus | walking | repair | drive | advert;
}  // namespace InputContext

struct ActionInfo {
    std::string_view name;   // as in the settings file's [controls] table
    std::string_view label;  // as the Controls page shows it
    unsigned contexts = 0;   // InputContext bits
    std::vector<InputControl> defaults;
};

class ActionMap {
public:
    // At most this many controls per action.
    static constexpr std::size_t kMaxControls = 4;

    // The built-in table, in the order the Controls page lists it.
    static const std::vector<ActionInfo>& actionTable();
    // The entry named `name`, or nullptr.
    static const ActionInfo* info(std::string_view name);

    ActionMap();  // the defaults

    // The controls of `action` (empty for an unknown name).
    const std::vector<InputControl>& controls(std::string_view action) const;
    // The action that `control` already works at a time `action` can work,
    // or an empty string when there is none.
    std::string conflictFor(std::string_view action, const InputControl& control) const;
    // Gives `action` these controls, unless the action is unknown, there are
    // none or more than kMaxControls, one repeats, one conflicts, or none is
    // a key while the action's defaults have one (the keyboard needs it); then
    // nothing changes and the reason is returned (empty on success).
    std::string bind(std::string_view action, std::vector<InputControl> controls);
    // The same checks but conflicts, for a whole set of bindings that is
    // checked once complete (two actions may swap their keys).
    std::string assign(std::string_view action, std::vector<InputControl> controls);
    void resetToDefaults();
    bool isDefault(std::string_view action) const;

    // Any control of `action` held / gone down this frame. `keys` and `pads`
    // pick which kinds count.
    bool held(std::string_view action, const Input& input, bool keys = true, bool pads = true) const;
    bool wentDown(std::string_view action, const Input& input, bool keys = true, bool pads = true) const;
    bool uses(std::string_view action, const InputControl& control) const;

    // "W, Up" style list of the controls' names.
    static std::string describe(const std::vector<InputControl>& controls);

private:
    int indexOf(std::string_view action) const;
    std::vector<std::vector<InputControl>> controls_;
};

}  // namespace ww
