#include "platform/kits/OrbitCamera.h"

#include "platform/kits/CameraOccluder.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include "../ui/UITestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ww::test {
namespace {

// Supplies the states that the camera asks its target for, as plain flags a test can flip between
// frames.
struct FakeMechanic : Component, OrbitTargetInfo {
    bool aiming = false, sprinting = false, flying = false;
    bool IsAiming() const override { return aiming; }
    bool isSprinting() const override { return sprinting; }
    bool IsFlying() const override { return flying; }
};

void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Mechanic at (2, 0, 5); camera 4 m behind a pivot 1.5 m up, looking along +z.
class OrbitCameraTest : public UITest {
protected:
    OrbitCameraTest() {
        mechanic = &engine.createObject("mechanic");
        mechanic->transform().setPosition({2.0f, 0.0f, 5.0f});
        info = &mechanic->addComponent<FakeMechanic>();
        SceneObject& cam = engine.createObject("MainCam");
        camera = &cam.addComponent<Camera>();
        orbit = &cam.addComponent<OrbitCamera>();
        orbit->target.reset(&mechanic->transform());
        // Level view, so the camera starts at the pivot's height: 4 m behind (2, 1.5, 5) is (2,
        // 1.5, 1).
        orbit->pitch = 0.0f;
    }
    glm::vec3 cameraPosition() const { return orbit->transform().position(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    SceneObject* mechanic = nullptr;
    FakeMechanic* info = nullptr;
    Camera* camera = nullptr;
    OrbitCamera* orbit = nullptr;
};

TEST_F(OrbitCameraTest, StandsBehindTheTargetAndFollowsItSmoothly) {
    // The first frame puts the camera straight into place; easing shows only once the target
    // moves.
    frame();
    expectNear(cameraPosition(), {2.0f, 1.5f, 1.0f});
    expectNear(orbit->transform().forward(), {0.0f, 0.0f, 1.0f});

    // Moves the goal from z = 1 to z = 4, so after one frame the camera must be strictly between
    // the two.
    mechanic->transform().setPosition({2.0f, 0.0f, 8.0f});
    frame();
    const float z = cameraPosition().z;
    EXPECT_GT(z, 1.0f);  // on its way, not there yet
    EXPECT_LT(z, 4.0f);

    frames(120);
    expectNear(cameraPosition(), {2.0f, 1.5f, 4.0f});
}

// A mechanic at rest settles by a millimetre or two now and then; the camera
// stays put through that (so the picture can be kept), and follows any real
// step.
TEST_F(OrbitCameraTest, IgnoresTheSettlingOfATargetAtRestButFollowsAStep) {
    frames(60);
    const glm::vec3 rest = cameraPosition();
    // Sinks 4 mm at once, then creeps back a little each frame, as a body
    // settling on its contact does.
    for (int i = 0; i <= 40; ++i) {
        // Starts 4 mm low and shrinks by 15% a frame: 0.8 mm after ten frames, under 0.01 mm at
        // the end.
        mechanic->transform().setPosition({2.0f, -0.004f * std::pow(0.85f, float(i)), 5.0f});
        frame();
        // Compared exactly, because even a tiny drift would count as movement of the camera.
        EXPECT_EQ(cameraPosition(), rest) << i;
    }
    // A step of 5 cm, well above the settling, must be followed in full.
    mechanic->transform().setPosition({2.0f, 0.0f, 5.05f});
    frames(120);
    expectNear(cameraPosition(), rest + glm::vec3(0.0f, 0.0f, 0.05f));
}

TEST_F(OrbitCameraTest, YawAndPitchPlaceItOnASphereAndPitchIsLimited) {
    orbit->yaw = 90.0f;  // looking along +x
    orbit->pitch = 30.0f;
    frame();
    const glm::vec3 offset = cameraPosition() - glm::vec3(2.0f, 1.5f, 5.0f);
    EXPECT_NEAR(glm::length(offset), 4.0f, 1e-3f);
    // With a distance of 4 m and a pitch of 30 degrees, the camera is 3.46 m back along x and 2 m
    // above the pivot.
    EXPECT_NEAR(offset.x, -4.0f * std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(offset.y, 4.0f * std::sin(glm::radians(30.0f)), 1e-3f);  // looking down from above

    orbit->pitch = 200.0f;
    frame();
    // The limit is written back to the field itself, so excess pitch does not build up.
    EXPECT_EQ(orbit->pitch, orbit->maxPitch);
}

TEST_F(OrbitCameraTest, DragOnTheSceneOrbitsButADragStartedOnUIDoesNot) {
    button("tool", {1000.0f, 500.0f}, {200.0f, 200.0f});
    frame();

    down(1, {1100.0f, 600.0f});  // on the button
    // Leaves the button, which spans 1000 to 1200 by 500 to 700, but the drag still belongs to the
    // UI where it began.
    move(1, {900.0f, 600.0f});
    up(1, {900.0f, 600.0f});
    EXPECT_EQ(orbit->yaw, 0.0f);

    down(2, {400.0f, 300.0f});
    move(2, {440.0f, 320.0f});
    up(2, {440.0f, 320.0f});
    EXPECT_FLOAT_EQ(orbit->yaw, 40.0f * orbit->pointerSensitivity);
    EXPECT_FLOAT_EQ(orbit->pitch, 20.0f * orbit->pointerSensitivity);
}

TEST_F(OrbitCameraTest, RightStickTurnsTheView) {
    engine.input().setGamepadConnected(true);
    engine.input().setGamepadAxis(GamepadAxis::RightX, 1.0f);

    frames(30);  // half a second at full deflection

    EXPECT_NEAR(orbit->yaw, 0.5f * orbit->gamepadSpeed, 1.0f);
}

TEST_F(OrbitCameraTest, SprintWidensTheViewAndFlyingRaisesThePivot) {
    // Read before any sprinting, as the value the view must return to.
    const float baseFov = camera->fieldOfView;
    frame();
    info->sprinting = true;
    info->flying = true;

    frames(180);

    EXPECT_NEAR(camera->fieldOfView, baseFov + orbit->sprintFovIncrease, 0.05f);
    EXPECT_NEAR(orbit->pivot().y, 1.5f + orbit->flyingPivotRaise, 0.01f);

    info->sprinting = false;
    frames(180);
    EXPECT_NEAR(camera->fieldOfView, baseFov, 0.05f);
}

TEST_F(OrbitCameraTest, PullsInFrontOfAWallAndEasesBackWhenItGoes) {
    auto& body = mechanic->addComponent<CapsuleCollider>();  // its own body never counts
    body.center = {0.0f, 1.0f, 0.0f};
    SceneObject& wall = engine.createObject("wall");
    wall.transform().setPosition({2.0f, 1.5f, 2.5f});
    wall.addComponent<BoxCollider>().size = {10.0f, 10.0f, 0.2f};  // near face at z = 2.6

    frame();

    // 2.4 m from the pivot to the wall, less the camera sphere's radius and the margin.
    const float expected = 2.4f - orbit->probeRadius - orbit->wallMargin;
    EXPECT_NEAR(orbit->currentDistance(), expected, 0.01f);
    EXPECT_NEAR(cameraPosition().z, 5.0f - expected, 0.01f);

    wall.setActive(false);
    frame();
    EXPECT_LT(orbit->currentDistance(), 4.0f);  // eases out, no jump
    frames(240);
    EXPECT_NEAR(orbit->currentDistance(), 4.0f, 0.01f);
}

TEST_F(OrbitCameraTest, WithoutATargetItStaysPut) {
    orbit->target.reset();
    orbit->transform().setPosition({9.0f, 9.0f, 9.0f});

    frames(3);

    expectNear(cameraPosition(), {9.0f, 9.0f, 9.0f});
}

// --- Keeping the mechanic in view ---------------------------------------------------

SceneObject& solid(Engine& e, const char* name, glm::vec3 at, glm::vec3 size) {
    // The size is the full extent, so a wall 0.2 m thick reaches 0.1 m to either side of its
    // position.
    SceneObject& o = e.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// The mesh is empty because the tests look only at which material the renderer holds and at its
// colour.
MeshRenderer& drawn(SceneObject& o, glm::vec4 colour = glm::vec4(1.0f)) {
    return o.addComponent<MeshRenderer>(std::make_shared<Mesh>(), std::make_shared<Material>("m", colour));
}

TEST_F(OrbitCameraTest, TurnsRatherThanComingCloserThanTheMinimumAndTurnsBackOnceClear) {
    mechanic->addComponent<CapsuleCollider>().center = {0.0f, 1.0f, 0.0f};
    // Half a metre behind the pivot, too tall to rise over, too wide to turn a little.
    SceneObject& wall = solid(engine, "wall", {2.0f, 3.0f, 4.4f}, {3.0f, 10.0f, 0.2f});

    for (int i = 0; i < 5; ++i) {
        frame();
        // Checked from the very first frame: the camera must not dip below the minimum even while
        // it is finding room.
        EXPECT_GE(orbit->currentDistance(), orbit->minDistance - 1e-3f) << "frame " << i;
    }
    // The yaw field keeps the angle the player chose, while viewYaw() gives the one in use. The
    // difference is the detour, which must shrink to nothing once the wall is gone.
    EXPECT_GT(std::abs(orbit->viewYaw() - orbit->yaw), 20.0f);

    wall.setActive(false);
    frames(300);
    EXPECT_NEAR(orbit->viewYaw(), orbit->yaw, 0.1f);
    EXPECT_NEAR(orbit->currentDistance(), orbit->distance, 0.01f);
}

TEST_F(OrbitCameraTest, WithoutTurnForRoomItKeepsThePlayersAngleAndRisesOrComesCloser) {
    mechanic->addComponent<CapsuleCollider>().center = {0.0f, 1.0f, 0.0f};
    orbit->turnForRoom = false;
    // Both walls stand less than a metre behind the pivot. The first tops out at 2 m, half a metre
    // above it, so a steeper view clears it; the second reaches 8 m.
    const struct {
        glm::vec3 at, size;
        bool rises;
    } walls[] = {
        {{2.0f, 1.0f, 4.0f}, {3.0f, 2.0f, 0.2f}, true},    // low: over it
        {{2.0f, 3.0f, 4.4f}, {3.0f, 10.0f, 0.2f}, false},  // too tall to rise over: closer
    };
    for (const auto& w : walls) {
        SceneObject& wall = solid(engine, "wall", w.at, w.size);
        frames(30);
        EXPECT_NEAR(orbit->viewYaw(), orbit->yaw, 1e-3f) << "never turns from the player's angle";
        if (w.rises) {
            EXPECT_GT(orbit->viewPitch(), orbit->pitch + 5.0f);
            EXPECT_GE(orbit->currentDistance(), orbit->minDistance - 1e-3f);
        } else {
            EXPECT_LT(orbit->currentDistance(), orbit->minDistance);
        }
        engine.destroy(wall);
        // Gives the raised pitch time to ease back, so the second wall starts from the player's
        // own angle.
        frames(300);
        EXPECT_NEAR(orbit->viewPitch(), orbit->pitch, 0.1f);
    }
}

TEST_F(OrbitCameraTest, FadesTheTargetWhereNoAngleLeavesRoomAndRestoresItAfter) {
    mechanic->addComponent<CapsuleCollider>().center = {0.0f, 1.0f, 0.0f};
    MeshRenderer& body = drawn(*mechanic);
    const MaterialPtr own = body.material;
    SceneObject& box = engine.createObject("box");
    // The camera's pivot, 1.5 m above the mechanic's position.
    const glm::vec3 c{2.0f, 1.5f, 5.0f};
    for (const glm::vec3& side : {glm::vec3(0.8f, 0, 0), glm::vec3(-0.8f, 0, 0), glm::vec3(0, 0, 0.8f),
                                  glm::vec3(0, 0, -0.8f), glm::vec3(0, 0.9f, 0)}) {
        // Builds panels 2 m wide that are thin along the side they stand on: at 0.8 m the
        // thickness is 2 - 1.76 = 0.24 m, so the inner face is 0.68 m from the pivot.
        SceneObject& wall = solid(engine, "side", c + side, glm::vec3(2.0f) - glm::abs(side) * 2.2f);
        // Grouped under one parent so that a single setActive(false) removes the whole box.
        wall.transform().setParent(&box.transform());
    }

    frame();

    EXPECT_LT(orbit->currentDistance(), orbit->minDistance);
    // Fading swaps in another material and leaves the original alone, so restoring means getting
    // the same pointer back.
    ASSERT_NE(body.material, own);
    EXPECT_TRUE(body.material->transparent);
    EXPECT_LT(body.material->color().w, 1.0f);

    box.setActive(false);
    frame();
    EXPECT_EQ(body.material, own);
}

TEST_F(OrbitCameraTest, LooksThroughAPassThroughOccluderAndRestoresIt) {
    mechanic->addComponent<CapsuleCollider>().center = {0.0f, 1.0f, 0.0f};
    // Stands at z = 3, halfway between the camera at z = 1 and the pivot at z = 5.
    SceneObject& post = solid(engine, "post", {2.0f, 1.5f, 3.0f}, {0.3f, 3.0f, 0.3f});
    auto& occluder = post.addComponent<CameraOccluder>();
    occluder.passThrough = true;
    MeshRenderer& r = drawn(post, {0.2f, 0.3f, 0.8f, 1.0f});
    const MaterialPtr own = r.material;

    frame();

    EXPECT_NEAR(orbit->currentDistance(), orbit->distance, 1e-3f)
        << "a pass-through post does not pull the camera in";
    ASSERT_NE(r.material, own);
    EXPECT_NEAR(r.material->color().w, occluder.alpha, 1e-4f);
    EXPECT_EQ(glm::vec3(r.material->color()), glm::vec3(own->color()));

    post.transform().setPosition({9.0f, 1.5f, 3.0f});
    frames(2);
    EXPECT_EQ(r.material, own);
    // No entry may remain for a renderer that has its own material back.
    EXPECT_EQ(orbit->fadedRenderers(), 0u);
}

TEST_F(OrbitCameraTest, StaysInsideItsBoxWhileThePivotIsInIt) {
    orbit->confineMin = {-10.0f, 0.0f, 3.0f};
    orbit->confineMax = {10.0f, 5.0f, 20.0f};

    frame();
    // The full distance would put the camera at z = 1, beyond the box's edge at z = 3, so it stops
    // its own radius inside.
    EXPECT_NEAR(cameraPosition().z, 3.0f + orbit->probeRadius, 1e-3f);

    mechanic->transform().setPosition({2.0f, 0.0f, -5.0f});  // the pivot outside: no box
    // Skips the easing after the 10 m move, so one frame is enough to compare the distance.
    orbit->snapToTarget();
    frame();
    EXPECT_NEAR(orbit->currentDistance(), orbit->distance, 1e-3f);
}

}  // namespace
}  // namespace ww::test
