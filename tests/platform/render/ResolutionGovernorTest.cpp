// The scene's resolution against frame times that follow it, as a software
// rasteriser's do: a frame at each step costs what the model says.

#include "platform/backends/gl/GlRenderer.h"
#include "platform/render/ResolutionGovernor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ww::ResolutionGovernor;

struct Change {
    double at;  // seconds into the run
    int percent;
};

// Plays `seconds` of frames; `frameAt(percent, time)` is one frame's busy
// time at that resolution.
std::vector<Change> play(ResolutionGovernor& g, double seconds,
                         const std::function<double(int, double)>& frameAt, double from = 0.0) {
    std::vector<Change> changes;
    for (double t = from; t < from + seconds;) {
        const double frame = frameAt(g.percent(), t);
        if (g.frame(frame)) changes.push_back({t, g.percent()});
        t += std::max(frame, 1.0 / 60.0);  // the display's own pace at least
    }
    return changes;
}

// A frame of `full` seconds at 100 %, less at the lower steps by the share
// `pay` gives (the real picture's gain, which the table only estimates).
std::function<double(int, double)> scene(double full, const std::function<double(int)>& pay) {
    return [=](int percent, double) { return full * pay(percent); };
}

double asMeasured(int percent) {
    for (const auto& s : ww::GlRenderer::resolutionSteps())
        if (s.percent == percent) return s.cost;
    return 1.0;
}

TEST(ResolutionGovernor, StepsOnlyAsFarAsTheFrameTimeNeedsAndStaysThere) {
    const struct {
        const char* what;
        double full;                 // seconds a frame takes at 100 %
        std::vector<int> settlesAt;  // the percentages it passes through, in order
    } cases[] = {
        {"in time", 0.012, {}},
        {"on the budget's edge", 0.0175, {}},
        {"late: one step fits", 0.021, {60}},
        {"very late: the lowest", 0.030, {60, 50}},
    };
    for (const auto& c : cases) {
        ResolutionGovernor g(ww::GlRenderer::resolutionSteps());
        const auto changes = play(g, 60.0, scene(c.full, asMeasured));
        std::vector<int> seen;
        for (const Change& ch : changes) seen.push_back(ch.percent);
        EXPECT_EQ(seen, c.settlesAt) << c.what;
        if (!changes.empty()) {
            EXPECT_LT(changes.front().at, 0.6) << c.what << ": a late frame is met within a blink";
        }
    }
}

TEST(ResolutionGovernor, ComesBackUpOnlyAfterACalmWithRoomForTheLargerPicture) {
    ResolutionGovernor g(ww::GlRenderer::resolutionSteps());
    ASSERT_FALSE(play(g, 5.0, scene(0.030, asMeasured)).empty());
    ASSERT_EQ(g.percent(), 50);
    // The busy stretch ends: the whole picture now takes 10 ms.
    const auto calm = play(g, 10.0, scene(0.010, asMeasured), 5.0);
    ASSERT_EQ(calm.size(), 2u);
    EXPECT_EQ(calm.back().percent, 100);
    EXPECT_GE(calm.front().at - 5.0, 2.0) << "not before two seconds of calm";
    EXPECT_GE(calm.back().at - calm.front().at, 2.0) << "one step at a time";
}

TEST(ResolutionGovernor, ATableThatPromisesTooMuchDoesNotFlicker) {
    // The lower step really saves more than the table says, so from there
    // 100 % looks as if it fitted, and each try up has to come back down.
    ResolutionGovernor g({{100, 1.0}, {60, 0.9}});
    const auto changes = play(g, 120.0, scene(0.020, [](int p) { return p == 100 ? 1.0 : 0.6; }));
    ASSERT_FALSE(changes.empty());
    int lateChanges = 0;
    for (const Change& c : changes) lateChanges += c.at > 60.0 ? 1 : 0;
    EXPECT_LE(lateChanges, 4) << changes.size() << " changes in two minutes";
}

TEST(ResolutionGovernor, StallsAndANewScenesFirstSecondSayNothingAboutDrawing) {
    ResolutionGovernor g(ww::GlRenderer::resolutionSteps());
    // Half-second frames (a scene loading) between ones well in time.
    EXPECT_TRUE(
        play(g, 30.0, [](int, double t) { return static_cast<int>(t * 10) % 7 == 0 ? 0.5 : 0.010; }).empty());
    // A new scene whose first second runs late, compiling as it goes.
    g.sceneChanged();
    EXPECT_TRUE(play(
                    g, 10.0, [](int, double t) { return t < 31.0 ? 0.045 : 0.012; }, 30.0)
                    .empty());
    EXPECT_EQ(g.percent(), 100);
    // Late after that second: that is the scene.
    g.sceneChanged();
    EXPECT_FALSE(play(
                     g, 3.0, [](int, double) { return 0.045; }, 40.0)
                     .empty());
}

}  // namespace
