/*
 * Plays the states of an AnimatorController on a joint hierarchy, with blending, crossfades,
 * events and root motion. Setters, queries and frame callbacks go through bind(), which sets the
 * playback up again when the controller or its revision has changed. Each frame afterFrame()
 * advances the states, fires their events, moves the crossfade on, takes at most one transition
 * and writes the pose. current_ is the state shown or being entered, and from_ or snapshot_ is
 * what it fades out of. scratch_ gathers weighted values, while output_ keeps the pose last
 * written, so that an interrupted fade can start from it.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace ww {
namespace {

using State = AnimatorController::State;

Transform* findDescendant(const Transform& root, const std::string& name) {
    for (Transform* child : root.children()) {
        if (child->object().name() == name) return child;
        if (Transform* t = findDescendant(*child, name)) return t;
    }
    return nullptr;
}

double clipTime(double phase, bool loop, float length) {
    // Phase 2.25 of a looping 2 s clip gives 0.5 s; a one-shot clip holds its end from phase 1 on.
    const double f = loop ? phase - std::floor(phase) : std::min(phase, 1.0);
    return f * length;
}

// Adds `q` with weight `w`, on the same hemisphere as what is there already,
// so that blends take the short way (normalised at the end).
void addRotation(glm::quat& sum, const glm::quat& q, float w) {
    // q and -q are the same rotation, but summing them would cancel out. Against an empty sum the
    // dot product is 0 and q goes in as it is.
    sum += (glm::dot(sum, q) < 0.0f ? -w : w) * q;
}

}  // namespace

void Animator::Pose::resize(std::size_t n) {
    // Sums start from zero quaternions, not the identity, which would count as a rotation of its
    // own.
    rotation.assign(n, glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    position.assign(n, glm::vec3(0.0f));
    rotationWeight.assign(n, 0.0f);
    positionWeight.assign(n, 0.0f);
}

void Animator::Pose::clear() {
    std::fill(rotation.begin(), rotation.end(), glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    std::fill(position.begin(), position.end(), glm::vec3(0.0f));
    std::fill(rotationWeight.begin(), rotationWeight.end(), 0.0f);
    std::fill(positionWeight.begin(), positionWeight.end(), 0.0f);
}

// The copy binds for itself on first use, so its parameters and state start from the controller's
// defaults.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), applyRootMotion(other.applyRootMotion) {}

// ---- binding and parameters ----

const AnimatorController* Animator::bind() const {
    const AnimatorController* c = controller.get();
    // The revision is compared too, because a controller that was changed in place keeps its
    // address while the indices and array sizes taken from it may no longer fit. Binding again
    // drops the parameter values and the playback.
    if (c == bound_ && (!c || c->revision() == boundRevision_)) return bound_;
    if (c) {
        reset(*c);
    } else {
        bound_ = nullptr;
        keepAlive_.reset();
        values_.clear();
        current_ = Playback{};
        fading_ = false;
    }
    return bound_;
}

void Animator::reset(const AnimatorController& c) const {
    bound_ = &c;
    // Shares ownership, so bound_ stays valid after `controller` is reassigned, until the next
    // bind().
    keepAlive_ = controller;
    boundRevision_ = c.revision();
    values_.clear();
    // Both kinds of parameter share one float array in the controller's order; a bool is stored as
    // 1 or 0.
    for (const AnimatorParameter& p : c.parameters())
        values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultFloat
                                                                 : (p.defaultBool ? 1.0f : 0.0f));
    joints_.assign(c.joints().size(), Joint{});
    scratch_.resize(c.joints().size());
    output_.resize(c.joints().size());
    snapshot_.resize(c.joints().size());
    current_ = enter(c.defaultState());
    from_ = Playback{};
    fading_ = fromSnapshot_ = false;
}

Animator::Playback Animator::enter(int state) const {
    Playback p;
    p.state = state;
    return p;
}

void Animator::reportParameter(int id, std::string_view name, ParameterFault fault) const {
    const std::string& who = object().name();
    // A bare id is remembered by number. Names have one set per kind of fault, so a name with two
    // different faults is logged once for each.
    if (name.empty()) {
        if (std::find(reportedIds_.begin(), reportedIds_.end(), id) != reportedIds_.end()) return;
        reportedIds_.push_back(id);
        Log::warn("Animator on '", who, "' has no parameter with id ", id);
        return;
    }
    if (!reportedParameters_[fault].first(name)) return;
    switch (fault) {
        case unknownName:
            Log::warn("Animator on '", who, "' has no parameter '", name, "'");
            break;
        case wrongKind:
            Log::warn("Animator on '", who, "': parameter '", name, "' is of the other kind; ignored");
            break;
        default:
            Log::warn("Animator on '", who, "': parameter '", name,
                      "' was given a value that is not a number; ignored");
    }
}

// Turns an id, or a name with its hash, into an index valid for both parameters() and values_;
// otherwise reports the fault and returns -1.
int Animator::parameterFor(int id, std::string_view name, AnimatorParameterType type) const {
    const AnimatorController* c = bind();
    const int index = c ? c->parameterIndex(id) : -1;
    // The name is compared as well, since another name with the same hash would reach the wrong
    // parameter.
    if (index < 0 || (!name.empty() && c->parameters()[static_cast<std::size_t>(index)].name != name)) {
        reportParameter(id, name, unknownName);
        return -1;
    }
    const AnimatorParameter& p = c->parameters()[static_cast<std::size_t>(index)];
    if (p.type != type) {
        reportParameter(id, p.name, wrongKind);
        return -1;
    }
    return index;
}

void Animator::storeFloat(int id, std::string_view name, float value) {
    const int index = parameterFor(id, name, AnimatorParameterType::Float);
    if (index < 0) return;
    // NaN or infinity would spread into speeds and blend weights, so the old value stays.
    if (!std::isfinite(value)) {
        reportParameter(id, bound_->parameters()[static_cast<std::size_t>(index)].name, notANumber);
        return;
    }
    values_[static_cast<std::size_t>(index)] = value;
}

void Animator::setFloat(std::string_view name, float value) { storeFloat(hash(name), name, value); }
void Animator::setFloat(int id, float value) { storeFloat(id, {}, value); }

void Animator::setFloat(int id, float target, float dampTime, float deltaTime) {
    const int index = parameterFor(id, {}, AnimatorParameterType::Float);
    if (index < 0) return;
    if (!(deltaTime > 0.0f)) return;
    if (!(dampTime > 0.0f)) {
        storeFloat(id, {}, target);
        return;
    }
    const float v = values_[static_cast<std::size_t>(index)];
    // The share covered depends on elapsed time, not on the frame rate: from 0 towards 1 with
    // dampTime 0.1, one step of 0.1 s gives about 0.63, and so do two steps of 0.05 s.
    storeFloat(id, {}, v + (target - v) * (1.0f - std::exp(-deltaTime / dampTime)));
}

void Animator::setFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    // The name is checked here because the overload by id sees just the hash.
    if (parameterFor(hash(name), name, AnimatorParameterType::Float) >= 0)
        setFloat(hash(name), target, dampTime, deltaTime);
}

float Animator::getFloat(std::string_view name) const {
    const int index = parameterFor(hash(name), name, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : values_[static_cast<std::size_t>(index)];
}

float Animator::getFloat(int id) const {
    const int index = parameterFor(id, {}, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : values_[static_cast<std::size_t>(index)];
}

void Animator::setBool(std::string_view name, bool value) {
    const int index = parameterFor(hash(name), name, AnimatorParameterType::Bool);
    if (index >= 0) values_[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
}

void Animator::setBool(int id, bool value) {
    const int index = parameterFor(id, {}, AnimatorParameterType::Bool);
    if (index >= 0) values_[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    const int index = parameterFor(hash(name), name, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)] != 0.0f;
}

bool Animator::getBool(int id) const {
    const int index = parameterFor(id, {}, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)] != 0.0f;
}

bool Animator::hasParameter(std::string_view name) const {
    const AnimatorController* c = bind();
    const int index = c ? c->parameterIndex(name) : -1;
    return index >= 0 && c->parameters()[static_cast<std::size_t>(index)].name == name;
}

bool Animator::hasParameter(int id) const {
    const AnimatorController* c = bind();
    return c && c->parameterIndex(id) >= 0;
}

// ---- queries ----

const std::string& Animator::currentStateName() const {
    static const std::string none;
    const AnimatorController* c = bind();
    // During a crossfade this is already the state being entered.
    if (!c || current_.state < 0) return none;
    return c->states()[static_cast<std::size_t>(current_.state)].name;
}

// These seconds run at the state's speed: at speed 2, half a second of game time adds 1.
double Animator::stateTime() const { return bind() ? current_.seconds : 0.0; }
double Animator::normalizedTime() const { return bind() ? current_.phase : 0.0; }
bool Animator::inTransition() const { return bind() && fading_; }

float Animator::effectiveSpeed(const State& s) const {
    float speed = s.speed;
    if (s.speedParameter >= 0) speed *= values_[static_cast<std::size_t>(s.speedParameter)];
    // Phases must not run backwards, as events are looked for from lastPhase up to phase. A
    // negative speed counts as standing still.
    return speed > 0.0f ? speed : 0.0f;
}

float Animator::blendValue(const State& s) const {
    return s.blendParameter >= 0 ? values_[static_cast<std::size_t>(s.blendParameter)] : 0.0f;
}

float Animator::fadeWeight() const {
    // Without a fade the current state has full weight; 0.1 s into a fade of 0.25 s it has 0.4.
    if (!fading_ || fadeDuration_ <= 0.0) return 1.0f;
    return static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
}

glm::vec3 Animator::rootVelocityOf(const Playback& p) const {
    if (p.state < 0) return glm::vec3(0.0f);
    const State& s = bound_->states()[static_cast<std::size_t>(p.state)];
    int a = 0, b = 0;
    float wb = 0.0f;
    AnimatorController::blendPair(s, blendValue(s), a, b, wb);
    const glm::vec3 va = s.motions[static_cast<std::size_t>(a)].clip->rootVelocity();
    const glm::vec3 vb = s.motions[static_cast<std::size_t>(b)].clip->rootVelocity();
    // Mixed by the same weight as the pose, so movement fits the clips shown: speeds 1 and 3 with
    // wb 0.25 give 1.5 before the state's speed is applied.
    return glm::mix(va, vb, wb) * effectiveSpeed(s);
}

glm::vec3 Animator::rootVelocity() const {
    if (!bind() || current_.state < 0) return glm::vec3(0.0f);
    const glm::vec3 to = rootVelocityOf(current_);
    if (!fading_) return to;
    // A snapshot has no playback to ask, so the velocity noted at the interruption is used.
    const glm::vec3 from = fromSnapshot_ ? snapshotVelocity_ : rootVelocityOf(from_);
    return glm::mix(from, to, fadeWeight());
}

// ---- the frame ----

void Animator::afterFrame() {
    const AnimatorController* c = bind();
    if (!c || current_.state < 0) return;
    // An event may replace the controller; this one stays alive until we return.
    const AnimatorControllerPtr hold = keepAlive_;
    const double dt = std::max(0.0, static_cast<double>(engine().deltaTime()));

    // 1. states advance; events passed call their operations (outgoing state first)
    advance(current_, dt);
    // A snapshot is a fixed pose: from_ is then out of use and neither advances nor fires events.
    if (fading_ && !fromSnapshot_) {
        advance(from_, dt);
        if (!fireEvents(from_)) return;
    }
    if (!fireEvents(current_)) return;

    // 2. crossfade
    if (fading_) {
        // Moved on before transitions are looked at, so a fade that ends in this frame is not
        // taken for an interrupted one.
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) fading_ = false;
    }

    // 3. transitions, 4. pose
    takeTransition(*c);
    writePose(*c);
}

void Animator::advance(Playback& p, double dt) {
    const State& s = bound_->states()[static_cast<std::size_t>(p.state)];
    int a = 0, b = 0;
    float wb = 0.0f;
    AnimatorController::blendPair(s, blendValue(s), a, b, wb);
    // Both motions share one phase, so the cycle length is mixed as well: 1 s and 2 s with wb 0.25
    // make 1.25 s, and a step of 0.25 s adds 0.2 to the phase.
    const double length = (1.0f - wb) * s.motions[static_cast<std::size_t>(a)].clip->length() +
                          wb * s.motions[static_cast<std::size_t>(b)].clip->length();
    const double step = dt * effectiveSpeed(s);
    // Events come from the heavier motion alone, so two blended clips do not both fire theirs. At
    // exactly 0.5 that is motion a.
    p.dominant = wb > 0.5f ? b : a;
    p.lastPhase = p.phase;
    // The entered mark is used up here: for this one update, events at time 0 and an exit time of
    // 0 can still count.
    p.advancedFromStart = p.entered;
    p.entered = false;
    p.seconds += step;
    if (length > 0.0) {
        p.phase += step / length;
    } else if (!s.loop) {
        p.phase = 1.0;  // a single pose is over as soon as it is shown
    }
}

bool Animator::fireEvents(const Playback& p) {
    const State& s = bound_->states()[static_cast<std::size_t>(p.state)];
    const MotionClip& clip = *s.motions[static_cast<std::size_t>(p.dominant)].clip;
    bool stopped = false;
    const bool complete = forEachEventPassed(
        clip.events(), clip.length(), s.loop, p.lastPhase, p.phase, p.advancedFromStart,
        [&](const AnimationEvent& e) {
            if (!sendAnimationEvent(object(), e) && reportedEvents_.first(e.operation))
                Log::warn("Animation event '", e.operation, "' has no receiver on '", object().name(), "'");
            // The operation may have deactivated the object or swapped the controller.
            stopped = !isActiveAndEnabled() || controller.get() != bound_ ||
                      (bound_ && bound_->revision() != boundRevision_);
            return !stopped;
        });
    // Passing too many loops skips events but still returns true, so the pose is written all the
    // same.
    if (!complete && !stopped && reportedLoops_.first(clip.name()))
        Log::warn("Animator on '", object().name(), "': clip '", clip.name(), "' looped more than ",
                  kMaxLoopsPerUpdate, " times in one frame; its events were skipped");
    return !stopped;
}

bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    using Mode = AnimatorCondition::Mode;
    // All conditions must hold; an empty list passes and leaves the decision to the exit time.
    for (const AnimatorController::Condition& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        const bool holds = c.mode == Mode::Greater ? v > c.threshold
                           : c.mode == Mode::Less  ? v < c.threshold
                           : c.mode == Mode::True  ? v != 0.0f
                                                   : v == 0.0f;
        if (!holds) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorController::Transition& t) const {
    if (t.exitTime < 0.0f) return true;
    const bool loop = bound_->states()[static_cast<std::size_t>(current_.state)].loop;
    // From 1 up, an exit time counts loops since entry and stays reached: 2.5 is the middle of the
    // third loop. Below 1, in a looping state, it is a point that comes round in each loop.
    if (!loop || t.exitTime >= 1.0f) return current_.phase >= t.exitTime;
    // The latest point of the loop at exitTime, and whether this update passed it.
    const double x = t.exitTime + std::floor(current_.phase - t.exitTime);
    // With exit time 0.75 and the phase going from 1.6 to 1.8, x is 1.75 and was passed just now.
    // Had the phase reached 1.7, x would still be 0.75 and the test would fail. The conditions
    // must hold in the very update that passes the point, or the transition waits for the next
    // loop.
    return x >= 0.0 && (x > current_.lastPhase || (current_.advancedFromStart && x >= current_.lastPhase));
}

void Animator::takeTransition(const AnimatorController& c) {
    // The controller's order is the priority: the first transition that fits is taken and the rest
    // wait for a later frame. A negative `from` fits any state.
    for (const AnimatorController::Transition& t : c.transitions()) {
        if (t.from >= 0 && t.from != current_.state) continue;
        // Otherwise a transition from any state would restart its own target for as long as its
        // conditions hold.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (!conditionsHold(t) || !exitTimeReached(t)) continue;
        startTransition(t);
        return;
    }
}

void Animator::startTransition(const AnimatorController::Transition& t) {
    if (t.duration <= 0.0f) {
        fading_ = false;
        current_ = enter(t.to);
        return;
    }
    // rootVelocity() mixes the fade as it stands, so it must be read before fromSnapshot_, the
    // fade times or current_ change.
    if (fading_) {
        // Interrupted mid-fade: fade out from the pose shown now.
        snapshotVelocity_ = rootVelocity();
        snapshot_ = output_;
        fromSnapshot_ = true;
    } else {
        // The old state goes on advancing in from_ while it fades out.
        from_ = current_;
        fromSnapshot_ = false;
    }
    fading_ = true;
    fadeElapsed_ = 0.0;
    fadeDuration_ = t.duration;
    // Replaced last, since from_ takes the old value. With fadeElapsed_ at 0 the new state has no
    // weight yet, so the pose written in this frame is still the outgoing one.
    current_ = enter(t.to);
}

// ---- pose ----

void Animator::accumulateMotion(const AnimatorController::Motion& m, double phase, bool loop, float weight) {
    if (weight <= 0.0f) return;
    const MotionClip& clip = *m.clip;
    const float t = static_cast<float>(clipTime(phase, loop, clip.length()));
    // `slots` maps the clip's tracks to the controller's joints. Weights are summed per joint, and
    // separately for rotation and position, because a clip may leave out either; writePose() fills
    // what is missing.
    const std::size_t n = std::min(clip.tracks().size(), m.slots.size());
    for (std::size_t i = 0; i < n; ++i) {
        const MotionClip::JointTrack& track = clip.tracks()[i];
        const auto slot = static_cast<std::size_t>(m.slots[i]);
        if (!track.rotations.empty()) {
            addRotation(scratch_.rotation[slot], MotionClip::sample(track.rotations, t), weight);
            scratch_.rotationWeight[slot] += weight;
        }
        if (!track.positions.empty()) {
            scratch_.position[slot] += weight * MotionClip::sample(track.positions, t);
            scratch_.positionWeight[slot] += weight;
        }
    }
}

void Animator::accumulate(const Playback& p, float weight) {
    const State& s = bound_->states()[static_cast<std::size_t>(p.state)];
    int a = 0, b = 0;
    float wb = 0.0f;
    AnimatorController::blendPair(s, blendValue(s), a, b, wb);
    // When both indices name the same motion, the first call gets the whole weight and the second
    // returns at once.
    if (a == b) wb = 0.0f;
    accumulateMotion(s.motions[static_cast<std::size_t>(a)], p.phase, s.loop, weight * (1.0f - wb));
    accumulateMotion(s.motions[static_cast<std::size_t>(b)], p.phase, s.loop, weight * wb);
}

void Animator::accumulateSnapshot(float weight) {
    if (weight <= 0.0f) return;
    for (std::size_t slot = 0; slot < snapshot_.rotation.size(); ++slot) {
        // A joint the last pose did not write adds nothing here, so its share falls to the rest
        // pose.
        if (snapshot_.rotationWeight[slot] > 0.0f) {
            addRotation(scratch_.rotation[slot], snapshot_.rotation[slot], weight);
            scratch_.rotationWeight[slot] += weight;
        }
        if (snapshot_.positionWeight[slot] > 0.0f) {
            scratch_.position[slot] += weight * snapshot_.position[slot];
            scratch_.positionWeight[slot] += weight;
        }
    }
}

Transform* Animator::joint(std::size_t slot, const std::string& name) {
    Joint& j = joints_[slot];
    Transform& root = transform();
    if (Transform* t = j.transform.get(); t && t != &root && t->isChildOf(root)) return t;
    // Gone, moved away or never found: look again (the rig may have been rebuilt).
    Transform* t = findDescendant(root, name);
    j.transform.reset(t);
    if (!t) {
        // The search is repeated on later frames, but the log line comes once until reset() makes
        // new joints.
        if (!j.missingReported)
            Log::warn("Animator on '", object().name(), "': joint '", name, "' of controller '",
                      bound_->name(), "' is not among its descendants");
        j.missingReported = true;
        return nullptr;
    }
    // The rest pose is read when the joint is found, before writePose() writes to it in this pass.
    j.restRotation = t->localRotation();
    j.restPosition = t->localPosition();
    return t;
}

void Animator::writePose(const AnimatorController& c) {
    scratch_.clear();
    const float w = fadeWeight();
    accumulate(current_, w);
    if (fading_) {
        if (fromSnapshot_) {
            accumulateSnapshot(1.0f - w);
        } else {
            accumulate(from_, 1.0f - w);
        }
    }
    for (std::size_t slot = 0; slot < c.joints().size(); ++slot) {
        // Cleared first, so that a joint skipped below does not pass for a written one in a later
        // snapshot.
        output_.rotationWeight[slot] = output_.positionWeight[slot] = 0.0f;
        const float rw = scratch_.rotationWeight[slot];
        const float pw = scratch_.positionWeight[slot];
        // A joint without any weight is left as it stands and does not return to its rest pose.
        if (rw <= 0.0f && pw <= 0.0f) continue;
        Transform* t = joint(slot, c.joints()[slot]);
        if (!t) continue;
        const Joint& j = joints_[slot];
        if (rw > 0.0f) {
            // What the clips leave unweighted (one side of a fade) keeps the rest pose.
            glm::quat q = scratch_.rotation[slot];
            // A clip that has weight 0.4 with nothing on the other side of the fade leaves 0.6 to
            // the rest rotation.
            if (rw < 1.0f) addRotation(q, j.restRotation, 1.0f - rw);
            // A sum of almost no length cannot be normalised, so the rest rotation is used.
            q = glm::length(q) > 1e-6f ? glm::normalize(q) : j.restRotation;
            t->setLocalRotation(q);
            output_.rotation[slot] = q;
            output_.rotationWeight[slot] = 1.0f;
        }
        if (pw > 0.0f) {
            glm::vec3 p = scratch_.position[slot];
            if (pw < 1.0f) p += (1.0f - pw) * j.restPosition;
            t->setLocalPosition(p);
            output_.position[slot] = p;
            output_.positionWeight[slot] = 1.0f;
        }
    }
}

// ---- root motion ----

void Animator::everyPhysicsStep() {
    if (!applyRootMotion || !bind() || current_.state < 0) return;
    // The clips' velocity is in the object's own space, so it is turned to world axes first.
    const glm::vec3 world = transform().rotation() * rootVelocity();
    if (Rigidbody* body = object().getComponent<Rigidbody>(); body && !body->isKinematic()) {
        // The body keeps its own vertical velocity, so a fall goes on while the horizontal part is
        // replaced.
        body->setVelocity(glm::vec3(world.x, body->velocity().y, world.z));
        return;
    }
    // Without a body to drive, or with a kinematic one, the object is moved directly, vertical
    // part included.
    transform().setPosition(transform().position() + world * engine().deltaTime());
}

}  // namespace ww
