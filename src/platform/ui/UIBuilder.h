#pragma once
// Builders for UI objects: what an editor does when it drops a canvas, a
// panel, a label or a button onto a scene. The scene builders and the
// platform's own screens (the advert overlay, the consent form) use the same
// ones, so a button looks and lays out the same wherever it is made.
// Anchors and positions are in the canvas's reference pixels, y down (see
// RectTransform.h).

#include "platform/core/Operation.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <initializer_list>
#include <string>

namespace ww {

class Button;
class Component;
class Engine;
class Image;
class SceneObject;

namespace uibuilder {

// How far text() and the menus' button labels sit inside their parent.
inline constexpr float kLabelMargin = 6.0f;  // reference pixels

// A root object with a Canvas scaled from a 1280x720 reference.
SceneObject& canvas(Engine& e, std::string name, int sortOrder = 0);
// A child with a RectTransform at its defaults (centred, 100 px square),
// for a caller that places it itself.
SceneObject& child(Engine& e, SceneObject& parent, std::string name);
// A child with a RectTransform placed at `anchor` (pivot on the anchor).
SceneObject& element(Engine& e, SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size);
// A child stretched over its parent, `margin` pixels in.
SceneObject& fill(Engine& e, SceneObject& parent, std::string name, float margin = 0.0f);

Image& image(SceneObject& o, glm::vec4 colour, bool receivesPointers = false);
Image& image(SceneObject& o, const SpritePtr& sprite, glm::vec4 colour = glm::vec4(1.0f),
             bool receivesPointers = false);
// A Text on `o` itself; it takes no pointers, so clicks reach what is beneath.
Text& textOn(SceneObject& o, std::string content, float size, TextAlign align, glm::vec4 colour);
// A label stretched over `parent` (kLabelMargin in), white unless told otherwise.
Text& text(Engine& e, SceneObject& parent, std::string name, std::string content, float size,
           TextAlign align = TextAlign::middleCenter, glm::vec4 colour = glm::vec4(1.0f));

// What a labelled button looks like; the defaults are the menus' buttons.
struct ButtonLook {
    SpritePtr sprite;  // null: a plain colour
    glm::vec4 colour{1.0f};
    float labelSize = 20.0f;  // reference pixels
    glm::vec4 labelColour{1.0f};
    float labelMargin = kLabelMargin;  // the label's inset, reference pixels
    bool bold = false;
    bool wrap = true;  // false lets a caption wider than the button overflow it
};
// The parts of a labelled button, for a caller that changes them later.
struct LabelledButton {
    SceneObject& object;
    Button& button;
    Text& label;
};
// An image that takes pointers, a Button, and a child `labelName` showing
// `caption` centred over it; the button is placed at `anchor` (pivot on the
// anchor).
LabelledButton labelledButton(Engine& e, SceneObject& parent, std::string name, std::string labelName,
                              std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              const ButtonLook& look);
// A menu button: labelledButton with the menus' look, its label named "Label".
SceneObject& button(Engine& e, SceneObject& parent, std::string name, std::string label, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const SpritePtr& sprite, glm::vec4 colour);
// The label that button() or labelledButton() puts on a button.
Text& label(SceneObject& button);

// Adds a click (or press) binding to `button`'s Button; a button without one is logged.
void onClick(SceneObject& button, Component& target, const char* operation, OpArg arg = {});
void onPress(SceneObject& button, Component& target, const char* operation, OpArg arg = {});
// Names the controls (objects with a Button or a Slider), most wanted first,
// that take the keyboard and gamepad focus when `panel` opens (PanelFocus).
void mainActions(SceneObject& panel, std::initializer_list<SceneObject*> controls);
// From the start of `closingClip` on `animated` (the dialog itself when
// null), `dialog` takes no pointers until it is shown again (PointerGate).
void releasesPointersWhenClosing(SceneObject& dialog, const char* closingClip,
                                 SceneObject* animated = nullptr);

}  // namespace uibuilder
}  // namespace ww
