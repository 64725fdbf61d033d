/*
 * Works out the test-drive yard and turns it into scene objects. YardLayout::standard derives road
 * centre line, gate poses, parking, car start and fence bounds from the garage's door and walls;
 * buildYard reads such a layout and adds ground, road, fence and trees under one root. Gates and
 * the parking visual have their own builders, which take no layout, so the caller has to place
 * them at the layout's poses. Yaw is in degrees throughout, with 0 facing +z and 90 facing +x.
 */
#include "art/YardArt.h"

#include "art/ArtObjects.h"
#include "art/MeshBuilder.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/PropArt.h"
#include "art/TextureArt.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art {

namespace {

// Heights above y = 0. The kerbs overlap the asphalt's edges, so they sit 4 mm higher to keep the
// two surfaces from flickering.
constexpr float kRoadLift = 0.01f, kKerbLift = 0.014f;
constexpr float kSampleStep = 1.5f;  // metres between road centre-line points

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents, so the curve passes
// through its control points.
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// A smooth path through `controls`, resampled to even steps.
std::vector<glm::vec3> smoothPath(const std::vector<glm::vec3>& controls) {
    // Needs at least one control, since back() and front() are taken unchecked. Ten controls make
    // 9 spans of 32 points plus the end, 289 in all, which are then thinned.
    std::vector<glm::vec3> dense;
    for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
        // The end spans lack an outer neighbour, so the end control is used twice.
        const glm::vec3 p0 = controls[i == 0 ? 0 : i - 1], p1 = controls[i], p2 = controls[i + 1];
        const glm::vec3 p3 = controls[std::min(i + 2, controls.size() - 1)];
        for (int k = 0; k < 32; ++k) dense.push_back(catmullRom(p0, p1, p2, p3, k / 32.0f));
    }
    // Each span stops at t = 31/32 and leaves its end to the next span; the last one has none, so
    // its end is added here.
    dense.push_back(controls.back());
    std::vector<glm::vec3> out{dense.front()};
    float carried = 0.0f;
    for (std::size_t i = 1; i < dense.size(); ++i) {
        carried += glm::distance(dense[i], dense[i - 1]);
        // Keeps an existing dense point, not an interpolated one, so steps run slightly over
        // kSampleStep. The final point is kept however close it is, so the path still ends on the
        // last control.
        if (carried >= kSampleStep || i + 1 == dense.size()) {
            out.push_back(dense[i]);
            carried = 0.0f;
        }
    }
    return out;
}

float pathLength(const std::vector<glm::vec3>& path) {
    float len = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) len += glm::distance(path[i], path[i - 1]);
    return len;
}

// The point and heading at `fraction` of the way along the path.
YardPose poseAlong(const std::vector<glm::vec3>& path, float fraction) {
    // The fraction is of distance travelled, not of point count, so uneven steps don't shift the
    // result.
    const float target = std::clamp(fraction, 0.0f, 1.0f) * pathLength(path);
    float run = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float seg = glm::distance(path[i], path[i - 1]);
        // The last segment is accepted even when rounding leaves run + seg just short of target,
        // so fraction 1 lands on the path's end.
        if (run + seg >= target || i + 1 == path.size()) {
            const float t = seg > 0.0f ? std::clamp((target - run) / seg, 0.0f, 1.0f) : 0.0f;
            const glm::vec3 d = path[i] - path[i - 1];
            // The position is interpolated but the heading is that of the whole segment, so it
            // changes in small jumps from one segment to the next.
            return {path[i - 1] + d * t, glm::degrees(std::atan2(d.x, d.z))};
        }
        run += seg;
    }
    return {path.front(), 0.0f};
}

glm::vec3 forwardOf(float yawDegrees) {
    // The inverse of the atan2(x, z) used for headings; both must keep the same axis order.
    return {std::sin(glm::radians(yawDegrees)), 0.0f, std::cos(glm::radians(yawDegrees))};
}

void buildGround(ww::Engine& engine, ww::SceneObject& root, const YardLayout& y) {
    const glm::vec2 centre = 0.5f * (y.fenceMin + y.fenceMax);
    // Adds 60 m of grass beyond the fence on each side, so the standard 62 by 64 m yard gets 182
    // by 184 m.
    const glm::vec2 size = (y.fenceMax - y.fenceMin) + glm::vec2(120.0f);
    auto grass = makeMaterial("Grass", palette::grass, grassTexture(), 0.05f);
    // A little below the garage floor, which overlaps it.
    auto& ground =
        meshObject(engine, &root, "Ground", share(plane(size, 16, 16, palette::white, 0.5f), "Yard/Ground"),
                   grass, {centre.x, -0.02f, centre.y});
    // The collider's top is at -0.02 - 0.08 + 0.1 = 0, so things rest at y = 0, level with the
    // garage floor, though the grass is drawn 2 cm lower.
    solidBox(ground, {0.0f, -0.08f, 0.0f}, {size.x, 0.2f, size.y});
}

void buildRoad(ww::Engine& engine, ww::SceneObject& root, const YardLayout& y) {
    std::vector<glm::vec3> path = y.centreline;
    for (glm::vec3& p : path) p.y = kRoadLift;
    const float half = 0.5f * y.roadWidth;
    auto asphalt = makeMaterial("Asphalt", palette::asphalt, asphaltRoadTexture(), 0.1f);
    meshObject(engine, &root, "Road", share(ribbon(path, -half, half, 1.0f / y.roadWidth), "Yard/Road"),
               asphalt);
    for (glm::vec3& p : path) p.y = kKerbLift;
    // Each kerb is 0.5 m wide and reaches 5 cm over the asphalt, so no grass shows through the
    // joint.
    ww::Mesh kerbs = ribbon(path, half - 0.05f, half + 0.45f, 1.0f / 4.0f);
    append(kerbs, ribbon(path, -half - 0.45f, -half + 0.05f, 1.0f / 4.0f));
    // The kerb texture runs along u: swap so the blocks run along the road.
    for (ww::Vertex& v : kerbs.vertices) v.uv = {v.uv.y, v.uv.x};
    auto kerb = makeMaterial("Kerb", palette::white, kerbTexture(), 0.2f);
    meshObject(engine, &root, "Kerbs", share(std::move(kerbs), "Yard/Kerbs"), kerb);
}

void buildFence(ww::Engine& engine, ww::SceneObject& root, const YardLayout& y, const PropMaterials& m) {
    ww::SceneObject& fence = group(engine, &root, "Fence");
    // The garage is taken to be centred on x = 0. The fence's near side follows garageFrontZ, not
    // fenceMin.y, and stays open between -gx and gx, where the garage itself closes the yard.
    const float gx = y.garageHalfWidth, gz = y.garageFrontZ;
    const glm::vec2 lo = y.fenceMin, hi = y.fenceMax;
    // Round the yard from one front corner of the garage to the other.
    const glm::vec2 corners[] = {{-gx, gz}, {lo.x, gz}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, gz}, {gx, gz}};
    ww::Mesh mesh;
    for (std::size_t i = 0; i + 1 < std::size(corners); ++i) {
        const glm::vec3 a(corners[i].x, 0.0f, corners[i].y), b(corners[i + 1].x, 0.0f, corners[i + 1].y);
        const float len = glm::distance(a, b);
        // Also guards the division below when two corners coincide, as when the garage is as wide
        // as the yard.
        if (len < 0.1f) continue;
        const glm::vec3 dir = (b - a) / len;
        const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
        // Counts gaps, not posts: a 62 m run gets 21 gaps of about 2.95 m and 22 posts.
        // Neighbouring runs each put a post on their shared corner.
        const int posts = std::max(1, static_cast<int>(std::ceil(len / 3.0f)));
        for (int k = 0; k <= posts; ++k)
            append(mesh, box({0.1f, 1.3f, 0.1f}, palette::darkSteel),
                   translation(a + dir * (len * k / posts) + glm::vec3(0.0f, 0.65f, 0.0f)));
        for (float h : {0.45f, 1.05f})
            append(mesh, box({0.05f, 0.08f, len}, palette::fence),
                   trs(0.5f * (a + b) + glm::vec3(0.0f, h, 0.0f), {0.0f, yaw, 0.0f}));
        // The rails are one mesh for the whole fence, but each run needs its own turned object so
        // that the collider's long z side lies along it.
        auto& segment = group(engine, &fence, "FenceSegment", 0.5f * (a + b), {0.0f, yaw, 0.0f});
        solidBox(segment, {0.0f, 0.7f, 0.0f}, {0.3f, 1.4f, len});
    }
    meshObject(engine, &fence, "Rails", share(std::move(mesh), "Yard/Fence"), m.painted);
}

void buildTrees(ww::Engine& engine, ww::SceneObject& root, const YardLayout& y, const PropMaterials& m) {
    ww::SceneObject& trees = group(engine, &root, "Trees");
    // The fixed seed repeats the same trees on every build. Adding or reordering draws changes all
    // the trees that follow.
    Rng rng(0x7EE5);
    // The lines lie 4 m outside the fence and jitter is at most 2 m, so trunks stay 2 to 6 m clear
    // of it.
    const glm::vec2 lo = y.fenceMin - glm::vec2(4.0f), hi = y.fenceMax + glm::vec2(4.0f);
    // Along the outside of the fence: sides and far end.
    for (int k = 0; k < 14; ++k) {
        // k % 3 deals the trees out to left, right and far side, while t still runs over all 14,
        // so the sides are staggered. The 10 m offset keeps the side rows away from the garage
        // end.
        const float t = (k + 0.5f) / 14.0f;
        const float jitter = rng.range(-2.0f, 2.0f);
        glm::vec3 p;
        if (k % 3 == 0)
            p = {lo.x + jitter, 0.0f, lo.y + 10.0f + t * (hi.y - lo.y - 10.0f)};
        else if (k % 3 == 1)
            p = {hi.x + jitter, 0.0f, lo.y + 10.0f + t * (hi.y - lo.y - 10.0f)};
        else
            p = {lo.x + t * (hi.x - lo.x), 0.0f, hi.y + jitter};
        buildTree(engine, &trees, rng.next(), m).transform().setLocalPosition(p);
    }
}

}  // namespace

YardLayout YardLayout::standard(const GarageLayout& garage) {
    YardLayout y;
    // Road, car start and fence are all offsets from this point at the door, so they move with it.
    const float x0 = garage.doorX, z0 = garage.frontWallZ() + garage.wallThickness;
    // An S: out of the door, sweep right, across the far end, back down the left.
    const std::vector<glm::vec3> controls = {
        {x0, 0.0f, z0 + 0.5f},          {x0, 0.0f, z0 + 10.0f},         {x0 + 6.0f, 0.0f, z0 + 20.0f},
        {x0 + 16.0f, 0.0f, z0 + 28.0f}, {x0 + 20.0f, 0.0f, z0 + 40.0f}, {x0 + 12.0f, 0.0f, z0 + 52.0f},
        {x0 - 2.0f, 0.0f, z0 + 54.0f},  {x0 - 14.0f, 0.0f, z0 + 46.0f}, {x0 - 18.0f, 0.0f, z0 + 32.0f},
        {x0 - 15.0f, 0.0f, z0 + 18.0f},
    };
    // Must come before the gates and the parking pose, which are measured along it.
    y.centreline = smoothPath(controls);
    // Ascending fractions keep the gates in driving order.
    for (float f : {0.16f, 0.34f, 0.52f, 0.70f, 0.86f}) y.gates.push_back(poseAlong(y.centreline, f));
    const YardPose end = poseAlong(y.centreline, 1.0f);
    // The parking spot's centre lies 1 m past the road's end, in the direction of its last
    // segment.
    y.parking = {end.position + forwardOf(end.yawDegrees) * 1.0f, end.yawDegrees};
    y.carStart = {{x0, 0.0f, z0 + 3.5f}, 0.0f};
    // The outermost control points are x0 - 18, x0 + 20 and z0 + 54, leaving 10 to 12 m for half
    // the road, its kerb and the verge. Moving them outward means moving these bounds too.
    y.fenceMin = {x0 - 30.0f, z0};
    y.fenceMax = {x0 + 32.0f, z0 + 64.0f};
    y.garageHalfWidth = garage.sideWallX() + garage.wallThickness;
    y.garageFrontZ = garage.frontWallZ();
    return y;
}

ww::SceneObject& buildYard(ww::Engine& engine, ww::SceneObject* parent, const YardLayout& layout) {
    ww::SceneObject& root = group(engine, parent, "Yard");
    const PropMaterials m = makePropMaterials();
    buildGround(engine, root, layout);
    if (layout.centreline.size() >= 2)
        buildRoad(engine, root, layout);
    else
        ww::Log::warn("art: the yard's road needs at least two centre-line points; built without a road");
    buildFence(engine, root, layout, m);
    buildTrees(engine, root, layout, m);
    return root;
}

ww::SceneObject& buildCheckpointGate(ww::Engine& engine, ww::SceneObject* parent, int number) {
    ww::SceneObject& root = group(engine, parent, "CheckpointGate " + std::to_string(number));
    // The gate's origin is on the ground midway between the posts, which rise 1.4 m above the
    // clearance.
    const float postHeight = kGateClearance + 1.4f, half = 0.5f * kGateWidth;
    ww::Mesh posts;
    for (float side : {-1.0f, 1.0f}) {
        for (int band = 0; band < 6; ++band) {
            const float h = postHeight / 6.0f;
            // Band 0 is red and at the bottom, so the sixth is white and sets off the red ball on
            // top.
            append(posts, cylinder(0.18f, h, 10, band % 2 ? palette::white : palette::gateRed),
                   translation({side * half, h * (band + 0.5f), 0.0f}));
        }
        append(posts, sphere(0.24f, 10, 5, palette::gateRed),
               translation({side * half, postHeight + 0.1f, 0.0f}));
    }
    // Both posts share a mesh but get separate colliders, leaving the opening free to drive
    // through. The banner gets none.
    auto& postObject = meshObject(engine, &root, "Posts", share(std::move(posts), "Yard/GatePosts"),
                                  makeMaterial("GatePosts", palette::white, nullptr, 0.5f));
    for (float side : {-1.0f, 1.0f})
        solidBox(postObject, {side * half, 0.5f * postHeight, 0.0f}, {0.36f, postHeight, 0.36f});
    auto banner = makeMaterial("Checkpoint " + std::to_string(number), palette::white,
                               checkpointBannerTexture(number), 0.3f);
    banner->emission = {0.25f, 0.25f, 0.25f};
    // Centred 0.6 m above the clearance with a height of 1.2 m, so its lower edge is exactly at
    // kGateClearance.
    meshObject(engine, &root, "Banner", share(box({kGateWidth, 1.2f, 0.08f}), "Yard/GateBanner"), banner,
               {0.0f, kGateClearance + 0.6f, 0.0f});
    return root;
}

ww::SceneObject& buildParkingSpotVisual(ww::Engine& engine, ww::SceneObject* parent) {
    ww::SceneObject& root = group(engine, parent, "ParkingSpotVisual");
    auto bay = makeMaterial("ParkingBay", palette::white, parkingBayTexture(), 0.2f);
    bay->transparent = true;
    // Higher than road and kerbs: placed at the layout's parking pose, the 6 m bay covers the
    // road's last 2 m.
    meshObject(engine, &root, "Bay", share(plane({3.2f, 6.0f}), "Yard/ParkingBay"), bay,
               {0.0f, 0.018f, 0.0f});
    auto glow = makeGlowMaterial("ParkingGlow", palette::parkingBlue, {0.2f, 0.5f, 1.4f});
    ww::Mesh lamps;
    // The lamps stand on the corners of the 3.2 by 6 m bay; change both together.
    for (float x : {-1.6f, 1.6f})
        for (float z : {-3.0f, 3.0f}) append(lamps, cylinder(0.09f, 0.5f, 8), translation({x, 0.25f, z}));
    meshObject(engine, &root, "Glow", share(std::move(lamps), "Yard/ParkingLamps"), glow);
    // Stands 0.6 m beyond the bay's +z end, ahead of a car that has driven in.
    ww::SceneObject& sign = group(engine, &root, "Sign", {0.0f, 0.0f, 3.6f});
    meshObject(engine, &sign, "Post", share(cylinder(0.05f, 2.2f, 8, palette::steel), "Yard/ParkingPost"),
               makeMaterial("ParkingPost", palette::white, nullptr, 0.6f), {0.0f, 1.1f, 0.0f});
    auto face =
        makeMaterial("SignP", palette::white,
                     signTexture("P", 128, 128, palette::parkingBlue, palette::white, palette::white), 0.3f);
    face->emission = {0.2f, 0.2f, 0.2f};
    // Spans 2.0 to 2.8 m in height, so it overlaps the top 0.2 m of the post.
    meshObject(engine, &sign, "Face", share(box({0.8f, 0.8f, 0.05f}), "Yard/ParkingSign"), face,
               {0.0f, 2.4f, 0.0f});
    return root;
}

}  // namespace art
