/*
 * Builds the task marker and the shelf pointer and checks that they glow and have the intended
 * size and shape. Sizes are read from mesh bounds in local space, with the arrow's own offset
 * added where height above the floor matters.
 */
#include "art/MarkerArt.h"

#include "art/MeshChecks.h"

#include <gtest/gtest.h>

namespace art {
namespace {

TEST(MarkerArt, TaskMarkerGlowsOnTheFloorAndAboveIt) {
    ww::Engine engine;
    ww::SceneObject& marker = buildTaskMarkerVisual(engine, nullptr);
    ASSERT_EQ(marker.transform().childCount(), 3u);
    const ww::SceneObject *ring = marker.child(0), *beam = marker.child(1), *arrow = marker.child(2);
    EXPECT_EQ(ring->name(), "Ring");
    EXPECT_GT(glm::length(test::materialOf(ring)->emission), 1.0f);
    EXPECT_GT(glm::length(test::materialOf(arrow)->emission), 1.0f);
    EXPECT_TRUE(test::materialOf(beam)->transparent);
    const ww::Mesh* ringMesh = test::meshOf(ring);
    // The ring's outer diameter, so its radius is about 0.66.
    EXPECT_NEAR(ringMesh->boundsMax().x - ringMesh->boundsMin().x, 1.32f, 0.02f);
    // The arrow points down with its tip at 1.6 m.
    const ww::Mesh* a = test::meshOf(arrow);
    EXPECT_NEAR(arrow->transform().localPosition().y + a->boundsMin().y, 1.6f, 1e-4f);
    const glm::vec3 tipSide = a->boundsMin();
    // Largest distance from the centre line within 5 cm of the tip, and above local height 0.3. A
    // downward arrow is narrow in the first band and wide in the second.
    float widthNearTip = 0.0f, widthHigher = 0.0f;
    for (const ww::Vertex& v : a->vertices) {
        if (v.position.y < tipSide.y + 0.05f) widthNearTip = std::max(widthNearTip, std::abs(v.position.x));
        if (v.position.y > 0.3f) widthHigher = std::max(widthHigher, std::abs(v.position.x));
    }
    EXPECT_LT(widthNearTip, 0.05f);
    EXPECT_GT(widthHigher, 0.05f);
}

TEST(MarkerArt, ShelfPointerIsABigArrowAboveItsOrigin) {
    ww::Engine engine;
    ww::SceneObject& pointer = buildShelfPointer(engine, nullptr);
    const ww::Mesh* m = test::meshOf(pointer.child(0));
    ASSERT_NE(m, nullptr);
    // The lowest point sits at the origin, so placing the object places the arrow's tip.
    EXPECT_NEAR(m->boundsMin().y, 0.0f, 1e-4f);
    EXPECT_GT(m->boundsMax().y, 1.2f);
    EXPECT_GT(glm::length(test::materialOf(pointer.child(0))->emission), 1.0f);
}

}  // namespace
}  // namespace art
