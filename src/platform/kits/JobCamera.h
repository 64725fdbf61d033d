#pragma once
// The camera of a job done on the spot (repair mode): on the camera's own
// object, it frames the character and the part in front of it from the
// character's own working position.
//
// Each time it is shown it tries viewpoints round the character, in a fixed
// order (over a shoulder first, then the sides, then the front corners), and
// takes the first from which nothing solid stands between the camera and
// both the character's body and the part: a point `reach` metres ahead of
// the character at `partHeight`. Occluders marked CameraOccluder::passThrough
// count as clear and are drawn see-through while the job lasts. When no
// viewpoint is clear it takes the one that sees the most.
//
// The character is `target`, or when that is empty the scene's OrbitCamera
// target (the mechanic walking until now).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/OccluderFader.h"

#include <glm/glm.hpp>

namespace ww {

class Collider;

class JobCamera : public Component {
public:
    Ref<Transform> target;
    float distance = 3.4f;      // metres from the middle of character and part
    float height = 1.9f;        // metres the camera stands above that middle
    float reach = 0.8f;         // metres from the character to the part it works on
    float partHeight = 0.6f;    // metres above the character's feet
    float bodyHeight = 1.2f;    // the character's chest, metres above its feet
    float probeRadius = 0.25f;  // the camera's room, metres

    // The viewpoint chosen last (its index in the fixed order) and whether
    // it saw both the character and the part; -1 before the first choice.
    int chosenView() const { return state_.chosen; }
    bool viewIsClear() const { return state_.clear; }

protected:
    void onEnable() override;
    void onDisable() override;
    void afterFrame() override;

private:
    struct Sight {
        int blocked = 0;  // sight lines that meet something solid
        bool roomy = false;
    };
    Transform* subject() const;
    void choose();
    Sight look(glm::vec3 camera, glm::vec3 body, glm::vec3 part, const Collider* own) const;
    void fadeOccluders(glm::vec3 camera, const Transform& t, const Collider* own);

    struct State {
        State() = default;
        State(const State&) : State() {}
        State& operator=(const State&) { return *this; }
        int chosen = -1;
        bool clear = false;
        bool pending = false;
        OccluderFader fader;
    };
    State state_;
};

}  // namespace ww
