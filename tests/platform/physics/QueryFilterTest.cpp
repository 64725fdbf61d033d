// The world's queries and the vehicle's wheel rays share one filter: what a
// tyre can stand on is what a ray cast down from the wheel hits. One table
// of things under a car, each checked by both.

#include "platform/kits/VehicleController.h"
#include "platform/physics/PhysicsTestScene.h"

#include <ostream>
#include <string>

namespace {

enum class Under { staticSlab, triggerPad, kinematicSlab, dynamicSlab, ownSkidPlate, ownTrigger, nothing };

struct Case {
    const char* name;
    Under under;
    bool stands;  // the wheels touch it, and the queries hit it
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class QueryFilterTest : public wwtest::PhysicsScene, public ::testing::WithParamInterface<Case> {
protected:
    // The car's root at y 1: its wheel rays run from y 1 down to y 0.27
    // (rest length 0.35 + radius 0.38). The chassis sits above y 0.9.
    void SetUp() override {
        floor(-5.0f);  // out of every ray's reach
        car = &object("Car", {0.0f, 1.0f, 0.0f});
        car->addComponent<ww::Rigidbody>().mass = 1200.0f;
        controller = &car->addComponent<ww::VehicleController>();
        chassis = &object("Chassis", {}, car).addComponent<ww::BoxCollider>();
        chassis->size = {1.8f, 0.7f, 4.2f};
        chassis->center = {0.0f, 0.25f, 0.0f};
    }

    // A slab 4 x 0.2 x 5 whose top is at y 0.5, under all four wheels.
    ww::BoxCollider& slab(ww::SceneObject& o) {
        auto& box = o.addComponent<ww::BoxCollider>();
        box.size = {4.0f, 0.2f, 5.0f};
        return box;
    }

    ww::Collider* place(Under under) {
        const glm::vec3 at(0.0f, 0.4f, 0.0f);
        switch (under) {
            case Under::staticSlab:
                return &slab(object("Slab", at));
            case Under::triggerPad: {
                auto& pad = slab(object("Pad", at));
                pad.isTrigger = true;
                return &pad;
            }
            case Under::kinematicSlab: {
                auto& o = object("Lift", at);
                o.addComponent<ww::Rigidbody>().setKinematic(true);
                return &slab(o);
            }
            case Under::dynamicSlab: {
                auto& o = object("Crate", at);
                auto& rb = o.addComponent<ww::Rigidbody>();
                rb.useGravity = false;
                rb.mass = 1.0e5f;  // the car's suspension hardly moves it
                return &slab(o);
            }
            case Under::ownSkidPlate:
                return &slab(object("SkidPlate", at - glm::vec3(0.0f, 1.0f, 0.0f), car));
            case Under::ownTrigger: {
                auto& t = slab(object("Sensor", at - glm::vec3(0.0f, 1.0f, 0.0f), car));
                t.isTrigger = true;
                return &t;
            }
            case Under::nothing:
                break;
        }
        return nullptr;
    }

    ww::SceneObject* car = nullptr;
    ww::BoxCollider* chassis = nullptr;
    ww::VehicleController* controller = nullptr;
};

TEST_P(QueryFilterTest, WheelsStandOnWhatTheQueriesHit) {
    const Case& c = GetParam();
    ww::Collider* under = place(c.under);
    steps(2);  // the vehicle is built in the first step; its rays run in each

    EXPECT_EQ(controller->wheelsOnGround(), c.stands ? 4 : 0);

    // The same ray as the front right wheel's, the chassis ignored as the
    // wheels ignore it (a whole body).
    const glm::vec3 wheel = car->transform().position() + glm::vec3(0.8f, 0.0f, 1.3f);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const float reach = 0.73f;
    ww::RaycastHit hit;
    const bool rayHit = ww::Physics::raycast(wheel, down, reach, &hit, chassis);
    EXPECT_EQ(rayHit, c.stands);
    if (rayHit) {
        EXPECT_EQ(hit.collider, under);
        EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }

    const auto all = ww::Physics::raycastAll(wheel, down, reach, chassis);
    ASSERT_EQ(all.size(), c.stands ? 1u : 0u);
    if (c.stands) {
        EXPECT_EQ(all[0].collider, under);
        EXPECT_NEAR(all[0].distance, hit.distance, 1e-4f);
    }

    ww::RaycastHit swept;
    const bool sphereHit = ww::Physics::sphereCast(wheel, 0.05f, down, reach, &swept, chassis);
    EXPECT_EQ(sphereHit, c.stands);
    if (sphereHit) {
        EXPECT_EQ(swept.collider, under);
    }
}

INSTANTIATE_TEST_SUITE_P(ThingsUnderACar, QueryFilterTest,
                         ::testing::Values(Case{"StaticSlab", Under::staticSlab, true},
                                           Case{"TriggerPad", Under::triggerPad, false},
                                           Case{"KinematicSlab", Under::kinematicSlab, true},
                                           Case{"DynamicSlab", Under::dynamicSlab, true},
                                           Case{"OwnSkidPlate", Under::ownSkidPlate, false},
                                           Case{"OwnTrigger", Under::ownTrigger, false},
                                           Case{"Nothing", Under::nothing, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
