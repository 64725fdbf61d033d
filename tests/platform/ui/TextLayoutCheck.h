#pragma once
// The text-layout check: does every text of a scene sit inside its box with
// room to spare, as a player would want to read it?
//
// Every Text with something to say, in every canvas of the engine, active or
// not (so one call covers all the panels and dialogs a scene builds), is
// laid out as the UI would draw it for a window of `windowSize` pixels, at
// whatever scale its canvas (and any scale of its own) gives it. Its
// measured extent (the union of its glyphs) must lie
//   - inside its own rect (nothing spills out), and
//   - a margin inside the box it is drawn on (a quarter of its em size,
//     within `minMargin` to `maxMargin` reference pixels): the nearest
//     Image on its object or above, within the visible part of that image's
//     sprite (a pill's round ends count as outside), or the window when it
//     stands on no image;
//   - and that margin inside the window too, on an image or not, with the
//     image itself inside the window (a dialog taller than the screen cuts
//     its title or its rim off).

#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace ww::test {

struct TextLayoutFault {
    std::string path;  // object names from the canvas down, "/" between
    std::string text;
    std::string what;
};

std::vector<TextLayoutFault> textLayoutFaults(const Engine& engine, glm::vec2 windowSize,
                                              float minMargin = 4.0f, float maxMargin = 10.0f);
// One line per fault, for a test's failure message.
std::string describe(const std::vector<TextLayoutFault>& faults);

}  // namespace ww::test
