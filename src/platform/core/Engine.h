#pragma once
// The engine: owns every scene object, runs the frame, loads scenes.
//
// One frame, in this order (see frame()):
//   1. input is sampled (per-frame "went down" flags)
//   2. beforeFirstFrame for components new since the last frame
//   3. physics steps of 0.02 s game time from the accumulator; each runs
//      everyPhysicsStep, then the physics service (simulation, then trigger
//      events)
//   4. everyFrame
//   5. due delayed calls and routine waits (both in game time)
//   6. afterFrame (animators, cameras), then services' afterFrame
//   7. render (skipped headless)
//   8. end of frame: destructions, then a requested scene load
//
// While a modal layer is up (a full-screen advert) the scene is suspended:
// only the layer advances and draws, and no game time passes.

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace ww {

class Engine;
class Scheduler;

// A subsystem that lives as long as the engine and takes part in the frame
// (physics world, UI routing, audio mixer). Created on first use through
// Engine::service<T>(); T must be constructible from Engine&.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void afterInput() {}                // phase 1, after sampling
    virtual void physicsStep(double /*dt*/) {}  // phase 3, after everyPhysicsStep
    virtual void afterFrame() {}                // phase 6
    virtual void suspendedFrame() {}            // instead of the phases, while a modal layer blocks
    virtual void beforeSceneUnload() {}         // a scene load is about to discard objects
    virtual void afterSceneLoad() {}
};

// Something drawn on top of everything that, while blocking, suspends the game.
class ModalLayer {
public:
    virtual ~ModalLayer() = default;
    virtual bool blocking() const = 0;
    virtual void modalFrame(double realDelta) = 0;
};

// Draws a frame; the window backend installs one, headless runs none.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void present(Engine& engine) = 0;
};

class Scene;
using SceneBuilder = std::function<void(Scene&)>;

// What a scene builder gets: the engine, and the objects it creates are the
// new scene's. Hooks run once the builder returns.
class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    SceneObject& create(std::string name, SceneObject* parent = nullptr);

private:
    Engine* engine_;
    std::string name_;
};

struct EngineConfig {
    double maxFrameDelta = 2.0;        // seconds of real time one frame may account for
    int maxPhysicsStepsPerFrame = 10;  // a longer backlog is dropped, not replayed
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine of this process; there is one at a time.
    static Engine& current();
    static bool exists();

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A deep copy of `original` and its subtree with every component's
    // fields. References to objects outside the copy keep pointing there.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Destroyed at the end of the frame, with its children.
    void destroy(SceneObject& object);
    // The object moves to every later scene instead of ending with this one.
    void keepAcrossLoads(SceneObject& object);
    bool keptAcrossLoads(const SceneObject& object) const;
    // The first active object of that name, in creation order.
    SceneObject* find(std::string_view name) const;
    // Any object of that name, active or not.
    SceneObject* findIncludingInactive(std::string_view name) const;
    // The first live component (object active, component enabled) of class T
    // or of a class derived from it.
    template <class T>
    T* findFirst() const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // How many times the scene was searched whole (find, findIncludingInactive,
    // findFirst, findAll) since the engine started. Each search walks every
    // object, and findFirst/findAll cast every component: per-frame work
    // keeps its own list instead (Registry.h), so in a steady frame this
    // does not move.
    std::uint64_t sceneScans() const { return sceneScans_; }

    // Scenes.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Both take effect at the end of the frame; an unknown name is refused
    // with a log line and the current scene stays.
    void loadScene(std::string_view name);
    void loadSceneInBackground(std::string_view name);
    // Loads now; for start-up and tests between frames (inside a frame it
    // waits for the frame's end like loadScene).
    void loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return sceneName_; }
    std::uint64_t sceneGeneration() const { return sceneGeneration_; }

    // The frame.
    void frame(double realDelta);
    Input& input() { return input_; }

    // Clock.
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    float deltaTime() const;
    float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    long frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    // The game asks to end (a Quit button): the application's loop stops
    // after the frame that asked. Nothing ends by itself here.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Scheduler& scheduler() { return *scheduler_; }

    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    void setPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    FramePresenter* presenter() const { return presenter_; }
    void pushModal(ModalLayer* layer);
    void removeModal(ModalLayer* layer);
    bool suspended() const;

private:
    friend class SceneObject;
    friend class Lifecycle;

    // Components that have had beforeFirstFrame, in that order: the frame
    // phases walk this flat list instead of every object.
    void queueStart(Component& c) { pendingStart_.emplace_back(c); }
    enum Hook { kFrameHook, kPhysicsHook, kAfterHook, kHookCount };
    void list(Component& c);
    void unlist(Component& c);
    template <Hook hook>
    void runHook();
    void compactLive();

    void startNewComponents();
    void runPhysics();
    void everyFrame();
    void afterFrame();
    void endOfFrame();
    void endOfFrameDestructions();
    void applySceneLoad(const std::string& name);
    void awakenObjects(std::size_t firstIndex);
    void destroyNow(SceneObject& object);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent,
                          std::vector<SceneObject*>& created);

    EngineConfig config_;
    Input input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> kept_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string sceneName_;
    std::string pendingLoad_;
    std::uint64_t sceneGeneration_ = 0;
    bool building_ = false;
    bool inFrame_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Component*> live_[kHookCount];
    bool liveHasHoles_ = false;
    bool destructionPending_ = false;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    FramePresenter* presenter_ = nullptr;
    std::vector<ModalLayer*> modals_;

    double gameTime_ = 0.0, realTime_ = 0.0, realDelta_ = 0.0, gameDelta_ = 0.0;
    double physicsAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    long frameCount_ = 0;
    bool inPhysicsStep_ = false;
    bool quitRequested_ = false;
    mutable std::uint64_t sceneScans_ = 0;
};

template <class T>
T* Engine::findFirst() const {
    ++sceneScans_;
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled() && !c->destroyed_) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findAll(bool includeInactive) const {
    ++sceneScans_;
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy())) continue;
        for (const auto& c : o->components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_ && (includeInactive || c->enabled()))
                out.push_back(t);
    }
    return out;
}

template <class T>
T& Engine::service() {
    if (T* s = findService<T>()) return *s;
    auto created = std::make_unique<T>(*this);
    T& ref = *created;
    services_.emplace_back(std::type_index(typeid(T)), std::move(created));
    return ref;
}

template <class T>
T* Engine::findService() const {
    for (const auto& [type, s] : services_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
}

}  // namespace ww
