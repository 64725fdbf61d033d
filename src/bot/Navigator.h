#pragma once
// How the autoplay bot gets about on foot: a walk planner over a grid of the
// floor, and the choice of keys that walks the mechanic along the plan.
//
// The grid marks every cell within `clearance` of a solid collider that
// stands between ankle and head height (walls, the car, the lift's posts,
// the shelf, props) as blocked, then finds the shortest 8-way path and cuts
// its corners wherever the straight line stays clear. A goal inside a
// blocked cell (a working position right beside the car) is reached from
// the nearest open cell, the last stretch in a straight line: the mechanic's
// capsule is narrower than the clearance.

#include <glm/glm.hpp>

#include <vector>

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

namespace bot {

struct FloorRect {
    glm::vec2 min{0.0f}, max{0.0f};  // x, z
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class WalkPlanner {
public:
    static constexpr float kCell = 0.2f;

    // The solid things standing on the floor now, each grown by `clearance`
    // (the mechanic's own colliders, below `ignore`, left out).
    static std::vector<FloorRect> obstacles(ww::Engine& engine, const ww::SceneObject* ignore,
                                            float clearance);

    explicit WalkPlanner(std::vector<FloorRect> blocked) : blocked_(std::move(blocked)) {}

    // Floor points (x, z) from `from` to `to`, the first after `from`, the
    // last `to`; empty when no way exists.
    std::vector<glm::vec2> plan(glm::vec2 from, glm::vec2 to) const;
    bool blocked(glm::vec2 p) const;
    bool clearLine(glm::vec2 a, glm::vec2 b) const;

private:
    std::vector<glm::vec2> cutCorners(glm::vec2 from, const std::vector<glm::vec2>& cells) const;

    std::vector<FloorRect> blocked_;
};

// The walking keys (W A S D) that head the mechanic toward `direction`,
// seen from a camera looking along `cameraForward`: the nearest of the eight
// directions the on-screen joystick knows.
struct WalkKeys {
    bool forward = false, back = false, left = false, right = false;
    bool any() const { return forward || back || left || right; }
};
WalkKeys keysToward(glm::vec2 direction, glm::vec3 cameraForward);

}  // namespace bot
