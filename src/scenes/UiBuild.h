#pragma once
// Small builders for UI objects, shared by the scene builders: what an editor
// would do when it drops a panel, a label or a button onto a canvas.
// Anchors and positions are in the canvas's reference pixels, y down.

#include "platform/core/Operation.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <initializer_list>
#include <string>

namespace ww {
class Component;
class Engine;
class Image;
class SceneObject;
}  // namespace ww

namespace scenes::ui {

// A root object with a Canvas scaled from a 1280x720 reference.
ww::SceneObject& canvas(ww::Engine& e, std::string name, int sortOrder = 0);
// A child with a RectTransform placed at `anchor` (pivot on the anchor).
ww::SceneObject& element(ww::Engine& e, ww::SceneObject& parent, std::string name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size);
// A child stretched over its parent, `margin` pixels in.
ww::SceneObject& fill(ww::Engine& e, ww::SceneObject& parent, std::string name, float margin = 0.0f);
ww::Image& image(ww::SceneObject& o, glm::vec4 colour, bool receivesPointers = false);
ww::Image& image(ww::SceneObject& o, const ww::SpritePtr& sprite, glm::vec4 colour = glm::vec4(1.0f),
                 bool receivesPointers = false);
// A label stretched over `parent` (6 px in), white unless told otherwise.
ww::Text& text(ww::Engine& e, ww::SceneObject& parent, std::string name, std::string content, float size,
               ww::TextAlign align = ww::TextAlign::middleCenter, glm::vec4 colour = glm::vec4(1.0f));
// An image that takes pointers, a Button, and a 20 px label.
ww::SceneObject& button(ww::Engine& e, ww::SceneObject& parent, std::string name, std::string label,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const ww::SpritePtr& sprite,
                        glm::vec4 colour);

// The caption line of a scene (CaptionDisplay on `canvas`, its box hidden),
// placed at `anchor` + `position` with its pivot on the anchor.
void captions(ww::Engine& e, ww::SceneObject& canvas, glm::vec2 anchor, glm::vec2 position);

// Adds a click binding to `button`'s Button; a button without one is logged.
void onClick(ww::SceneObject& button, ww::Component& target, const char* operation, ww::OpArg arg = {});
// Names the controls (objects with a Button or a Slider), most wanted first,
// that take the keyboard and gamepad focus when `panel` opens (PanelFocus).
void mainActions(ww::SceneObject& panel, std::initializer_list<ww::SceneObject*> controls);
// From the start of `closingClip` on `animated` (the dialog itself when
// null), `dialog` takes no pointers until it is shown again (PointerGate).
void releasesPointersWhenClosing(ww::SceneObject& dialog, const char* closingClip, ww::SceneObject* animated = nullptr);
// The note that says a web page could not be opened, on top of `canvas`
// (build it after everything else there).
ww::SceneObject& webPageNotice(ww::Engine& e, ww::SceneObject& canvas);
// The saved-game notes (a second copy, a store that cannot be written, a
// damaged store set aside, a failed write) and the quit question, on a canvas
// of their own over everything else in the scene; the bar's pivot is on
// `anchor`.
void savedGameNotices(ww::Engine& e, glm::vec2 anchor, glm::vec2 position);
// The label that button() puts on a button.
ww::Text& label(ww::SceneObject& button);

}  // namespace scenes::ui
