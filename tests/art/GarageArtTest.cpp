/*
 * Builds a garage from a default layout and checks it as a player would meet it: walls that block,
 * a door that lets a car through, tools resting on the shelf and parts that can be drawn.
 * Collision is tested without running physics, by gathering the box colliders as world-space boxes
 * and probing them with points. The expected places come from the same layout object that was
 * handed to the builder.
 */
#include "art/GarageArt.h"

#include "art/MeshChecks.h"
#include "art/ToolArt.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace art {
namespace {

// World-space boxes of the solid colliders at or below `o`.
void solidBoxes(const ww::SceneObject& o, std::vector<std::pair<glm::vec3, glm::vec3>>& out) {
    // Triggers are skipped because they do not stop anything. Only box colliders are gathered, so
    // a collider of another shape would not show up in the probes.
    for (const auto* c : o.getComponents<ww::BoxCollider>()) {
        if (c->isTrigger) continue;
        const glm::mat4 m = o.transform().localToWorld();
        const glm::vec3 centre(m * glm::vec4(c->center, 1.0f));
        glm::mat3 r(m);
        // Taking absolute values of the axes turns the rotated box into its axis-aligned bounds. A
        // box with half size (1, 0.5, 0.1) yawed by 90 degrees gets (0.1, 0.5, 1). At angles in
        // between the bounds are larger than the box, so a clear probe is certain while a blocked
        // one may lie just outside the real shape.
        for (int i = 0; i < 3; ++i) r[i] = glm::abs(r[i]);
        const glm::vec3 half = r * (0.5f * c->size);
        out.push_back({centre - half, centre + half});
    }
    for (const ww::Transform* t : o.transform().children()) solidBoxes(t->object(), out);
}

// Tests a bare point with the faces counted as inside; the width of a body has to be covered by
// probing several points.
bool blocked(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes, glm::vec3 p) {
    for (const auto& [lo, hi] : boxes)
        if (glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi))) return true;
    return false;
}

class GarageArtTest : public ::testing::Test {
protected:
    // Members are initialised in this order, and buildGarage needs the engine and the layout to
    // exist already.
    ww::Engine engine;
    GarageLayout layout;
    ww::SceneObject& garage = buildGarage(engine, nullptr, layout);
};

TEST_F(GarageArtTest, WallsHoldThePlayerInButTheDoorIsOpen) {
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
    solidBoxes(garage, boxes);
    const float y = 1.0f;
    EXPECT_TRUE(blocked(boxes, {0.0f, -0.05f, 0.0f}));  // the floor
    // The wall positions name the inner faces, so each probe goes 0.1 further out to land inside
    // the wall.
    EXPECT_TRUE(blocked(boxes, {0.0f, y, layout.backWallZ() - 0.1f}));
    EXPECT_TRUE(blocked(boxes, {layout.sideWallX() + 0.1f, y, 0.0f}));
    EXPECT_TRUE(blocked(boxes, {-layout.sideWallX() - 0.1f, y, 0.0f}));
    EXPECT_TRUE(
        blocked(boxes, {layout.doorX + 0.5f * layout.doorWidth + 1.0f, y, layout.frontWallZ() + 0.1f}));
    // A car-wide lane through the door, from inside to the yard, is clear.
    for (float x = -1.2f; x <= 1.2f; x += 0.4f)
        for (float z = layout.frontWallZ() - 3.0f; z <= layout.frontWallZ() + 2.0f; z += 0.25f)
            EXPECT_FALSE(blocked(boxes, {layout.doorX + x, 1.0f, z})) << x << ", " << z;
    // The car spot is free for the car (its own collider comes with it).
    EXPECT_FALSE(blocked(boxes, layout.carSpot + glm::vec3(0.0f, 0.8f, 0.0f)));
    EXPECT_FALSE(blocked(boxes, layout.shelfFront() + glm::vec3(0.0f, 0.8f, 0.0f)));
}

TEST_F(GarageArtTest, ShelfHoldsTheSixToolsOnItsBoards) {
    ww::SceneObject* shelf = nullptr;
    for (const ww::Transform* t : garage.transform().children())
        if (t->object().name() == "Shelf") shelf = &t->object();
    ASSERT_NE(shelf, nullptr);
    const ww::SceneObject* tools = nullptr;
    for (const ww::Transform* t : shelf->transform().children())
        if (t->object().name() == "Tools") tools = &t->object();
    ASSERT_NE(tools, nullptr);
    // Stops the test here if the count is off, since the loop below indexes the children by tool
    // number.
    ASSERT_EQ(tools->transform().childCount(), static_cast<std::size_t>(kToolCount));
    for (int t = 0; t < kToolCount; ++t) {
        const ww::SceneObject* tool = tools->child(t);
        EXPECT_EQ(tool->name(), std::string("Tool ") + toolName(t));
        const glm::vec3 at = tool->transform().position();
        EXPECT_LT(glm::distance(at, layout.toolSlot(t)), 1e-4f);
        // Resting on a board: its lowest point just above one of the board tops.
        const glm::mat4 m = tool->transform().localToWorld();
        float lowest = 1e9f;
        for (const ww::Vertex& v : test::meshOf(tool)->vertices)
            lowest = std::min(lowest, glm::vec3(m * glm::vec4(v.position, 1.0f)).y);
        // Measured from the shelf's base, so the two accepted heights, 0.64 and 1.16, hold
        // wherever the shelf stands. A tool may be off by 5 mm.
        const float above = lowest - layout.shelfPosition.y;
        EXPECT_TRUE(std::abs(above - 0.64f) < 0.005f || std::abs(above - 1.16f) < 0.005f)
            << t << ": " << above;
    }
}

TEST_F(GarageArtTest, LayoutPointsSitWhereTheirNamesSay) {
    const glm::vec3 front = layout.shelfFront();
    EXPECT_GT(front.z, layout.shelfPosition.z + 0.5f);  // in front of the shelf, inside the room
    EXPECT_LT(std::abs(front.x), layout.sideWallX());
    EXPECT_GT(layout.shelfPointerPosition().y, kShelfSize.y);
    EXPECT_NEAR(layout.doorCentre().z, layout.frontWallZ() + 0.5f * layout.wallThickness, 1e-5f);
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 post = layout.liftPost(k);
        EXPECT_GT(std::abs(post.x - layout.carSpot.x), 1.5f);  // clear of a car's flank and its doors
        EXPECT_GT(std::abs(post.z - layout.carSpot.z), 2.5f);
    }
    // A yaw of 90 degrees turns the shelf's front from +z to +x, which shows that shelfFront
    // follows the yaw.
    GarageLayout turned;
    turned.shelfYaw = 90.0f;  // facing +x
    EXPECT_GT(turned.shelfFront().x, turned.shelfPosition.x + 0.5f);
}

TEST_F(GarageArtTest, EveryPartDrawsSomething) {
    std::vector<const ww::MeshRenderer*> renderers;
    test::collectRenderers(garage, renderers);
    EXPECT_GT(renderers.size(), 30u);
    std::size_t triangles = 0;
    for (const auto* r : renderers) {
        // Asserted, not expected, because the next lines dereference the mesh.
        ASSERT_TRUE(r->mesh && r->material);
        EXPECT_EQ(test::meshProblem(*r->mesh), "") << r->mesh->name;
        // Added per renderer, so a mesh used by several renderers counts each time towards the
        // limit.
        triangles += r->mesh->triangleCount();
    }
    EXPECT_LT(triangles, 9000u);
}

}  // namespace
}  // namespace art
