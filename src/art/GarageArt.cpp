/*
 * Builds the static garage scene from one GarageLayout. buildGarage makes the materials once,
 * opens the root group and hands both to one builder per part, which turns layout measures into
 * meshes, box colliders and camera occluder settings. The GarageLayout methods further down
 * compute the spots that both the builders and the game need, such as lift posts and tool slots,
 * so a model and the point that refers to it stay together. Placement uses fixed offsets from the
 * walls, door, shelf and car spot; changing a shared constant or layout method therefore moves
 * several parts at once.
 */
#include "art/GarageArt.h"

#include "art/ArtObjects.h"
#include "art/MeshBuilder.h"
#include "art/Palette.h"
#include "art/PropArt.h"
#include "art/TextureArt.h"
#include "art/ToolArt.h"
#include "platform/kits/CameraOccluder.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

namespace art {

namespace {

constexpr float kWallUv = 0.25f;  // the wall and floor textures tile every 4 m
// Centre heights of the shelf boards. Each board is 0.04 m thick, so its top lies 0.02 m higher;
// toolSlot relies on that and uses entries 1 and 2, whose tops are at 0.64 and 1.16 m.
constexpr float kBoardHeights[] = {0.08f, 0.62f, 1.14f, 1.66f};
// Post centres stand these half distances from the car spot, 3.6 m apart in x and 6 m in z.
// liftPost, the cross beams and the painted bay share them, so they move together.
constexpr float kLiftHalfX = 1.8f, kLiftHalfZ = 3.0f, kLiftHeight = 2.7f;

// The zero w component leaves only rotation, so this suits offsets and directions. Callers add the
// shelf position or sign centre themselves.
glm::vec3 rotateYaw(glm::vec3 v, float yawDegrees) {
    return glm::vec3(rotationDegrees({0.0f, yawDegrees, 0.0f}) * glm::vec4(v, 0.0f));
}

// How tool t rests on its board: guns and the tester stand, the long tools lie on their sides.
glm::vec3 toolShelfEuler(int t) {
    // Both toolRestHeight and buildShelf take the pose from here. If they used different angles, a
    // tool would float above its board or sink into it.
    return t <= 1 || t == 5 ? glm::vec3(0.0f, 20.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 90.0f);
}

// Height of the tool's origin above the board it rests on in that pose.
float toolRestHeight(int t) {
    // Poses the real mesh and negates its lowest y: a tool reaching 0.08 m below its origin needs
    // that origin 0.08 m above the board. This transforms a whole mesh on each call, so toolSlot
    // costs more than its arithmetic suggests.
    const ww::Mesh m = transformed(toolMesh(t), rotationDegrees(toolShelfEuler(t)));
    return -m.boundsMin().y;
}

struct Materials {
    PropMaterials props;
    ww::MaterialPtr floor, wall, wallBand, steel, lines, signBoard;
};

Materials makeMaterials() {
    Materials m;
    m.props = makePropMaterials();
    m.floor = makeMaterial("GarageFloor", palette::concrete, concreteFloorTexture(), 0.15f);
    m.wall = makeMaterial("GarageWall", palette::wallPaint, wallPanelTexture(), 0.25f);
    m.wallBand = makeMaterial("GarageWallBand", palette::steelBlue, wallPanelTexture(), 0.25f);
    m.steel = makeMaterial("GarageSteel", palette::steelBlue, nullptr, 0.5f);
    m.lines = makeMaterial("FloorLines", palette::safetyYellow, nullptr, 0.2f);
    m.signBoard = makeMaterial("SignBoard", palette::darkSteel, nullptr, 0.3f);
    return m;
}

// A solid wall box from `lo` to `hi`, with a painted band along its foot.
void wallBox(ww::Engine& engine, ww::SceneObject& walls, const std::string& name, glm::vec3 lo, glm::vec3 hi,
             const Materials& m, bool band) {
    // Each component of hi must exceed that of lo, or the box gets a zero or negative size.
    const glm::vec3 size = hi - lo, centre = 0.5f * (lo + hi);
    auto& w = meshObject(engine, &walls, name, share(box(size, palette::white, kWallUv), "Garage/" + name),
                         m.wall, centre);
    // The object already sits at the wall's centre, so the collider is centred on zero in local
    // space.
    solidBox(w, glm::vec3(0.0f), size);
    if (!band) return;
    // The extra 0.04 m lets the band stand 0.02 m proud of each side face; flush faces would
    // flicker against the wall. Its height stops at 1 m, or at the wall's own height if that is
    // lower.
    const glm::vec3 bandSize(size.x + 0.04f, std::min(1.0f, size.y), size.z + 0.04f);
    meshObject(engine, &walls, name + " Band",
               share(box(bandSize, palette::white, kWallUv), "Garage/" + name + "Band"), m.wallBand,
               {centre.x, lo.y + 0.5f * bandSize.y, centre.z});
}

void buildWalls(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    ww::SceneObject& walls = group(engine, &root, "Walls");
    const float t = g.wallThickness, h = g.wallHeight;
    const float x = g.sideWallX(), zb = g.backWallZ(), zf = g.frontWallZ();
    // The back wall and the outer ends of the front pieces reach out by the wall thickness to fill
    // the corners. The side walls run just between the inner faces, so no two wall boxes overlap
    // there.
    wallBox(engine, walls, "BackWall", {-x - t, 0.0f, zb - t}, {x + t, h, zb}, m, true);
    wallBox(engine, walls, "LeftWall", {-x - t, 0.0f, zb}, {-x, h, zf}, m, true);
    wallBox(engine, walls, "RightWall", {x, 0.0f, zb}, {x + t, h, zf}, m, true);
    // The opening is cut short where needed to leave at least 0.5 m of front wall inside each side
    // wall. With the default layout d0 is -4 and d1 is 4, so the limits of -11.5 and 11.5 don't
    // come into play.
    const float d0 = std::max(g.doorX - 0.5f * g.doorWidth, -x + 0.5f),
                d1 = std::min(g.doorX + 0.5f * g.doorWidth, x - 0.5f);
    wallBox(engine, walls, "FrontWallLeft", {-x - t, 0.0f, zf}, {d0, h, zf + t}, m, true);
    wallBox(engine, walls, "FrontWallRight", {d1, 0.0f, zf}, {x + t, h, zf + t}, m, true);
    // Keeps the lintel at least 0.2 m high even if the door is as tall as the wall. By default it
    // runs from 4.5 to 5 m. buildSigns repeats this minimum to centre a sign on it, so change both
    // together.
    const float lintel = std::min(g.doorHeight, h - 0.2f);
    wallBox(engine, walls, "Lintel", {d0, lintel, zf}, {d1, h, zf + t}, m, false);
}

void buildFloor(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    auto& floor =
        meshObject(engine, &root, "Floor",
                   share(plane(g.floorSize, 6, 5, palette::white, kWallUv), "Garage/Floor"), m.floor);
    // The collider is 0.2 m thick and centred 0.1 m down, which puts its top exactly at floor
    // level. It extends under the walls, leaving no gap along their feet. The y of floorSize is
    // the extent along z.
    solidBox(floor, {0.0f, -0.1f, 0.0f},
             {g.floorSize.x + 2.0f * g.wallThickness, 0.2f, g.floorSize.y + 2.0f * g.wallThickness});
    // Painted bay round the lift, and a line across the door.
    ww::Mesh lines;
    const glm::vec3 c = g.carSpot;
    // The bay runs 0.6 m outside the post centres: 2.4 m to each side of the car spot and 3.6 m to
    // front and rear.
    const float bx = kLiftHalfX + 0.6f, bz = kLiftHalfZ + 0.6f, w = 0.12f;
    // Lines float 4 mm above the floor, since coplanar surfaces would flicker.
    append(lines, plane({2 * bx, w}), translation({c.x, 0.004f, c.z + bz}));
    append(lines, plane({2 * bx, w}), translation({c.x, 0.004f, c.z - bz}));
    append(lines, plane({w, 2 * bz}), translation({c.x + bx, 0.004f, c.z}));
    append(lines, plane({w, 2 * bz}), translation({c.x - bx, 0.004f, c.z}));
    append(lines, plane({g.doorWidth, 0.3f}), translation({g.doorX, 0.004f, g.frontWallZ() - 0.4f}));
    meshObject(engine, &floor, "Lines", share(std::move(lines), "Garage/FloorLines"), m.lines);
}

void buildLift(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    // The group's origin is the car spot, so liftPost results must have carSpot subtracted before
    // use below; otherwise the offset would count twice.
    ww::SceneObject& lift = group(engine, &root, "Lift", g.carSpot);
    ww::Mesh frame;
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 p = g.liftPost(k) - g.carSpot;
        append(frame, box({0.3f, kLiftHeight, 0.3f}),
               translation(p + glm::vec3(0.0f, 0.5f * kLiftHeight, 0.0f)));
        append(frame, box({0.5f, 0.05f, 0.5f}), translation(p + glm::vec3(0.0f, 0.025f, 0.0f)));
    }
    // Cross beams join the posts at the front and rear ends only. Their centre is half their 0.25
    // m height below the post tops, so the tops are flush, and the extra 0.3 m reaches the posts'
    // outer faces.
    for (float z : {-kLiftHalfZ, kLiftHalfZ})
        append(frame, box({2.0f * kLiftHalfX + 0.3f, 0.25f, 0.3f}),
               translation({0.0f, kLiftHeight - 0.125f, z}));
    auto& frameObject =
        meshObject(engine, &lift, "Frame", share(std::move(frame), "Garage/LiftFrame"), m.steel);
    // One collider per post rather than one round the lift keeps the space for the car and the
    // mechanic open.
    for (int k = 0; k < 4; ++k)
        solidBox(frameObject, g.liftPost(k) - g.carSpot + glm::vec3(0.0f, 0.5f * kLiftHeight, 0.0f),
                 {0.3f, kLiftHeight, 0.3f});
    // Solid to a flying mechanic, and what lets the cameras see that they are in the way.
    for (float z : {-kLiftHalfZ, kLiftHalfZ})
        solidBox(frameObject, {0.0f, kLiftHeight - 0.125f, z}, {2.0f * kLiftHalfX + 0.3f, 0.25f, 0.3f});
    // Thin enough to look through: the camera neither stops at it nor loses the mechanic behind it.
    frameObject.addComponent<ww::CameraOccluder>().passThrough = true;
    // Runways lowered flush under the wheels, with the control box on a post.
    ww::Mesh runways;
    // The runways are 12 mm high and rest on the floor. The yellow end strips are 14 mm high, so
    // they show 2 mm above the dark steel instead of flickering in the same plane.
    for (float x : {-0.78f, 0.78f}) {
        append(runways, box({0.5f, 0.012f, 5.2f}, palette::darkSteel), translation({x, 0.006f, 0.0f}));
        for (float z : {-2.6f, 2.6f})
            append(runways, box({0.5f, 0.014f, 0.12f}, palette::safetyYellow), translation({x, 0.007f, z}));
    }
    // The control box hangs on the -z side of post 1. Half the post (0.15 m) plus half the box
    // (0.075 m) makes 0.225 m, so the 0.23 m offset leaves 5 mm between them.
    append(runways, box({0.25f, 0.35f, 0.15f}, palette::safetyYellow),
           translation(g.liftPost(1) - g.carSpot + glm::vec3(0.0f, 1.3f, -0.23f)));
    meshObject(engine, &lift, "Runways", share(std::move(runways), "Garage/LiftRunways"), m.props.painted);
}

void buildShelf(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    // Everything below is in the shelf's own space: origin on the floor at the centre of its
    // footprint, open front towards +z. The group's yaw turns the parts together.
    ww::SceneObject& shelf = group(engine, &root, "Shelf", g.shelfPosition, {0.0f, g.shelfYaw, 0.0f});
    const glm::vec3 s = kShelfSize;
    ww::Mesh frame;
    for (float x : {-0.5f * s.x + 0.03f, 0.5f * s.x - 0.03f})
        for (float z : {-0.5f * s.z + 0.03f, 0.5f * s.z - 0.03f})
            append(frame, box({0.05f, s.y, 0.05f}), translation({x, 0.5f * s.y, z}));
    // The thin back panel closes the -z side, with its outer face flush with the shelf's depth.
    append(frame, box({s.x, s.y, 0.02f}, glm::vec4(0.7f, 0.72f, 0.75f, 1.0f)),
           translation({0.0f, 0.5f * s.y, -0.5f * s.z + 0.01f}));
    meshObject(engine, &shelf, "Frame", share(std::move(frame), "Garage/ShelfFrame"), m.steel);
    ww::Mesh boards;
    for (float y : kBoardHeights)
        append(boards, box({s.x - 0.02f, 0.04f, s.z - 0.02f}, palette::white, 1.0f),
               translation({0.0f, y, 0.0f}));
    meshObject(engine, &shelf, "Boards", share(std::move(boards), "Garage/ShelfBoards"), m.props.wood);
    // A single box covers the full shelf, gaps between the boards included, so nothing can move in
    // among the tools.
    solidBox(shelf, {0.0f, 0.5f * s.y, 0.0f}, s);
    // Its posts and boards may stand between the camera and the mechanic's legs.
    shelf.addComponent<ww::CameraOccluder>().alpha = 0.35f;
    // The six tools, lying or standing on the two middle boards.
    ww::SceneObject& tools = group(engine, &shelf, "Tools");
    // Tools are added in index order because callers find tool t as child t of this group.
    for (int t = 0; t < 6; ++t) {
        ww::SceneObject& tool = buildToolModel(engine, &tools, t);
        // Undoes the shift and turn that toolSlot applied, since the tool's parent already carries
        // both. Without this the shelf's position and yaw would be applied twice.
        const glm::vec3 local = rotateYaw(g.toolSlot(t) - g.shelfPosition, -g.shelfYaw);
        tool.transform().setLocalPosition(local);
        tool.transform().setLocalRotation(glm::quat_cast(rotationDegrees(toolShelfEuler(t))));
    }
    // The sign over it.
    auto sign = makeMaterial(
        "SignTools", palette::white,
        signTexture("TOOLS", 256, 64, palette::signOrange, palette::black, palette::black), 0.2f);
    // An unturned quad faces -z, so the half turn makes the sign face out over the open front. Its
    // lower edge is 0.1 m above the shelf.
    meshObject(engine, &shelf, "Sign", share(quad({1.6f, 0.4f}), "Garage/SignTools"), sign,
               {0.0f, s.y + 0.3f, -0.5f * s.z + 0.02f}, {0.0f, 180.0f, 0.0f});
}

void buildLamps(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    ww::SceneObject& lamps = group(engine, &root, "Lamps");
    // Half length of a beam, measured to the outer faces of the side walls so that both ends rest
    // over them.
    const float x = g.sideWallX() + g.wallThickness;
    for (float z : {-4.0f, 3.0f}) {
        meshObject(engine, &lamps, "Beam", share(box({2.0f * x, 0.3f, 0.2f}), "Garage/RoofBeam"), m.steel,
                   {0.0f, g.wallHeight - 0.15f, z});
        // Lamps are placed at the beam's underside, 0.3 m below the wall top. Their x and the
        // beams' z are fixed numbers and don't follow floorSize.
        for (float lx : {-6.0f, 0.0f, 6.0f}) {
            ww::SceneObject& lamp = buildHangingLamp(engine, &lamps, 1.2f, m.props);
            lamp.transform().setLocalPosition({lx, g.wallHeight - 0.3f, z});
        }
    }
}

void signOnWall(ww::Engine& engine, ww::SceneObject& signs, const std::string& name, std::string_view text,
                glm::vec2 size, glm::vec3 centre, float yaw, glm::vec4 bg, glm::vec4 fg, glm::vec4 border,
                const Materials& m) {
    // The texture takes the sign's proportions so the letters aren't stretched: 7.0 by 1.4 m gives
    // 512 by 102 texels. The clamp breaks that match for very flat or tall signs. The width must
    // be above zero.
    const int texW = 512, texH = std::clamp(static_cast<int>(512.0f * size.y / size.x), 32, 512);
    auto material = makeMaterial(name, palette::white, signTexture(text, texW, texH, bg, fg, border), 0.2f);
    // The way the sign looks: yaw 0 faces -z and yaw 180 faces +z.
    const glm::vec3 facing = rotateYaw({0.0f, 0.0f, -1.0f}, yaw);
    // The board is 0.06 m deep and pushed back 0.035 m, so its front lies 5 mm behind the text and
    // doesn't cut through it.
    meshObject(engine, &signs, name + " Board",
               share(box({size.x + 0.2f, size.y + 0.2f, 0.06f}), "Garage/" + name + "Board"), m.signBoard,
               centre - facing * 0.035f, {0.0f, yaw, 0.0f});
    meshObject(engine, &signs, name, share(quad(size), "Garage/" + name), material, centre,
               {0.0f, yaw, 0.0f});
}

void buildSigns(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    ww::SceneObject& signs = group(engine, &root, "Signs");
    const float zb = g.backWallZ(), zf = g.frontWallZ(), t = g.wallThickness;
    signOnWall(engine, signs, "SignWrenchworks", "WRENCHWORKS", {7.0f, 1.4f}, {3.0f, 3.7f, zb + 0.1f}, 180.0f,
               palette::signBlue, palette::white, palette::signOrange, m);
    // Middle of the lintel, 4.75 m by default, using the same door height limit as buildWalls.
    const float lintelMid = 0.5f * (std::min(g.doorHeight, g.wallHeight - 0.2f) + g.wallHeight);
    signOnWall(engine, signs, "SignTestDrive", "TEST DRIVE >", {3.0f, 0.4f}, {g.doorX, lintelMid, zf - 0.1f},
               0.0f, palette::safetyYellow, palette::black, palette::black, m);
    // On the facade, above the door, for the drive.
    signOnWall(engine, signs, "SignFacade", "WRENCHWORKS", {6.0f, 1.2f},
               {g.doorX, g.wallHeight + 0.75f, zf + t + 0.1f}, 180.0f, palette::signBlue, palette::white,
               palette::signOrange, m);
    // The posts stand in the middle of the wall's thickness, from 0.35 m below its top to 0.55 m
    // above, where they end behind the facade board.
    meshObject(engine, &signs, "FacadePosts", share(box({0.12f, 0.9f, 0.12f}), "Garage/FacadePost"), m.steel,
               {g.doorX - 2.5f, g.wallHeight + 0.1f, zf + 0.5f * t});
    meshObject(engine, &signs, "FacadePosts", share(box({0.12f, 0.9f, 0.12f}), "Garage/FacadePost"), m.steel,
               {g.doorX + 2.5f, g.wallHeight + 0.1f, zf + 0.5f * t});
}

void place(ww::SceneObject& o, glm::vec3 p, float yaw = 0.0f) {
    // Solid, so the camera stops short of it, but never hides the mechanic behind it.
    o.addComponent<ww::CameraOccluder>().alpha = 0.35f;
    o.transform().setLocalPosition(p);
    // A zero yaw leaves the rotation that the builder gave the object.
    if (yaw != 0.0f) o.transform().setLocalRotation(glm::quat_cast(rotationDegrees({0.0f, yaw, 0.0f})));
}

void buildProps(ww::Engine& engine, ww::SceneObject& root, const GarageLayout& g, const Materials& m) {
    ww::SceneObject& props = group(engine, &root, "Props");
    const float x = g.sideWallX(), zb = g.backWallZ(), zf = g.frontWallZ();
    place(buildTyreStack(engine, &props, 4, m.props), {x - 0.6f, 0.0f, zb + 0.7f});
    place(buildTyreStack(engine, &props, 3, m.props), {x - 1.4f, 0.0f, zb + 0.6f});
    place(buildTyreStack(engine, &props, 2, m.props), {x - 0.6f, 0.0f, zb + 1.5f});
    place(buildOilDrum(engine, &props, palette::drumBlue, m.props), {-x + 0.5f, 0.0f, zf - 1.6f});
    place(buildOilDrum(engine, &props, palette::drumRed, m.props), {-x + 0.5f, 0.0f, zf - 2.3f});
    place(buildOilDrum(engine, &props, palette::drumBlue, m.props), {-x + 1.15f, 0.0f, zf - 1.8f});
    // The cabinet follows the shelf in x but stays at the back wall, so it doesn't follow the
    // shelf's z or yaw.
    place(buildToolCabinet(engine, &props, m.props), {g.shelfPosition.x + 2.2f, 0.0f, zb + 0.3f});
    // The turn of -90 degrees points the bench's own +z towards -x, away from the right wall and
    // into the room.
    place(buildWorkbench(engine, &props, m.props), {x - 0.45f, 0.0f, 0.0f}, -90.0f);
    // Both door sides mirror about doorX. Cones stand 0.5 m inside the opening's edge, bollards
    // 0.25 m beyond it in front of the wall.
    for (float side : {-1.0f, 1.0f}) {
        place(buildTrafficCone(engine, &props, m.props),
              {g.doorX + side * (0.5f * g.doorWidth - 0.5f), 0.0f, zf - 1.0f});
        auto& bollard =
            meshObject(engine, &props, "Bollard",
                       share(cylinder(0.12f, 1.0f, 10, palette::safetyYellow), "Garage/Bollard"),
                       m.props.painted, {g.doorX + side * (0.5f * g.doorWidth + 0.25f), 0.5f, zf - 0.25f});
        // The square collider is as wide as the cylinder's diameter. The bollard skips place
        // because meshObject has already positioned it, half its height above the floor.
        solidBox(bollard, glm::vec3(0.0f), {0.24f, 1.0f, 0.24f});
        bollard.addComponent<ww::CameraOccluder>().alpha = 0.35f;
    }
}

}  // namespace

glm::vec3 GarageLayout::doorCentre() const { return {doorX, 0.0f, frontWallZ() + 0.5f * wallThickness}; }

glm::vec3 GarageLayout::shelfFront() const {
    // Half the shelf depth plus 1 m is 1.25 m from its centre, turned with the shelf. The default
    // layout gives z = -8.47.
    return shelfPosition + rotateYaw({0.0f, 0.0f, 0.5f * kShelfSize.z + 1.0f}, shelfYaw);
}

glm::vec3 GarageLayout::shelfPointerPosition() const {
    // Ends 3.0 m above the floor, clear of the TOOLS sign, whose top is at 2.6 m.
    return shelfPosition + glm::vec3(0.0f, kShelfSize.y + 0.9f, 0.0f);
}

glm::vec3 GarageLayout::toolSlot(int tool) const {
    // Tools 0 to 2 lie on board 1 and 3 to 5 on board 2, at x = -0.7, 0 and 0.7. Tool 5, for
    // example, gets the board top at 1.16 m and x = 0.7, before its rest height is added and the
    // shelf's yaw applied.
    tool = std::clamp(tool, 0, 5);
    const float board = kBoardHeights[1 + tool / 3] + 0.02f;
    const float x = (static_cast<float>(tool % 3) - 1.0f) * 0.7f;
    return shelfPosition + rotateYaw({x, board + toolRestHeight(tool), 0.05f}, shelfYaw);
}

glm::vec3 GarageLayout::liftPost(int k) const {
    k = std::clamp(k, 0, 3);
    // Even k picks the -x side, and the first two posts the +z end. By default post 0 is at (-1.8,
    // 0, 2) and post 3 at (1.8, 0, -4).
    return carSpot + glm::vec3(k % 2 == 0 ? -kLiftHalfX : kLiftHalfX, 0.0f, k < 2 ? kLiftHalfZ : -kLiftHalfZ);
}

ww::SceneObject& buildGarage(ww::Engine& engine, ww::SceneObject* parent, const GarageLayout& layout) {
    const Materials m = makeMaterials();
    ww::SceneObject& root = group(engine, parent, "Garage");
    // The order here is the order of the root's children, which the header lists, so add new parts
    // at the end.
    buildFloor(engine, root, layout, m);
    buildWalls(engine, root, layout, m);
    buildLift(engine, root, layout, m);
    buildShelf(engine, root, layout, m);
    buildLamps(engine, root, layout, m);
    buildSigns(engine, root, layout, m);
    buildProps(engine, root, layout, m);
    return root;
}

}  // namespace art
