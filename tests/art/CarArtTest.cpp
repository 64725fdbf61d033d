/*
 * Builds the garage cars, drive bodies and wheels in an engine and checks the child order that
 * other code indexes by number. Under a garage car, children 0 to 2 are the condition variants, 3
 * and 4 hold the stickers for the two sides, and 5 holds the repaired headlights. Materials are
 * compared by identity with the fixture's set, because painting works by changing one shared
 * material. The parameterised tests run for each car index, while the last three look at
 * particular indices.
 */
#include "art/CarArt.h"

#include "art/MeshChecks.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace art {
namespace {

using test::materialOf;
using test::meshOf;

class CarArtTest : public ::testing::Test {
protected:
    ww::Engine engine;
    CarMaterials mats = makeCarMaterials();
};

// Combines the fixture's engine and materials with a car index, so the plain tests further down
// can use the same base without a parameter.
class GarageCarContract : public CarArtTest, public ::testing::WithParamInterface<int> {};

TEST_P(GarageCarContract, ConditionVariantsHoldTheSevenPaintableParts) {
    const int car = GetParam();
    ww::SceneObject& root = buildGarageCar(engine, nullptr, car, mats);
    EXPECT_TRUE(root.activeSelf());
    ASSERT_GE(root.transform().childCount(), 6u);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const ww::SceneObject* variant = root.child(c);
        // All three variants start hidden, so the caller has to activate one before the car's body
        // shows.
        EXPECT_FALSE(variant->activeSelf());
        ASSERT_GE(variant->transform().childCount(), 7u);
        for (int p = 0; p < 7; ++p) {
            ASSERT_NE(meshOf(variant->child(p)), nullptr) << p;
            // Parts 0, 2, 3 and 4 take the body material on all cars. Parts 1, 5 and 6 take it on
            // car 1 only and must be trim elsewhere, so car 1 has seven painted parts and the
            // others four.
            const bool paintedOnEveryCar = p == 0 || p == 2 || p == 3 || p == 4;
            const bool usesBody = materialOf(variant->child(p)) == mats.carMaterial;
            EXPECT_EQ(usesBody, paintedOnEveryCar || car == 1) << "part " << p;
            if (!usesBody) {
                EXPECT_EQ(materialOf(variant->child(p)), mats.trim);
            }
        }
    }
}

TEST_P(GarageCarContract, StickerSidesAndRepairedLightsStartHidden) {
    ww::SceneObject& root = buildGarageCar(engine, nullptr, GetParam(), mats);
    for (int side : {3, 4}) {
        const ww::SceneObject* holder = root.child(side);
        ASSERT_EQ(holder->transform().childCount(), 5u);
        for (int s = 0; s < 5; ++s) {
            EXPECT_FALSE(holder->child(s)->activeSelf());
            EXPECT_EQ(materialOf(holder->child(s)), mats.stickers[s]);
            const ww::Mesh* patch = meshOf(holder->child(s));
            ASSERT_NE(patch, nullptr);
            // Side 3 on the left (-x), side 4 on the right.
            EXPECT_EQ(patch->boundsMax().x < 0.0f, side == 3);
        }
    }
    const ww::SceneObject* lights = root.child(5);
    ASSERT_EQ(lights->transform().childCount(), 2u);
    for (int l = 0; l < 2; ++l) {
        EXPECT_FALSE(lights->child(l)->activeSelf());
        EXPECT_EQ(materialOf(lights->child(l)), mats.lightRepaired);
        // The lowest x being above zero means the whole lamp lies on the +x side, not just its
        // centre.
        EXPECT_EQ(meshOf(lights->child(l))->boundsMin().x > 0.0f, l == 0);  // light 0 on the +x side
    }
    // Child 10 of a variant is its broken headlights. They need a material of their own, or the
    // repaired lamps would look no different when switched on.
    EXPECT_NE(mats.lightRepaired, materialOf(root.child(2)->child(10)));
    EXPECT_EQ(materialOf(root.child(2)->child(10)), mats.lightBroken);
}

TEST_P(GarageCarContract, DentedVariantDiffersFromTheSmoothOne) {
    ww::SceneObject& root = buildGarageCar(engine, nullptr, GetParam(), mats);
    int moved = 0;
    for (int p = 0; p < 7; ++p) {
        const ww::Mesh *dented = meshOf(root.child(0)->child(p)), *smooth = meshOf(root.child(2)->child(p));
        // Vertices are compared index by index below, so denting may move them but must not add,
        // drop or reorder any.
        ASSERT_EQ(dented->vertices.size(), smooth->vertices.size());
        for (std::size_t i = 0; i < dented->vertices.size(); ++i)
            moved +=
                glm::distance(dented->vertices[i].position, smooth->vertices[i].position) > 0.02f ? 1 : 0;
    }
    // The count is summed over all seven parts, and only moves of more than 2 cm are included.
    EXPECT_GT(moved, 40);
}

TEST_P(GarageCarContract, CarIsCarSizedOnTheGroundWithASolidCollider) {
    ww::SceneObject& root = buildGarageCar(engine, nullptr, GetParam(), mats);
    const CarDimensions d = carDimensions(GetParam());
    EXPECT_GT(d.length, 3.8f);
    EXPECT_LT(d.length, 5.0f);
    const ww::Mesh* tyres = meshOf(root.child(2)->child(8));
    ASSERT_NE(tyres, nullptr);
    // The lowest tyre point sits at y = 0, so placing the root on the floor puts the wheels on the
    // floor.
    EXPECT_NEAR(tyres->boundsMin().y, 0.0f, 0.01f);
    const auto* box = root.getComponent<ww::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_EQ(box->size, d.colliderSize);
    const ww::Mesh* body = meshOf(root.child(2)->child(0));
    EXPECT_NEAR(box->size.z, body->boundsMax().z - body->boundsMin().z, 0.2f);
    // The top of the box is its centre plus half its height and must equal the car's height. A
    // centre at 0.8 with a size of 1.4, for instance, gives a top at 1.5.
    EXPECT_NEAR(box->center.y + 0.5f * box->size.y, d.height, 1e-4f);
}

TEST_P(GarageCarContract, DriveBodyMatchesThePaintContract) {
    ww::SceneObject& body = buildDriveBody(engine, nullptr, GetParam(), mats);
    ASSERT_GE(body.transform().childCount(), 7u);
    for (int c : {0, 2, 3, 4}) EXPECT_EQ(materialOf(body.child(c)), mats.carMaterial) << c;
    for (std::size_t c = 0; c < body.transform().childCount(); ++c) {
        const ww::SceneObject* part = body.child(c);
        ASSERT_NE(meshOf(part), nullptr) << c;
        // Child 1 and the children from 5 on must stay off the body material, or they would change
        // with the paint. This holds for car 1 too, whose extra painted parts are merged into
        // child 0.
        if (c == 1 || c >= 5) {
            EXPECT_NE(materialOf(part), mats.carMaterial) << c;
        }
        EXPECT_NE(materialOf(part), mats.tyre) << "no wheels on the body";
    }
    EXPECT_EQ(materialOf(body.child(6)), mats.lightRepaired);
    ww::SceneObject& wheel = buildWheelVisual(engine, nullptr, GetParam(), mats);
    const ww::Mesh* tyre = meshOf(wheel.child(0));
    ASSERT_NE(tyre, nullptr);
    const float r = carDimensions(GetParam()).wheelRadius;
    // The highest point equals the radius, so the wheel's origin is its hub and not the ground
    // contact, and it can spin about that origin.
    EXPECT_NEAR(tyre->boundsMax().y, r, 0.01f);
    EXPECT_LT(tyre->boundsMax().x, 0.2f);  // axle along x: narrow that way
}

INSTANTIATE_TEST_SUITE_P(AllCars, GarageCarContract, ::testing::Range(0, kGarageCarCount));

TEST_F(CarArtTest, CarOneCarriesItsRoofAndBumpersOnThePaintedDriveBody) {
    // The garage paints seven parts of car 1, so its drive body's painted
    // child holds the roof and bumpers; on other cars they are trim.
    const ww::Mesh* one = meshOf(buildDriveBody(engine, nullptr, 1, mats).child(0));
    const ww::Mesh* zero = meshOf(buildDriveBody(engine, nullptr, 0, mats).child(0));
    const CarDimensions d1 = carDimensions(1), d0 = carDimensions(0);
    EXPECT_NEAR(one->boundsMax().y, d1.height, 0.01f);
    EXPECT_GT(one->boundsMax().z, d1.frontZ + 0.03f);  // the bumper stands out of the nose
    // Car 0 has its bumpers in trim, so its painted mesh must end at the nose, give or take 1 cm.
    EXPECT_LT(zero->boundsMax().z, d0.frontZ + 0.01f);
}

TEST_F(CarArtTest, TwoBuildsGiveIdenticalGeometry) {
    const ww::SceneObject& a = buildGarageCar(engine, nullptr, 3, mats);
    const ww::SceneObject& b = buildGarageCar(engine, nullptr, 3, mats);
    std::vector<const ww::MeshRenderer*> ra, rb;
    test::collectRenderers(a, ra);
    test::collectRenderers(b, rb);
    ASSERT_EQ(ra.size(), rb.size());
    // Pairs renderers by position in the two lists, which relies on both builds creating their
    // children in the same order.
    for (std::size_t i = 0; i < ra.size(); ++i) {
        ASSERT_EQ(ra[i]->mesh->vertices.size(), rb[i]->mesh->vertices.size());
        for (std::size_t v = 0; v < ra[i]->mesh->vertices.size(); ++v)
            ASSERT_EQ(ra[i]->mesh->vertices[v].position, rb[i]->mesh->vertices[v].position);
    }
}

TEST_F(CarArtTest, UnknownCarIndexBuildsTheSedanAndSaysSo) {
    ww::Log::clearRecent();
    // Index 12 has no design. The build still returns a complete car, so callers get a usable
    // object and the log line is the only sign of the mistake.
    ww::SceneObject& car = buildGarageCar(engine, nullptr, 12, mats);
    EXPECT_TRUE(ww::Log::contains("no car design 12"));
    EXPECT_EQ(car.name(), "GarageCar Sedan");
    EXPECT_GE(car.transform().childCount(), 6u);
}

}  // namespace
}  // namespace art
