/*
 * Checks how collider components turn into physics shapes, using two views of the same thing: the
 * bounds a collider reports and what rays, steps and body counts show in the world. Colliders
 * stand alone or join the nearest enabled Rigidbody above them. Adding, enabling and disabling
 * show at once, while edited fields and moved children are given a step before they are checked.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsTestScene.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>

namespace {

using wwtest::PhysicsScene;

using ColliderTest = PhysicsScene;

void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ColliderTest, BoundsFollowShapeCentreScaleAndRotation) {
    const glm::quat quarterY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat quarterZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The expected centre is relative to the object, which stands at x = 10, and extents are half
    // sizes: a box of 2, 4, 6 gives 1, 2, 3. A sphere takes its largest scale on every axis, so
    // radius 0.5 with scale 1, 3, 1 gives 1.5 all round.
    struct Case {
        const char* what;
        std::function<void(ww::SceneObject&)> build;
        glm::vec3 scale;
        glm::quat rotation;
        glm::vec3 center, extents;
    };
    const glm::quat none(1, 0, 0, 0);
    const Case cases[] = {
        {"box",
         [](ww::SceneObject& o) {
             o.addComponent<ww::BoxCollider>().size = {2, 4, 6};
         },
         glm::vec3(1),
         none,
         {0, 0, 0},
         {1, 2, 3}},
        {"box scaled, offset centre",
         [](ww::SceneObject& o) {
             // Scale applies to the offset as well as the size: centre y 1 becomes 2, and the half
             // sizes 1, 2, 3 become 2, 4, 6.
             auto& b = o.addComponent<ww::BoxCollider>();
             b.size = {2, 4, 6};
             b.center = {0, 1, 0};
         },
         glm::vec3(2),
         none,
         {0, 2, 0},
         {2, 4, 6}},
        {"box turned a quarter",
         [](ww::SceneObject& o) {
             // A quarter turn about Y swaps the X and Z half sizes, so 1, 2, 3 becomes 3, 2, 1.
             o.addComponent<ww::BoxCollider>().size = {2, 4, 6};
         },
         glm::vec3(1),
         quarterY,
         {0, 0, 0},
         {3, 2, 1}},
        {"sphere, largest scale",
         [](ww::SceneObject& o) { o.addComponent<ww::SphereCollider>().radius = 0.5f; },
         {1, 3, 1},
         none,
         {0, 0, 0},
         {1.5f, 1.5f, 1.5f}},
        {"capsule upright",
         [](ww::SceneObject& o) {
             // Height is measured over the round ends, so half of it is 0.9. With the centre
             // raised by the same amount the capsule stands on the object's origin.
             auto& c = o.addComponent<ww::CapsuleCollider>();
             c.radius = 0.3f;
             c.height = 1.8f;
             c.center = {0, 0.9f, 0};
         },
         glm::vec3(1),
         none,
         {0, 0.9f, 0},
         {0.3f, 0.9f, 0.3f}},
        {"capsule lying down",
         [](ww::SceneObject& o) { o.addComponent<ww::CapsuleCollider>(); },
         glm::vec3(1),
         quarterZ,
         {0, 0, 0},
         {1.0f, 0.5f, 0.5f}},
        {"capsule shorter than its width",
         [](ww::SceneObject& o) {
             // The height is less than the width of 1, so the two round ends meet and a ball of
             // radius 0.5 is left.
             auto& c = o.addComponent<ww::CapsuleCollider>();
             c.height = 0.2f;
         },
         glm::vec3(1),
         none,
         {0, 0, 0},
         {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = object("Shape", {10.0f, 0.0f, 0.0f});
        o.transform().setLocalScale(c.scale);
        o.transform().setLocalRotation(c.rotation);
        c.build(o);
        const ww::Bounds b = o.getComponent<ww::Collider>()->bounds();
        expectVec(b.center, c.center + glm::vec3(10.0f, 0.0f, 0.0f));
        expectVec(b.extents, c.extents);
        // An inactive collider reports empty bounds. It also clears the spot, as every case builds
        // at the same place.
        o.setActive(false);
        expectVec(o.getComponent<ww::Collider>()->bounds().extents, glm::vec3(0.0f));
    }
}

// The mechanic's controller reads its collider's bounds when it is created,
// which may be before the collider's own hooks have run.
TEST_F(ColliderTest, BoundsAreReadyForAComponentCreatedBeforeTheCollider) {
    // The -1 start value tells a hook that never ran from one that read empty bounds. The lookup
    // is used unchecked, so the hook must not run before the scene builder has added the capsule.
    struct Reader : ww::Component {
        float half = -1.0f;
        void onCreate() override { half = object().getComponent<ww::Collider>()->bounds().extents.y; }
    };
    engine.registerScene("Garage", [](ww::Scene& s) {
        auto& o = s.create("Mechanic");
        o.addComponent<Reader>();
        o.addComponent<ww::CapsuleCollider>().height = 1.8f;
    });
    engine.loadSceneNow("Garage");
    EXPECT_NEAR(engine.find("Mechanic")->getComponent<Reader>()->half, 0.9f, 1e-5f);
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestRunningBodyAbove) {
    auto& car = object("Car", {});
    auto& carBody = car.addComponent<ww::Rigidbody>();
    auto& frame = object("Frame", {}, &car);
    auto& chassis = object("Chassis", {}, &frame);
    auto& chassisBox = chassis.addComponent<ww::BoxCollider>();
    auto& trailer = object("Trailer", {}, &frame);
    auto& trailerBody = trailer.addComponent<ww::Rigidbody>();
    auto& trailerBox = trailer.addComponent<ww::BoxCollider>();
    auto& wall = staticBox("Wall", {5, 0, 0}, glm::vec3(1));

    EXPECT_EQ(chassisBox.attachedRigidbody(), &carBody);
    EXPECT_EQ(trailerBox.attachedRigidbody(), &trailerBody);
    EXPECT_EQ(wall.attachedRigidbody(), nullptr);
    // With its own body disabled, the trailer's box passes over it and finds the car's, two levels
    // further up. The answer changes at once; the body count is checked after a step.
    trailerBody.setEnabled(false);
    EXPECT_EQ(trailerBox.attachedRigidbody(), &carBody);
    steps(1);
    EXPECT_EQ(world().bodyCount(), 1u);  // the trailer's box now rides with the car
}

// A body of several child colliders falls as one and a ray names the child it hits.
TEST_F(ColliderTest, ChildCollidersFormTheBodysShape) {
    floor();
    auto& cart = object("Cart", {0.0f, 3.0f, 0.0f});
    auto& rb = cart.addComponent<ww::Rigidbody>();
    // Keeps the cart level, so that the heights below follow from the part offsets alone.
    rb.setFreezeRotation(true);
    // Both parts sit 0.5 m below the cart's origin and reach another 0.5 m down, which puts their
    // bottoms 1 m under it.
    auto& left = object("Left", {-1.0f, -0.5f, 0.0f}, &cart);
    left.setTag("LeftTag");
    left.addComponent<ww::BoxCollider>();
    auto& right = object("Right", {1.0f, -0.5f, 0.0f}, &cart);
    right.addComponent<ww::SphereCollider>().radius = 0.5f;
    seconds(3.0);
    // The parts' bottoms rest on the floor: the cart's origin 1 m up.
    EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f);

    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast({-1.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.collider->object().tag(), "LeftTag");
    ASSERT_TRUE(ww::Physics::raycast({1.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(&hit.collider->object(), &right);
    // The ball's centre rests at 1 - 0.5 = 0.5 and its top 0.5 m higher, so the ray from above
    // meets it at 1.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(ColliderTest, AChildColliderMovedWithinItsBodyMovesTheBodysShape) {
    auto& lift = object("Lift", {0.0f, 0.0f, 0.0f});
    // Kinematic, so the lift stays at the origin and only the arm's own move can change what the
    // rays hit.
    lift.addComponent<ww::Rigidbody>().setKinematic(true);
    lift.addComponent<ww::BoxCollider>();
    auto& arm = object("Arm", {3.0f, 0.0f, 0.0f}, &lift);
    arm.addComponent<ww::BoxCollider>();
    steps(1);
    EXPECT_TRUE(ww::Physics::raycast({3, 5, 0}, {0, -1, 0}, 10.0f));
    arm.transform().setLocalPosition({-3.0f, 0.0f, 0.0f});
    steps(1);
    // The old place must be empty as well: a shape that was added anew without removing the first
    // would still be hit here.
    EXPECT_FALSE(ww::Physics::raycast({3, 5, 0}, {0, -1, 0}, 10.0f));
    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast({-3, 5, 0}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(&hit.collider->object(), &arm);
}

TEST_F(ColliderTest, FieldsChangedAtRunTimeTakeEffectAtTheNextStep) {
    auto& box = staticBox("Post", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    ww::RaycastHit hit;
    ASSERT_TRUE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f, &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    // The centre stays at 0, so the top is half the height: 4 / 2 = 2. Doubling the scale
    // afterwards raises it to 4.
    box.size = {1.0f, 4.0f, 1.0f};
    steps(1);
    ASSERT_TRUE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f, &hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    box.object().transform().setLocalScale(glm::vec3(2.0f));
    steps(1);
    ASSERT_TRUE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f, &hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);

    box.isTrigger = true;  // rays pass triggers
    steps(1);
    EXPECT_FALSE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
}

TEST_F(ColliderTest, EnablingAndDisablingAddsAndRemovesIt) {
    auto& box = staticBox("Door", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    EXPECT_TRUE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
    box.setEnabled(false);
    // No step comes between the switch and the ray, so the removal has to be immediate, and so
    // does the return further down.
    EXPECT_FALSE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
    EXPECT_EQ(world().standaloneColliderCount(), 0u);
    box.setEnabled(true);
    EXPECT_TRUE(ww::Physics::raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
}

TEST_F(ColliderTest, ASizeThatIsNoSizeIsLoggedOnceAndUsedAsOneMillimetre) {
    ww::Log::clearRecent();
    // Three bad kinds in one size: zero, not a number and negative. They still add up to a single
    // log line for this collider.
    auto& box = staticBox("Broken", {0.0f, 0.0f, 0.0f}, {0.0f, NAN, -1.0f});
    auto& ball = object("Ball", {0.0f, 2.0f, 0.0f});
    // The ball is simulated, so a bad radius could spread into its motion; its height must still
    // be finite after 20 steps.
    ball.addComponent<ww::Rigidbody>();
    auto& sphere = ball.addComponent<ww::SphereCollider>();
    sphere.radius = -2.0f;
    steps(20);
    int lines = 0;
    for (const auto& line : ww::Log::recent())
        lines += line.find("not a positive finite number") != std::string::npos;
    EXPECT_EQ(lines, 2);  // one for each collider, not one per step
    EXPECT_TRUE(std::isfinite(ball.transform().position().y));
    // One millimetre of size is a half size of 0.0005.
    EXPECT_NEAR(box.bounds().extents.x, 0.0005f, 1e-6f);
}

}  // namespace
