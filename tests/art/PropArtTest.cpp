/*
 * Builds props in an engine made for the test and measures the finished scene objects. Heights
 * come from the vertices of the renderers that collectRenderers() finds, moved into world space,
 * so the placement of children counts as well as the shape of the meshes. Solidity and glow are
 * read from the components.
 */
#include "art/PropArt.h"

#include "art/MeshChecks.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <functional>

namespace art {
namespace {

// World height of the lowest vertex at or below o. Each renderer needs a mesh; with no renderers
// the result stays 1e9, which fails the callers' checks.
float lowestPoint(const ww::SceneObject& o) {
    std::vector<const ww::MeshRenderer*> renderers;
    test::collectRenderers(o, renderers);
    float lowest = 1e9f;
    for (const auto* r : renderers) {
        const glm::mat4 m = r->object().transform().localToWorld();
        for (const ww::Vertex& v : r->mesh->vertices)
            lowest = std::min(lowest, glm::vec3(m * glm::vec4(v.position, 1.0f)).y);
    }
    return lowest;
}

TEST(PropArt, PropsStandOnTheFloorAndTheBigOnesAreSolid) {
    ww::Engine engine;
    const PropMaterials m = makePropMaterials();
    struct Case {
        const char* name;
        std::function<ww::SceneObject&()> build;
        bool solid;
    };
    const Case cases[] = {
        {"tyres", [&]() -> ww::SceneObject& { return buildTyreStack(engine, nullptr, 4, m); }, true},
        {"drum",
         [&]() -> ww::SceneObject& {
             return buildOilDrum(engine, nullptr, {1, 0, 0, 1}, m);
         },
         true},
        {"cabinet", [&]() -> ww::SceneObject& { return buildToolCabinet(engine, nullptr, m); }, true},
        {"bench", [&]() -> ww::SceneObject& { return buildWorkbench(engine, nullptr, m); }, true},
        {"cone", [&]() -> ww::SceneObject& { return buildTrafficCone(engine, nullptr, m); }, false},
        {"tree", [&]() -> ww::SceneObject& { return buildTree(engine, nullptr, 5, m); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ww::SceneObject& o = c.build();
        EXPECT_NEAR(lowestPoint(o), 0.0f, 0.01f);
        // Checked both ways: a cone with a collider fails just as a drum without one does.
        EXPECT_EQ(o.getComponent<ww::BoxCollider>() != nullptr, c.solid);
    }
}

TEST(PropArt, StacksAndLampsFollowTheirParameters) {
    ww::Engine engine;
    const PropMaterials m = makePropMaterials();
    const ww::Mesh* two = test::meshOf(&buildTyreStack(engine, nullptr, 2, m));
    const ww::Mesh* eight = test::meshOf(&buildTyreStack(engine, nullptr, 99, m));  // clamped to 8
    // Each tyre adds 0.22 of height: 0.44 for two, 1.76 for eight.
    EXPECT_NEAR(two->boundsMax().y, 0.44f, 0.01f);
    EXPECT_NEAR(eight->boundsMax().y, 8 * 0.22f, 0.01f);
    ww::SceneObject& lamp = buildHangingLamp(engine, nullptr, 1.5f, m);
    // The lamp hangs from its origin, so its lowest point is the drop length below zero.
    EXPECT_NEAR(lowestPoint(lamp), -1.5f, 0.02f);
    EXPECT_GT(glm::length(test::materialOf(lamp.child(1))->emission), 1.0f);
}

}  // namespace
}  // namespace art
