/*
 * Tests the numeric description of the car bodies from which the meshes are lofted. A design is a
 * list of stations along z, and a section at any z is derived from them. The checks cover overall
 * size, the clearance at the wheels, the places where sections must be cut, and the point
 * numbering around a section.
 */
#include "art/CarShape.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace art {
namespace {

TEST(CarShape, DesignsAreCarSizedAndDifferInSilhouette) {
    std::vector<std::pair<float, float>> silhouettes;
    for (int i = 0; i < kGarageCarCount; ++i) {
        const CarShape& s = carShape(i);
        SCOPED_TRACE(s.name);
        EXPECT_GT(carLength(s), 3.8f);
        EXPECT_LT(carLength(s), 5.0f);
        EXPECT_NEAR(carFront(s), -carRear(s), 1e-4f);  // centred on the origin
        EXPECT_TRUE(std::is_sorted(s.stations.begin(), s.stations.end(),
                                   [](const CarStation& a, const CarStation& b) { return a.z < b.z; }));
        float height = 0.0f;
        for (const CarStation& st : s.stations) height = std::max(height, st.top + st.crown);
        // Compares with the designs already seen. A pair passes if it differs by more than 0.05 in
        // length or more than 0.1 in height, so two cars may share one of them.
        for (const auto& [len, h] : silhouettes)
            EXPECT_TRUE(std::abs(len - carLength(s)) > 0.05f || std::abs(h - height) > 0.1f);
        silhouettes.push_back({carLength(s), height});
    }
}

TEST(CarShape, SectionsFollowTheWheelArches) {
    const CarShape& s = carShape(0);
    const CarStation overWheel = sectionAt(s, s.frontAxle);
    const CarStation betweenWheels = sectionAt(s, 0.0f);
    EXPECT_GT(overWheel.bottom, 2.0f * s.wheelRadius);  // the tyre fits under the arch
    EXPECT_LT(betweenWheels.bottom, s.wheelRadius);
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 w = wheelCentre(s, k);
        EXPECT_FLOAT_EQ(w.y, s.wheelRadius);
        // Even wheels are on the left and the first two are in front: 0 is front left, 1 front
        // right, 2 rear left and 3 rear right.
        EXPECT_EQ(w.x < 0.0f, k % 2 == 0);
        EXPECT_EQ(w.z > 0.0f, k < 2);
    }
}

TEST(CarShape, SectionsCutWherePanelsChange) {
    for (int i = 0; i < kGarageCarCount; ++i) {
        const CarShape& s = carShape(i);
        SCOPED_TRACE(s.name);
        const auto zs = sectionZs(s, 0.16f);
        auto has = [&](float z) {
            return std::any_of(zs.begin(), zs.end(), [z](float v) { return std::abs(v - z) < 0.005f; });
        };
        // A panel can begin or end only at a section, so a door edge without a cut would shift to
        // the nearest one.
        for (glm::vec2 d : s.doors) EXPECT_TRUE(has(d.x) && has(d.y));
        for (const TopSpan& t : s.topSpans) EXPECT_TRUE(has(t.zFrom));
        EXPECT_TRUE(std::is_sorted(zs.begin(), zs.end()));
        for (std::size_t k = 1; k < zs.size(); ++k) EXPECT_LE(zs[k] - zs[k - 1], 0.16f + 1e-4f);
    }
}

TEST(CarShape, FlankIsTheOuterSideOfTheSection) {
    const CarStation st = sectionAt(carShape(0), 0.5f);
    const auto pts = sectionPoints(st);
    // The first point is repeated at the end, which closes the loop.
    EXPECT_EQ(pts.front(), pts.back());
    const float x = flankX(st, 0.5f * (st.bottom + st.belt));
    EXPECT_GE(x, st.halfWidth);
    EXPECT_LE(x, st.halfWidth + carShape(0).sideBulge + 1e-4f);
    // Points 5 and 20 mirror each other: opposite sides, same band.
    EXPECT_EQ(sectionSide(5), 1);
    EXPECT_EQ(sectionSide(20), -1);
    EXPECT_EQ(sectionBand(5), sectionBand(20));
}

TEST(CarShape, UnknownDesignFallsBackToTheSedanWithALogLine) {
    ww::Log::clearRecent();
    EXPECT_EQ(carShape(7).name, carShape(0).name);
    EXPECT_TRUE(ww::Log::contains("no car design 7"));
}

}  // namespace
}  // namespace art
