#pragma once
// Procedural mesh primitives and operations. Every builder returns a fresh
// ww::Mesh in metres, centred on its own origin unless said otherwise, with
// unit normals, UVs and a per-vertex colour (multiplied by the material).
//
// Facing follows render/Mesh.h: a triangle (a, b, c) faces where
// cross(b - a, c - a) points, and every closed solid here faces outward.
// Axes: +x right, +y up, +z forward.
//
// UVs: u grows to the right of a face seen from its front, v grows downwards
// (v = 0 is the first row of a texture's rgba, as in the font atlas). Builders
// with `uvPerMetre` > 0 map one texture repeat per 1 / uvPerMetre metres, so
// tiling textures keep their scale on walls and floors of any size; with 0 a
// face spans the texture once.

#include "art/Palette.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace art {

// --- Primitives -----------------------------------------------------------

// Axis-aligned box of `size`, centred, flat faces (24 vertices, 12 triangles).
ww::Mesh box(glm::vec3 size, glm::vec4 color = palette::white, float uvPerMetre = 0.0f);

// Box with edges and corners rounded by `radius` (clamped to half the
// smallest side); `segments` steps across each rounded edge (at least 1).
ww::Mesh roundedBox(glm::vec3 size, float radius, int segments, glm::vec4 color = palette::white);

// Surface of revolution around +y. `profile` holds (radius, height) points;
// the surface faces to the right of the direction of travel along the
// profile, so a profile walked bottom to top on its outside faces outward.
// Points with radius 0 close the surface without a hole. Neighbouring bands
// share smooth normals where they meet at less than `creaseDegrees`, and keep
// a hard edge otherwise. u runs once around (from +x towards +z), v along the
// profile from its first point to its last.
ww::Mesh lathe(std::span<const glm::vec2> profile, int sides, glm::vec4 color = palette::white,
               float creaseDegrees = 40.0f);

// Frustum along y from -height/2 (bottom radius) to +height/2 (top radius),
// with flat caps where `caps` is set. Equal radii make a cylinder; a radius of
// 0 makes a cone.
ww::Mesh frustum(float bottomRadius, float topRadius, float height, int sides,
                 glm::vec4 color = palette::white, bool caps = true);
ww::Mesh cylinder(float radius, float height, int sides, glm::vec4 color = palette::white, bool caps = true);

// UV sphere; `rings` latitude bands (at least 2), `sides` around (at least 3).
ww::Mesh sphere(float radius, int sides, int rings, glm::vec4 color = palette::white);

// Capsule along y, `height` tip to tip (at least 2 × radius).
ww::Mesh capsule(float radius, float height, int sides, glm::vec4 color = palette::white);

// Ring lying in the xz plane around the y axis: `majorRadius` to the tube's
// centre, tube of `minorRadius`.
ww::Mesh torus(float majorRadius, float minorRadius, int majorSides, int minorSides,
               glm::vec4 color = palette::white);

// Tyre with its axle along x: outer `radius`, tread `width`, open inside
// `rimRadius` (where a rim sits), slightly rounded shoulders. u runs around
// the tread, v across it, for a tread texture.
ww::Mesh tyre(float radius, float width, float rimRadius, int sides, glm::vec4 color = palette::white);

// Flat rectangle in the xz plane facing +y, `size` = (x extent, z extent),
// split into divisions (at least 1 each) so vertex deformation and vertex
// colours have something to work on.
ww::Mesh plane(glm::vec2 size, int divisionsX = 1, int divisionsZ = 1, glm::vec4 color = palette::white,
               float uvPerMetre = 0.0f);

// Rectangle of `size` in the xy plane facing -z, as a sign or decal is seen by
// a camera looking along +z: u to the right (+x), v downwards. Turn it with
// a yaw to face elsewhere (yaw 180 faces +z, -90 faces +x, 90 faces -x).
ww::Mesh quad(glm::vec2 size, glm::vec4 color = palette::white);

// A flat strip along `path` (points in order), between `fromRight` and
// `toRight` metres to the right of it (negative: to the left), facing +y.
// u runs 0 to 1 from the strip's left edge to its right edge, v along the
// path with `vPerMetre` texture repeats a metre.
ww::Mesh ribbon(std::span<const glm::vec3> path, float fromRight, float toRight, float vPerMetre,
                glm::vec4 color = palette::white);

// A simple polygon `outline` in the xy plane (either winding, no holes, no
// self-crossing) extruded along z from -depth/2 to +depth/2: front cap facing
// +z, back cap facing -z, flat side walls. Cap UVs map the outline's bounding
// box once (u along +x seen from the front cap).
ww::Mesh extrude(std::span<const glm::vec2> outline, float depth, glm::vec4 color = palette::white);

// Rounded rectangle outline in the xy plane, centred, counter-clockwise,
// `cornerSegments` points per quarter circle (0 gives plain corners).
std::vector<glm::vec2> roundedRectOutline(glm::vec2 size, float radius, int cornerSegments);

// --- Lofts and caps --------------------------------------------------------

// Points of consecutive cross-sections: ring r, point j at positions[r * pointsPerRing + j].
struct LoftGrid {
    int rings = 0;
    int pointsPerRing = 0;
    bool closedRings = true;  // the last point of a ring joins its first
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;  // same layout; empty gives (0, 0)

    const glm::vec3& at(int ring, int point) const {
        return positions[static_cast<std::size_t>(ring) * pointsPerRing + point];
    }
};

// Skin between consecutive rings. Quad (ring r, segment j) spans points j and
// j + 1 of rings r and r + 1 and faces along cross(contour step, ring step),
// i.e. cross(P[r][j+1] - P[r][j], P[r+1][j] - P[r][j]). Only quads for which
// `include(r, j)` holds are made (null includes all); degenerate triangles
// are dropped; normals are smooth over the quads made.
ww::Mesh loft(const LoftGrid& grid, const std::function<bool(int ring, int segment)>& include,
              glm::vec4 color = palette::white);

// Closes a planar loop of points (a simple polygon, either winding) with
// triangles facing `facing`. UVs project the loop's points onto the plane
// with `uvPerMetre` (0 gives (0, 0)).
ww::Mesh polygonCap(std::span<const glm::vec3> loop, glm::vec3 facing, glm::vec4 color = palette::white,
                    float uvPerMetre = 0.0f);

// Ear-clipping triangulation of a simple polygon. Returns index triples into
// `polygon`, each counter-clockwise in the xy plane, whatever the polygon's
// own winding; fewer than 3 points or no area give nothing.
std::vector<std::uint32_t> triangulate(std::span<const glm::vec2> polygon);

// --- Operations -----------------------------------------------------------

// Affine transforms, composed right to left like GLM (the last applied first).
glm::mat4 translation(glm::vec3 offset);
glm::mat4 rotationDegrees(glm::vec3 eulerDegrees);  // about x, then y, then z
glm::mat4 scaling(glm::vec3 factors);
glm::mat4 trs(glm::vec3 offset, glm::vec3 eulerDegrees = glm::vec3(0.0f),
              glm::vec3 factors = glm::vec3(1.0f));

// Moves positions by `m` and normals by its inverse transpose. A mirroring
// transform (negative determinant) also flips the winding, so faces keep
// facing outward.
void transform(ww::Mesh& mesh, const glm::mat4& m);
ww::Mesh transformed(ww::Mesh mesh, const glm::mat4& m);

// Appends `src`, transformed by `m`, to `dst`.
void append(ww::Mesh& dst, const ww::Mesh& src, const glm::mat4& m = glm::mat4(1.0f));

// Every vertex colour := `color`.
void setColor(ww::Mesh& mesh, glm::vec4 color);

// Normals from the triangles that share each vertex, weighted by area.
// Vertices that are not shared keep hard edges between them.
void computeSmoothNormals(ww::Mesh& mesh);

// Gives every triangle its own three vertices and its face normal: a faceted
// look (crumpled metal, low-poly rocks).
void flatten(ww::Mesh& mesh);

// Wraps a finished mesh for renderers.
ww::MeshPtr share(ww::Mesh mesh, std::string name);

}  // namespace art
