// Builds every piece of gameplay art the way a scene would and checks it
// without drawing: sound meshes, a material on every renderer, and the
// triangle budget of what the garage view shows at once.

#include "art/CarArt.h"
#include "art/GarageArt.h"
#include "art/MarkerArt.h"
#include "art/MeshChecks.h"
#include "art/YardArt.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace art {
namespace {

std::size_t activeTriangles(const ww::Engine& engine) {
    std::size_t n = 0;
    for (const auto& o : engine.objects())
        if (o->activeInHierarchy())
            if (const auto* r = o->getComponent<ww::MeshRenderer>(); r && r->mesh)
                n += r->mesh->triangleCount();
    return n;
}

class ArtCheck : public ::testing::Test {
protected:
    void SetUp() override {
        const GarageLayout garage;
        buildGarage(engine, nullptr, garage);
        const YardLayout yard = YardLayout::standard(garage);
        buildYard(engine, nullptr, yard);
        for (std::size_t k = 0; k < yard.gates.size(); ++k) {
            ww::SceneObject& gate = buildCheckpointGate(engine, nullptr, static_cast<int>(k) + 1);
            gate.transform().setLocalPosition(yard.gates[k].position);
            gate.transform().setLocalRotation(
                glm::angleAxis(glm::radians(yard.gates[k].yawDegrees), glm::vec3(0, 1, 0)));
            if (k >= 2) gate.setActive(false);  // the course shows the next two
        }
        buildParkingSpotVisual(engine, nullptr).setActive(false);
        buildTaskMarkerVisual(engine, nullptr);
        buildShelfPointer(engine, nullptr).transform().setLocalPosition(garage.shelfPointerPosition());
        ww::SceneObject& cars = engine.createObject("Cars");
        for (int c = 0; c < kGarageCarCount; ++c) {
            ww::SceneObject& car = buildGarageCar(engine, &cars, c, mats);
            car.transform().setLocalPosition(garage.carSpot);
            car.setActive(c == 2);  // the biggest car
            ww::SceneObject& body = buildDriveBody(engine, nullptr, c, mats);
            for (int w = 0; w < 4; ++w) buildWheelVisual(engine, &body, c, mats);
            body.setActive(false);
        }
    }

    ww::Engine engine;
    CarMaterials mats = makeCarMaterials();
};

TEST_F(ArtCheck, EveryRendererHasASoundMeshAndAMaterial) {
    std::size_t renderers = 0;
    for (const auto& o : engine.objects()) {
        const auto* r = o->getComponent<ww::MeshRenderer>();
        if (!r) continue;
        ++renderers;
        ASSERT_TRUE(r->mesh) << o->name();
        ASSERT_TRUE(r->material) << o->name();
        EXPECT_EQ(test::meshProblem(*r->mesh), "") << r->mesh->name;
        EXPECT_GT(r->mesh->triangleCount(), 0u) << r->mesh->name;
    }
    EXPECT_GT(renderers, 300u);
}

TEST_F(ArtCheck, GarageViewWithTheDentedBigCarFitsTheTriangleBudget) {
    // The garage, the yard seen through the door, one car variant and the
    // markers, leaving room for the mechanic within about 25k triangles.
    engine.find("Cars")->child(2)->child(0)->setActive(true);
    const std::size_t n = activeTriangles(engine);
    EXPECT_GT(n, 8000u);
    EXPECT_LT(n, 20000u);
}

}  // namespace
}  // namespace art
