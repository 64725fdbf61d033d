#include "platform/ui/FocusNavigator.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PanelFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace ww {
namespace {

int nextNavigatorPointer() {
    static std::atomic<int> next{-2000};
    return next--;
}

// The control a pointer on `hit` would work: the nearest button or slider
// on its object or above.
const Component* controlAt(Graphic* hit) {
    for (const SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parentObject()) {
        if (const Button* b = o->getComponent<Button>()) return b;
        if (const Slider* s = o->getComponent<Slider>()) return s;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

void markFocused(Component* control, bool focused) {
    if (auto* b = dynamic_cast<Button*>(control)) b->focused = focused;
    if (auto* s = dynamic_cast<Slider*>(control)) s->focused = focused;
}

}  // namespace

void FocusNavigator::onEnable() {
    if (pointerId_ == 0) pointerId_ = nextNavigatorPointer();
    // A screen reached with the pad is a pad player's from the start.
    if (engine().input().lastDevice() == InputDevice::gamepad) onKeys_ = true;
    if (resumeShowing_ && focus_) showFocus(true);
    resumeShowing_ = false;
    engine().service<UISystem>().addFollower(*this);
    Registry<FocusNavigator>::of(engine()).add(*this);
}

void FocusNavigator::onDisable() {
    if (UISystem* ui = engine().findService<UISystem>()) ui->removeFollower(*this);
    Registry<FocusNavigator>::leave(engine(), *this);
    // Switched off for a while (a page waiting for a key to bind): the focus
    // comes back where it was.
    resumeShowing_ = showing_;
    showFocus(false);
}

Component* FocusNavigator::focusedControl() const { return showing_ ? focus_.get() : nullptr; }
Button* FocusNavigator::focused() const { return dynamic_cast<Button*>(focusedControl()); }

bool FocusNavigator::focusShownAround(const Button& button) {
    const Canvas* canvas = button.object().getComponentInParent<Canvas>();
    return Registry<FocusNavigator>::of(button.engine()).any([&](const FocusNavigator& n) {
        return n.focusedControl() && n.object().getComponent<Canvas>() == canvas;
    });
}

bool FocusNavigator::enterTakenAround(const Button& button) {
    const Canvas* canvas = button.object().getComponentInParent<Canvas>();
    return Registry<FocusNavigator>::of(button.engine()).any([&](const FocusNavigator& n) {
        return n.focusedControl() && n.object().getComponent<Canvas>() == canvas &&
               (n.enterKey || n.keysPanelOpen());
    });
}

bool FocusNavigator::keysPanelOpen() const {
    const Canvas* canvas = object().getComponent<Canvas>();
    return Registry<PanelFocus>::of(engine()).any([&](const PanelFocus& p) {
        return p.takesKeys && p.isActiveAndEnabled() && p.object().getComponentInParent<Canvas>() == canvas;
    });
}

std::vector<FocusNavigator::Candidate> FocusNavigator::candidates() const {
    std::vector<Candidate> out;
    const Canvas* canvas = object().getComponent<Canvas>();
    const UISystem* ui = engine().findService<UISystem>();
    if (!canvas || !ui) return out;
    const glm::vec2 window = engine().input().windowSize();
    auto consider = [&](Component& control, bool interactable) {
        if (!interactable || !control.isActiveAndEnabled()) return;
        if (control.object().getComponentInParent<Canvas>() != canvas) return;
        const auto* rect = control.object().getComponent<RectTransform>();
        if (!rect) return;
        const UIRect r = rect->screenRectFor(window);
        const glm::vec2 centre = r.center();
        // On top where it stands: what a pointer there would reach is this control.
        if (controlAt(ui->raycast(centre)) == &control) out.push_back({&control, centre, r.size() * 0.5f});
    };
    for (Button* b : engine().findAll<Button>()) consider(*b, b->interactable);
    for (Slider* s : engine().findAll<Slider>()) consider(*s, s->interactable);
    return out;
}

void FocusNavigator::setFocus(Component* control) {
    markFocused(focus_.get(), false);
    focus_.reset(control);
    markFocused(control, showing_);
}

void FocusNavigator::showFocus(bool shown) {
    showing_ = shown;
    markFocused(focus_.get(), shown);
}

const FocusNavigator::Candidate* FocusNavigator::panelAction(const std::vector<Candidate>& all,
                                                             long& order) const {
    const Canvas* canvas = object().getComponent<Canvas>();
    const PanelFocus* latest = nullptr;
    Registry<PanelFocus>::of(engine()).each([&](const PanelFocus& p) {
        if (p.isActiveAndEnabled() && p.object().getComponentInParent<Canvas>() == canvas &&
            (!latest || p.openedOrder() > latest->openedOrder()))
            latest = &p;
    });
    order = latest ? latest->openedOrder() : 0;
    if (!latest) return nullptr;
    for (const Ref<Component>& action : latest->mainActions)
        for (const Candidate& c : all)
            if (action && c.control == action.get()) return &c;
    return nullptr;
}

const FocusNavigator::Candidate* FocusNavigator::startingPoint(const std::vector<Candidate>& all) const {
    if (all.empty()) return nullptr;
    long order = 0;
    if (const Candidate* c = panelAction(all, order)) return c;
    for (const Candidate& c : all)
        if (c.control == preferred.get()) return &c;
    const Candidate* best = &all.front();
    for (const Candidate& c : all)
        if (c.centre.y + 0.25f * c.centre.x < best->centre.y + 0.25f * best->centre.x) best = &c;
    return best;
}

void FocusNavigator::moveFocus(glm::vec2 direction) {
    const std::vector<Candidate> all = candidates();
    if (all.empty()) return;
    const Candidate* from = nullptr;
    for (const Candidate& c : all)
        if (c.control == focus_.get()) from = &c;
    if (!from || !showing_) {
        // The first key shows the focus: on the control it had, if still
        // there, else where the open panel starts.
        showing_ = true;
        setFocus(from ? from->control : startingPoint(all)->control);
        return;
    }
    // A focused slider takes left and right as its own.
    if (auto* slider = dynamic_cast<Slider*>(from->control); slider && direction.y == 0.0f) {
        slider->setValue(slider->value() + direction.x * 0.1f * (slider->maxValue - slider->minValue));
        return;
    }
    if (const Candidate* best = nextAlong(all, *from, direction)) setFocus(best->control);
}

// As a player sees it: a control level with the focus (the two overlap
// across the move, as buttons of one row do) comes before any diagonally
// off, however close, and the nearest of those wins; of the rest only those
// more that way than sideways count (a button below and a little to the
// left is not "left"), the nearest with straying sideways counting double.
const FocusNavigator::Candidate* FocusNavigator::nextAlong(const std::vector<Candidate>& all,
                                                           const Candidate& from, glm::vec2 direction) {
    const glm::vec2 acrossAxis{std::abs(direction.y), std::abs(direction.x)};
    const Candidate* best = nullptr;
    bool bestLevel = false;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (&c == &from) continue;
        const glm::vec2 d = c.centre - from.centre;
        const float along = glm::dot(d, direction);
        const float across = std::abs(glm::dot(d, acrossAxis));
        const bool level = across < glm::dot(c.halfSize + from.halfSize, acrossAxis);
        if (along <= 1.0f || (!level && along < across)) continue;
        const float score = level ? along : along + 2.0f * across;
        if ((level && !bestLevel) || (level == bestLevel && score < bestScore)) {
            best = &c;
            bestLevel = level;
            bestScore = score;
        }
    }
    return best;
}

std::vector<Component*> FocusNavigator::focusable() const {
    std::vector<Component*> out;
    for (const Candidate& c : candidates()) out.push_back(c.control);
    return out;
}

Component* FocusNavigator::neighbour(const Component& from, glm::vec2 direction) const {
    const std::vector<Candidate> all = candidates();
    for (const Candidate& c : all)
        if (c.control == &from) {
            const Candidate* next = nextAlong(all, c, direction);
            return next ? next->control : nullptr;
        }
    return nullptr;
}

bool FocusNavigator::showStart() {
    const std::vector<Candidate> all = candidates();
    if (all.empty()) return false;
    showing_ = true;
    setFocus(startingPoint(all)->control);
    return true;
}

void FocusNavigator::click(Button& button) {
    PointerEvent e;
    e.pointerId = pointerId_;
    button.pointerDown(e);
    e.overHandler = true;
    button.pointerUp(e);
}

// A panel that opened takes the focus for a keyboard or pad player. A focus
// left on a control that went away moves to the open panel's main action,
// or hides until the next key when there is none.
void FocusNavigator::followPanels() {
    long newest = 0;
    Registry<PanelFocus>::of(engine()).each([&](const PanelFocus& p) {
        if (p.isActiveAndEnabled()) newest = std::max(newest, p.openedOrder());
    });
    const bool fresh = newest > panelsSeen_;
    if (!fresh && !showing_) return;
    const std::vector<Candidate> all = candidates();
    long order = 0;
    const Candidate* action = panelAction(all, order);
    if (fresh && (action || !onKeys_)) {
        panelsSeen_ = newest;
        if (action && onKeys_) {
            showing_ = true;
            setFocus(action->control);
            return;
        }
    }
    if (!showing_) return;
    for (const Candidate& c : all)
        if (c.control == focus_.get()) return;
    if (action)
        setFocus(action->control);
    else
        showFocus(false);
}

void FocusNavigator::noteInput(const Input& input, glm::vec2 step, bool confirm) {
    bool pad = false;
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        pad |= input.gamepadButtonDown(static_cast<GamepadButton>(b));
    if (step != glm::vec2(0.0f) || confirm || pad) onKeys_ = true;
}

void FocusNavigator::followInput(const Input& input) {
    // A pointer's press, even one that opened a panel this very frame (its
    // click is routed before this runs), means a pointer player.
    for (const Pointer& p : input.pointers())
        if (p.wentDown) {
            onKeys_ = false;
            if (showing_) showFocus(false);
        }

    const bool panelKeys = keysPanelOpen();
    // Screen directions, y down.
    glm::vec2 step{0.0f};
    const ActionMap& actions = input.actions();
    auto pressed = [&](std::string_view action) {
        return actions.wentDown(action, input, arrowKeys || panelKeys, true);
    };
    if (pressed("menu_up")) step = {0.0f, -1.0f};
    if (pressed("menu_down")) step = {0.0f, 1.0f};
    if (pressed("menu_left")) step = {-1.0f, 0.0f};
    if (pressed("menu_right")) step = {1.0f, 0.0f};
    const glm::vec2 stick{input.gamepadAxis(GamepadAxis::LeftX), -input.gamepadAxis(GamepadAxis::LeftY)};
    if (leftStick && glm::length(stick) >= stickThreshold) {
        stickWait_ -= engine().unscaledDeltaTime();
        if (stickWait_ <= 0.0f) {
            step = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(std::copysign(1.0f, stick.x), 0.0f)
                                                         : glm::vec2(0.0f, std::copysign(1.0f, stick.y));
            stickWait_ = stickRepeat;
        }
    } else {
        stickWait_ = 0.0f;
    }
    const bool confirm = actions.wentDown("confirm", input, enterKey || (panelKeys && showing_), true);
    // Panels first, by the input of earlier frames: a press that comes as a
    // panel opens is a mouse player's shortcut key, not a wish for a focus.
    followPanels();
    noteInput(input, step, confirm);
    // A pad player sees the focus on a menu screen or a dialog that takes
    // the keys at once: on one reached with the pad before any press, else
    // from the first press, which only shows it (an A that cannot see what
    // it would work accepts nothing, but still works a button's own A
    // shortcut, as OK's: the focus shows from the next frame).
    if (!showing_ && !confirm && input.lastDevice() == InputDevice::gamepad && (enterKey || panelKeys) &&
        showStart()) {
        onKeys_ = true;
        return;
    }
    if (step != glm::vec2(0.0f)) moveFocus(step);

    if (!confirm) return;
    if (!showing_) {
        // Enter with no focus shows where it would act; a second one acts.
        // Not the pad's A in play, which may be a button's own shortcut.
        if (actions.wentDown("confirm", input, enterKey, false)) moveFocus(glm::vec2(0.0f));
        return;
    }
    auto* target = dynamic_cast<Button*>(focus_.get());
    bool stillThere = false;
    for (const Candidate& c : candidates()) stillThere |= c.control == target;
    if (target && stillThere) click(*target);
}

}  // namespace ww
