/*
 * Generates the car meshes for each design and compares the three conditions, where 0 is dented, 1
 * is partly repaired and 2 is smooth. Damage is measured as the distance between vertices with the
 * same index, which works because the conditions share one topology. The other tests check that
 * the shell is closed and faces outward, that two runs agree, and that stickers and repaired lamps
 * line up with the body they are laid over.
 */
#include "art/CarMesh.h"

#include "art/CarShape.h"
#include "art/MeshBuilder.h"
#include "art/MeshChecks.h"

#include <gtest/gtest.h>

namespace art {
namespace {

// Vertices of condition `a`'s panels that moved from where condition 2 has them.
int displaced(const CarMeshes& a, const CarMeshes& smooth, float threshold, float* maxMove = nullptr) {
    int moved = 0;
    for (int p = 0; p < kPanelCount; ++p) {
        const auto& va = a.panels[p].vertices;
        const auto& vs = smooth.panels[p].vertices;
        // Panels of unequal size cannot be paired by index, so they add nothing to the count or to
        // the largest move.
        if (va.size() != vs.size()) continue;
        for (std::size_t i = 0; i < va.size(); ++i) {
            const float d = glm::distance(va[i].position, vs[i].position);
            if (d > threshold) ++moved;
            // Takes the running maximum from the caller's starting value, so the variable must be
            // set to zero first.
            if (maxMove) *maxMove = std::max(*maxMove, d);
        }
    }
    return moved;
}

std::size_t triangles(const CarMeshes& m) {
    std::size_t n = m.glass.triangleCount() + m.tyres.triangleCount() + m.rims.triangleCount() +
                    m.headlights.triangleCount() + m.tailLights.triangleCount() + m.trim.triangleCount();
    for (const ww::Mesh& p : m.panels) n += p.triangleCount();
    return n;
}

class CarMeshPerDesign : public ::testing::TestWithParam<int> {};

TEST_P(CarMeshPerDesign, DamageIsPlainAtFirstLessWhenPartlyRepairedNoneWhenSmooth) {
    const CarMeshes c0 = buildCarMeshes(GetParam(), 0), c1 = buildCarMeshes(GetParam(), 1),
                    c2 = buildCarMeshes(GetParam(), 2);
    float deepest0 = 0.0f, deepest1 = 0.0f;
    const int moved0 = displaced(c0, c2, 0.01f, &deepest0), moved1 = displaced(c1, c2, 0.01f, &deepest1);
    EXPECT_GT(moved0, 60);
    EXPECT_GT(deepest0, 0.05f);
    EXPECT_GT(moved1, 0);
    // A partial repair has to undo more than half of the damage by count. With 100 vertices moved
    // in condition 0, at most 49 may still be moved in condition 1.
    EXPECT_LT(moved1, moved0 / 2);
    EXPECT_LT(deepest1, deepest0);
    // Wheels and lamps are never damaged.
    EXPECT_EQ(c0.tyres.vertices.size(), c2.tyres.vertices.size());
    for (std::size_t i = 0; i < c0.headlights.vertices.size(); ++i)
        EXPECT_EQ(c0.headlights.vertices[i].position, c2.headlights.vertices[i].position);
}

TEST_P(CarMeshPerDesign, BodyIsClosedFacesOutwardAndFitsTheBudget) {
    const CarMeshes m = buildCarMeshes(GetParam(), 2);
    // The lofted shell with its end caps, cut into panels and glass, plus the closed bumpers.
    ww::Mesh shell;
    // The panels are open pieces that enclose a volume only when joined, and the window gaps are
    // closed by the glass, so both go into one mesh before the volume is taken.
    for (const ww::Mesh& p : m.panels) append(shell, p);
    append(shell, m.glass);
    const CarShape& s = carShape(GetParam());
    // Faces turned inward would count as negative volume, so the lower limit catches flipped
    // winding as well as missing pieces. It is half of a box 1.6 wide and 1.0 high: for a length
    // of 4 the volume must exceed 3.2.
    EXPECT_GT(test::signedVolume(shell), 0.5 * carLength(s) * 1.6 * 1.0);
    for (int p = 0; p < kPanelCount; ++p) {
        EXPECT_EQ(test::meshProblem(m.panels[p]), "") << p;
        EXPECT_GT(m.panels[p].triangleCount(), 0u) << p;
    }
    EXPECT_GT(triangles(m), 1500u);
    EXPECT_LT(triangles(m), 3600u);
}

TEST_P(CarMeshPerDesign, GenerationIsDeterministic) {
    const CarMeshes a = buildCarMeshes(GetParam(), 0), b = buildCarMeshes(GetParam(), 0);
    for (int p = 0; p < kPanelCount; ++p) {
        ASSERT_EQ(a.panels[p].vertices.size(), b.panels[p].vertices.size());
        for (std::size_t i = 0; i < a.panels[p].vertices.size(); ++i)
            ASSERT_EQ(a.panels[p].vertices[i].position, b.panels[p].vertices[i].position);
        EXPECT_EQ(a.panels[p].indices, b.panels[p].indices);
    }
}

TEST_P(CarMeshPerDesign, StickersSitJustOffTheDoorFacingOut) {
    const CarShape& s = carShape(GetParam());
    for (int side = 0; side < 2; ++side) {
        const ww::Mesh patch = stickerPatch(GetParam(), side);
        const float sign = side == 0 ? -1.0f : 1.0f;
        for (const ww::Vertex& v : patch.vertices) {
            // Multiplying by the sign mirrors the left side onto the right, so one formula serves
            // both. The gap is how far the patch stands out from the flank at the same height and
            // z. Too small a gap would let the two surfaces flicker through each other, and too
            // large a one would look detached.
            const float gap = sign * v.position.x - flankX(sectionAt(s, v.position.z), v.position.y);
            EXPECT_GT(gap, 0.005f);
            EXPECT_LT(gap, 0.03f);
            EXPECT_GT(sign * v.normal.x, 0.9f);
            EXPECT_TRUE(inDoor(s, v.position.z));
        }
        EXPECT_GT(test::normalsAgreeWithWinding(patch), 0.99);
        // Read from outside, u runs towards the rear on the left and the front on the right.
        const float du = patch.vertices[1].position.z - patch.vertices[0].position.z;
        EXPECT_EQ(du > 0.0f, side == 1);
    }
}

TEST_P(CarMeshPerDesign, RepairedHeadlightCoversTheBrokenOne) {
    const CarMeshes m = buildCarMeshes(GetParam(), 2);
    for (int light = 0; light < 2; ++light) {
        const ww::Mesh lamp = repairedHeadlight(GetParam(), light);
        const glm::vec3 lo = lamp.boundsMin(), hi = lamp.boundsMax();
        const glm::vec3 c = headlightCentre(GetParam(), light);
        EXPECT_EQ(c.x > 0.0f, light == 0);
        // The broken lens on that side lies within the repaired one's outline, behind its face.
        int inside = 0;
        // The mesh holds both broken lenses, so vertices are first filtered by the side this lamp
        // is on. Each one left must be inside the lamp's outline in x and y and at least 5 mm
        // behind its front face, or it would poke through.
        for (const ww::Vertex& v : m.headlights.vertices)
            if ((v.position.x > 0.0f) == (light == 0))
                inside += v.position.x > lo.x && v.position.x < hi.x && v.position.y > lo.y &&
                                  v.position.y < hi.y && v.position.z < hi.z - 0.005f
                              ? 1
                              : 0;
        // The two lenses have equal vertex counts, so exactly half of the mesh belongs to each
        // side.
        EXPECT_EQ(inside, static_cast<int>(m.headlights.vertices.size() / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(AllDesigns, CarMeshPerDesign, ::testing::Range(0, kGarageCarCount));

}  // namespace
}  // namespace art
