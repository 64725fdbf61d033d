/*
 * Assembles UI objects from components, in layers. child() creates an object with a RectTransform,
 * element() and fill() place it, and image() and textOn() give it something to draw;
 * labelledButton() combines these into a working control. Bindings and main actions come last,
 * since they look up a Button or Slider that must already be on the object. No state is held here:
 * the functions return references to what they added, or change the object they are given.
 */
#include "platform/ui/UIBuilder.h"

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFocus.h"
#include "platform/ui/PointerGate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ww::uibuilder {

SceneObject& canvas(Engine& e, std::string name, int sortOrder) {
    SceneObject& o = e.createObject(std::move(name));
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

SceneObject& child(Engine& e, SceneObject& parent, std::string name) {
    SceneObject& o = e.createObject(std::move(name), &parent);
    o.addComponent<RectTransform>();
    return o;
}

SceneObject& element(Engine& e, SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    SceneObject& o = child(e, parent, std::move(name));
    // Using the anchor as the pivot pins matching corners together: with anchor (1, 1) and
    // position (-10, -10), the element's bottom-right corner sits 10 reference pixels in from the
    // parent's, whatever its size.
    o.getComponent<RectTransform>()->place(anchor, position, size).setPivot(anchor);
    return o;
}

SceneObject& fill(Engine& e, SceneObject& parent, std::string name, float margin) {
    SceneObject& o = child(e, parent, std::move(name));
    o.getComponent<RectTransform>()->stretch(margin);
    return o;
}

Image& image(SceneObject& o, glm::vec4 colour, bool receivesPointers) {
    return image(o, nullptr, colour, receivesPointers);
}

Image& image(SceneObject& o, const SpritePtr& sprite, glm::vec4 colour, bool receivesPointers) {
    auto& img = o.addComponent<Image>();
    img.sprite = sprite;
    img.color = colour;
    img.raycastTarget = receivesPointers;
    return img;
}

Text& textOn(SceneObject& o, std::string content, float size, TextAlign align, glm::vec4 colour) {
    auto& t = o.addComponent<Text>();
    t.setText(std::move(content));
    t.fontSize = size;
    t.alignment = align;
    t.color = colour;
    t.raycastTarget = false;
    return t;
}

Text& text(Engine& e, SceneObject& parent, std::string name, std::string content, float size, TextAlign align,
           glm::vec4 colour) {
    // The text gets a child object of its own, so its margin and rect are independent of anything
    // drawn on the parent.
    return textOn(fill(e, parent, std::move(name), kLabelMargin), std::move(content), size, align, colour);
}

LabelledButton labelledButton(Engine& e, SceneObject& parent, std::string name, std::string labelName,
                              std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              const ButtonLook& look) {
    SceneObject& o = element(e, parent, std::move(name), anchor, position, size);
    // This image has to receive pointers: a press starts on a raycast-target graphic, and the
    // label made by textOn() is not one.
    image(o, look.sprite, look.colour, true);
    auto& button = o.addComponent<Button>();
    SceneObject& labelObject = fill(e, o, std::move(labelName), look.labelMargin);
    Text& label =
        textOn(labelObject, std::move(caption), look.labelSize, TextAlign::middleCenter, look.labelColour);
    label.bold = look.bold;
    label.wrap = look.wrap;
    return {o, button, label};
}

SceneObject& button(Engine& e, SceneObject& parent, std::string name, std::string label, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const SpritePtr& sprite, glm::vec4 colour) {
    // Fields not set here keep the ButtonLook defaults, so a change to those defaults changes each
    // button made this way.
    ButtonLook look;
    look.sprite = sprite;
    look.colour = colour;
    return labelledButton(e, parent, std::move(name), "Label", std::move(label), anchor, position, size, look)
        .object;
}

// Needs a Text under `button`, as labelledButton() leaves one; the result is dereferenced without
// a test.
Text& label(SceneObject& button) { return *button.getComponentInChildren<Text>(true); }

namespace {

// `list` selects which event of the Button receives the binding, so clicks and presses share the
// lookup and the log line. Bindings are appended, never replaced: binding twice runs both, in the
// order they were added.
void bind(SceneObject& button, Component& target, const char* operation, OpArg arg,
          UIBindings Button::*list) {
    if (auto* b = button.getComponent<Button>())
        (b->*list).push_back(UIBinding::to(target, operation, arg));
    else
        Log::error("scene: '", button.name(), "' has no Button for ", operation);
}

}  // namespace

void onClick(SceneObject& button, Component& target, const char* operation, OpArg arg) {
    bind(button, target, operation, arg, &Button::onClick);
}

void onPress(SceneObject& button, Component& target, const char* operation, OpArg arg) {
    bind(button, target, operation, arg, &Button::onPress);
}

void mainActions(SceneObject& panel, std::initializer_list<SceneObject*> controls) {
    auto* focus = panel.getComponent<PanelFocus>();
    // An existing PanelFocus is reused, so a second call adds its controls after the earlier ones,
    // as less wanted.
    if (!focus) focus = &panel.addComponent<PanelFocus>();
    for (SceneObject* o : controls) {
        // An object with both a Button and a Slider is listed by its Button. A null entry, or an
        // object with neither, is logged and skipped, and the rest keep their order.
        Component* control = o ? o->getComponent<Button>() : nullptr;
        if (o && !control) control = o->getComponent<Slider>();
        if (control)
            focus->mainActions.emplace_back(*control);
        else
            Log::error("scene: a main action of '", panel.name(), "' is no control");
    }
}

void releasesPointersWhenClosing(SceneObject& dialog, const char* closingClip, SceneObject* animated) {
    auto& gate = dialog.addComponent<PointerGate>();
    // Left unset when `animated` is null, which makes the gate watch the Animation on the dialog
    // itself. Each call adds another gate with a single clip.
    if (animated) gate.animation = animated->getComponent<Animation>();
    gate.closingClips.emplace_back(closingClip);
}

}  // namespace ww::uibuilder
