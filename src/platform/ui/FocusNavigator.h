#pragma once
// Keyboard and gamepad play of a canvas's buttons, for menus: the menu
// actions (by default the arrow keys and the D-pad) or the left stick move a
// focus from button to button (the nearest one that way on screen: one
// level with the focus, its extent overlapping the focus's across the move,
// before any that stands diagonally off), and the
// "confirm" action (Return or A) clicks the focused one.
// Sliders take the focus too; left and right then move their value by a
// tenth of the range.
//
// Only buttons a pointer could press now take the focus: shown,
// interactable, and on top where they stand (a dialog over a panel hides the
// panel's buttons from it). The focus shows from the first navigation key
// (or Enter) on and hides again when a pointer goes down, so a mouse player
// never sees it. While the last input was the pad, a menu screen or a
// dialog that takes the keys shows the focus at once (on its main action),
// so the first A works. When a panel with a PanelFocus opens while the player is
// on the keys or the pad, the focus goes to its main action at once; when
// the focused control goes away, it moves to the open panel's main action.
// On the canvas's own object; meant for menu scenes, where the arrow keys do
// nothing else.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <glm/glm.hpp>

#include <vector>

namespace ww {

class Button;
class Input;
class Slider;

class FocusNavigator : public Component, public InputFollower {
public:
    // Where the focus first shows when it has none and no open panel names
    // its main action (PanelFocus); when it is not on screen, the button
    // nearest the top left.
    Ref<Button> preferred;
    // Which inputs it takes: the keyboard's menu keys, the stick, the
    // keyboard's confirm keys. Where they already mean something (walking,
    // driving, the dialogs' own shortcuts), they are left out and the
    // gamepad's buttons remain.
    bool arrowKeys = true;
    bool leftStick = true;
    bool enterKey = true;
    float stickThreshold = 0.5f;  // left-stick deflection that counts as a step
    float stickRepeat = 0.35f;    // seconds between steps while the stick is held

    Button* focused() const;            // the focused button, if the focus shows on one
    Component* focusedControl() const;  // the focused button or slider, if the focus shows
    // Whether some navigator shows a focus on the canvas `button` is on: its
    // A (or Enter) belongs to that focus then, not to the button's shortcut.
    static bool focusShownAround(const Button& button);
    // Whether some navigator shows a focus on `button`'s canvas and works it
    // with Enter now: the button's own Enter shortcut gives way then.
    static bool enterTakenAround(const Button& button);
    void followInput(const Input& input) override;

    // The map a player walks with the D-pad, as the screen stands now: the
    // controls that can take the focus, and where a step from `from` in a
    // screen direction (y down) lands (null: nowhere that way).
    std::vector<Component*> focusable() const;
    Component* neighbour(const Component& from, glm::vec2 direction) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Candidate {
        Component* control;  // a Button or a Slider
        glm::vec2 centre;
        glm::vec2 halfSize;  // window pixels
    };
    std::vector<Candidate> candidates() const;
    void moveFocus(glm::vec2 direction);
    static const Candidate* nextAlong(const std::vector<Candidate>& all, const Candidate& from,
                                      glm::vec2 direction);
    // The open panel's main action, else `preferred`, else the top-left control.
    const Candidate* startingPoint(const std::vector<Candidate>& all) const;
    const Candidate* panelAction(const std::vector<Candidate>& all, long& order) const;
    void followPanels();
    // An open PanelFocus with takesKeys on this canvas.
    bool keysPanelOpen() const;
    void noteInput(const Input& input, glm::vec2 step, bool confirm);
    void setFocus(Component* control);
    void showFocus(bool shown);
    // Shows the focus where the screen starts it; false with nothing to focus.
    bool showStart();
    void click(Button& button);

    Ref<Component> focus_;
    bool showing_ = false;
    bool resumeShowing_ = false;  // it showed when last disabled
    bool onKeys_ = false;         // the player's last input was this navigator's keys or the pad
    long panelsSeen_ = 0;         // openedOrder of the latest panel acted on
    float stickWait_ = 0.0f;
    int pointerId_ = 0;
};

}  // namespace ww
