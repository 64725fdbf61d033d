/*
 * Checks the yard outside the garage: first the numbers of the standard layout, then the scene
 * objects built from it. The layout tests measure gates, car start and parking place against the
 * road's centre line, the garage wall and the fence. distanceToRoad and forward do the geometry
 * for them. The building tests make the yard, a checkpoint gate and a parking spot in an engine of
 * their own and look at colliders, meshes and materials, reaching the parts by child index.
 */
#include "art/YardArt.h"

#include "art/CarArt.h"
#include "art/MeshChecks.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Distance on the ground from p to the road's centre line.
float distanceToRoad(const YardLayout& y, glm::vec3 p) {
    // Also the answer for a centre line of fewer than two points, which has no segment to measure;
    // any distance limit then fails.
    float best = 1e9f;
    const glm::vec2 q(p.x, p.z);
    for (std::size_t i = 1; i < y.centreline.size(); ++i) {
        const glm::vec2 a(y.centreline[i - 1].x, y.centreline[i - 1].z),
            b(y.centreline[i].x, y.centreline[i].z);
        // How far along the segment the nearest point lies, held between its ends. From (0, 0) to
        // (0, 2) with q at (1, 3), 6 / 4 = 1.5 becomes 1, so the distance is taken to the end
        // point. The small floor avoids dividing by zero when two points coincide, which gives t =
        // 0.
        const float t =
            std::clamp(glm::dot(q - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(q, a + (b - a) * t));
    }
    return best;
}

// Yaw 0 looks along +z and yaw 90 along +x.
glm::vec3 forward(float yaw) { return {std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))}; }

TEST(YardArt, StandardCourseRunsGatesInOrderAlongTheRoad) {
    const GarageLayout g;
    const YardLayout y = YardLayout::standard(g);
    ASSERT_EQ(y.gates.size(), 5u);
    // Starts below any index, so that the first gate may lie nearest to point 0.
    float lastRun = -1.0f;
    for (const YardPose& gate : y.gates) {
        EXPECT_LT(distanceToRoad(y, gate.position), 0.8f);
        EXPECT_GT(gate.position.z, g.frontWallZ() + 2.0f);  // all outside the garage
        // Facing the way the road runs there.
        std::size_t nearest = 0;
        for (std::size_t i = 0; i < y.centreline.size(); ++i)
            if (glm::distance(y.centreline[i], gate.position) <
                glm::distance(y.centreline[nearest], gate.position))
                nearest = i;
        // The direction from the point before to the point after the nearest one. At either end of
        // the road the missing neighbour is replaced by the end point itself, which also keeps
        // nearest - 1 from wrapping round at 0.
        const glm::vec3 along = glm::normalize(y.centreline[std::min(nearest + 1, y.centreline.size() - 1)] -
                                               y.centreline[nearest == 0 ? 0 : nearest - 1]);
        // A dot product of 0.9 lets the gate turn about 26 degrees from the road at most.
        EXPECT_GT(glm::dot(forward(gate.yawDegrees), along), 0.9f);
        // Strictly greater: two gates nearest to the same road point would fail, as would gates
        // out of order.
        EXPECT_GT(static_cast<float>(nearest), lastRun);
        lastRun = static_cast<float>(nearest);
    }
    // Points close together keep the nearest-point search above meaningful.
    for (std::size_t i = 1; i < y.centreline.size(); ++i)
        EXPECT_LT(glm::distance(y.centreline[i], y.centreline[i - 1]), 2.5f);
}

TEST(YardArt, CarStartsOutsideTheDoorAndParksAtTheRoadsEnd) {
    const GarageLayout g;
    const YardLayout y = YardLayout::standard(g);
    // Half a car length behind the start position must still clear the wall's thickness, so the
    // tail is not in the doorway.
    EXPECT_GT(y.carStart.position.z - 0.5f * carDimensions(2).length, g.frontWallZ() + g.wallThickness);
    EXPECT_LT(std::abs(y.carStart.position.x - g.doorX), 0.5f * g.doorWidth);
    EXPECT_LT(distanceToRoad(y, y.carStart.position), 0.5f);
    EXPECT_LT(glm::distance(y.parking.position, y.centreline.back()), 3.0f);
    // Everything the car must reach lies inside the fence.
    for (const YardPose& p : y.gates) {
        EXPECT_GT(p.position.x - 0.5f * kGateWidth, y.fenceMin.x);
        EXPECT_LT(p.position.x + 0.5f * kGateWidth, y.fenceMax.x);
        // The fence corners are ground points in two dimensions, so their y is compared with the
        // world's z.
        EXPECT_LT(p.position.z, y.fenceMax.y);
    }
    EXPECT_GT(kGateWidth, y.roadWidth + 1.0f);
    EXPECT_GT(kGateClearance, carDimensions(3).height + 1.0f);
}

TEST(YardArt, YardHasSolidGroundAndFenceAndDrawsSoundMeshes) {
    ww::Engine engine;
    const YardLayout y = YardLayout::standard(GarageLayout{});
    ww::SceneObject& yard = buildYard(engine, nullptr, y);
    const ww::SceneObject* ground = yard.child(0);
    ASSERT_EQ(ground->name(), "Ground");
    const auto* slab = ground->getComponent<ww::BoxCollider>();
    ASSERT_NE(slab, nullptr);
    // The top face of the slab, worked out from its centre and half its height, must be at height
    // 0.
    EXPECT_NEAR(ground->transform().position().y + slab->center.y + 0.5f * slab->size.y, 0.0f, 1e-4f);
    EXPECT_GT(slab->size.x, y.fenceMax.x - y.fenceMin.x);
    EXPECT_GT(engine.findAll<ww::BoxCollider>().size(), 6u);  // fence segments and trees
    std::vector<const ww::MeshRenderer*> renderers;
    test::collectRenderers(yard, renderers);
    std::size_t triangles = 0;
    for (const auto* r : renderers) {
        EXPECT_EQ(test::meshProblem(*r->mesh), "") << r->mesh->name;
        triangles += r->mesh->triangleCount();
    }
    EXPECT_LT(triangles, 6000u);

    ww::Log::clearRecent();
    // A copy with no road points: building it must leave a log line.
    YardLayout empty = y;
    empty.centreline.clear();
    buildYard(engine, nullptr, empty);
    EXPECT_TRUE(ww::Log::contains("road needs at least two"));
}

TEST(YardArt, GateShowsItsNumberAndLeavesRoomToDriveThrough) {
    ww::Engine engine;
    ww::SceneObject& gate = buildCheckpointGate(engine, nullptr, 3);
    EXPECT_EQ(gate.name(), "CheckpointGate 3");
    const ww::SceneObject* banner = gate.child(1);
    ASSERT_EQ(banner->name(), "Banner");
    EXPECT_EQ(test::materialOf(banner)->mainTexture()->name, "Checkpoint 3");
    const ww::Mesh* m = test::meshOf(banner);
    // The lower edge of the banner in the gate's space sets the headroom, so it has to match the
    // constant exactly.
    EXPECT_NEAR(banner->transform().position().y + m->boundsMin().y, kGateClearance, 1e-4f);
    EXPECT_EQ(gate.child(0)->getComponents<ww::BoxCollider>().size(), 2u);
    // The posts stand on both sides of the middle, hence the absolute value.
    for (const auto* post : gate.child(0)->getComponents<ww::BoxCollider>())
        EXPECT_NEAR(std::abs(post->center.x), 0.5f * kGateWidth, 1e-4f);
}

TEST(YardArt, ParkingSpotIsAPaintedBayWithAP) {
    ww::Engine engine;
    ww::SceneObject& spot = buildParkingSpotVisual(engine, nullptr);
    ASSERT_EQ(spot.transform().childCount(), 3u);
    const ww::Mesh* bay = test::meshOf(spot.child(0));
    EXPECT_NEAR(bay->boundsMax().x - bay->boundsMin().x, 3.2f, 1e-4f);
    EXPECT_NEAR(bay->boundsMax().z - bay->boundsMin().z, 6.0f, 1e-4f);
    EXPECT_TRUE(test::materialOf(spot.child(0))->transparent);
    // Nothing else was built in this engine, so an empty result means that the bay has no box
    // collider for a car to hit.
    EXPECT_TRUE(engine.findAll<ww::BoxCollider>().empty());
}

}  // namespace
}  // namespace art
