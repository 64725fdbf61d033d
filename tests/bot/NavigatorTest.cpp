#include "bot/Navigator.h"

#include <gtest/gtest.h>

namespace {

using bot::FloorRect;
using bot::WalkPlanner;

// A wall across the way with a gap at one end: the plan goes through the gap
// and never through the wall, and ends on the goal.
TEST(NavigatorTest, PlansRoundWhatStandsInTheWay) {
    const std::vector<FloorRect> wall = {{{-6.0f, -0.3f}, {3.0f, 0.3f}}};
    const WalkPlanner planner(wall);
    const glm::vec2 from{0.0f, -4.0f}, to{0.0f, 4.0f};
    const std::vector<glm::vec2> path = planner.plan(from, to);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), to);
    glm::vec2 at = from;
    bool wentThroughTheGap = false;
    for (const glm::vec2& p : path) {
        EXPECT_TRUE(planner.clearLine(at, p))
            << "(" << at.x << ", " << at.y << ") to (" << p.x << ", " << p.y << ")";
        wentThroughTheGap |= p.x > 3.0f;
        at = p;
    }
    EXPECT_TRUE(wentThroughTheGap);
}

TEST(NavigatorTest, AGoalInsideTheClearanceIsReachedFromTheNearestOpenPoint) {
    // A car-sized block grown by the clearance; the goal stands just inside it.
    const WalkPlanner planner({{{-1.5f, -2.5f}, {1.5f, 2.5f}}});
    const glm::vec2 goal{1.3f, 0.0f};
    const std::vector<glm::vec2> path = planner.plan({6.0f, 0.0f}, goal);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), goal);
    EXPECT_FALSE(planner.blocked(path[path.size() - 2]));
}

TEST(NavigatorTest, NoPlanOutOfAClosedRoom) {
    const WalkPlanner planner({{{-5.0f, -5.0f}, {5.0f, -4.0f}},
                               {{-5.0f, 4.0f}, {5.0f, 5.0f}},
                               {{-5.0f, -5.0f}, {-4.0f, 5.0f}},
                               {{4.0f, -5.0f}, {5.0f, 5.0f}}});
    EXPECT_TRUE(planner.plan({0.0f, 0.0f}, {8.0f, 0.0f}).empty());
}

TEST(NavigatorTest, KeysPickTheNearestOfTheEightDirectionsSeenFromTheCamera) {
    struct Case {
        glm::vec2 direction;  // x, z
        glm::vec3 cameraForward;
        bool forward, back, left, right;
    };
    const glm::vec3 alongZ{0.0f, -0.3f, 1.0f};  // looking a little down, along +z
    const glm::vec3 alongX{1.0f, 0.0f, 0.0f};
    const std::vector<Case> cases = {
        {{0.0f, 1.0f}, alongZ, true, false, false, false},
        {{0.0f, -1.0f}, alongZ, false, true, false, false},
        {{1.0f, 0.0f}, alongZ, false, false, false, true},
        {{-1.0f, 0.2f}, alongZ, false, false, true, false},
        {{1.0f, 1.0f}, alongZ, true, false, false, true},
        {{-1.0f, -1.0f}, alongZ, false, true, true, false},
        {{1.0f, 0.0f}, alongX, true, false, false, false},
        {{0.0f, 1.0f}, alongX, false, false, true, false},  // +z is to the left when facing +x
    };
    for (const Case& c : cases) {
        const bot::WalkKeys k = bot::keysToward(c.direction, c.cameraForward);
        EXPECT_EQ(k.forward, c.forward) << c.direction.x << ", " << c.direction.y;
        EXPECT_EQ(k.back, c.back) << c.direction.x << ", " << c.direction.y;
        EXPECT_EQ(k.left, c.left) << c.direction.x << ", " << c.direction.y;
        EXPECT_EQ(k.right, c.right) << c.direction.x << ", " << c.direction.y;
    }
    EXPECT_FALSE(bot::keysToward({0.0f, 0.0f}, alongZ).any());
}

}  // namespace
