/*
 * Plans a walk across the floor in stages and turns a heading into walking keys. Colliders become
 * grown rectangles, a grid laid round start and goal samples them, a search finds the cheapest
 * chain of cells, and a last pass drops the points that a straight line can skip. The rectangles
 * are fixed when the planner is built, so a collider that moves later needs a new planner. All
 * floor points are glm::vec2 with the world's z held in y.
 */
#include "bot/Navigator.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>

namespace bot {
namespace {

// Only what a walking body would bump into.
constexpr float kAnkle = 0.15f;
constexpr float kHead = 1.7f;
// How far round start and goal the grid reaches.
constexpr float kMargin = 4.0f;

// An object counts as below itself. With a null root the answer is false, so nothing is ignored.
bool below(const ww::SceneObject& o, const ww::SceneObject* root) {
    for (const ww::SceneObject* p = &o; p; p = p->parentObject())
        if (p == root) return true;
    return false;
}

}  // namespace

std::vector<FloorRect> WalkPlanner::obstacles(ww::Engine& engine, const ww::SceneObject* ignore,
                                              float clearance) {
    std::vector<FloorRect> out;
    for (const ww::Collider* c : engine.findAll<ww::Collider>()) {
        if (c->isTrigger || !c->isActiveAndEnabled() || below(c->object(), ignore)) continue;
        const ww::Bounds b = c->bounds();
        // Heights are measured from y = 0: a slab whose top is at 0 and a beam starting at 2.0 are
        // both left out.
        if (b.max().y < kAnkle || b.min().y > kHead) continue;
        // The grown box stands in for the body's width, so the search can treat the walker as a
        // point. With a clearance of 0.3, a box from x = 1 to 2 blocks 0.7 to 2.3.
        out.push_back(
            {{b.min().x - clearance, b.min().z - clearance}, {b.max().x + clearance, b.max().z + clearance}});
    }
    return out;
}

bool WalkPlanner::blocked(glm::vec2 p) const {
    return std::any_of(blocked_.begin(), blocked_.end(), [&](const FloorRect& r) { return r.contains(p); });
}

bool WalkPlanner::clearLine(glm::vec2 a, glm::vec2 b) const {
    const float length = glm::length(b - a);
    // Samples lie at most half a cell apart, both ends included: a length of 0.95 gives 10 steps
    // and 11 samples. The minimum of 1 avoids dividing by zero when both points coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (0.5f * kCell))));
    for (int i = 0; i <= steps; ++i)
        if (blocked(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}

namespace {

// The floor round start and goal in cells of kCell, each open or blocked.
struct FloorGrid {
    static constexpr float kCell = WalkPlanner::kCell;
    glm::vec2 lo{0.0f};
    int w = 0, h = 0;
    std::vector<std::uint8_t> open;

    FloorGrid(glm::vec2 from, glm::vec2 to, const WalkPlanner& planner) {
        // The margin leaves room to walk round things near either end. A detour that would lead
        // outside this box is not found.
        lo = glm::min(from, to) - kMargin;
        const glm::vec2 hi = glm::max(from, to) + kMargin;
        // One more than the number of gaps, since cells are centred on the grid points: a span of
        // 8 makes 40 gaps and 41 cells.
        w = static_cast<int>(std::ceil((hi.x - lo.x) / kCell)) + 1;
        h = static_cast<int>(std::ceil((hi.y - lo.y) / kCell)) + 1;
        open.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) open[index({x, y})] = !planner.blocked(centre({x, y}));
    }

    // Rounds because centres lie at whole multiples of kCell from `lo`. The clamp keeps the result
    // a valid index, which nearestOpen relies on when it reads `open` directly.
    glm::ivec2 cellOf(glm::vec2 p) const {
        return glm::ivec2(std::clamp(static_cast<int>(std::lround((p.x - lo.x) / kCell)), 0, w - 1),
                          std::clamp(static_cast<int>(std::lround((p.y - lo.y) / kCell)), 0, h - 1));
    }
    glm::vec2 centre(glm::ivec2 c) const { return lo + glm::vec2(c) * kCell; }
    std::size_t index(glm::ivec2 c) const {
        return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w) + c.x;
    }
    glm::ivec2 cellAt(std::int32_t i) const { return {i % w, i / w}; }
    bool isOpen(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h && open[index(c)]; }

    // Start and goal may lie in blocked cells (the mechanic brushing a post,
    // a marker beside the car): step to the nearest open cell.
    std::optional<glm::ivec2> nearestOpen(glm::ivec2 c) const {
        if (open[index(c)]) return c;
        // Searches square rings of growing radius and stops at the first that holds an open cell,
        // taking the closest in that ring. This is near enough but not exact: a corner of ring 3
        // (distance 4.24) wins over a cell straight ahead in ring 4.
        for (int r = 1; r < std::max(w, h); ++r) {
            std::optional<glm::ivec2> best;
            float bestDistance = std::numeric_limits<float>::max();
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const glm::ivec2 n = c + glm::ivec2(dx, dy);
                    if (!isOpen(n)) continue;
                    const float d = glm::length(glm::vec2(dx, dy));
                    if (d < bestDistance) bestDistance = d, best = n;
                }
            if (best) return best;
        }
        return std::nullopt;
    }
};

// A* over the 8-connected grid: each cell's predecessor on the cheapest way
// from `start`, or nothing when `goal` cannot be reached.
std::optional<std::vector<std::int32_t>> searchWay(const FloorGrid& grid, glm::ivec2 start, glm::ivec2 goal) {
    std::vector<float> cost(grid.open.size(), std::numeric_limits<float>::max());
    std::vector<std::int32_t> cameFrom(grid.open.size(), -1);
    using Entry = std::pair<float, std::int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    // Straight distance in cells, the unit of the step costs 1 and 1.414. It never exceeds the
    // real remaining cost, so the way is already the cheapest when the goal comes off the queue.
    auto heuristic = [&](glm::ivec2 c) { return glm::length(glm::vec2(c - goal)); };
    cost[grid.index(start)] = 0.0f;
    frontier.push({heuristic(start), static_cast<std::int32_t>(grid.index(start))});
    while (!frontier.empty()) {
        const auto [priority, at] = frontier.top();
        frontier.pop();
        const glm::ivec2 c = grid.cellAt(at);
        if (c == goal) return cameFrom;
        // A cheaper way to a cell pushes a second entry and leaves the old one queued. Taking the
        // heuristic off the priority gives back the cost at the time of pushing: an entry pushed
        // at 5 is skipped once the cell costs 4.4. The small tolerance absorbs float rounding.
        if (priority - heuristic(c) > cost[static_cast<std::size_t>(at)] + 1e-4f) continue;  // stale
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const glm::ivec2 n = c + glm::ivec2(dx, dy);
                if (!grid.isOpen(n)) continue;
                // No squeezing diagonally between two blocked cells.
                const bool diagonal = dx != 0 && dy != 0;
                // One blocked neighbour is enough to refuse the diagonal, so the way does not clip
                // the corner of a single obstacle either.
                if (diagonal && (!grid.isOpen({c.x + dx, c.y}) || !grid.isOpen({c.x, c.y + dy}))) continue;
                const float step = diagonal ? 1.41421356f : 1.0f;
                const float next = cost[static_cast<std::size_t>(at)] + step;
                if (next < cost[grid.index(n)]) {
                    cost[grid.index(n)] = next;
                    cameFrom[grid.index(n)] = at;
                    frontier.push({next + heuristic(n), static_cast<std::int32_t>(grid.index(n))});
                }
            }
    }
    return std::nullopt;
}

// The cell centres from `start` to `goal` along `cameFrom`, then `to` itself.
std::vector<glm::vec2> cellsAlong(const FloorGrid& grid, const std::vector<std::int32_t>& cameFrom,
                                  glm::ivec2 goal, glm::vec2 to) {
    std::vector<glm::vec2> cells;
    // The start keeps its predecessor of -1, since no way back to it beats cost 0, and that ends
    // the walk back from the goal.
    for (auto at = static_cast<std::int32_t>(grid.index(goal)); at >= 0;
         at = cameFrom[static_cast<std::size_t>(at)])
        cells.push_back(grid.centre(grid.cellAt(at)));
    std::reverse(cells.begin(), cells.end());
    cells.push_back(to);
    return cells;
}

}  // namespace

// Empty when either end finds no open cell or the search fails. Otherwise the path has at least
// one point and ends exactly at `to`, even if `to` itself is blocked.
std::vector<glm::vec2> WalkPlanner::plan(glm::vec2 from, glm::vec2 to) const {
    const FloorGrid grid(from, to, *this);
    const std::optional<glm::ivec2> start = grid.nearestOpen(grid.cellOf(from));
    const std::optional<glm::ivec2> goal = grid.nearestOpen(grid.cellOf(to));
    if (!start || !goal) return {};
    const std::optional<std::vector<std::int32_t>> cameFrom = searchWay(grid, *start, *goal);
    if (!cameFrom) return {};
    return cutCorners(from, cellsAlong(grid, *cameFrom, *goal, to));
}

// From each kept point jump to the farthest one in plain view.
std::vector<glm::vec2> WalkPlanner::cutCorners(glm::vec2 from, const std::vector<glm::vec2>& cells) const {
    std::vector<glm::vec2> path;
    glm::vec2 at = from;
    std::size_t i = 0;
    while (i < cells.size()) {
        // The next cell is the fallback and is taken without a test. From a blocked start, or
        // toward a blocked `to`, no line is clear, and this still moves `i` on so that the loop
        // ends.
        std::size_t far = i;
        for (std::size_t j = cells.size() - 1; j > i; --j)
            if (clearLine(at, cells[j])) {
                far = j;
                break;
            }
        path.push_back(cells[far]);
        at = cells[far];
        i = far + 1;
    }
    return path;
}

// No keys when the camera looks straight up or down or the direction is zero, as neither then
// gives a heading to normalize.
WalkKeys keysToward(glm::vec2 direction, glm::vec3 cameraForward) {
    WalkKeys k;
    glm::vec2 forward{cameraForward.x, cameraForward.z};
    if (glm::length(forward) < 1e-5f || glm::length(direction) < 1e-5f) return k;
    forward = glm::normalize(forward);
    const glm::vec2 right{forward.y, -forward.x};  // the controller's own idea of right
    const glm::vec2 d = glm::normalize(direction);
    const float ahead = glm::dot(d, forward), side = glm::dot(d, right);
    // Eight sectors of 45 degrees, centred on the eight key directions.
    constexpr float kHalfSector = 0.38268343f;  // sin(22.5 degrees)
    // The two parts are the cosine and sine of one angle, so at least one passes the threshold. At
    // 10 degrees to the right the side part is 0.17 and only forward is held; at 30 degrees it is
    // 0.5 and right joins it.
    k.forward = ahead > kHalfSector;
    k.back = ahead < -kHalfSector;
    k.right = side > kHalfSector;
    k.left = side < -kHalfSector;
    return k;
}

}  // namespace bot
