#pragma once
// Markers that guide the player, bright and emissive so they are seen from
// across the garage. Models only: the game animates them (a bob or a bounce
// clip) and adds the trigger volumes.

#include "platform/core/Engine.h"

namespace art {

// Task marker, origin on the floor at its centre: root "TaskMarkerVisual"
// with children 0 "Ring" (glowing ring on the floor, 1.2 m across),
// 1 "Beam" (faint translucent light column, 3 m), 2 "Arrow" (a down arrow
// floating with its tip at 1.6 m).
ww::SceneObject& buildTaskMarkerVisual(ww::Engine& engine, ww::SceneObject* parent);

// Shelf pointer, origin at the arrow's tip: root "ShelfPointer" with child
// 0 "Arrow", a big orange down arrow 1.3 m tall above the tip. Place the
// origin a little above what it points at.
ww::SceneObject& buildShelfPointer(ww::Engine& engine, ww::SceneObject* parent);

}  // namespace art
