/*
 * Builds triangle meshes from basic shapes and then moves, joins and recolours them. Round solids
 * are profiles handed to lathe, outlines are filled by triangulate inside extrude and polygonCap,
 * and free-form surfaces go through loft, which finishes with computeSmoothNormals. The builders
 * share one winding rule: for a triangle a, b, c the cross product of b - a and c - a points out
 * of the visible side, and transform restores that rule after a mirroring matrix. Nothing is kept
 * between calls; a builder returns its own mesh, and several return an empty one when given too
 * few points. Parts are usually combined with append, and share comes last because it makes the
 * mesh constant.
 */
#include "art/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Triangles with less area than this (m²) are slivers from collapsed
// sections; dropping them keeps counts honest and normals finite.
constexpr float kMinTriangleArea2 = 1e-12f;

// Returns the index of the new vertex, so callers can build triangles from the results without
// counting. Vertices are never merged here: corners that need different normals or texture
// coordinates are added once for each.
std::uint32_t addVertex(ww::Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 color) {
    m.vertices.push_back({p, n, uv, color});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

bool degenerate(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so its square is compared here:
    // 1e-12 means a length of 1e-6, an area of 5e-7 m². Working with squares avoids a square root.
    return glm::dot(n, n) < kMinTriangleArea2;
}

// Skips only the indices of a degenerate triangle; its vertices stay in the mesh. Builders rely on
// this where a ring shrinks to a point, as at a sphere's pole, where one of the two triangles of
// each cell has no area.
void addTriangle(ww::Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (degenerate(m.vertices[a].position, m.vertices[b].position, m.vertices[c].position)) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The screen-right and screen-down directions of a face seen from its front,
// for a face whose outward normal is `n` (an axis).
void faceAxes(glm::vec3 n, glm::vec3& right, glm::vec3& down) {
    // A horizontal face cannot use +y as its up direction, as the cross product with its normal
    // would be zero, so +z takes its place. For n = +z the result is right = -x and down = -y;
    // right x down always gives n back, which makes the order top left, top right, bottom right
    // face outward.
    const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    right = glm::cross(n, up);
    down = -up;
}

const glm::vec3 kFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Half the box's size along an axis of either sign; the absolute value makes -x and +x give the
// same extent.
float axisExtent(glm::vec3 axis, glm::vec3 half) { return std::abs(glm::dot(axis, half)); }

}  // namespace

ww::Mesh box(glm::vec3 size, glm::vec4 color, float uvPerMetre) {
    ww::Mesh m;
    const glm::vec3 h = size * 0.5f;
    // Each face gets its own four vertices, so the edges stay hard and each face has its own
    // texture square.
    for (const glm::vec3& n : kFaceNormals) {
        glm::vec3 r, d;
        faceAxes(n, r, d);
        const float hr = axisExtent(r, h), hd = axisExtent(d, h);
        const glm::vec3 c = n * axisExtent(n, h);
        // With a positive uvPerMetre the texture keeps its scale whatever the box size: a side 2 m
        // wide at 0.5 per metre spans 0 to 1, one 4 m wide spans 0 to 2. Otherwise each face is
        // stretched over 0 to 1.
        const glm::vec2 uvMax = uvPerMetre > 0.0f ? glm::vec2(2 * hr, 2 * hd) * uvPerMetre : glm::vec2(1.0f);
        const auto tl = addVertex(m, c - r * hr - d * hd, n, {0, 0}, color);
        const auto tr = addVertex(m, c + r * hr - d * hd, n, {uvMax.x, 0}, color);
        const auto br = addVertex(m, c + r * hr + d * hd, n, uvMax, color);
        const auto bl = addVertex(m, c - r * hr + d * hd, n, {0, uvMax.y}, color);
        addTriangle(m, tl, tr, br);
        addTriangle(m, tl, br, bl);
    }
    return m;
}

ww::Mesh roundedBox(glm::vec3 size, float radius, int segments, glm::vec4 color) {
    ww::Mesh m;
    const glm::vec3 h = size * 0.5f;
    // The radius cannot exceed the smallest half size, or the inner box would turn inside out. The
    // lower limit keeps a distance between the surface and the inner box, without which the
    // normalize below would divide by zero.
    const float r = std::clamp(radius, 1e-4f, std::min({h.x, h.y, h.z}));
    const int s = std::max(segments, 1);
    // Grid coordinates across a face: dense over the rounded edges, one step
    // over the flat middle.
    auto coords = [&](float half) {
        std::vector<float> t;
        // Runs from -half to -(half - r), and the next loop mirrors it. With half 0.5, r 0.1 and
        // two segments the values are about -0.5, -0.471, -0.4, 0.4, 0.471, 0.5. When r equals
        // half, the two middle values meet and addTriangle drops the empty strip.
        for (int k = 0; k <= s; ++k) t.push_back(-(half - r) - r * std::cos(0.5f * kPi * k / s));
        for (int k = s; k >= 0; --k) t.push_back((half - r) + r * std::cos(0.5f * kPi * k / s));
        return t;
    };
    const glm::vec3 inner = h - glm::vec3(r);
    for (const glm::vec3& n : kFaceNormals) {
        glm::vec3 rt, dn;
        faceAxes(n, rt, dn);
        const auto tu = coords(axisExtent(rt, h));
        const auto tv = coords(axisExtent(dn, h));
        const glm::vec3 c = n * axisExtent(n, h);
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        const auto cols = static_cast<std::uint32_t>(tu.size());
        for (std::size_t j = 0; j < tv.size(); ++j) {
            for (std::size_t i = 0; i < tu.size(); ++i) {
                const glm::vec3 p = c + rt * tu[i] + dn * tv[j];
                // Each grid point on the flat box is pulled onto the rounded surface: core is the
                // nearest point of the inner box, and the vertex lies r away from it towards p. In
                // the flat middle only the face's own axis differs, so p stays where it is; at a
                // corner the direction is the diagonal. Neighbouring faces reach the same position
                // and normal along their common edge, so no seam shows.
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                const glm::vec3 dir = glm::normalize(p - core);
                const glm::vec2 uv(static_cast<float>(i) / (tu.size() - 1),
                                   static_cast<float>(j) / (tv.size() - 1));
                addVertex(m, core + dir * r, dir, uv, color);
            }
        }
        for (std::uint32_t j = 0; j + 1 < tv.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < cols; ++i) {
                const std::uint32_t tl = first + j * cols + i, tr = tl + 1, bl = tl + cols, br = bl + 1;
                addTriangle(m, tl, tr, br);
                addTriangle(m, tl, br, bl);
            }
        }
    }
    return m;
}

// Turns a profile of (radius, height) points around the y axis. The profile has to run upwards
// along the outside, since the normal is taken to the right of its direction: a step of (0, 1)
// gives (1, 0), away from the axis. Run the other way, the surface faces inwards.
ww::Mesh lathe(std::span<const glm::vec2> profileIn, int sides, glm::vec4 color, float creaseDegrees) {
    ww::Mesh m;
    // Drop repeated points: they would make zero-length bands.
    std::vector<glm::vec2> profile;
    // Only neighbouring repeats go; a closed profile keeps its last point, which the closed test
    // below needs.
    for (const glm::vec2& p : profileIn)
        if (profile.empty() || glm::distance(profile.back(), p) > 1e-6f) profile.push_back(p);
    if (profile.size() < 2) return m;
    sides = std::max(sides, 3);
    const std::size_t bands = profile.size() - 1;
    std::vector<glm::vec2> bandNormal(bands);
    std::vector<float> arc(profile.size(), 0.0f);
    for (std::size_t k = 0; k < bands; ++k) {
        const glm::vec2 d = glm::normalize(profile[k + 1] - profile[k]);
        bandNormal[k] = {d.y, -d.x};
        arc[k + 1] = arc[k] + glm::distance(profile[k], profile[k + 1]);
    }
    // A profile that ends where it starts (a torus tube) is smooth across that point too.
    const bool closed = bands > 2 && glm::distance(profile.front(), profile.back()) < 1e-6f;
    const float cosCrease = std::cos(glm::radians(creaseDegrees));
    // Gives the normal at one end of a band: the mean with the neighbouring band when the bend is
    // within the crease angle, else the band's own, which leaves a hard edge. For band 0 the
    // caller's k - 1 wraps to the largest size_t; a closed profile maps that to the last band, and
    // an open one fails the range test and keeps its own normal.
    auto endNormal = [&](std::size_t band, std::size_t neighbour) {
        if (closed && neighbour == static_cast<std::size_t>(-1)) neighbour = bands - 1;
        if (closed && neighbour == bands) neighbour = 0;
        if (neighbour >= bands || glm::dot(bandNormal[band], bandNormal[neighbour]) < cosCrease)
            return bandNormal[band];
        return glm::normalize(bandNormal[band] + bandNormal[neighbour]);
    };
    const float total = std::max(arc.back(), 1e-6f);
    for (std::size_t k = 0; k < bands; ++k) {
        const glm::vec2 n0 = endNormal(k, k - 1), n1 = endNormal(k, k + 1);
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        // Column `sides` repeats column 0 in position but has u = 1, so the texture does not run
        // backwards across the last cell. Each band also has its own two rings of vertices, which
        // lets the bands on either side of a crease carry different normals.
        for (int i = 0; i <= sides; ++i) {
            const float u = static_cast<float>(i) / sides;
            const float a = 2.0f * kPi * u;
            const float c = std::cos(a), s = std::sin(a);
            for (int e = 0; e < 2; ++e) {
                const glm::vec2 p = profile[k + e];
                const glm::vec2 n = e == 0 ? n0 : n1;
                addVertex(m, {p.x * c, p.y, p.x * s}, glm::normalize(glm::vec3(n.x * c, n.y, n.x * s)),
                          {u, arc[k + e] / total}, color);
            }
        }
        for (int i = 0; i < sides; ++i) {
            const std::uint32_t a = first + 2 * i, d = a + 1, b = a + 2, c = a + 3;
            addTriangle(m, a, d, c);
            addTriangle(m, a, c, b);
        }
    }
    return m;
}

ww::Mesh frustum(float bottomRadius, float topRadius, float height, int sides, glm::vec4 color, bool caps) {
    const float h = height * 0.5f;
    std::vector<glm::vec2> profile;
    // The points on the axis turn the end discs into ordinary lathe bands. For a cone with a zero
    // top radius the last two points coincide, and lathe drops the repeat.
    if (caps) profile.push_back({0.0f, -h});
    profile.push_back({bottomRadius, -h});
    profile.push_back({topRadius, h});
    if (caps) profile.push_back({0.0f, h});
    return lathe(profile, sides, color);
}

ww::Mesh cylinder(float radius, float height, int sides, glm::vec4 color, bool caps) {
    return frustum(radius, radius, height, sides, color, caps);
}

ww::Mesh sphere(float radius, int sides, int rings, glm::vec4 color) {
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= rings; ++k) {
        const float t = kPi * k / rings;
        profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
    }
    // The bands of a sphere bend by 180 / rings degrees, so a crease limit of 89 smooths it from
    // three rings (60 degrees) up; two rings bend by 90 and keep a hard equator.
    return lathe(profile, sides, color, 89.0f);
}

ww::Mesh capsule(float radius, float height, int sides, glm::vec4 color) {
    // Half the length of the straight part. Radius 0.3 and height 1.8 give 0.6, and 2 * (0.6 +
    // 0.3) is 1.8 again. A height below two radii gives 0, so the result is a sphere of that
    // radius, taller than asked for.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    const int quarter = std::max(sides / 4, 2);
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= quarter; ++k) {
        const float t = 0.5f * kPi * k / quarter;
        profile.push_back({radius * std::sin(t), -straight - radius * std::cos(t)});
    }
    for (int k = 0; k <= quarter; ++k) {
        const float t = 0.5f * kPi * k / quarter;
        profile.push_back({radius * std::cos(t), straight + radius * std::sin(t)});
    }
    return lathe(profile, sides, color, 89.0f);
}

ww::Mesh torus(float majorRadius, float minorRadius, int majorSides, int minorSides, glm::vec4 color) {
    minorSides = std::max(minorSides, 3);
    std::vector<glm::vec2> profile;
    // The last point repeats the first on purpose: that is how lathe knows the tube is closed and
    // smooths the normals across the joint.
    for (int k = 0; k <= minorSides; ++k) {
        const float t = 2.0f * kPi * k / minorSides;
        profile.push_back({majorRadius + minorRadius * std::cos(t), minorRadius * std::sin(t)});
    }
    return lathe(profile, majorSides, color, 89.0f);
}

ww::Mesh tyre(float radius, float width, float rimRadius, int sides, glm::vec4 color) {
    const float a = width * 0.5f;
    // Size of the bevel at the shoulder, limited by both width and sidewall: width 0.2, radius 0.3
    // and rim 0.2 give min(0.04, 0.025) = 0.025. The bevel bends by 45 degrees at each end, under
    // the crease limit of 50 passed to lathe, so the shoulders shade as round.
    const float c = std::min(0.2f * width, 0.25f * (radius - rimRadius));
    const glm::vec2 profile[] = {{rimRadius, -a}, {radius - c, -a}, {radius, -a + c},
                                 {radius, a - c}, {radius - c, a},  {rimRadius, a}};
    ww::Mesh m = lathe(profile, sides, color, 50.0f);
    // Lathe turns about y; this lays the axle along x, with the profile's +y end at +x. The
    // profile stops at the rim radius, so the tyre has no inner surface there.
    transform(m, rotationDegrees({0.0f, 0.0f, -90.0f}));
    return m;
}

ww::Mesh plane(glm::vec2 size, int divisionsX, int divisionsZ, glm::vec4 color, float uvPerMetre) {
    ww::Mesh m;
    const int dx = std::max(divisionsX, 1), dz = std::max(divisionsZ, 1);
    for (int k = 0; k <= dz; ++k) {
        for (int i = 0; i <= dx; ++i) {
            const float fx = static_cast<float>(i) / dx, fz = static_cast<float>(k) / dz;
            // Row 0 lies at +z and v grows towards -z, the same layout faceAxes gives an upward
            // face.
            const glm::vec3 p(-0.5f * size.x + size.x * fx, 0.0f, 0.5f * size.y - size.y * fz);
            const glm::vec2 uv =
                uvPerMetre > 0.0f ? glm::vec2(fx * size.x, fz * size.y) * uvPerMetre : glm::vec2(fx, fz);
            addVertex(m, p, {0, 1, 0}, uv, color);
        }
    }
    const auto cols = static_cast<std::uint32_t>(dx + 1);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(dz); ++k) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(dx); ++i) {
            const std::uint32_t tl = k * cols + i, tr = tl + 1, bl = tl + cols, br = bl + 1;
            addTriangle(m, tl, tr, br);
            addTriangle(m, tl, br, bl);
        }
    }
    return m;
}

ww::Mesh quad(glm::vec2 size, glm::vec4 color) {
    // The turn makes the upward plane face -z, with its +z edge, where v is 0, at the top.
    return transformed(plane(size, 1, 1, color), rotationDegrees({-90.0f, 0.0f, 0.0f}));
}

ww::Mesh ribbon(std::span<const glm::vec3> path, float fromRight, float toRight, float vPerMetre,
                glm::vec4 color) {
    ww::Mesh m;
    const std::size_t n = path.size();
    if (n < 2) return m;
    float run = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from its predecessor to its successor, so both
        // segments share the bend; the end points use their single segment. Both sides are offset
        // along this one direction, with no widening at corners.
        const glm::vec3 ahead = path[std::min(i + 1, n - 1)], behind = path[i == 0 ? 0 : i - 1];
        glm::vec3 t = ahead - behind;
        // Dropping the height keeps the ribbon level from side to side on a slope. Where nothing
        // is left, for repeated points or a vertical run, +z stands in to avoid normalizing a zero
        // vector.
        t.y = 0.0f;
        t = glm::length(t) > 0.0f ? glm::normalize(t) : glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 right(t.z, 0.0f, -t.x);
        if (i > 0) run += glm::distance(path[i], path[i - 1]);
        addVertex(m, path[i] + right * fromRight, {0, 1, 0}, {0.0f, run * vPerMetre}, color);
        addVertex(m, path[i] + right * toRight, {0, 1, 0}, {1.0f, run * vPerMetre}, color);
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Faces up as long as toRight is greater than fromRight; swapping the two turns the
        // surface over, while the stored normals still point up.
        addTriangle(m, l0, l1, r1);
        addTriangle(m, l0, r1, r0);
    }
    return m;
}

namespace {

// Positive when the points run counter-clockwise with x to the right and y up: the unit square
// from (0, 0) over (1, 0) gives +1, and reversed it gives -1.
float signedArea(std::span<const glm::vec2> p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

// Positive when o, a, b turn left, zero when they lie on one line; the value is twice the
// triangle's signed area.
float cross2(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

}  // namespace

// Fills an outline by clipping ears: it cuts off a convex corner whose triangle holds no other
// corner, then starts again with the shorter ring. Indices refer to the caller's order, but the
// triangles are counter-clockwise even for a clockwise outline, because the ring is walked
// backwards then. An L shape of six corners gives four triangles; under three points or almost no
// area gives none.
std::vector<std::uint32_t> triangulate(std::span<const glm::vec2> polygon) {
    std::vector<std::uint32_t> out;
    const std::size_t n = polygon.size();
    if (n < 3) return out;
    const float area = signedArea(polygon);
    if (std::abs(area) < 1e-10f) return out;
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(area > 0.0f ? i : n - 1 - i);

    std::size_t guard = 0;
    while (ring.size() > 3 && guard < 2 * n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            ++guard;
            const std::uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                                ic = ring[(i + 1) % ring.size()];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            const float turn = cross2(a, b, c);
            if (turn < 0.0f) continue;  // reflex corner
            if (turn == 0.0f) {         // collinear: drop the middle point
                // Removing the point loses no area, but that corner then appears in no triangle.
                // The loop ends after each removal because the ring's size and positions have
                // changed.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            bool blocked = false;
            for (std::uint32_t other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                const glm::vec2 p = polygon[other];
                // Compares positions, not indices: an outline may pass the same place twice, for
                // instance along a bridge to a hole, and such a twin of an ear's corner must not
                // block it.
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(p, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon; keep what was safely clipped
    }
    if (ring.size() == 3 && cross2(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0.0f)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

std::vector<glm::vec2> roundedRectOutline(glm::vec2 size, float radius, int cornerSegments) {
    const glm::vec2 h = size * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    std::vector<glm::vec2> out;
    // Arc centres, counter-clockwise from the lower right (+x, -y). Corner 0 sweeps from -90 to 0
    // degrees, and each later one starts 90 degrees further on, so the whole outline is
    // counter-clockwise.
    const glm::vec2 centres[4] = {
        {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * kPi + 0.5f * kPi * corner;
        if (cornerSegments <= 0 || r <= 0.0f) {
            // Without segments the corner is square: the diagonal's signs push the arc centre out
            // by r on both axes, back to the true corner. The outline then has four points instead
            // of 4 * (cornerSegments + 1).
            const glm::vec2 dir(std::cos(start + 0.25f * kPi), std::sin(start + 0.25f * kPi));
            out.push_back(centres[corner] + glm::sign(dir) * r);
            continue;
        }
        for (int k = 0; k <= cornerSegments; ++k) {
            const float t = start + 0.5f * kPi * k / cornerSegments;
            out.push_back(centres[corner] + r * glm::vec2(std::cos(t), std::sin(t)));
        }
    }
    return out;
}

ww::Mesh extrude(std::span<const glm::vec2> outlineIn, float depth, glm::vec4 color) {
    ww::Mesh m;
    std::vector<glm::vec2> outline(outlineIn.begin(), outlineIn.end());
    if (outline.size() < 3) return m;
    // The outward wall normals and the wall winding below both depend on a counter-clockwise
    // outline, so either order is accepted and turned round here.
    if (signedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    const float z = depth * 0.5f;
    glm::vec2 lo(outline[0]), hi(outline[0]);
    for (const glm::vec2& p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-6f));
    const auto tris = triangulate(outline);
    for (int side = 0; side < 2; ++side) {
        const float zz = side == 0 ? z : -z;
        const glm::vec3 n(0.0f, 0.0f, side == 0 ? 1.0f : -1.0f);
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec2& p : outline) {
            // Seen from the front (+z) screen-right is -x; from the back it is +x.
            const float u = side == 0 ? (hi.x - p.x) / extent.x : (p.x - lo.x) / extent.x;
            addVertex(m, {p, zz}, n, {u, (hi.y - p.y) / extent.y}, color);
        }
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (side == 0)
                addTriangle(m, first + tris[t], first + tris[t + 1], first + tris[t + 2]);
            else
                addTriangle(m, first + tris[t], first + tris[t + 2], first + tris[t + 1]);
        }
    }
    // Side walls: smooth across gentle bends (rounded outlines), hard at corners.
    const std::size_t n = outline.size();
    std::vector<glm::vec2> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 d = outline[(i + 1) % n] - outline[i];
        const float len = glm::length(d);
        // A repeated point gives a zero normal. Its dot product with any neighbour is 0, below the
        // crease limit, so the neighbouring wall keeps its own normal, and the wall loop skips the
        // empty edge.
        edgeNormal[i] = len > 0.0f ? glm::vec2(d.y, -d.x) / len : glm::vec2(0.0f);
    }
    // Corners rounded with three segments bend by 30 degrees at most and shade smoothly; with two,
    // the 45 degree bend in the middle of the arc stays a hard edge.
    const float cosCrease = std::cos(glm::radians(35.0f));
    auto cornerNormal = [&](std::size_t edge, std::size_t neighbour) {
        if (glm::dot(edgeNormal[edge], edgeNormal[neighbour]) < cosCrease) return edgeNormal[edge];
        return glm::normalize(edgeNormal[edge] + edgeNormal[neighbour]);
    };
    float run = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float len = glm::distance(outline[i], outline[j]);
        if (len <= 0.0f) continue;
        const glm::vec2 n0 = cornerNormal(i, (i + n - 1) % n), n1 = cornerNormal(i, j);
        const auto a = addVertex(m, {outline[i], -z}, {n0, 0.0f}, {run, 1.0f}, color);
        const auto b = addVertex(m, {outline[j], -z}, {n1, 0.0f}, {run + len, 1.0f}, color);
        const auto c = addVertex(m, {outline[j], z}, {n1, 0.0f}, {run + len, 0.0f}, color);
        const auto d = addVertex(m, {outline[i], z}, {n0, 0.0f}, {run, 0.0f}, color);
        addTriangle(m, a, b, c);
        addTriangle(m, a, c, d);
        run += len;
    }
    return m;
}

// Skins a grid of rings stored one after another. A cell faces along the cross product of the step
// to the next point and the step to the next ring: points going +x and rings going +y face +z. An
// empty `include` keeps all cells; otherwise it is asked by ring and point, and the cells it
// refuses leave holes.
ww::Mesh loft(const LoftGrid& grid, const std::function<bool(int, int)>& include, glm::vec4 color) {
    ww::Mesh m;
    if (grid.rings < 2 || grid.pointsPerRing < 2 ||
        grid.positions.size() < static_cast<std::size_t>(grid.rings) * grid.pointsPerRing)
        return m;
    const int segments = grid.closedRings ? grid.pointsPerRing : grid.pointsPerRing - 1;
    // Maps grid points to mesh vertices, -1 until first used. Cells share vertices through it,
    // which computeSmoothNormals needs to blend across them, and points used only by left-out
    // cells never enter the mesh.
    std::vector<std::int64_t> remap(grid.positions.size(), -1);
    auto vertex = [&](int ring, int point) {
        const std::size_t k = static_cast<std::size_t>(ring) * grid.pointsPerRing + point;
        if (remap[k] < 0) {
            const glm::vec2 uv = k < grid.uvs.size() ? grid.uvs[k] : glm::vec2(0.0f);
            remap[k] = addVertex(m, grid.positions[k], {0, 1, 0}, uv, color);
        }
        return static_cast<std::uint32_t>(remap[k]);
    };
    for (int r = 0; r + 1 < grid.rings; ++r) {
        for (int j = 0; j < segments; ++j) {
            if (include && !include(r, j)) continue;
            // On closed rings the last cell wraps to point 0 and reuses its vertex, texture
            // coordinates included. On open rings j stops one earlier, so the remainder changes
            // nothing.
            const int jn = (j + 1) % grid.pointsPerRing;
            const glm::vec3 &pa = grid.at(r, j), &pb = grid.at(r, jn), &pc = grid.at(r + 1, jn),
                            &pd = grid.at(r + 1, j);
            const bool t1 = !degenerate(pa, pb, pc), t2 = !degenerate(pa, pc, pd);
            if (!t1 && !t2) continue;
            const auto a = vertex(r, j), b = vertex(r, jn), c = vertex(r + 1, jn), d = vertex(r + 1, j);
            if (t1) m.indices.insert(m.indices.end(), {a, b, c});
            if (t2) m.indices.insert(m.indices.end(), {a, c, d});
        }
    }
    computeSmoothNormals(m);
    return m;
}

ww::Mesh polygonCap(std::span<const glm::vec3> loop, glm::vec3 facing, glm::vec4 color, float uvPerMetre) {
    ww::Mesh m;
    if (loop.size() < 3 || glm::length(facing) <= 0.0f) return m;
    const glm::vec3 f = glm::normalize(facing);
    // Any axis not nearly parallel to the facing will do; a parallel one would make the cross
    // product vanish. The resulting t, b and f are right-handed, so the counter-clockwise
    // triangles from triangulate face along f whichever way the loop runs.
    const glm::vec3 helper = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 t = glm::normalize(glm::cross(helper, f));
    const glm::vec3 b = glm::cross(f, t);
    std::vector<glm::vec2> flat;
    // Flattened only for triangulation and texture coordinates; the vertices keep their given
    // positions. The coordinates are measured from the mesh origin, not from the loop, so caps
    // with the same facing and scale have textures that line up.
    for (const glm::vec3& p : loop) flat.push_back({glm::dot(p, t), glm::dot(p, b)});
    for (std::size_t i = 0; i < loop.size(); ++i)
        addVertex(m, loop[i], f, uvPerMetre > 0.0f ? flat[i] * uvPerMetre : glm::vec2(0.0f), color);
    for (std::uint32_t i : triangulate(flat)) m.indices.push_back(i);
    // Drop slivers the triangulation kept for collinear runs.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], bb = m.indices[i + 1], c = m.indices[i + 2];
        if (!degenerate(m.vertices[a].position, m.vertices[bb].position, m.vertices[c].position))
            kept.insert(kept.end(), {a, bb, c});
    }
    m.indices = std::move(kept);
    return m;
}

glm::mat4 translation(glm::vec3 offset) { return glm::translate(glm::mat4(1.0f), offset); }

glm::mat4 rotationDegrees(glm::vec3 e) {
    const glm::mat4 rx = glm::rotate(glm::mat4(1.0f), glm::radians(e.x), {1, 0, 0});
    const glm::mat4 ry = glm::rotate(glm::mat4(1.0f), glm::radians(e.y), {0, 1, 0});
    const glm::mat4 rz = glm::rotate(glm::mat4(1.0f), glm::radians(e.z), {0, 0, 1});
    // Applies x first, then y, then z, about fixed axes. Angles (90, 90, 0) take +y to +z and then
    // to +x.
    return rz * ry * rx;
}

glm::mat4 scaling(glm::vec3 factors) { return glm::scale(glm::mat4(1.0f), factors); }

glm::mat4 trs(glm::vec3 offset, glm::vec3 eulerDegrees, glm::vec3 factors) {
    // Read from the right: points are scaled, then rotated, then moved, so the offset is neither
    // scaled nor turned.
    return translation(offset) * rotationDegrees(eulerDegrees) * scaling(factors);
}

void transform(ww::Mesh& mesh, const glm::mat4& m) {
    // The inverse transpose keeps normals perpendicular under uneven scaling, where the plain
    // matrix would tilt them. It needs an invertible matrix, so no scale factor may be zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (ww::Vertex& v : mesh.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        if (len > 0.0f) v.normal = n / len;
    }
    // A negative determinant means a mirror image, which reverses each triangle's winding;
    // swapping two indices turns the front outwards again.
    if (glm::determinant(glm::mat3(m)) < 0.0f)
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

ww::Mesh transformed(ww::Mesh mesh, const glm::mat4& m) {
    transform(mesh, m);
    return mesh;
}

void append(ww::Mesh& dst, const ww::Mesh& src, const glm::mat4& m) {
    // Working on a transformed copy leaves src untouched, and lets a mesh be appended to itself.
    // The base index must be read before the vertices are inserted, as the source's indices count
    // from its own start.
    const ww::Mesh moved = transformed(src, m);
    const auto base = static_cast<std::uint32_t>(dst.vertices.size());
    dst.vertices.insert(dst.vertices.end(), moved.vertices.begin(), moved.vertices.end());
    for (std::uint32_t i : moved.indices) dst.indices.push_back(base + i);
}

void setColor(ww::Mesh& mesh, glm::vec4 color) {
    for (ww::Vertex& v : mesh.vertices) v.color = color;
}

void computeSmoothNormals(ww::Mesh& mesh) {
    std::vector<glm::vec3> sum(mesh.vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Left unnormalized so that larger triangles weigh more: one of twice the area counts
        // double. Only triangles sharing an index are blended, so duplicated vertices at a hard
        // edge keep it hard. A vertex whose sum is zero keeps its previous normal.
        const glm::vec3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                       mesh.vertices[c].position - mesh.vertices[a].position);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const float len = glm::length(sum[i]);
        if (len > 0.0f) mesh.vertices[i].normal = sum[i] / len;
    }
}

// Gives each triangle its own three vertices with the face normal, so nothing is smoothed across
// edges. Vertices no triangle uses disappear, and a triangle without area keeps its old normals.
void flatten(ww::Mesh& mesh) {
    ww::Mesh flat;
    flat.name = mesh.name;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        ww::Vertex v[3] = {mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                           mesh.vertices[mesh.indices[i + 2]]};
        const glm::vec3 n = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
        const float len = glm::length(n);
        for (ww::Vertex& vv : v) {
            if (len > 0.0f) vv.normal = n / len;
            flat.indices.push_back(static_cast<std::uint32_t>(flat.vertices.size()));
            flat.vertices.push_back(vv);
        }
    }
    mesh = std::move(flat);
}

ww::MeshPtr share(ww::Mesh mesh, std::string name) {
    mesh.name = std::move(name);
    // The mesh is moved into a constant shared object, so several holders can use one copy and
    // none can alter it through this pointer.
    return std::make_shared<const ww::Mesh>(std::move(mesh));
}

}  // namespace art
