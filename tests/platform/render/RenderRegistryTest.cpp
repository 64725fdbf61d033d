// What the renderer draws from follows objects as they come and go: no
// per-frame search, and the same answers the old search gave.

#include "platform/render/RenderRegistry.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ww {
namespace {

// Each test changes objects through the engine and asks straight away who is listed or who is
// main, mostly without running a frame in between, so the answers must follow the change itself.
class RenderRegistryTest : public ::testing::Test {
protected:
    Camera& camera(const char* name, int depth) {
        Camera& c = engine.createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // Compares addresses, so a copy of a renderer is not taken for its original.
    bool listed(const MeshRenderer& r) const {
        const auto& all = registry().renderers();
        return std::find(all.begin(), all.end(), &r) != all.end();
    }
    RenderRegistry& registry() const { return engine.service<RenderRegistry>(); }
    // Runs one frame, after which objects passed to destroy are really gone.
    void endFrame() { engine.frame(1.0 / 60.0); }

    // Mutable so that the const helpers above can ask it for the service.
    mutable Engine engine;
};

TEST_F(RenderRegistryTest, TheMainCameraIsTheDeepestLiveOneAndTiesGoToTheFirstCreated) {
    Camera& first = camera("first", 0);
    Camera& second = camera("second", 0);
    EXPECT_EQ(Camera::main(), &first);

    second.depth = 1;
    EXPECT_EQ(Camera::main(), &second);
    second.object().setActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    // The second camera's object is still inactive, so from here the choice is between the first
    // and its copy.
    first.setEnabled(true);
    SceneObject& copy = engine.instantiate(first.object());
    EXPECT_EQ(Camera::main(), &first) << "a copy is created after its original";
    engine.destroy(first.object());
    // Checked before the frame ends as well as after, since the destroyed camera's object may
    // still exist until then.
    EXPECT_EQ(Camera::main(), copy.getComponent<Camera>()) << "a camera being destroyed no longer renders";
    endFrame();
    EXPECT_EQ(Camera::main(), copy.getComponent<Camera>());
}

TEST_F(RenderRegistryTest, RenderersAreListedWhileEnabledOnAnActiveObject) {
    SceneObject& parent = engine.createObject("parent");
    MeshRenderer& r = engine.createObject("child", &parent).addComponent<MeshRenderer>();
    EXPECT_TRUE(listed(r));

    r.setEnabled(false);
    EXPECT_FALSE(listed(r));
    r.setEnabled(true);
    parent.setActive(false);
    EXPECT_FALSE(listed(r)) << "an inactive parent hides it";
    // The renderer's own enabled flag was never touched, so reactivating the parent is enough to
    // list it again.
    parent.setActive(true);
    EXPECT_TRUE(listed(r));

    SceneObject& copy = engine.instantiate(parent);
    MeshRenderer* copied = copy.getComponentInChildren<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(listed(*copied));
    engine.destroy(parent);
    endFrame();
    // The original renderer is gone by now and its reference must not be used, so the test checks
    // the size and the one entry left.
    EXPECT_EQ(registry().renderers().size(), 1u);
    EXPECT_EQ(registry().renderers().front(), copied);
}

TEST_F(RenderRegistryTest, SceneLightingIsTheFirstCreatedLiveOne) {
    EXPECT_EQ(registry().lighting(), nullptr);
    SceneLighting& a = engine.createObject("a").addComponent<SceneLighting>();
    SceneLighting& b = engine.createObject("b").addComponent<SceneLighting>();
    EXPECT_EQ(registry().lighting(), &a);
    // Deactivating the first hands over to the next at once, without a frame.
    a.object().setActive(false);
    EXPECT_EQ(registry().lighting(), &b);
}

}  // namespace
}  // namespace ww
