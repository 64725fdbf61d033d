/*
 * Runs the frame loop and owns the objects, services and scene builders it works on. frame()
 * limits the time it is given, samples input, starts queued components, then walks the physics,
 * per-frame and late hooks over flat lists of started components, with scheduled calls run between
 * the last two. Structural changes wait: destroy() and loadScene() leave marks that endOfFrame()
 * acts on, destructions first and then the load. A destroyed component leaves an empty slot in the
 * lists, closed up once the walks are over. Hooks may create objects and services, so the loops
 * over those that call out go by index.
 */
#include "platform/core/Engine.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace ww {
namespace {

Engine* g_current = nullptr;

}  // namespace

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    return engine_->createObject(std::move(name), parent);
}

Engine::Engine(EngineConfig config) : config_(config), scheduler_(std::make_unique<Scheduler>()) {
    assert(!g_current && "one engine at a time");
    g_current = this;
}

Engine::~Engine() {
    // By index, not by iterator: a service may ask for another one here, and service() appends to
    // this same vector.
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->beforeSceneUnload();
    // Roots first, so children see their parents go.
    for (std::size_t i = objects_.size(); i-- > 0;) {
        if (!objects_[i]->transform().parent()) destroyNow(*objects_[i]);
    }
    // Pending calls and routines go before the objects they may refer to, and the objects are
    // freed while the services still exist. g_current is cleared last, so hooks run by this
    // teardown can still use Engine::current().
    scheduler_->clear();
    objects_.clear();
    services_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

// Runs no hooks itself. The returned reference survives later growth of objects_, because the
// vector holds pointers and the object itself does not move.
SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
}

// Copies one object, then its children depth first, so a parent exists before anything is attached
// to it. Components go straight into the copy without any hook being called; waking them is left
// to instantiate().
SceneObject& Engine::copyTree(const SceneObject& original, SceneObject* parent,
                              std::vector<SceneObject*>& created) {
    SceneObject& copy = createObject(original.name(), nullptr);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    if (parent) copy.transform().setParent(&parent->transform(), false);
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    for (std::size_t i = 0; i < original.components_.size(); ++i) {
        // components_ and cloners_ run in parallel, so both are appended together below. A
        // component without a cloner is left out of both, which keeps the indexes of the copy
        // matched.
        const auto cloner = original.cloners_[i];
        if (!cloner) {
            Log::error("instantiate: ", original.components_[i]->className(), " on '", original.name(),
                       "' cannot be copied; the copy goes without it");
            continue;
        }
        auto c = cloner(*original.components_[i]);
        c->object_ = &copy;
        copy.components_.push_back(std::move(c));
        copy.cloners_.push_back(cloner);
    }
    created.push_back(&copy);
    for (Transform* child : original.transform().children()) copyTree(child->object(), &copy, created);
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    std::vector<SceneObject*> created;
    const bool wasBuilding = building_;
    building_ = true;  // no hooks until the whole tree exists
    SceneObject& root = copyTree(original, nullptr, created);
    if (parent) {
        root.transform().setParent(&parent->transform(), false);
        root.transform().setLocalPosition(original.transform().localPosition());
        root.transform().setLocalRotation(original.transform().localRotation());
    } else {
        // With no parent above the copy, the original's world values become its own; its local
        // ones would leave out what the original's parents contribute.
        root.transform().setPosition(original.transform().position());
        root.transform().setRotation(original.transform().rotation());
        root.transform().setLocalScale(original.transform().lossyScale());
    }
    building_ = wasBuilding;
    // Inside a scene builder building_ was already true, so the copy stays asleep here and
    // awakenObjects() wakes it with the rest of the scene.
    if (!building_ && root.activeInHierarchy()) Lifecycle::propagate(root, true);
    return root;
}

// Only marks the subtree; hooks run and memory is freed in endOfFrameDestructions(). Searches skip
// marked objects from this moment on. The early return makes a repeated request harmless.
void Engine::destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    for (Transform* c : object.transform().children()) destroy(c->object());
    destructionPending_ = true;
}

void Engine::destroyNow(SceneObject& object) {
    // Walks a copy of the child list, as onDestroy hooks may re-parent objects. Children are
    // finished before this object's own components.
    for (Transform* c : std::vector<Transform*>(object.transform().children())) destroyNow(c->object());
    for (auto& c : object.components_) Lifecycle::destroy(*c);
    object.destroyRequested_ = true;
    // Last, so references to the object still resolve while its components' hooks run. The object
    // stays in objects_ until the caller erases it.
    Lifecycle::invalidate(object);
}

void Engine::keepAcrossLoads(SceneObject& object) {
    // Only whole trees move between scenes, as an editor would do it.
    SceneObject& root = object.transform().root()->object();
    if (&root != &object)
        Log::warn("'", object.name(), "' is kept across loads with its root '", root.name(), "'");
    // The check keeps each root in the list once, however many objects of its tree ask for it.
    if (!keptAcrossLoads(root)) kept_.push_back(&root);
}

// Answers for the whole tree: a child counts as kept when its root is in kept_.
bool Engine::keptAcrossLoads(const SceneObject& object) const {
    const SceneObject& root = const_cast<SceneObject&>(object).transform().root()->object();
    return std::find(kept_.begin(), kept_.end(), &root) != kept_.end();
}

SceneObject* Engine::find(std::string_view name) const {
    ++sceneScans_;
    for (const auto& o : objects_)
        if (!o->destroyRequested_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Engine::findIncludingInactive(std::string_view name) const {
    ++sceneScans_;
    for (const auto& o : objects_)
        if (!o->destroyRequested_ && o->name() == name) return o.get();
    return nullptr;
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void Engine::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        Log::error("Scene '", name, "' does not exist; staying in '", sceneName_, "'");
        return;
    }
    // One request is remembered, so of several valid ones in a frame the last wins.
    pendingLoad_ = std::string(name);
}

void Engine::loadSceneInBackground(std::string_view name) {
    // Scenes are built from code in a few milliseconds; the background load
    // completes at the end of the frame like a plain one.
    loadScene(name);
}

void Engine::loadSceneNow(std::string_view name) {
    if (inFrame_) {
        loadScene(name);
        return;
    }
    // applySceneLoad() looks the builder up with at(), which throws on an unknown name, so the
    // name must be checked before it gets there.
    if (!hasScene(name)) {
        Log::error("Scene '", name, "' does not exist; staying in '", sceneName_, "'");
        return;
    }
    applySceneLoad(std::string(name));
}

void Engine::applySceneLoad(const std::string& name) {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->beforeSceneUnload();
    // Everything not kept ends with the scene.
    std::erase_if(kept_, [](SceneObject* o) { return o->destroyRequested_; });
    // Marking the roots is enough, since destroy() marks their children. The destructions run at
    // once below, so the old scene's onDestroy hooks finish before the new builder starts.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->transform().parent() && !keptAcrossLoads(*objects_[i])) destroy(*objects_[i]);
    endOfFrameDestructions();
    scheduler_->dropCallsOfDeadTargets();

    sceneName_ = name;
    ++sceneGeneration_;
    // Survivors keep the front of objects_ and new objects are appended, so this index splits the
    // two. With 3 kept objects, first is 3 and awakenObjects() starts at the builder's first
    // object, leaving the kept ones alone.
    const std::size_t first = objects_.size();
    Scene scene(*this, name);
    const auto started = std::chrono::steady_clock::now();
    building_ = true;
    builders_.at(name)(scene);
    building_ = false;
    awakenObjects(first);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->afterSceneLoad();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::info("Scene '", name, "' loaded in ", std::lround(ms), " ms (", objects_.size() - first,
              " objects)");
}

void Engine::awakenObjects(std::size_t firstIndex) {
    // Roots in creation order; propagate walks their subtrees.
    for (std::size_t i = firstIndex; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (o.transform().parent() || o.destroyRequested_) continue;
        if (o.activeInHierarchy()) Lifecycle::propagate(o, true);
    }
}

// Inside a physics step hooks see the fixed step whatever the frame's length; elsewhere they see
// scaled game time, which is 0 while suspended.
float Engine::deltaTime() const { return static_cast<float>(inPhysicsStep_ ? Time::kFixedStep : gameDelta_); }

void Engine::setTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused as well. Zero is accepted: game time
    // stands still while everyFrame hooks keep running.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::error("Time scale ", scale, " refused; it stays ", timeScale_);
        return;
    }
    timeScale_ = scale;
}

void Engine::pushModal(ModalLayer* layer) {
    if (std::find(modals_.begin(), modals_.end(), layer) == modals_.end()) modals_.push_back(layer);
}

void Engine::removeModal(ModalLayer* layer) { std::erase(modals_, layer); }

bool Engine::suspended() const {
    return std::any_of(modals_.begin(), modals_.end(), [](ModalLayer* m) { return m->blocking(); });
}

void Engine::frame(double realDelta) {
    // A bad delta becomes an empty frame: it is still counted and its hooks may run, but no time
    // passes.
    if (!std::isfinite(realDelta) || realDelta < 0.0) realDelta = 0.0;
    // A frame of several seconds (a debugger stop, a slow disk) is accounted
    // as at most maxFrameDelta, so nothing jumps past its end.
    realDelta = std::min(realDelta, config_.maxFrameDelta);
    realDelta_ = realDelta;
    realTime_ += realDelta;
    ++frameCount_;
    inFrame_ = true;

    input_.beginFrame();

    // No component hooks or scheduled calls run in this branch, yet endOfFrame() does, so
    // requested destructions and scene loads still happen under a modal layer.
    if (suspended()) {
        gameDelta_ = 0.0;
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->suspendedFrame();
        for (ModalLayer* m : std::vector<ModalLayer*>(modals_))
            if (m->blocking()) m->modalFrame(realDelta);
        if (presenter_) presenter_->present(*this);
        inFrame_ = false;
        endOfFrame();
        return;
    }

    gameDelta_ = realDelta * timeScale_;
    gameTime_ += gameDelta_;

    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->afterInput();
    // Before physics, so a component queued since the last frame gets beforeFirstFrame ahead of
    // its first step or frame hook.
    startNewComponents();
    runPhysics();
    everyFrame();
    scheduler_->run(gameTime_);
    afterFrame();
    // Walks a copy, because a layer may push or remove layers from its own callback.
    for (ModalLayer* m : std::vector<ModalLayer*>(modals_)) m->modalFrame(realDelta);
    if (presenter_) presenter_->present(*this);
    inFrame_ = false;
    endOfFrame();
}

void Engine::list(Component& c) {
    if (c.listed_) return;
    c.listed_ = true;
    for (int h = 0; h < kHookCount; ++h) {
        // Each component remembers its slot in each hook's list, so unlist() finds it without a
        // search.
        Lifecycle::listIndex(c, h) = static_cast<std::uint32_t>(live_[h].size());
        live_[h].push_back(&c);
    }
}

void Engine::unlist(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    for (int h = 0; h < kHookCount; ++h) {
        const std::size_t i = Lifecycle::listIndex(c, h);
        // The stored slot can be out of date: runHook() may have dropped the component, and after
        // compaction another one may sit there. Only a slot that still holds this component is
        // cleared.
        if (i < live_[h].size() && live_[h][i] == &c) live_[h][i] = nullptr;
    }
    liveHasHoles_ = true;
}

// One loop per hook, so the walk over every live component is a tight
// loop with a single call in it.
template <Engine::Hook hook>
void Engine::runHook() {
    // Nothing joins or leaves the list while its hook runs: components join
    // in startNewComponents, a destroyed one only leaves its slot empty, and
    // the list is compacted at the end of the frame. So the walk may hold on
    // to the list's storage.
    Component** const list = live_[hook].data();
    const std::size_t count = live_[hook].size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        bool used;
        if constexpr (hook == kFrameHook)
            used = Lifecycle::everyFrame(*c);
        else if constexpr (hook == kPhysicsHook)
            used = Lifecycle::everyPhysicsStep(*c);
        else
            used = Lifecycle::afterFrame(*c);
        // A false result takes the component off this hook's list only. list() will not put it
        // back, since listed_ stays set.
        if (!used) {
            list[i] = nullptr;
            liveHasHoles_ = true;
        }
    }
    assert(live_[hook].data() == list && live_[hook].size() == count);
}

void Engine::compactLive() {
    if (!liveHasHoles_) return;
    liveHasHoles_ = false;
    for (int h = 0; h < kHookCount; ++h) {
        std::erase(live_[h], nullptr);
        // Erasing keeps the start order but shifts slots, so the indexes are rewritten: from A,
        // empty, C the list becomes A, C and C's index goes from 2 to 1.
        for (std::size_t i = 0; i < live_[h].size(); ++i)
            Lifecycle::listIndex(*live_[h][i], h) = static_cast<std::uint32_t>(i);
    }
}

void Engine::startNewComponents() {
    // Components enabled during this pass start in the next frame.
    std::vector<Ref<Component>> batch;
    // Swapping leaves pendingStart_ empty, so components queued by the hooks below collect there
    // without disturbing this walk.
    batch.swap(pendingStart_);
    for (auto& ref : batch)
        if (Component* c = ref.get()) Lifecycle::startIfNeeded(*c);
}

void Engine::runPhysics() {
    physicsAccumulator_ += gameDelta_;
    int steps = 0;
    // Leftover time carries over: with a step of 0.02, a delta of 0.05 runs two steps and keeps
    // 0.01. With the default limit of 10, a delta of 0.5 runs 0.2 seconds of steps and drops the
    // other 0.3. The epsilon lets a step run when rounding leaves the sum just short, which is why
    // the remainder can dip below zero and is clamped after the loop.
    while (physicsAccumulator_ + Scheduler::kEpsilon >= Time::kFixedStep) {
        if (steps == config_.maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0.0;  // drop the backlog rather than spiral
            break;
        }
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        inPhysicsStep_ = true;
        runHook<kPhysicsHook>();
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->physicsStep(Time::kFixedStep);
        inPhysicsStep_ = false;
    }
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

void Engine::everyFrame() { runHook<kFrameHook>(); }

void Engine::afterFrame() {
    runHook<kAfterHook>();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->afterFrame();
}

void Engine::endOfFrameDestructions() {
    // onDestroy hooks may ask for more destructions: repeat until none is left.
    bool destroyedAny = false;
    while (destructionPending_) {
        destructionPending_ = false;
        destroyedAny = true;
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->destroyRequested_) destroyNow(*objects_[i]);
    }
    // Runs even when nothing was destroyed, because runHook() leaves holes too.
    compactLive();
    if (!destroyedAny) return;
    // Must come before objects_ is erased: kept_ holds plain pointers, and the test reads the
    // objects they point to.
    std::erase_if(kept_, [](SceneObject* o) { return o->destroyRequested_; });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyRequested_; });
}

void Engine::endOfFrame() {
    endOfFrameDestructions();
    if (!pendingLoad_.empty()) {
        // Taken out before loading, so a hook that requests another scene during the load sets a
        // fresh request, handled at the end of the next frame.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        applySceneLoad(name);
    }
}

}  // namespace ww
