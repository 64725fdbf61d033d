/*
 * Checks how dents and crumples move mesh vertices, first through damageOffset at single points
 * and then through applyDamage on whole planes. The joint between neighbouring meshes, the
 * darkened vertex colour and the seeded choice of dents build on that. The first three tests share
 * one constant dent.
 */
#include "art/Deform.h"

#include "art/MeshBuilder.h"

#include <gtest/gtest.h>

namespace art {
namespace {

// Radius 0.5 and depth 0.1, pushing towards -y from the origin, so the tests can read the effect
// from y alone.
const Dent kDent{{0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.5f, 0.1f};

TEST(Deform, DentPushesItsCentreFullDepthAndLeavesTheRimAlone) {
    EXPECT_NEAR(damageOffset({0, 0, 0}, {&kDent, 1}).y, -0.1f, 1e-6f);
    const float half = damageOffset({0.25f, 0, 0}, {&kDent, 1}).y;
    EXPECT_LT(half, -0.01f);
    EXPECT_GT(half, -0.1f);
    // Equality is exact on purpose: at distance 0.5, the radius itself, the offset must be zero
    // and not merely small.
    EXPECT_EQ(damageOffset({0.5f, 0, 0}, {&kDent, 1}), glm::vec3(0.0f));
    EXPECT_EQ(damageOffset({0, 0, 2}, {&kDent, 1}), glm::vec3(0.0f));
}

TEST(Deform, MeshesThatShareAnEdgeStayJoined) {
    // Two panels meeting at x = 0, dented right on their seam.
    ww::Mesh left = transformed(plane({1.0f, 1.0f}, 8, 8), translation({-0.5f, 0.0f, 0.0f}));
    ww::Mesh right = transformed(plane({1.0f, 1.0f}, 8, 8), translation({0.5f, 0.0f, 0.0f}));
    const Crumple crumple{{0.0f, 0.0f, 0.2f}, {0.0f, -1.0f, 0.0f}, 0.4f, 0.05f, 0.1f, 7};
    applyDamage(left, {&kDent, 1}, {&crumple, 1});
    applyDamage(right, {&kDent, 1}, {&crumple, 1});
    int shared = 0;
    for (const ww::Vertex& a : left.vertices) {
        for (const ww::Vertex& b : right.vertices) {
            if (std::abs(a.position.x) > 1e-4f || std::abs(b.position.x) > 1e-4f ||
                std::abs(a.position.z - b.position.z) > 1e-4f)
                continue;
            ++shared;
            EXPECT_FLOAT_EQ(a.position.y, b.position.y);
        }
    }
    // Eight cells along z put nine vertices on each panel's edge. The count also proves that the
    // loop above compared something.
    EXPECT_EQ(shared, 9);
}

TEST(Deform, ScuffDarkensOnlyWhereTheMetalMoved) {
    ww::Mesh m = plane({3.0f, 3.0f}, 12, 12);
    applyDamage(m, {&kDent, 1}, {}, 0.5f, 0.1f);
    for (const ww::Vertex& v : m.vertices) {
        // The dent moves vertices along y only, so x and z still give the distance from its centre
        // after the damage.
        const float r = glm::length(glm::vec2(v.position.x, v.position.z));
        if (r >= 0.5f) {
            EXPECT_FLOAT_EQ(v.color.x, 1.0f);
        } else if (r < 1e-4f) {
            EXPECT_NEAR(v.color.x, 0.5f, 1e-4f);
        }
        EXPECT_FLOAT_EQ(v.color.w, 1.0f);
    }
}

TEST(Deform, PickDentsIsSeededAndUsesDistinctSites) {
    std::vector<DentSite> sites;
    for (int i = 0; i < 10; ++i) sites.push_back({{static_cast<float>(i), 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}});
    const auto a = pickDents(42, sites, 4, {0.1f, 0.2f}, {0.02f, 0.05f}, 0.0f);
    const auto b = pickDents(42, sites, 4, {0.1f, 0.2f}, {0.02f, 0.05f}, 0.0f);
    const auto c = pickDents(43, sites, 4, {0.1f, 0.2f}, {0.02f, 0.05f}, 0.0f);
    ASSERT_EQ(a.size(), 4u);
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].center, b[i].center);
        EXPECT_EQ(a[i].depth, b[i].depth);
        EXPECT_GE(a[i].radius, 0.1f);
        EXPECT_LT(a[i].radius, 0.2f);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(a[i].center, a[j].center);
        differs = differs || a[i].center != c[i].center || a[i].depth != c[i].depth;
    }
    EXPECT_TRUE(differs);
    // Asking for 50 dents from ten sites yields ten, because a site is used once at most.
    EXPECT_EQ(pickDents(1, sites, 50, {0.1f, 0.2f}, {0.02f, 0.05f}).size(), sites.size());
    EXPECT_TRUE(pickDents(1, {}, 3, {0.1f, 0.2f}, {0.02f, 0.05f}).empty());
}

}  // namespace
}  // namespace art
