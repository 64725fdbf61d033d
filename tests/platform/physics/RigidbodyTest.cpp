/*
 * Steps simulated bodies through short scenes and compares their position, velocity and rotation
 * with motion that can be worked out by hand. Bodies come from the shared scene fixture, their
 * settings are changed, and steps() or seconds() then moves the simulation on before the result is
 * read back. The expected numbers rest on a fixed step of 0.02 s, so 25 steps are half a second.
 * Tests that loop over several cases destroy their object and run one more step before the next
 * case starts at the same place.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsTestScene.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using wwtest::PhysicsScene;

using RigidbodyTest = PhysicsScene;

// Degrees between two rotations (atan2 keeps small angles exact).
float angleBetween(const glm::quat& a, const glm::quat& b) {
    // The rotation that leads from a to b. Its vector part has length sin(angle/2) and its w is
    // cos(angle/2).
    const glm::quat d = glm::inverse(a) * b;
    // A quaternion and its negative are the same rotation, so the sign of w is dropped and the
    // result stays between 0 and 180 degrees.
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::fabs(d.w)));
}

TEST_F(RigidbodyTest, MadeKinematicItStopsAndMadeDynamicAgainItFalls) {
    auto& rb = ball("Ball", {0.0f, 50.0f, 0.0f});
    // Half a second of falling gives about -4.9 m/s, so the bound of -4 leaves some room.
    steps(25);
    EXPECT_LT(rb.velocity().y, -4.0f);

    rb.setKinematic(true);
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    // Taken after the switch, so both later comparisons are against the height at which the body
    // stopped.
    const float held = rb.transform().position().y;
    steps(50);
    EXPECT_FLOAT_EQ(rb.transform().position().y, held);
    rb.setVelocity({0.0f, -10.0f, 0.0f});  // no effect on a kinematic body
    rb.addForce({0.0f, -1000.0f, 0.0f});
    steps(5);
    EXPECT_FLOAT_EQ(rb.transform().position().y, held);

    rb.setKinematic(false);
    // From rest, half a second drops the body about 1.2 m, enough to pass the 1 m bound.
    steps(25);
    EXPECT_LT(rb.transform().position().y, held - 1.0f);
    EXPECT_LT(rb.velocity().y, -4.0f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    floor();
    auto& pusher = object("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher.addComponent<ww::Rigidbody>().setKinematic(true);
    pusher.addComponent<ww::BoxCollider>();
    auto& crate = ball("Crate", {0.0f, 0.5f, 0.0f});
    // Gives the crate time to settle on the floor, so that later movement comes from the pusher.
    seconds(1.0);
    for (int i = 0; i < 100; ++i) {  // 4 m at 2 m/s
        // Worked out from i rather than added up, so rounding does not build up. The last pass, i
        // = 99, puts the pusher at x = 1.
        pusher.transform().setPosition({-3.0f + 0.04f * static_cast<float>(i + 1), 0.5f, 0.0f});
        steps(1);
    }
    // The pusher's centre ends at x = 1, so a crate it had passed through would still be near 0.
    EXPECT_GT(crate.position().x, 1.0f);  // pushed out of the way
}

TEST_F(RigidbodyTest, WithoutGravityItKeepsItsHeight) {
    auto& rb = ball("Flyer", {0.0f, 3.0f, 0.0f});
    rb.useGravity = false;
    seconds(2.0);
    EXPECT_FLOAT_EQ(rb.position().y, 3.0f);
    rb.useGravity = true;  // the mechanic lands when flying ends
    // A fall of about 1.2 m from 3 m ends near 1.8 m, just under the bound.
    seconds(0.5);
    EXPECT_LT(rb.position().y, 2.0f);
}

TEST_F(RigidbodyTest, AddForceAcceleratesByForceOverMassDuringTheNextStep) {
    for (float mass : {1.0f, 2.0f, 80.0f}) {
        SCOPED_TRACE(mass);
        auto& rb = ball("Body", {0.0f, 0.0f, 0.0f});
        rb.mass = mass;
        rb.useGravity = false;
        steps(1);
        rb.addForce({0.0f, 0.0f, 30.0f});
        rb.addForce({0.0f, 0.0f, 10.0f});  // forces of one step add up
        steps(1);
        // For 2 kg this is 40 / 2 * 0.02 = 0.4 m/s, for 80 kg it is 0.01 m/s. The tolerance is a
        // fraction of the result because the results differ so much in size.
        const float expected = 40.0f / mass * static_cast<float>(ww::Time::kFixedStep);
        EXPECT_NEAR(rb.velocity().z, expected, expected * 1e-3f);
        steps(1);  // a force lasts one step only
        EXPECT_NEAR(rb.velocity().z, expected, expected * 1e-3f);
        engine.destroy(rb.object());
        steps(1);
    }
}

TEST_F(RigidbodyTest, MoveRotationTurnsTheBodyDynamicOrKinematic) {
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        auto& o = object("Mechanic", {0.0f, 0.0f, 0.0f});
        auto& rb = o.addComponent<ww::Rigidbody>();
        rb.useGravity = false;
        // Frozen axes must not stop moveRotation, which sets the rotation directly instead of
        // spinning the body.
        rb.setFreezeRotation(true);
        rb.setKinematic(kinematic);
        o.addComponent<ww::CapsuleCollider>();
        steps(1);
        rb.setVelocity({1.0f, 0.0f, 0.0f});
        rb.moveRotation(target);
        steps(3);
        // The body and its scene object are checked apart, since the simulated rotation has to be
        // carried over to the transform.
        EXPECT_LT(angleBetween(rb.rotation(), target), 0.01f);
        EXPECT_LT(angleBetween(o.transform().rotation(), target), 0.01f);
        if (!kinematic) {
            EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);  // velocity kept
        }
        engine.destroy(o);
        steps(1);
    }
}

TEST_F(RigidbodyTest, FrozenRotationAxesDoNotTurn) {
    struct Case {
        bool x, y, z;
        bool turnsAboutY;
    };
    // The spin is about Y, so freezeRotationY alone decides the outcome; freezing X and Z as in
    // the last case must leave it turning.
    for (const Case c : {Case{false, false, false, true}, Case{true, true, true, false},
                         Case{false, true, false, false}, Case{true, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
        auto& rb = ball("Spinner", {0.0f, 0.0f, 0.0f});
        rb.useGravity = false;
        rb.angularDamping = 0.0f;
        rb.freezeRotationX = c.x;
        rb.freezeRotationY = c.y;
        rb.freezeRotationZ = c.z;
        steps(1);
        rb.setAngularVelocity({0.0f, 3.0f, 0.0f});
        // Ten steps at 3 rad/s turn 0.6 rad, about 34 degrees, far beyond the 5 degree threshold.
        // Damping is zero so the spin does not fade.
        steps(10);
        EXPECT_EQ(angleBetween(rb.rotation(), glm::quat(1, 0, 0, 0)) > 5.0f, c.turnsAboutY);
        engine.destroy(rb.object());
        steps(1);
    }
}

TEST_F(RigidbodyTest, VelocitySetBeforeTheFirstStepIsKept) {
    auto& rb = ball("Thrown", {0.0f, 0.0f, 0.0f});
    rb.useGravity = false;
    rb.setVelocity({0.0f, 0.0f, 5.0f});
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f, 0.0f, 5.0f));
    // 50 steps are one second, so 5 m/s covers 5 m. Losing the velocity for a single step would
    // cost 0.1 m, ten times the tolerance.
    steps(50);
    EXPECT_NEAR(rb.position().z, 5.0f, 0.01f);
}

TEST_F(RigidbodyTest, AnInstantiatedBodyMovesOnItsOwn) {
    auto& original = ball("Template", {0.0f, 10.0f, 0.0f});
    original.setKinematic(true);  // the template hangs where it is
    ww::SceneObject& copyObject = engine.instantiate(original.object());
    auto* copy = copyObject.getComponent<ww::Rigidbody>();
    ASSERT_NE(copy, nullptr);
    // The kinematic state was set through a call on the original, and the copy has to start with
    // it.
    EXPECT_TRUE(copy->isKinematic());
    copy->setKinematic(false);
    steps(25);
    EXPECT_FLOAT_EQ(original.position().y, 10.0f);
    EXPECT_LT(copy->position().y, 9.0f);  // half a second of falling: 1.2 m
    // One body for the original and one for the copy; a shared or duplicated body would change the
    // count.
    EXPECT_EQ(world().bodyCount(), 2u);
}

TEST_F(RigidbodyTest, BadValuesAreLoggedAndNeverReachTheSimulation) {
    // Forgets earlier messages, so a match below comes from this body.
    ww::Log::clearRecent();
    auto& rb = ball("Odd", {0.0f, 0.0f, 0.0f});
    rb.mass = -3.0f;
    rb.useGravity = false;
    // The mass is a plain field that can be set to anything, so the bad value is reported by the
    // time a step has run.
    steps(1);
    EXPECT_TRUE(ww::Log::contains("using 1 kg"));
    rb.addForce({10.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f * 0.02f, 1e-4f);  // as 1 kg

    rb.setVelocity({NAN, 0.0f, 0.0f});
    rb.addForce({0.0f, INFINITY, 0.0f});
    // The glm constructor takes w first, so the NaN lands in w, the component checked at the end.
    rb.moveRotation(glm::quat(NAN, 0.0f, 0.0f, 0.0f));
    steps(1);
    // Each check reads a component that one of the bad values was aimed at.
    EXPECT_TRUE(std::isfinite(rb.position().x));
    EXPECT_TRUE(std::isfinite(rb.velocity().y));
    EXPECT_TRUE(std::isfinite(rb.rotation().w));
}

}  // namespace
