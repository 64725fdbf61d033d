#pragma once
// The scene builders' UI pieces. The single ones (canvas, element, label,
// button, bindings) are the platform's builders (platform/ui/UIBuilder.h),
// named here so every scene builder reads them as ui::…; the pieces made of
// several, with the game's art, follow.
// Anchors and positions are in the canvas's reference pixels, y down.

#include "platform/ui/UIBuilder.h"

#include <glm/glm.hpp>

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

namespace scenes::ui {

using ww::uibuilder::button;
using ww::uibuilder::canvas;
using ww::uibuilder::element;
using ww::uibuilder::fill;
using ww::uibuilder::image;
using ww::uibuilder::label;
using ww::uibuilder::mainActions;
using ww::uibuilder::onClick;
using ww::uibuilder::releasesPointersWhenClosing;
using ww::uibuilder::text;

// The caption line of a scene (CaptionDisplay on `canvas`, its box hidden),
// placed at `anchor` + `position` with its pivot on the anchor.
void captions(ww::Engine& e, ww::SceneObject& canvas, glm::vec2 anchor, glm::vec2 position);

// The note that says a web page could not be opened, on top of `canvas`
// (build it after everything else there).
ww::SceneObject& webPageNotice(ww::Engine& e, ww::SceneObject& canvas);
// The saved-game notes (a second copy, a store that cannot be written, a
// damaged store set aside, a failed write) and the quit question, on a canvas
// of their own over everything else in the scene; the bar's pivot is on
// `anchor`.
void savedGameNotices(ww::Engine& e, glm::vec2 anchor, glm::vec2 position);

}  // namespace scenes::ui
