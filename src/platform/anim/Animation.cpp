/*
 * Drives the transforms and alpha values below an object from named property clips. start() resets
 * the playback and writes the first values; afterFrame() then moves phase_ on, fires the events
 * passed, samples the clip and ends a one-shot clip. Clips are held by index into clips_, where
 * entries are added or replaced but never removed, so default_ and playing_ stay valid.
 * generation_ changes with each start and stop, which is how afterFrame() notices that an event
 * operation changed the playback.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/Fadeable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace ww {
namespace {

Transform* childNamed(const Transform& parent, std::string_view name) {
    for (Transform* c : parent.children())
        if (c->object().name() == name) return c;
    return nullptr;
}

// Takes one name per turn: "Panel/Title" looks for Panel among the root's direct children, then
// for Title among Panel's. An empty path gives the root itself, and a name that is not found ends
// the walk with null.
Transform* findPath(Transform& root, std::string_view path) {
    Transform* t = &root;
    while (t && !path.empty()) {
        const std::size_t slash = path.find('/');
        t = childNamed(*t, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t;
}

void fade(Transform& t, float alpha) {
    for (const auto& c : t.object().components())
        if (auto* f = dynamic_cast<Fadeable*>(c.get())) f->setAlpha(alpha);
    for (Transform* child : t.children()) fade(*child, alpha);
}

}  // namespace

// The playback members keep their in-class defaults, so a copy starts idle and logs its own faults
// afresh.
Animation::Animation(const Animation& other)
    : Component(other),
      playAutomatically(other.playAutomatically),
      clips_(other.clips_),
      default_(other.default_) {}

void Animation::addClip(PropertyClipPtr clip) {
    if (!clip) {
        Log::error("Animation on '", object().name(), "': a missing clip cannot be added");
        return;
    }
    const int existing = indexOf(clip->name());
    if (existing < 0) {
        clips_.push_back(std::move(clip));
        if (default_ < 0) default_ = 0;
        return;
    }
    // Stopped before the swap, since phase_ and targets_ belong to the old clip. The new clip
    // takes the same slot, so default_ still points at the same name.
    if (playing_ == existing) stop();
    clips_[static_cast<std::size_t>(existing)] = std::move(clip);
}

int Animation::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name() == name) return static_cast<int>(i);
    return -1;
}

bool Animation::setDefaultClip(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        Log::error("Animation on '", object().name(), "': default clip '", name, "' is not one of its clips");
        return false;
    }
    default_ = index;
    return true;
}

const PropertyClip* Animation::clip(std::string_view name) const {
    const int index = indexOf(name);
    return index < 0 ? nullptr : clips_[static_cast<std::size_t>(index)].get();
}

const PropertyClip* Animation::defaultClip() const {
    return default_ < 0 ? nullptr : clips_[static_cast<std::size_t>(default_)].get();
}

bool Animation::play(std::string_view name) {
    const int index = indexOf(name);
    // A name that is not found leaves the clip now playing untouched.
    if (index < 0) {
        if (reportedClips_.first(name))
            Log::warn("Animation on '", object().name(), "' has no clip '", name, "'");
        return false;
    }
    return start(index);
}

bool Animation::play() {
    if (default_ < 0) {
        if (reportedClips_.first({}))
            Log::warn("Animation on '", object().name(), "' has no default clip to play");
        return false;
    }
    return start(default_);
}

bool Animation::start(int index) {
    const PropertyClip& c = *clips_[static_cast<std::size_t>(index)];
    playing_ = index;
    phase_ = 0.0;
    // Lets the first update also fire events at time 0; they do not run inside play().
    entered_ = true;
    startFrame_ = engine().frameCount();
    ++generation_;
    lastPlayed_ = c.name();
    // Sized and emptied before sample(), which indexes it by track; the old entries belong to the
    // paths of the clip played before.
    targets_.assign(c.tracks().size(), Ref<Transform>());
    sample(c, 0.0f);
    return true;
}

void Animation::stop() {
    playing_ = -1;
    phase_ = 0.0;
    ++generation_;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)]->name() == name;
}

double Animation::time() const {
    if (playing_ < 0) return 0.0;
    const PropertyClip& c = *clips_[static_cast<std::size_t>(playing_)];
    // phase_ counts cycles: 2.25 in a looping clip of 2 s gives 0.5 s, while a one-shot clip goes
    // no further than its length.
    const double f = c.loop() ? phase_ - std::floor(phase_) : std::min(phase_, 1.0);
    return f * c.length();
}

void Animation::onEnable() {
    if (playAutomatically && default_ >= 0) start(default_);
}

void Animation::afterFrame() {
    if (playing_ < 0 || startFrame_ == engine().frameCount()) return;
    // Held so that an event that replaces or drops this clip cannot free it under us.
    const PropertyClipPtr hold = clips_[static_cast<std::size_t>(playing_)];
    const PropertyClip& c = *hold;
    const double before = phase_;
    const double dt = std::max(0.0, static_cast<double>(engine().deltaTime()));
    if (c.length() > 0.0f) {
        phase_ += dt / c.length();
    } else {
        // There is no length to divide by, so the phase goes straight to the end and a one-shot
        // clip stops in this update.
        phase_ = 1.0;
    }
    if (!c.loop() && phase_ > 1.0) phase_ = 1.0;

    // Noted, and entered_ cleared, before any operation runs: one that calls play() sets entered_
    // again, and that must not be overwritten.
    const unsigned generation = generation_;
    const bool fromStart = entered_;
    entered_ = false;
    bool stopped = false;
    const bool complete = forEachEventPassed(
        c.events(), c.length(), c.loop(), before, phase_, fromStart, [&](const AnimationEvent& e) {
            if (!sendAnimationEvent(object(), e) && reportedEvents_.first(e.operation))
                Log::warn("Animation event '", e.operation, "' has no receiver on '", object().name(), "'");
            stopped = generation_ != generation || !isActiveAndEnabled();
            return !stopped;
        });
    // A clip started by an event has already written its first values, so the old clip must not be
    // sampled over them.
    if (stopped) return;
    // Operation names are never empty, so "" is free to mark this report.
    if (!complete && reportedEvents_.first({}))
        Log::warn("Animation on '", object().name(), "': clip '", c.name(), "' looped more than ",
                  kMaxLoopsPerUpdate, " times in one frame; its events were skipped");

    // Sampled before stop(), which sets phase_ to 0 and would lose the end pose. A one-shot clip
    // of 2 s at phase 0.9 reaches 1.15 in a 0.5 s frame, is held at 1 and writes its values at 2
    // s.
    sample(c, static_cast<float>(time()));
    if (!c.loop() && phase_ >= 1.0) stop();
}

Transform* Animation::target(std::size_t track, const std::string& path) {
    Transform& root = transform();
    // The cached target serves while it exists and is still under the root. A missing one is
    // searched for at each sample, so an object added later is picked up.
    if (Transform* t = targets_[track].get(); t && t->isChildOf(root)) return t;
    Transform* t = findPath(root, path);
    targets_[track].reset(t);
    if (!t && reportedPaths_.first(path))
        Log::warn("Animation on '", object().name(), "': clip track path '", path, "' leads to no object");
    return t;
}

void Animation::sample(const PropertyClip& clip, float time) {
    for (std::size_t i = 0; i < clip.tracks().size() && i < targets_.size(); ++i) {
        const PropertyClip::Track& track = clip.tracks()[i];
        Transform* t = target(i, track.path);
        if (!t) continue;
        const glm::vec3 v = PropertyClip::sample(track, time);
        switch (track.property) {
            case PropertyClip::Property::LocalPosition:
                t->setLocalPosition(v);
                break;
            case PropertyClip::Property::LocalScale:
                t->setLocalScale(v);
                break;
            case PropertyClip::Property::LocalEuler:
                t->setLocalEulerDegrees(v);
                break;
            case PropertyClip::Property::Alpha:
                fade(*t, std::clamp(v.x, 0.0f, 1.0f));
                break;
        }
    }
}

}  // namespace ww
