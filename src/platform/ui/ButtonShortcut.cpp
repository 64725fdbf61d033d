#include "platform/ui/ButtonShortcut.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <atomic>

namespace ww {
namespace {

// Pointer ids of their own, below any the window or the bot hands out.
int nextShortcutPointer() {
    static std::atomic<int> next{-1000};
    return next--;
}

// The pad buttons a FocusNavigator works while its focus shows.
bool focusWorks(const Input& input, GamepadButton b) {
    const InputControl c = InputControl::ofPad(b);
    const ActionMap& actions = input.actions();
    for (std::string_view a : {"confirm", "menu_up", "menu_down", "menu_left", "menu_right"})
        if (actions.uses(a, c)) return true;
    return false;
}

}  // namespace

void ButtonShortcut::onEnable() {
    if (pointerId_ == 0) pointerId_ = nextShortcutPointer();
    wasHeld_ = held(engine().input(), true);
    engine().service<UISystem>().addFollower(*this);
}

void ButtonShortcut::onDisable() {
    if (UISystem* ui = engine().findService<UISystem>()) ui->removeFollower(*this);
    letGo(false);
}

bool ButtonShortcut::held(const Input& input, bool pads) const {
    if (!action.empty() && input.actions().held(action, input, true, pads)) return true;
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.key(k); }) ||
           (pads && std::any_of(gamepadButtons.begin(), gamepadButtons.end(),
                                [&](GamepadButton b) { return input.gamepadButton(b); }));
}

bool ButtonShortcut::wentDown(const Input& input, bool pads) const {
    if (!action.empty() && input.actions().wentDown(action, input, true, pads)) return true;
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.keyDown(k); }) ||
           (pads && std::any_of(gamepadButtons.begin(), gamepadButtons.end(),
                                [&](GamepadButton b) { return input.gamepadButtonDown(b); }));
}

bool ButtonShortcut::padBesideFocus(const Input& input, bool down) const {
    auto counts = [&](GamepadButton b) {
        return (down ? input.gamepadButtonDown(b) : input.gamepadButton(b)) && !focusWorks(input, b);
    };
    if (!action.empty())
        for (const InputControl& c : input.actions().controls(action))
            if (!c.isKey() && counts(c.pad)) return true;
    return std::any_of(gamepadButtons.begin(), gamepadButtons.end(), counts);
}

void ButtonShortcut::followInput(const Input& input) {
    auto* button = object().getComponent<Button>();
    if (!button) {
        Log::error("ButtonShortcut on '", object().name(), "': no Button to press");
        return;
    }
    const bool now = held(input, true);
    // A tap between two frames is up again already, but went down all the same.
    const bool keyFresh = (held(input, false) && !wasHeld_) || wentDown(input, false);
    const bool padFresh = !keyFresh && ((now && !wasHeld_) || wentDown(input, true));
    const bool padFreshBeside =
        padFresh && ((padBesideFocus(input, false) && !wasHeld_) || padBesideFocus(input, true));
    wasHeld_ = now;
    // While a gamepad player steers a focus on this canvas, A and the D-pad
    // are the focus's, but Start still pauses and resumes; the keys stay this
    // shortcut's, but for Enter while the focus works it (a dialog that takes
    // the keys). Asked only for a fresh press, which is rare next to the frames.
    const ActionMap& actions = input.actions();
    const bool byEnter =
        actions.held("confirm", input, true, false) || actions.wentDown("confirm", input, true, false);
    const bool fresh = (keyFresh && !(byEnter && FocusNavigator::enterTakenAround(*button))) ||
                       (padFresh && (padFreshBeside || !FocusNavigator::focusShownAround(*button)));
    if (fresh && !pressing_) {
        if (!button->interactable) return;
        pressing_ = true;
        PointerEvent e;
        e.pointerId = pointerId_;
        button->pointerDown(e);
        if (!now) letGo(true);
    } else if (!now && pressing_) {
        letGo(true);
    }
}

void ButtonShortcut::letGo(bool overButton) {
    if (!pressing_) return;
    pressing_ = false;
    if (auto* button = object().getComponent<Button>()) {
        PointerEvent e;
        e.pointerId = pointerId_;
        e.overHandler = overButton;
        button->pointerUp(e);
    }
}

}  // namespace ww
