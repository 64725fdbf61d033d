#pragma once
// What the renderer draws from, kept up to date as components come and go,
// so a frame never searches the scene: every MeshRenderer, Camera and
// SceneLighting that is enabled on an object active in the hierarchy, in the
// order they were enabled. The components register themselves in onEnable
// and leave in onDisable (which also runs when they are destroyed).

#include "platform/core/Engine.h"

#include <cstdint>
#include <vector>

namespace ww {

class Camera;
class MeshRenderer;
class SceneLighting;

class RenderRegistry : public EngineService {
public:
    explicit RenderRegistry(Engine&) {}

    // Live renderers; those on objects whose destruction is pending are
    // still listed until the end of the frame (callers skip them).
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // The enabled camera with the highest depth; ties: the first created.
    Camera* mainCamera() const;
    // The first created live SceneLighting, or nullptr.
    const SceneLighting* lighting() const;

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(SceneLighting& l);
    void remove(SceneLighting& l);

    // A number for each component at construction, ordering "first created".
    static std::uint64_t nextSerial();

private:
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<SceneLighting*> lightings_;
};

}  // namespace ww
