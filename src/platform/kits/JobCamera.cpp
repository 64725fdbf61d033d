#include "platform/kits/JobCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CameraOccluder.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace ww {
namespace {

// Viewpoints, degrees round the character from straight behind it (away
// from the part), in order of preference.
constexpr std::array<float, 10> kViews{140.0f,  -140.0f, 110.0f, -110.0f, 165.0f,
                                       -165.0f, 80.0f,   -80.0f, 50.0f,   -50.0f};
// The part sits on a surface the sight line ends against: a hit this close
// to the point still sees it.
constexpr float kSurfaceSlack = 0.35f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

bool seeThrough(const Collider& c) {
    const auto* o = c.object().getComponentInParent<CameraOccluder>();
    return o && o->passThrough && o->isActiveAndEnabled();
}

// Something solid (not to be seen through) lies on the line short of `slack` before its end.
bool blocked(glm::vec3 from, glm::vec3 to, float slack, const Collider* own) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length < 1e-4f) return false;
    for (const RaycastHit& hit : Physics::raycastAll(from, d, length, own))
        if (!seeThrough(*hit.collider) && hit.distance < length - slack) return true;
    return false;
}

}  // namespace

Transform* JobCamera::subject() const {
    if (Transform* t = target.get()) return t;
    Transform* found = nullptr;
    Registry<OrbitCamera>::of(engine()).any([&](const OrbitCamera& orbit) {
        found = orbit.target.get();
        return found != nullptr;
    });
    return found;
}

void JobCamera::onEnable() { state_.pending = true; }

void JobCamera::onDisable() { state_.fader.restoreAll(); }

JobCamera::Sight JobCamera::look(glm::vec3 camera, glm::vec3 body, glm::vec3 part,
                                 const Collider* own) const {
    Sight s;
    const glm::vec3 out = camera - body;
    RaycastHit hit;
    s.roomy = !Physics::sphereCast(body, probeRadius, out, glm::length(out), &hit, own, seeThrough);
    const glm::vec3 feet = body - kUp * (bodyHeight * 0.8f), head = body + kUp * 0.45f;
    for (glm::vec3 p : {head, body, feet}) s.blocked += blocked(camera, p, 0.0f, own) ? 1 : 0;
    s.blocked += blocked(camera, part, kSurfaceSlack, own) ? 2 : 0;  // the part counts double: it is the job
    return s;
}

void JobCamera::choose() {
    state_.pending = false;
    const Transform* t = subject();
    if (!t) return;
    const Collider* own = t->object().getComponent<Collider>();
    glm::vec3 ahead = t->forward();
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 feet = t->position();
    const glm::vec3 body = feet + kUp * bodyHeight;
    const glm::vec3 part = feet + ahead * reach + kUp * partHeight;
    const glm::vec3 middle = 0.5f * (body + part);

    int best = -1, bestBlocked = 1 << 20;
    glm::vec3 bestAt{0.0f};
    for (std::size_t i = 0; i < kViews.size(); ++i) {
        const glm::vec3 round = glm::angleAxis(glm::radians(kViews[i]), kUp) * ahead;
        const glm::vec3 at = middle + round * distance + kUp * height;
        const Sight s = look(at, body, part, own);
        const int score = s.blocked + (s.roomy ? 0 : 10);
        if (score < bestBlocked) {
            best = static_cast<int>(i);
            bestBlocked = score;
            bestAt = at;
        }
        if (score == 0) break;
    }
    state_.chosen = best;
    state_.clear = bestBlocked == 0;
    transform().setPositionAndRotation(bestAt, glm::quatLookAtLH(glm::normalize(middle - bestAt), kUp));
}

void JobCamera::fadeOccluders(glm::vec3 camera, const Transform& t, const Collider* own) {
    const glm::vec3 body = t.position() + kUp * bodyHeight;
    // The middle of the body and its flanks as seen from here: a post can
    // hide half of the character and miss the middle line.
    glm::vec3 across = glm::cross(kUp, body - camera);
    across.y = 0.0f;
    const float length = glm::length(across);
    across = length > 1e-4f ? across / length * 0.25f : glm::vec3(0.0f);
    for (glm::vec3 p : {body, t.position() + kUp * 0.3f, body + kUp * 0.45f})
        for (float side : {0.0f, -1.0f, 1.0f}) {
            const glm::vec3 d = p + side * across - camera;
            for (const RaycastHit& hit : Physics::raycastAll(camera, d, glm::length(d), own)) {
                const auto* o = hit.collider->object().getComponentInParent<CameraOccluder>();
                if (o && o->isActiveAndEnabled()) state_.fader.fade(o->object(), o->alpha);
            }
        }
    state_.fader.endFrame();
}

void JobCamera::afterFrame() {
    // Chosen in the frame after it is shown, once the character stands at its working position.
    if (state_.pending) choose();
    if (const Transform* t = subject())
        fadeOccluders(transform().position(), *t, t->object().getComponent<Collider>());
}

}  // namespace ww
