/*
 * Checks how a canvas turns a window size into one scale factor, including sizes that leave no
 * usable ratio. The window is an argument of the call, so one canvas can serve the whole table.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ww {
namespace {

TEST(Canvas, ScaleBlendsWidthAndHeightRatios) {
    Engine engine;
    Canvas& canvas = engine.createObject("c").addComponent<Canvas>();
    struct Case {
        glm::vec2 window;
        float match;
        float scale;
    };
    // At 2560 x 720 the ratios to 1280 x 720 are 2 and 1, in log2 1 and 0. A match of 0.5 gives
    // 2^0.5, about 1.41, not the plain mean of 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.0f, 2.0f},
        {{2560, 720}, 0.0f, 2.0f},              // width only
        {{2560, 720}, 1.0f, 1.0f},              // height only
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},   // halfway in log space
        {{720, 1280}, 1.0f, 1280.0f / 720.0f},  // portrait phone following the height
        {{720, 1280}, 7.0f, 1280.0f / 720.0f},  // out-of-range match is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " match " << c.match);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactorFor(c.window), c.scale, 1e-4f);
    }
}

TEST(Canvas, DegenerateSizesStayFinite) {
    Engine engine;
    Canvas& canvas = engine.createObject("c").addComponent<Canvas>();

    EXPECT_GT(canvas.scaleFactorFor({0.0f, 0.0f}), 0.0f);  // minimised window

    Log::clearRecent();
    // A reference width of 0 allows no ratio, so the scale falls back to 1 and the log says why.
    canvas.referenceResolution = {0.0f, 720.0f};
    EXPECT_EQ(canvas.scaleFactorFor({1280.0f, 720.0f}), 1.0f);
    EXPECT_TRUE(Log::contains("reference resolution"));
}

}  // namespace
}  // namespace ww
