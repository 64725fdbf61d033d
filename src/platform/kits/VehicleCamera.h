#pragma once
// The chase camera of the vehicle kit, on the car's camera object.
//
// After every frame it moves toward a point `distance` metres behind the
// target (along the target's forward direction flattened onto the ground)
// and `height` metres above it, smoothed, and looks at the point
// `lookHeight` metres above the target. It snaps there without smoothing
// the first frame it runs (the drive begins with the camera already behind
// the car) and after snapToTarget().

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/glm.hpp>

namespace ww {

class VehicleCamera : public Component {
public:
    Ref<Transform> target;  // the car; the camera stays put while empty

    float distance = 6.5f;    // m behind the target
    float height = 2.6f;      // m above the target's origin
    float lookHeight = 0.8f;  // m above the target's origin, where the camera looks
    // How quickly the camera closes the gap, per second: after
    // 1 / followSharpness seconds about 63 % of it is closed. 0 snaps.
    float followSharpness = 5.0f;

    void snapToTarget() { snapNext_ = true; }

protected:
    void onEnable() override { snapNext_ = true; }
    void afterFrame() override;

private:
    bool snapNext_ = true;
    glm::vec3 lastBack_{0.0f, 0.0f, -1.0f};  // last usable "behind" direction
};

}  // namespace ww
