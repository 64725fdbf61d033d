/*
 * Checks each tool's mesh with the shared mesh checks, a triangle budget and limits on its longest
 * side. It then builds tools as scene objects in an engine: the object for index 2 must carry as
 * many vertices as toolMesh(2). Index 6 still gives an object, but one without a mesh, and the log
 * says so.
 */
#include "art/ToolArt.h"

#include "art/MeshChecks.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace art {
namespace {

TEST(ToolArt, SixDistinctHandSizedTools) {
    std::set<std::string> names;
    for (int t = 0; t < kToolCount; ++t) {
        SCOPED_TRACE(toolName(t));
        const ww::Mesh m = toolMesh(t);
        EXPECT_EQ(test::meshProblem(m), "");
        EXPECT_GT(m.triangleCount(), 20u);
        EXPECT_LT(m.triangleCount(), 800u);
        const glm::vec3 size = m.boundsMax() - m.boundsMin();
        const float longest = std::max({size.x, size.y, size.z});
        EXPECT_GT(longest, 0.15f);
        EXPECT_LT(longest, 0.4f);
        // Held at the origin: the grip passes through it.
        EXPECT_TRUE(glm::all(glm::lessThan(m.boundsMin(), glm::vec3(0.0f))) &&
                    glm::all(glm::greaterThan(m.boundsMax(), glm::vec3(0.0f))));
        names.insert(toolName(t));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kToolCount));
}

TEST(ToolArt, ModelObjectsDrawTheirToolAndBadIndicesAreSaid) {
    ww::Engine engine;
    ww::SceneObject& hammer = buildToolModel(engine, nullptr, 2);
    EXPECT_EQ(hammer.name(), "Tool Hammer");
    ASSERT_NE(test::meshOf(&hammer), nullptr);
    EXPECT_EQ(test::meshOf(&hammer)->vertices.size(), toolMesh(2).vertices.size());

    // Emptied first, so that a match below can only come from the call that follows.
    ww::Log::clearRecent();
    ww::SceneObject& none = buildToolModel(engine, nullptr, 6);
    EXPECT_TRUE(ww::Log::contains("no tool model 6"));
    EXPECT_EQ(test::meshOf(&none), nullptr);
}

}  // namespace
}  // namespace art
