// The UI pass of the GL renderer: hand-built draw lists, checked on pixels.

#include "platform/backends/gl/GlRenderer.h"

#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NoGlContext.h"
#include "platform/render/UIDrawList.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <limits>
#include <memory>

namespace ww {
namespace {

// Drives a real GlRenderer over a small window and checks what ends up on screen. Each test fills
// list_, which the UI source installed in SetUp copies out when the renderer asks for the UI.
// render() draws a frame and reads it back into pixels_, where pixel() and countRed() look, so a
// changed list shows only after another render(). lastFrame() supplies what pixels cannot tell:
// quads, batches, GPU textures and whether the scene was reused. Quads carry bare pointers to
// textures and fonts, so these must outlive the last frame that draws them.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kGrey = 31;  // the no-camera background, 0.12 of 255

// Corners are window pixels with y growing downwards. Texture, font, uv and fill stay at UIQuad's
// defaults, which the tests rely on for a plain coloured rectangle.
UIQuad quad(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    UIQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    return q;
}

// GoogleTest builds a new fixture for each test, so the engine, window, renderer and list start
// afresh and no test sees another's objects or textures.
class GlRendererUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = SdlWindow::create(
            {.title = "GlRendererUiTest", .width = kWidth, .height = kHeight, .vsync = false});
        // The next line dereferences window_, so nothing below may run without a window.
        if (!window_) WW_NO_GL_CONTEXT("no OpenGL 3.3 context can be created here");
        renderer_ = std::make_unique<GlRenderer>(*window_);
        ASSERT_TRUE(renderer_->ok());
        // Captures the fixture, not the list: whatever list_ holds at the time of the frame is
        // drawn, so tests can edit it between frames without installing the source again.
        renderer_->setUiSource([this](Engine&, UIDrawList& out) { out = list_; });
        // Drops what was logged during set-up, so a later check for "GL error" sees only messages
        // from the test itself.
        Log::clearRecent();
    }

    // Refreshes pixels_, w_ and h_ together. Calling renderer_->render() directly draws a frame
    // but leaves the old picture here.
    void render() {
        renderer_->render(engine_);
        pixels_ = renderer_->readPixels(w_, h_);
    }

    // Four bytes per pixel, rows from the top. In a 320 wide picture, pixel(160, 120) starts at
    // byte (120 * 320 + 160) * 4 = 154240. There is no bounds check, so x and y must lie inside
    // the last picture read.
    glm::ivec4 pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    // Pixels in [x0, x1) × [y0, y1) whose red channel is above `threshold`.
    int countRed(int x0, int y0, int x1, int y1, int threshold = 128) const {
        // Only red is looked at, so white and yellow count as well. The grey background, at 31,
        // stays below the default threshold.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pixel(x, y).x > threshold;
        return n;
    }

    Engine engine_;
    std::unique_ptr<SdlWindow> window_;
    // Declared after window_ so that it is destroyed first; it was built on that window.
    std::unique_ptr<GlRenderer> renderer_;
    UIDrawList list_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

// Compares red, green and blue only. The alpha in the expected colours is there to fill the vector
// and is not checked.
void expectNear(glm::ivec4 actual, glm::ivec4 expected, int tolerance) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

TEST_F(GlRendererUiTest, DrawsOnTopOfTheFrameWithOrWithoutACamera) {
    list_.quads.push_back(quad({100, 80}, {220, 160}, {1, 0, 0, 1}));
    render();
    EXPECT_FALSE(renderer_->lastFrame().cameraFound);
    expectNear(pixel(5, 5), {kGrey, kGrey, kGrey, 255}, 1);
    expectNear(pixel(160, 120), {255, 0, 0, 255}, 1);

    // A camera filled with a white wall right in front of it: the UI stays on top.
    SceneObject& cam = engine_.createObject("Camera");
    // From here on the background is no longer the no-camera grey, so the corner pixel shows what
    // the camera sees.
    cam.addComponent<Camera>();
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 n(0, 0, -1);
    mesh->vertices = {{{-9, -9, 0}, n, {}, glm::vec4(1)},
                      {{-9, 9, 0}, n, {}, glm::vec4(1)},
                      {{9, 9, 0}, n, {}, glm::vec4(1)},
                      {{9, -9, 0}, n, {}, glm::vec4(1)}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    auto white = std::make_shared<Material>("wall");
    // Unlit, so the wall comes out pure white without any light in the scene.
    white->unlit = true;
    SceneObject& wall = engine_.createObject("wall");
    // Half a unit away and 18 units across, the wall fills the whole view. A UI pass that
    // respected depth could lose the red quad behind something this close.
    wall.transform().setPosition({0, 0, 0.5f});
    wall.addComponent<MeshRenderer>(mesh, white);
    render();
    expectNear(pixel(5, 5), {255, 255, 255, 255}, 1);
    expectNear(pixel(160, 120), {255, 0, 0, 255}, 1);
}

// Below 100 % the scene is drawn smaller and stretched over the whole
// window: the same picture, softer; the UI on top keeps every pixel's edge.
TEST_F(GlRendererUiTest, ASceneDrawnSmallerFillsTheWindowUnderAFullResolutionUi) {
    SceneObject& cam = engine_.createObject("Camera");
    Camera& camera = cam.addComponent<Camera>();
    // As bytes this is 51, 102, 204, the sky colour expected below.
    camera.clearColor = {0.2f, 0.4f, 0.8f, 1.0f};
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 n(0, 0, -1);
    mesh->vertices = {{{-1, -1, 0}, n, {}, glm::vec4(1)},
                      {{-1, 1, 0}, n, {}, glm::vec4(1)},
                      {{1, 1, 0}, n, {}, glm::vec4(1)},
                      {{1, -1, 0}, n, {}, glm::vec4(1)}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    auto red = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    red->unlit = true;
    SceneObject& panel = engine_.createObject("panel");
    panel.transform().setPosition({0, 0, 4});
    panel.addComponent<MeshRenderer>(mesh, red);
    // A UI bar with edges on odd pixels, in green over the sky.
    list_.quads.push_back(quad({11, 201}, {75, 231}, {0, 1, 0, 1}));
    // Tells the panel from both sky (red 51) and bar (red 0). On a softened edge with a share t of
    // panel, blue is 204 * (1 - t) and drops below 100 at about t = 0.51, so an edge pixel counts
    // from roughly half cover and blurring barely changes the total.
    const auto redPixels = [&] {
        int count = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) count += pixel(x, y).x > 128 && pixel(x, y).z < 100;
        return count;
    };

    render();
    const int whole = redPixels();
    // Keeps the comparison meaningful: with more than 2000 pixels, the 5 % tolerance below is at
    // least 100 pixels, and an absent panel cannot pass as unchanged.
    ASSERT_GT(whole, 2000);
    for (int percent : {60, 50}) {
        renderer_->setSceneResolution(percent);
        ASSERT_EQ(renderer_->sceneResolution(), percent);
        // Drawn afresh, then twice more: the still scene's picture is kept and copied.
        for (int frame = 0; frame < 3; ++frame) {
            render();
            // The middle frame is drawn but not judged, so the test does not pin down whether the
            // picture is already reused there. It must be by frame 2.
            if (frame == 1) continue;
            const std::string when = std::to_string(percent) + " %, frame " + std::to_string(frame);
            // Frame 0 follows a change of resolution and must draw the scene again; by frame 2
            // nothing has changed since, so the kept picture must serve.
            EXPECT_EQ(renderer_->lastFrame().sceneReused, frame == 2) << when;
            EXPECT_NEAR(redPixels(), whole, whole / 20) << when << ": the panel keeps its size on screen";
            expectNear(pixel(w_ / 2, h_ / 2), {255, 0, 0, 255}, 2);
            // The far corners would miss the sky colour if the smaller picture were not stretched
            // over the whole window.
            for (glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(w_ - 3, 2), glm::ivec2(w_ - 3, h_ - 3)})
                expectNear(pixel(corner.x, corner.y), {51, 102, 204, 255}, 2);
            // The UI's edges, exact to the pixel.
            expectNear(pixel(11, 215), {0, 255, 0, 255}, 1);
            // The minimum edge is inside and the maximum outside: the bar from 11 to 75 covers
            // columns 11 to 74, and from 201 to 231 rows 201 to 230. Its neighbours must be
            // untouched sky.
            expectNear(pixel(10, 215), {51, 102, 204, 255}, 2);
            expectNear(pixel(74, 201), {0, 255, 0, 255}, 1);
            expectNear(pixel(75, 201), {51, 102, 204, 255}, 2);
            expectNear(pixel(40, 200), {51, 102, 204, 255}, 2);
        }
    }
    EXPECT_FALSE(Log::contains("GL error"));
}

TEST_F(GlRendererUiTest, BlendsColourAndTextureAlphaOverWhatIsBehind) {
    auto tex = std::make_shared<Texture>("half", 2, 2, glm::u8vec4(255, 255, 255, 128));
    tex->smooth = false;
    // The hidden colour is red on purpose: if texels with zero alpha leaked any colour, the result
    // would no longer be grey.
    auto clear = std::make_shared<Texture>("clear", 2, 2, glm::u8vec4(255, 0, 0, 0));
    struct Case {
        const char* name;
        glm::vec4 color;
        const Texture* texture;
        int expected;  // every channel: white at that alpha over the grey
    };
    // 127.5 + 15.5 = 143. The texture's alpha of 128 is really 0.502, which gives about 143.4,
    // well within the tolerance of 2.
    const int half = static_cast<int>(std::lround(255 * 0.5 + kGrey * 0.5));
    for (const Case& c : {Case{"colour alpha", {1, 1, 1, 0.5f}, nullptr, half},
                          Case{"texture alpha", {1, 1, 1, 1}, tex.get(), half},
                          Case{"transparent texels", {1, 1, 1, 1}, clear.get(), kGrey},
                          Case{"zero alpha", {1, 1, 1, 0}, nullptr, kGrey}}) {
        SCOPED_TRACE(c.name);
        // Replaces the list instead of adding to it, so one case does not blend over the one
        // before.
        list_.quads = {quad({100, 80}, {220, 160}, c.color)};
        list_.quads[0].texture = c.texture;
        render();
        expectNear(pixel(160, 120), glm::ivec4(c.expected, c.expected, c.expected, 255), 2);
    }
}

TEST_F(GlRendererUiTest, FillShowsTheGivenShareOfTheRect) {
    struct Case {
        const char* name;
        UIFill fill;
        int origin;
        float amount;
        glm::ivec2 inside, outside;  // offsets in the 100x100 rect
    };
    // The origin's meaning depends on the fill: 0 and 1 are left and right for horizontal, bottom
    // and top for vertical; for radial, 0 to 3 are bottom, right, top and left. Radial fills sweep
    // clockwise on screen: a quarter from the bottom covers the lower left, so offset (20, 80) is
    // filled and (80, 80) is not.
    const Case cases[] = {
        {"horizontal from the left", UIFill::horizontal, 0, 0.5f, {20, 50}, {80, 50}},
        {"horizontal from the right", UIFill::horizontal, 1, 0.5f, {80, 50}, {20, 50}},
        {"vertical from the bottom", UIFill::vertical, 0, 0.25f, {50, 90}, {50, 60}},
        {"vertical from the top", UIFill::vertical, 1, 0.25f, {50, 10}, {50, 40}},
        {"radial from the bottom", UIFill::radial360, 0, 0.25f, {20, 80}, {80, 80}},
        {"radial from the top", UIFill::radial360, 2, 0.5f, {80, 20}, {20, 20}},
        {"radial from the left", UIFill::radial360, 3, 0.75f, {80, 80}, {20, 80}},
        {"radial from the right, full", UIFill::radial360, 1, 1.0f, {20, 20}, {-10, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIQuad q = quad({40, 40}, {140, 140}, {1, 0, 0, 1});
        q.fill = c.fill;
        q.fillOrigin = c.origin;
        q.fillAmount = c.amount;
        list_.quads = {q};
        render();
        // The rect has 10000 pixels, so an amount of 0.25 should light about 2500. The slack of
        // 150 allows for the edge pixels of the sweep, while the two probes below catch a fill of
        // the right size on the wrong side.
        EXPECT_NEAR(countRed(40, 40, 140, 140), c.amount * 10000.0f, 150.0f);
        EXPECT_GT(pixel(40 + c.inside.x, 40 + c.inside.y).x, 200);
        EXPECT_LT(pixel(40 + c.outside.x, 40 + c.outside.y).x, 60);
    }
    // An empty fill draws nothing at all.
    list_.quads[0].fill = UIFill::horizontal;
    list_.quads[0].fillAmount = 0.0f;
    render();
    EXPECT_EQ(countRed(40, 40, 140, 140), 0);
}

TEST_F(GlRendererUiTest, ImagesShowTheirSpriteRectTheRightWayUp) {
    auto tex = std::make_shared<Texture>("quadrants", 2, 2);
    // Without smoothing each texel becomes a flat 50x50 block in the 100x100 quad, so the probes
    // can expect exact colours.
    tex->smooth = false;
    tex->setPixel(0, 0, {255, 0, 0, 255});    // top left: red
    tex->setPixel(1, 0, {0, 0, 255, 255});    // top right: blue
    tex->setPixel(0, 1, {0, 255, 0, 255});    // bottom left: green
    tex->setPixel(1, 1, {255, 255, 0, 255});  // bottom right: yellow
    UIQuad whole = quad({0, 0}, {100, 100}, {1, 1, 1, 1});
    whole.texture = tex.get();
    UIQuad topRight = quad({200, 0}, {300, 100}, {1, 1, 1, 1});
    topRight.texture = tex.get();
    // This uv range is exactly the blue texel, as v runs down from the top row. Probes near two
    // opposite corners show that no neighbouring texel gets in.
    topRight.uvMin = {0.5f, 0.0f};
    topRight.uvMax = {1.0f, 0.5f};
    list_.quads = {whole, topRight};
    render();
    expectNear(pixel(25, 25), {255, 0, 0, 255}, 1);
    expectNear(pixel(75, 25), {0, 0, 255, 255}, 1);
    expectNear(pixel(25, 75), {0, 255, 0, 255}, 1);
    expectNear(pixel(75, 75), {255, 255, 0, 255}, 1);
    expectNear(pixel(210, 10), {0, 0, 255, 255}, 1);
    expectNear(pixel(290, 90), {0, 0, 255, 255}, 1);
}

TEST_F(GlRendererUiTest, TextDrawsTheFontsCoverage) {
    const Font& font = Font::regular();
    const glm::vec2 origin(20, 60);
    const TextLayout text = font.layout("Wrench 42", 40.0f, {280, 80});
    ASSERT_FALSE(text.glyphs.empty());
    for (const GlyphQuad& g : text.glyphs) {
        // Glyph boxes are relative to the layout, so the origin is added here; rasterize() below
        // gets the same origin and the two pictures line up.
        UIQuad q = quad(origin + g.min, origin + g.max, {1, 0, 0, 1});
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.font = &font;
        list_.quads.push_back(q);
    }
    render();
    // All the glyphs use one font, so they must go out together.
    EXPECT_EQ(renderer_->lastFrame().uiBatches, 1);

    // The CPU rasteriser of the font draws the same text: the ink covers
    // about as many pixels.
    std::vector<std::uint8_t> cpu(static_cast<std::size_t>(w_) * h_ * 4, 0);
    font.rasterize(text, cpu, w_, h_, origin, {1, 0, 0, 1});
    int cpuInk = 0;
    for (std::size_t i = 0; i < cpu.size(); i += 4) cpuInk += cpu[i + 3] > 128;
    // Red over grey gives 31 + 224 * coverage, so the threshold 31 + 112 = 143 is passed above
    // half coverage. That matches the CPU count, which takes alpha above 128 in a buffer that
    // starts empty.
    const int gpuInk = countRed(0, 0, w_, h_, kGrey + (255 - kGrey) / 2);  // coverage above one half
    // Guards against both sides agreeing on next to no text.
    ASSERT_GT(cpuInk, 300);
    EXPECT_NEAR(gpuInk, cpuInk, cpuInk * 0.12);
    // And nothing outside the text's box.
    const glm::vec2 lo = origin + text.origin - 2.0f, hi = origin + text.origin + text.size + 2.0f;
    EXPECT_EQ(countRed(0, 0, w_, int(lo.y)), 0);
    EXPECT_EQ(countRed(0, int(hi.y), w_, h_), 0);
    EXPECT_EQ(countRed(int(hi.x), 0, w_, h_), 0);
}

TEST_F(GlRendererUiTest, ConsecutiveQuadsSharingATextureGoOutInOneBatch) {
    auto a = std::make_shared<Texture>("a", 2, 2, glm::u8vec4(255, 0, 0, 255));
    auto b = std::make_shared<Texture>("b", 2, 2, glm::u8vec4(0, 0, 255, 255));
    const auto with = [](UIQuad q, const Texture* t) {
        q.texture = t;
        return q;
    };
    // a, a | plain, plain | b | a: plain panels batch apart, as they sample nothing.
    list_.quads = {with(quad({0, 0}, {50, 50}, {1, 1, 1, 1}), a.get()),
                   with(quad({120, 0}, {170, 50}, {1, 1, 1, 1}), a.get()),
                   quad({60, 0}, {110, 50}, {0, 1, 0, 1}),
                   quad({180, 0}, {190, 10}, {0, 1, 0, 1}),
                   with(quad({30, 30}, {150, 80}, {1, 1, 1, 1}), b.get()),
                   with(quad({40, 40}, {60, 60}, {1, 1, 1, 1}), a.get())};
    render();
    EXPECT_EQ(renderer_->lastFrame().uiQuads, 6);
    // The last quad uses a again but cannot join the first batch: it has to be drawn after b,
    // which it overlaps.
    EXPECT_EQ(renderer_->lastFrame().uiBatches, 4);
    // Painter's order holds across batches.
    expectNear(pixel(85, 25), {0, 255, 0, 255}, 1);
    // This point lies in the first a quad and in b, so the later b wins. The next one lies in b
    // and the last a, so red wins again.
    expectNear(pixel(35, 45), {0, 0, 255, 255}, 1);
    expectNear(pixel(50, 50), {255, 0, 0, 255}, 1);
    expectNear(pixel(185, 5), {0, 255, 0, 255}, 1);
}

TEST_F(GlRendererUiTest, QuadsThatCannotBeDrawnAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In order: a corner that is not a number, corners the wrong way round, no width, and a fully
    // transparent colour. All four would fall within the 150x150 area counted below.
    list_.quads = {quad({nan, 0}, {50, 50}, {1, 0, 0, 1}), quad({100, 100}, {50, 50}, {1, 0, 0, 1}),
                   quad({0, 0}, {0, 50}, {1, 0, 0, 1}), quad({10, 10}, {60, 60}, {1, 0, 0, 0})};
    UIQuad ok = quad({200, 200}, {210, 210}, {1, 0, 0, 1});
    ok.fillAmount = nan;  // read as full
    ok.fill = UIFill::horizontal;
    list_.quads.push_back(ok);
    render();
    // Skipped quads are left out of the count too.
    EXPECT_EQ(renderer_->lastFrame().uiQuads, 1);
    EXPECT_EQ(countRed(0, 0, 150, 150), 0);
    // The whole 10x10 rect is lit, so the unusable fill amount did not shrink it.
    EXPECT_EQ(countRed(200, 200, 210, 210), 100);
    EXPECT_FALSE(Log::contains("GL error"));
}

// An outline is the sprite's own shape in one colour, drawn from the sprite's
// texture: no white copy of an atlas is made or kept on either side.
TEST_F(GlRendererUiTest, ShapeOnlyQuadsDrawTheTextureAlphaInTheirColour) {
    auto tex = std::make_shared<Texture>("shape", 2, 2);
    tex->smooth = false;
    tex->setPixel(0, 0, {255, 0, 0, 255});    // opaque red
    tex->setPixel(1, 0, {0, 0, 255, 0});      // transparent blue
    tex->setPixel(0, 1, {0, 255, 0, 128});    // half green
    tex->setPixel(1, 1, {255, 255, 0, 255});  // opaque yellow
    // Opaque red and opaque yellow texels must both come out as this orange, since only the
    // texture's alpha is used.
    UIQuad outline = quad({0, 0}, {100, 100}, {1, 0.5f, 0, 1});
    outline.texture = tex.get();
    outline.shapeOnly = true;
    UIQuad image = quad({200, 0}, {300, 100}, {1, 1, 1, 1});
    image.texture = tex.get();
    list_.quads = {outline, image};
    render();
    const int halfRed = static_cast<int>(std::lround(255 * 0.5 + kGrey * 0.5));
    // 64 + 15.5 = 79.5, rounded up to 80: half the outline's green over half the grey. The texel's
    // own full green would give 143.
    const int halfGreen = static_cast<int>(std::lround(128 * 0.5 + kGrey * 0.5));
    expectNear(pixel(25, 25), {255, 128, 0, 255}, 2);
    expectNear(pixel(75, 25), {kGrey, kGrey, kGrey, 255}, 1);
    expectNear(pixel(25, 75), {halfRed, halfGreen, kGrey / 2, 255}, 3);
    expectNear(pixel(75, 75), {255, 128, 0, 255}, 2);
    expectNear(pixel(225, 25), {255, 0, 0, 255}, 1);  // the image itself keeps its colours
    // Both quads draw from the same upload; the outline adds no texture of its own.
    EXPECT_EQ(renderer_->lastFrame().gpuTextures, 1);
    EXPECT_EQ(renderer_->lastFrame().uiBatches, 2) << "a shape and an image do not share a program";
}

// What a screen's images leave on the GPU goes once the screen is gone, so
// memory returns to where it was before it opened.
TEST_F(GlRendererUiTest, TexturesOfImagesNoLongerDrawnAreFreed) {
    auto kept = std::make_shared<Texture>("kept", 4, 4, glm::u8vec4(0, 0, 255, 255));
    UIQuad keptQuad = quad({0, 0}, {50, 50}, {1, 1, 1, 1});
    keptQuad.texture = kept.get();
    list_.quads = {keptQuad};
    render();
    // Taken as a baseline while only the kept image is drawn, so the test does not depend on an
    // absolute number.
    const int before = renderer_->lastFrame().gpuTextures;
    {
        std::vector<std::shared_ptr<Texture>> screen;
        for (int i = 0; i < 8; ++i) {
            // Eight separate textures share one name, so the count only rises by eight if they are
            // told apart by object.
            screen.push_back(std::make_shared<Texture>("screen", 64, 64, glm::u8vec4(255, 0, 0, 255)));
            UIQuad q = quad({60.0f + 20 * i, 0}, {80.0f + 20 * i, 20}, {1, 1, 1, 1});
            q.texture = screen.back().get();
            // Every other image is drawn as a shape, so textures used in either way have to be
            // counted and later freed.
            q.shapeOnly = i % 2 == 1;
            list_.quads.push_back(q);
        }
        render();
        EXPECT_EQ(renderer_->lastFrame().gpuTextures, before + 8);
    }
    // Must come before the next frame: the screen's textures ended with the block above, and the
    // old quads still point at them.
    list_.quads = {keptQuad};
    // Textures known only by the pointer a UI quad carries are dropped once
    // unused for a while; a minute of frames is more than enough.
    for (int frame = 0; frame < 3600 && renderer_->lastFrame().gpuTextures > before; ++frame)
        renderer_->render(engine_);
    EXPECT_EQ(renderer_->lastFrame().gpuTextures, before);
    // The loop above read no pixels back, so a fresh picture is needed to show that the kept
    // texture still draws properly after the others went.
    render();
    expectNear(pixel(25, 25), {0, 0, 255, 255}, 1);
}

}  // namespace
}  // namespace ww
