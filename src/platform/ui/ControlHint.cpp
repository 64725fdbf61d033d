#include "platform/ui/ControlHint.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace ww {
namespace {

// "Gamepad B" as a pad player reads it on the pad: "B".
std::string shortName(const InputControl& c) {
    const std::string n = c.name();
    constexpr std::string_view prefix = "Gamepad ";
    return c.isKey() || n.rfind(prefix, 0) != 0 ? n : n.substr(prefix.size());
}

}  // namespace

std::string ControlHint::textFor(InputDevice device, const Input& input) const {
    if (device != InputDevice::keyboardMouse && device != InputDevice::gamepad) return touchText;
    const bool pad = device == InputDevice::gamepad;
    for (const InputControl& c : input.actions().controls(action)) {
        if (c.isKey() == pad) continue;
        std::string out = pattern;
        if (const std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, shortName(c));
        return out;
    }
    return touchText;  // nothing of that kind bound: the on-screen button is the way
}

void ControlHint::onEnable() { refresh(); }

void ControlHint::everyFrame() { refresh(); }

void ControlHint::refresh() {
    const Input& in = engine().input();
    std::string text = textFor(in.lastDevice(), in);
    if (text == shown_) return;
    shown_ = std::move(text);
    if (auto* t = object().getComponent<Text>()) t->setText(shown_);
}

}  // namespace ww
