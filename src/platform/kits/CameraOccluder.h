#pragma once
// Marks an object (and everything below it) as something the third-person
// cameras may see through. While it stands between a camera and the
// character the camera frames, its renderers are drawn see-through at
// `alpha` instead of hiding the character (OccluderFader).
//
// `passThrough` also lets the orbit camera's sweep ignore its colliders, so
// the camera does not jump in front of thin things (lift posts and beams)
// that it only needs to look through. Without it the colliders still keep
// the camera out (a car body), and the object is only drawn see-through.

#include "platform/core/Component.h"

namespace ww {

class CameraOccluder : public Component {
public:
    float alpha = 0.3f;  // opacity while in the way, 0 .. 1
    bool passThrough = false;
};

}  // namespace ww
