#pragma once
// Hand-held tools, one per tool code: index 0 wheel (impact gun), 1 paint
// (spray gun), 2 denting (hammer), 3 stickering (squeegee with a sticker
// roll), 4 engine (spanner), 5 light (bulb tester). Each is about 0.3 m.
//
// Hold frame: the hand grips the tool at its origin with the handle running
// along local y (upwards from the palm); the working end points along +z
// (gun nozzles, the hammer's face) or stands at the top (the spanner's jaw,
// the tester's bulb).
// One mesh per tool with vertex colours over a single white material, so a
// tool costs one draw.

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"

namespace art {

inline constexpr int kToolCount = 6;

// The tool's mesh in its hold frame; an index outside 0 .. kToolCount - 1
// gives an empty mesh with a log line.
ww::Mesh toolMesh(int toolIndex);

// "ImpactGun", "SprayGun", "Hammer", "Squeegee", "Spanner", "BulbTester"; "?" outside the range.
const char* toolName(int toolIndex);

// An object "Tool <name>" under `parent` at its origin, drawing the tool.
// An index outside the range gives an empty object of that name and a log line.
ww::SceneObject& buildToolModel(ww::Engine& engine, ww::SceneObject* parent, int toolIndex);

}  // namespace art
