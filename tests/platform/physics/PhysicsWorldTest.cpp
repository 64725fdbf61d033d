#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsTestScene.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using wwtest::PhysicsScene;
using wwtest::TriggerRecorder;

class PhysicsWorldTest : public PhysicsScene {
protected:
    // A kinematic mover that the test slides along x through the world.
    ww::Rigidbody& mover(ww::SceneObject& o) {
        auto& rb = o.addComponent<ww::Rigidbody>();
        rb.setKinematic(true);
        return rb;
    }
    void slide(ww::SceneObject& o, float fromX, float toX, int n) {
        for (int i = 0; i <= n; ++i) {
            glm::vec3 p = o.transform().position();
            p.x = fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(n);
            o.transform().setPosition(p);
            steps(1);
        }
    }
};

// The trigger sees the collider that overlaps it, whichever object of the
// body it sits on, and whether the body is dynamic or kinematic.
TEST_F(PhysicsWorldTest, TriggerReportsEnterAndExitWithTheOverlappingCollidersTag) {
    struct Case {
        const char* what;
        int depth;  // levels between the body object and its collider
        bool kinematic;
    };
    for (const Case c : {Case{"collider on the body, kinematic", 0, true},
                         Case{"collider one level down, kinematic", 1, true},
                         Case{"collider two levels down, dynamic", 2, false}}) {
        SCOPED_TRACE(c.what);
        auto& gate = trigger("Gate", {0.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f});
        auto& root = object("Car", {-6.0f, 0.0f, 0.0f});
        auto& rb = root.addComponent<ww::Rigidbody>();
        rb.useGravity = false;
        rb.setKinematic(c.kinematic);
        ww::SceneObject* holder = &root;
        for (int i = 0; i < c.depth; ++i) holder = &object("Level" + std::to_string(i), {}, holder);
        holder->setTag("Player");
        holder->addComponent<ww::BoxCollider>();

        if (c.kinematic) {
            slide(root, -6.0f, 6.0f, 60);
        } else {
            rb.setVelocity({10.0f, 0.0f, 0.0f});
            steps(60);
        }
        ASSERT_EQ(gate.reports.size(), 2u);
        EXPECT_TRUE(gate.reports[0].enter);
        EXPECT_FALSE(gate.reports[1].enter);
        for (const auto& r : gate.reports) {
            EXPECT_EQ(r.tag, "Player");
            EXPECT_EQ(r.other->attachedRigidbody(), &rb);
            const ww::SceneObject* up = &r.other->object();
            for (int i = 0; i < c.depth; ++i) up = up->parentObject();
            EXPECT_EQ(up, &root);  // the chain the game walks to find the body
        }
        engine.destroy(root);
        engine.destroy(gate.object());
        steps(1);
    }
}

// Of a body made of several colliders, the report names the one inside.
TEST_F(PhysicsWorldTest, TriggerNamesTheColliderOfTheBodyThatTouchesIt) {
    auto& gate = trigger("Gate", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto& root = object("Truck", {0.0f, 0.0f, -6.0f});
    mover(root);
    auto& cab = object("Cab", {0.0f, 0.0f, -2.0f}, &root);  // first in the body's shape
    cab.setTag("Untagged");
    cab.addComponent<ww::BoxCollider>();
    auto& bumper = object("Bumper", {0.0f, 0.0f, 2.0f}, &root);
    bumper.setTag("Player");
    bumper.addComponent<ww::BoxCollider>();
    steps(1);
    root.transform().setPosition({0.0f, 0.0f, -2.0f});  // the bumper reaches the gate, the cab not
    steps(2);
    ASSERT_EQ(gate.reports.size(), 1u);
    EXPECT_EQ(gate.reports[0].name, "Bumper");
    EXPECT_EQ(gate.reports[0].tag, "Player");

    root.transform().setPosition({0.0f, 0.0f, 2.0f});  // now only the cab is inside
    steps(2);
    ASSERT_EQ(gate.reports.size(), 3u);
    EXPECT_FALSE(gate.reports[1].enter);
    EXPECT_EQ(gate.reports[1].name, "Bumper");
    EXPECT_TRUE(gate.reports[2].enter);
    EXPECT_EQ(gate.reports[2].name, "Cab");
}

// Only real overlap counts, not the contact margin around the volume.
TEST_F(PhysicsWorldTest, ABodyJustOutsideATriggerIsNotInIt) {
    auto& gate = trigger("Gate", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto& o = object("Ball", {1.51f, 0.0f, 0.0f});  // a centimetre from the gate's face
    mover(o);
    o.addComponent<ww::SphereCollider>().radius = 0.5f;
    steps(5);
    EXPECT_EQ(gate.enters(), 0);
    o.transform().setPosition({1.49f, 0.0f, 0.0f});  // a centimetre in
    steps(2);
    EXPECT_EQ(gate.enters(), 1);
}

TEST_F(PhysicsWorldTest, StaticCollidersOtherTriggersAndTheTriggersOwnBodyAreNeverReported) {
    auto& gate = trigger("Gate", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    staticBox("Wall", {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    trigger("OtherTrigger", {-1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});

    // A body carrying its own trigger, sitting inside the gate.
    auto& carrier = object("Carrier", {0.0f, 0.0f, 0.0f});
    auto& rb = mover(carrier);
    carrier.addComponent<ww::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    auto& rider = object("Rider", {}, &carrier);
    auto& riderBox = rider.addComponent<ww::BoxCollider>();
    riderBox.isTrigger = true;
    auto& riderLog = rider.addComponent<TriggerRecorder>();
    steps(5);

    EXPECT_EQ(riderBox.attachedRigidbody(), &rb);
    EXPECT_EQ(riderLog.enters(), 0);  // neither its own body nor the gate
    ASSERT_EQ(gate.enters(), 1);      // only the carrier's solid box
    EXPECT_EQ(gate.reports[0].name, "Carrier");
}

TEST_F(PhysicsWorldTest, DeactivatedBodyLeavesTheWorldAndEntersAnewWhenActivated) {
    auto& gate = trigger("Gate", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto& o = object("Crate", {-5.0f, 0.0f, 0.0f});
    mover(o);
    o.addComponent<ww::BoxCollider>();
    steps(1);
    const std::size_t bodies = world().bodyCount();

    o.setActive(false);
    EXPECT_EQ(world().bodyCount(), bodies - 1);
    slide(o, -5.0f, 0.0f, 10);  // through the gate while inactive
    EXPECT_EQ(gate.enters(), 0);
    EXPECT_FALSE(ww::Physics::raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f));

    o.setActive(true);  // inside the gate
    steps(2);
    EXPECT_EQ(world().bodyCount(), bodies);
    EXPECT_EQ(gate.enters(), 1);
    EXPECT_EQ(gate.exits(), 0);
}

TEST_F(PhysicsWorldTest, InstantiatedTriggerTemplateGetsATriggerOfItsOwn) {
    auto& original = trigger("Marker", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    ww::SceneObject& copyObject = engine.instantiate(original.object());
    copyObject.transform().setPosition({20.0f, 0.0f, 0.0f});
    auto* copy = copyObject.getComponent<TriggerRecorder>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &original);

    auto& o = object("Mechanic", {14.0f, 0.0f, 0.0f});
    o.setTag("MyPlayer");
    mover(o);
    o.addComponent<ww::BoxCollider>();
    slide(o, 14.0f, 20.0f, 20);

    EXPECT_EQ(copy->enters(), 1);
    EXPECT_EQ(original.enters(), 0);
    EXPECT_EQ(world().standaloneColliderCount(), 2u);
}

// Handlers switch things off in the middle of delivery: what is still due
// for a collider that stopped running is dropped, nothing crashes.
TEST_F(PhysicsWorldTest, HandlersMayDeactivateOrDestroyDuringDelivery) {
    struct Closer : ww::Component {
        bool destroyOther = false;
        int calls = 0;
        void onTriggerEnter(ww::Collider& other) override {
            ++calls;
            if (destroyOther) {
                engine().destroy(other.object());
                other.object().setActive(false);
            } else {
                object().setActive(false);  // the checkpoint hides itself
            }
        }
    };
    for (bool destroyOther : {false, true}) {
        SCOPED_TRACE(destroyOther ? "destroys the other" : "hides itself");
        auto& gateObject = object("Gate", {0.0f, 0.0f, 0.0f});
        auto& box = gateObject.addComponent<ww::BoxCollider>();
        box.size = {4.0f, 4.0f, 4.0f};
        box.isTrigger = true;
        auto& closer = gateObject.addComponent<Closer>();
        closer.destroyOther = destroyOther;
        auto& second = gateObject.addComponent<TriggerRecorder>();
        // Two bodies arrive in the same step.
        for (float x : {-0.5f, 0.5f}) {
            auto& o = object("Visitor", {x, 0.0f, 0.0f});
            mover(o);
            o.addComponent<ww::SphereCollider>();
        }
        steps(3);
        EXPECT_EQ(closer.calls, destroyOther ? 2 : 1);
        EXPECT_EQ(second.enters(), 0);  // dropped: one side stopped running
        for (auto* rec : engine.findAll<ww::Collider>(true)) engine.destroy(rec->object());
        steps(1);
    }
}

TEST_F(PhysicsWorldTest, ABodyAsleepInsideATriggerDoesNotLeaveIt) {
    floor();
    auto& pad = trigger("Pad", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    auto& crate = object("Crate", {0.0f, 1.0f, 0.0f});
    auto& rb = crate.addComponent<ww::Rigidbody>();
    crate.addComponent<ww::BoxCollider>();
    seconds(6.0);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(pad.enters(), 1);
    EXPECT_EQ(pad.exits(), 0);
}

TEST_F(PhysicsWorldTest, AMovedStaticTriggerIsEnteredWhereItNowIs) {
    auto& marker = trigger("Marker", {30.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto& o = object("Mechanic", {0.0f, 0.0f, 0.0f});
    o.setTag("MyPlayer");
    mover(o);
    o.addComponent<ww::CapsuleCollider>();
    steps(2);
    EXPECT_EQ(marker.enters(), 0);
    marker.transform().setPosition({0.5f, 0.0f, 0.0f});  // placed at a working position
    steps(2);
    ASSERT_EQ(marker.enters(), 1);
    EXPECT_EQ(marker.reports[0].tag, "MyPlayer");
}

// Physics writes world poses: a body under a moved, turned, scaled parent
// ends where the simulation put it, and a game move teleports it.
TEST_F(PhysicsWorldTest, BodyPosesAreWorldPosesUnderParentsAndGameMovesTeleport) {
    floor();
    auto& parent = object("Rig", {10.0f, 3.0f, -4.0f});
    parent.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.transform().setLocalScale(glm::vec3(2.0f));
    auto& crate = object("Crate", {1.0f, 0.0f, 0.0f}, &parent);
    auto& rb = crate.addComponent<ww::Rigidbody>();
    rb.setFreezeRotation(true);
    crate.addComponent<ww::BoxCollider>().size = glm::vec3(0.5f);  // 1 m under the parent's scale
    const glm::vec3 start = crate.transform().position();
    seconds(3.0);
    EXPECT_NEAR(crate.transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(crate.transform().position().z, start.z, 1e-3f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on the floor
    EXPECT_NEAR(rb.position().y, crate.transform().position().y, 1e-4f);

    crate.transform().setPosition({0.0f, 5.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(rb.position().x, 0.0f, 1e-3f);
    EXPECT_GT(rb.position().y, 4.9f);
    EXPECT_LT(rb.velocity().y, 0.0f);  // falling again from there
}

TEST_F(PhysicsWorldTest, BadStepLengthsAreRefusedOrCut) {
    auto& rb = ball("Ball", {0.0f, 10.0f, 0.0f});
    steps(1);
    const float y = rb.position().y;
    ww::Log::clearRecent();
    world().physicsStep(-1.0);
    world().physicsStep(std::nan(""));
    EXPECT_TRUE(ww::Log::contains("refused"));
    EXPECT_FLOAT_EQ(rb.position().y, y);
    world().physicsStep(5.0);
    EXPECT_TRUE(ww::Log::contains("cut to 0.1 s"));
    EXPECT_GT(rb.position().y, y - 1.0f);  // one tenth of a second of falling, not five
}

}  // namespace
