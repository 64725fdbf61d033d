/*
 * Drives a chase camera frame by frame against a car that the tests move, turn or destroy by hand,
 * with no physics involved. The fixture gives the camera its target, the tests set the car's pose
 * and step the engine at 60 frames a second, and the camera's transform is then compared with
 * positions worked out from its own distance, height and look height. A change to those settings
 * therefore moves the expected values too.
 */
#include "platform/kits/VehicleCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

class VehicleCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = &engine.createObject("DriveCar");
        auto& camObject = engine.createObject("DriveCam");
        cam = &camObject.addComponent<ww::VehicleCamera>();
        cam->target = &car->transform();
    }
    glm::vec3 camPos() const { return cam->transform().position(); }
    // Where the camera looks, as a unit vector.
    glm::vec3 camLook() const { return cam->transform().forward(); }

    ww::Engine engine;
    ww::SceneObject* car = nullptr;
    ww::VehicleCamera* cam = nullptr;
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(VehicleCameraTest, StartsBehindAndAboveTheCarLookingAtIt) {
    struct Case {
        float yawDegrees;
        glm::vec3 behind;  // unit direction from car to camera on the ground
    };
    // Yaw turns +Z towards +X, so at 90 degrees the car faces +X and the camera belongs at x = 5 -
    // distance, z = 5.
    for (const Case c : {Case{0.0f, {0, 0, -1}}, Case{90.0f, {-1, 0, 0}}, Case{180.0f, {0, 0, 1}}}) {
        SCOPED_TRACE(c.yawDegrees);
        car->transform().setPosition({5.0f, 0.0f, 5.0f});
        car->transform().setRotation(glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0)));
        // The car's pose jumps between cases. Without the snap the camera would still be easing
        // over from the previous case after a single frame.
        cam->snapToTarget();
        engine.frame(1.0 / 60);
        const glm::vec3 expected =
            glm::vec3(5, 0, 5) + c.behind * cam->distance + glm::vec3(0, cam->height, 0);
        expectNear(camPos(), expected, 1e-3f);
        const glm::vec3 toLook = glm::normalize(glm::vec3(5, cam->lookHeight, 5) - camPos());
        expectNear(camLook(), toLook, 1e-3f);
        EXPECT_NEAR(cam->transform().right().y, 0.0f, 1e-3f);  // horizon level
    }
}

TEST_F(VehicleCameraTest, FollowsSmoothlyAndCatchesUp) {
    engine.frame(1.0 / 60);
    const glm::vec3 start = camPos();
    car->transform().setPosition({0.0f, 0.0f, 10.0f});
    engine.frame(1.0 / 60);
    const float moved = camPos().z - start.z;
    EXPECT_GT(moved, 0.0f);
    EXPECT_LT(moved, 5.0f);  // partway, not a jump
    // Only the position lags: the view direction must already point at the car's new place in the
    // same frame.
    expectNear(camLook(), glm::normalize(glm::vec3(0, cam->lookHeight, 10) - camPos()), 1e-3f);
    // 300 frames are five seconds, enough for the remaining gap to shrink below a centimetre.
    for (int i = 0; i < 300; ++i) engine.frame(1.0 / 60);
    expectNear(camPos(), glm::vec3(0, cam->height, 10 - cam->distance), 1e-2f);
}

TEST_F(VehicleCameraTest, WithoutATargetItStaysPut) {
    cam->transform().setPosition({1.0f, 2.0f, 3.0f});
    cam->target.reset();
    engine.frame(1.0 / 60);
    // Zero tolerance demands exactly equal coordinates, so even a tiny drift fails.
    expectNear(camPos(), {1, 2, 3}, 0.0f);

    cam->target = &car->transform();
    engine.destroy(*car);
    engine.frame(1.0 / 60);  // the car goes at the end of this frame
    EXPECT_FALSE(cam->target);
    const glm::vec3 last = camPos();
    engine.frame(1.0 / 60);
    expectNear(camPos(), last, 0.0f);
}

}  // namespace
