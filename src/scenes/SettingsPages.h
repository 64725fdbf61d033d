#pragma once
// The two pages the settings dialog opens: "ControlsPage" (ControlsPage: a
// page of six actions with their keys and a Change button each, Previous,
// Next, "Reset to defaults", Back) and "OptionsPage" (OptionsPage: timer,
// interface size and captions, "Reset to defaults", Back). Both are shaded
// dialogs over the main-menu canvas, hidden at first; Back hides the page
// and shows `settings` again.

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

namespace scenes {

struct MenuRefs;

ww::SceneObject& buildControlsPage(ww::Engine& e, ww::SceneObject& canvas, ww::SceneObject& settings,
                                   const MenuRefs& refs);
ww::SceneObject& buildOptionsPage(ww::Engine& e, ww::SceneObject& canvas, ww::SceneObject& settings,
                                  const MenuRefs& refs);

}  // namespace scenes
