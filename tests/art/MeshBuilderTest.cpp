/*
 * Checks the mesh primitives and editing functions by geometry: enclosed volume, winding, normals,
 * texture coordinates and triangle counts. Closed shapes are compared with their textbook volumes,
 * while open ones are checked through cross products of their triangle edges. The star outline and
 * the polygon area below supply a concave test shape and an independent reference value. No engine
 * is needed, since the meshes are plain data.
 */
#include "art/MeshBuilder.h"

#include "art/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace art {
namespace {

using test::meshProblem;
using test::normalsAgreeWithWinding;
using test::signedVolume;

constexpr double kPi = std::numbers::pi;

std::vector<glm::vec2> starOutline() {
    std::vector<glm::vec2> p;
    for (int k = 0; k < 10; ++k) {
        // Steps of 36 degrees, starting at (0, 1) and going clockwise, with radius 1 on the points
        // and 0.4 in the notches.
        const float a = static_cast<float>(kPi) * k / 5.0f;
        const float r = k % 2 == 0 ? 1.0f : 0.4f;
        p.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return p;
}

// Shoelace formula, with the last point joined back to the first. The absolute value makes the
// result independent of winding.
double polygonArea(const std::vector<glm::vec2>& p) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::abs(a) * 0.5;
}

TEST(MeshBuilder, ClosedSolidsFaceOutwardAndEncloseTheirVolume) {
    struct Case {
        const char* name;
        std::function<ww::Mesh()> make;
        double volume;     // expected
        double tolerance;  // relative; faceted shapes fall short of the ideal
    };
    const auto star = starOutline();
    // Round shapes are built from flat faces and so hold slightly less than the ideal. A 48-sided
    // cylinder falls about 0.3 % short, well within its 1 %.
    const Case cases[] = {
        {"box",
         [] {
             return box({1.0f, 2.0f, 3.0f});
         },
         6.0, 1e-4},
        // Core, three slabs, three quarter-cylinder rims and eight sphere corners.
        {"roundedBox",
         [] {
             // The terms add up to about 0.908, against 1 for a sharp-edged cube.
             return roundedBox({1.0f, 1.0f, 1.0f}, 0.2f, 3);
         },
         0.216 + 3 * 0.4 * 0.36 + kPi * 0.04 * 1.8 + 4.0 / 3.0 * kPi * 0.008, 0.02},
        {"cylinder", [] { return cylinder(0.5f, 2.0f, 48); }, kPi * 0.25 * 2.0, 0.01},
        {"cone", [] { return frustum(1.0f, 0.0f, 3.0f, 48); }, kPi * 3.0 / 3.0, 0.01},
        {"sphere", [] { return sphere(1.0f, 48, 24); }, 4.0 * kPi / 3.0, 0.02},
        {"capsule", [] { return capsule(0.5f, 3.0f, 48); }, kPi * 0.25 * 2.0 + 4.0 * kPi * 0.125 / 3.0, 0.02},
        {"torus", [] { return torus(2.0f, 0.5f, 48, 24); }, 2.0 * kPi * kPi * 2.0 * 0.25, 0.02},
        {"extrudedStar", [&] { return extrude(star, 0.5f); }, polygonArea(star) * 0.5, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ww::Mesh m = c.make();
        EXPECT_EQ(meshProblem(m), "");
        // Expecting a positive volume also fixes the winding, as a mesh turned inside out would
        // give a negative one.
        EXPECT_NEAR(signedVolume(m), c.volume, c.volume * c.tolerance);
        EXPECT_GT(normalsAgreeWithWinding(m), 0.99);
    }
}

TEST(MeshBuilder, BoxFacesReadTheRightWayRoundFromOutside) {
    // Seen from outside, u grows to screen-right and v downwards.
    const ww::Mesh m = box({2.0f, 2.0f, 2.0f});
    struct Face {
        glm::vec3 normal, right;
    };
    // The table takes +x as screen-right when looking along +z with y up, and the other three
    // sides follow from turning around the box.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // The -1 values stay in place if no vertex matches, which makes the checks below fail.
        float uAtRight = -1.0f, uAtLeft = -1.0f, vTop = -1.0f;
        for (const ww::Vertex& v : m.vertices) {
            // Corners are split per face, so the normal picks out the vertices of this side alone.
            if (glm::dot(v.normal, f.normal) < 0.99f) continue;
            (glm::dot(v.position, f.right) > 0.0f ? uAtRight : uAtLeft) = v.uv.x;
            if (v.position.y > 0.0f) vTop = v.uv.y;
        }
        EXPECT_EQ(uAtRight, 1.0f);
        EXPECT_EQ(uAtLeft, 0.0f);
        EXPECT_EQ(vTop, 0.0f);
    }
}

TEST(MeshBuilder, QuadFacesMinusZWithItsImageUpright) {
    const ww::Mesh q = quad({2.0f, 1.0f});
    ASSERT_EQ(q.triangleCount(), 2u);
    const auto& v = q.vertices;
    const glm::vec3 face = glm::cross(v[q.indices[1]].position - v[q.indices[0]].position,
                                      v[q.indices[2]].position - v[q.indices[0]].position);
    EXPECT_LT(face.z, 0.0f);
    for (const ww::Vertex& p : v) {
        EXPECT_FLOAT_EQ(p.uv.x, p.position.x > 0.0f ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(p.uv.y, p.position.y > 0.0f ? 0.0f : 1.0f);
    }
}

TEST(MeshBuilder, PlanesAndRibbonsFaceUpWithUvsInMetres) {
    const ww::Mesh p = plane({8.0f, 4.0f}, 4, 2, palette::white, 0.25f);
    EXPECT_EQ(p.triangleCount(), 16u);
    EXPECT_GT(normalsAgreeWithWinding(p), 0.99);
    float maxU = 0.0f;
    for (const ww::Vertex& v : p.vertices) maxU = std::max(maxU, v.uv.x);
    // The last argument, 0.25, is repeats per metre, so 8 m gives a u of 2.
    EXPECT_FLOAT_EQ(maxU, 2.0f);  // 8 m at 4 m a repeat

    // Both legs are 5 m long, the second as the diagonal of a 3 by 4 step.
    const glm::vec3 path[] = {{0, 0, 0}, {0, 0, 5}, {3, 0, 9}};
    const ww::Mesh r = ribbon(path, -1.0f, 1.0f, 0.5f);
    EXPECT_EQ(r.triangleCount(), 4u);
    for (std::size_t i = 0; i + 2 < r.indices.size(); i += 3) {
        const auto& a = r.vertices[r.indices[i]].position;
        EXPECT_GT(
            glm::cross(r.vertices[r.indices[i + 1]].position - a, r.vertices[r.indices[i + 2]].position - a)
                .y,
            0.0f);
    }
    // u = 0 on the left of the direction of travel (-x when heading +z).
    EXPECT_LT(r.vertices[0].position.x, r.vertices[1].position.x);
    EXPECT_FLOAT_EQ(r.vertices[0].uv.x, 0.0f);
    // Vertices come in left and right pairs, so index 2 is the second path point: 5 m at 0.5
    // repeats per metre gives 2.5.
    EXPECT_FLOAT_EQ(r.vertices[2].uv.y, 2.5f);
}

TEST(MeshBuilder, TriangulatesConcavePolygonsOfEitherWinding) {
    // A U shape, the 3 by 3 square less a 1 by 2 notch, with area 7. Its eight points need six
    // triangles.
    std::vector<glm::vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (int pass = 0; pass < 2; ++pass) {
        const auto tris = triangulate(u);
        ASSERT_EQ(tris.size(), 3 * (u.size() - 2));
        double area = 0.0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec2 a = u[tris[i]], b = u[tris[i + 1]], c = u[tris[i + 2]];
            const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Triangles must come out counter-clockwise for either input winding. With none of
            // them negative, a total of 7 leaves no room for one that overlaps another or fills
            // the notch.
            EXPECT_GT(twice, 0.0);
            area += twice * 0.5;
        }
        EXPECT_NEAR(area, polygonArea(u), 1e-5);
        std::reverse(u.begin(), u.end());
    }
    EXPECT_TRUE(triangulate(std::vector<glm::vec2>{{0, 0}, {1, 0}}).empty());
    // Points on one line enclose no area, so they yield no triangles even though there are three.
    EXPECT_TRUE(triangulate(std::vector<glm::vec2>{{0, 0}, {1, 0}, {2, 0}}).empty());
}

TEST(MeshBuilder, MirroringKeepsSolidsFacingOutward) {
    ww::Mesh m = extrude(starOutline(), 1.0f);
    const double before = signedVolume(m);
    // A mirror reverses the winding of each triangle, so transform has to flip it back or the
    // volume would change sign.
    transform(m, scaling({-1.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(signedVolume(m), before, 1e-4);
    EXPECT_GT(normalsAgreeWithWinding(m), 0.99);
}

TEST(MeshBuilder, LoftMakesOnlyIncludedQuadsFacingTheStatedWay) {
    // A square tube along +z whose section runs counter-clockwise seen from
    // +z: cross(contour step, ring step) points outward.
    LoftGrid g;
    g.rings = 3;
    g.pointsPerRing = 4;
    // The first step, (1, -1) to (1, 1), runs along +y; crossed with the ring step along +z it
    // gives +x, which is outward on that side.
    const glm::vec2 sq[] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int r = 0; r < 3; ++r)
        for (const glm::vec2& p : sq) g.positions.push_back({p, static_cast<float>(r)});
    const ww::Mesh all = loft(g, nullptr);
    // Two gaps between rings, four segments each and two triangles a quad make 16, so the last
    // point of a ring is joined back to the first.
    EXPECT_EQ(all.triangleCount(), 16u);
    for (const ww::Vertex& v : all.vertices)
        EXPECT_GT(glm::dot(v.normal, glm::vec3(v.position.x, v.position.y, 0.0f)), 0.0f);

    const ww::Mesh some = loft(g, [](int ring, int segment) { return ring == 0 && segment == 0; });
    EXPECT_EQ(some.triangleCount(), 2u);
    // Only the four corners of the kept quad remain out of the twelve grid points, so unused
    // points are left out.
    EXPECT_EQ(some.vertices.size(), 4u);
    for (const ww::Vertex& v : some.vertices) EXPECT_NEAR(v.normal.x, 1.0f, 1e-5f);
}

TEST(MeshBuilder, FlattenGivesEveryTriangleItsFaceNormal) {
    ww::Mesh m = sphere(1.0f, 8, 4);
    const std::size_t triangles = m.triangleCount();
    flatten(m);
    // Three vertices per triangle means that nothing is shared, and the loop below relies on them
    // lying in triangle order.
    ASSERT_EQ(m.vertices.size(), 3 * triangles);
    for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
        const glm::vec3 face =
            glm::normalize(glm::cross(m.vertices[i + 1].position - m.vertices[i].position,
                                      m.vertices[i + 2].position - m.vertices[i].position));
        EXPECT_NEAR(glm::dot(face, m.vertices[i].normal), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace art
