#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsTestScene.h"

#include <cmath>
#include <limits>

namespace {

using wwtest::PhysicsScene;

class PhysicsTest : public PhysicsScene {
protected:
    // The mechanic: an upright capsule on a body that only turns by script.
    ww::CapsuleCollider& mechanic(glm::vec3 position) {
        auto& o = object("Mechanic", position);
        o.setTag("MyPlayer");
        o.addComponent<ww::Rigidbody>().setFreezeRotation(true);
        auto& capsule = o.addComponent<ww::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        return capsule;
    }
};

// The grounded test of the mechanic's controller: from its centre, straight
// down, half its height plus 0.1 m.
TEST_F(PhysicsTest, GroundRayFromInsideTheCapsuleHitsTheBoxItStandsOn) {
    auto& ground = staticBox("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    auto& capsule = mechanic({0.0f, 2.0f, 0.0f});
    seconds(2.0);
    const float half = capsule.bounds().extents.y;
    ASSERT_NEAR(half, 0.9f, 1e-4f);
    const glm::vec3 centre = capsule.transform().position();
    ASSERT_NEAR(centre.y, 0.9f, 0.05f);  // standing on the box

    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast(centre, {0, -1, 0}, half + 0.1f, &hit));
    EXPECT_EQ(hit.collider, &ground);
    EXPECT_NEAR(hit.distance, centre.y, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // In the air the same ray finds nothing.
    capsule.transform().setPosition({0.0f, 3.0f, 0.0f});
    steps(1);
    EXPECT_FALSE(ww::Physics::raycast(capsule.transform().position(), {0, -1, 0}, half + 0.1f));
}

TEST_F(PhysicsTest, RaysPassTriggersAndIgnoreTheWholeBodyAsked) {
    auto& wall = staticBox("Wall", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 1.0f});
    trigger("Gate", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 1.0f});
    auto& crate = object("Crate", {0.0f, 0.0f, 2.0f});
    crate.addComponent<ww::Rigidbody>().setKinematic(true);
    auto& front = crate.addComponent<ww::BoxCollider>();
    object("Back", {0.0f, 0.0f, 1.0f}, &crate).addComponent<ww::BoxCollider>();

    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 50.0f, &hit));
    EXPECT_EQ(hit.collider, &front);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    ASSERT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 3}, 50.0f, &hit, &front));
    EXPECT_EQ(hit.collider, &wall);  // past both boxes of the crate and the gate
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, RayLengthLimitsAndBadInput) {
    staticBox("Wall", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 1.0f});
    EXPECT_FALSE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 9.4f));
    EXPECT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 9.6f));
    EXPECT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.0f));

    ww::Log::clearRecent();
    EXPECT_FALSE(ww::Physics::raycast({0, 0, 0}, {0, 0, 0}, 20.0f));
    EXPECT_FALSE(ww::Physics::raycast({NAN, 0, 0}, {0, 0, 1}, 20.0f));
    EXPECT_TRUE(ww::Log::contains("not usable"));
}

TEST_F(PhysicsTest, ARayStartingInsideAStaticBoxHitsWhatIsBeyond) {
    staticBox("Fog", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto& wall = staticBox("Wall", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 1.0f});
    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.0f, &hit));
    EXPECT_EQ(hit.collider, &wall);
    // From outside, the box itself is hit.
    ASSERT_TRUE(ww::Physics::raycast({0, 0, -3}, {0, 0, 1}, 10.0f, &hit));
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
}

// A static collider is only re-read when its transform or an ancestor's
// changes: a wall moved through its parent, or re-parented, is where rays
// now find it, and one left alone stays put.
TEST_F(PhysicsTest, AStaticColliderFollowsItsParentAndItsNewParent) {
    auto& building = object("Building", {0.0f, 0.0f, 0.0f});
    auto& wall = object("Wall", {0.0f, 0.0f, 10.0f}, &building);
    auto& box = wall.addComponent<ww::BoxCollider>();
    box.size = {4.0f, 4.0f, 1.0f};
    staticBox("Far", {0.0f, 0.0f, 40.0f}, {4.0f, 4.0f, 1.0f});
    steps(3);
    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);

    building.transform().setPosition({0.0f, 0.0f, 5.0f});
    steps(1);
    ASSERT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.z, 14.5f, 1e-3f);

    auto& shed = object("Shed", {0.0f, 0.0f, 10.0f});
    wall.transform().setParent(&shed.transform(), false);
    steps(1);
    ASSERT_TRUE(ww::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.z, 19.5f, 1e-3f);
    EXPECT_EQ(hit.collider, &box);
}

TEST_F(PhysicsTest, GravityIsEarthsAndCanBeChanged) {
    EXPECT_EQ(ww::Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    auto& rb = ball("Ball", {0.0f, 0.0f, 0.0f});
    world().setGravity({0.0f, 0.0f, 0.0f});
    steps(10);
    EXPECT_FLOAT_EQ(rb.position().y, 0.0f);
}

}  // namespace
