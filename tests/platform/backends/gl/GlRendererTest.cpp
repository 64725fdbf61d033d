// The 3D pass of the GL renderer, checked on real pixels in a small window
// (Xvfb, or SDL's offscreen driver without a display).

#include "platform/backends/gl/GlRenderer.h"

#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NoGlContext.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ww {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A box whose faces follow Mesh.h: triangle (a, b, c) faces cross(b - a, c - a).
MeshPtr boxMesh(glm::vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const glm::vec3 corner[4] = {-u - v, u - v, u + v, -u + v};
        for (int i = 0; i < 4; ++i)
            mesh->vertices.push_back({(n + corner[i]) * h, n, uv[i], glm::vec4(1.0f)});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + k);
    }
    return mesh;
}

// One quad in the xy plane facing -z (towards a camera on the -z side).
MeshPtr quadFacingMinusZ(float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "quad";
    const float h = size * 0.5f;
    const glm::vec3 n(0, 0, -1);
    // cross(b - a, c - a) = cross(+y, +x) = -z
    mesh->vertices = {{{-h, -h, 0}, n, {0, 1}, glm::vec4(1)},
                      {{-h, h, 0}, n, {0, 0}, glm::vec4(1)},
                      {{h, h, 0}, n, {1, 0}, glm::vec4(1)},
                      {{h, -h, 0}, n, {1, 1}, glm::vec4(1)}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

MaterialPtr material(glm::vec4 color, TexturePtr texture = nullptr) {
    return std::make_shared<Material>("test", color, std::move(texture));
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = SdlWindow::create(
            {.title = "GlRendererTest", .width = kWidth, .height = kHeight, .vsync = false});
        if (!window_) WW_NO_GL_CONTEXT("no OpenGL 3.3 context can be created here");
        renderer_ = std::make_unique<GlRenderer>(*window_);
        ASSERT_TRUE(renderer_->ok());
        // Fixed, simple lighting so expected colours can be reasoned about.
        RenderSettings& s = renderer_->defaultSettings();
        s.fogDensity = 0.0f;
        Log::clearRecent();
    }

    // Drops every object: one engine exists at a time.
    void newScene() {
        engine_.reset();
        engine_ = std::make_unique<Engine>();
    }

    Camera& addCamera(glm::vec3 position, glm::vec3 target) {
        SceneObject& o = engine_->createObject("Camera");
        o.transform().setPosition(position);
        o.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
        Camera& c = o.addComponent<Camera>();
        c.clearColor = kSky;
        return c;
    }

    MeshRenderer& add(MeshPtr mesh, MaterialPtr mat, glm::vec3 position) {
        SceneObject& o = engine_->createObject(mesh ? mesh->name : "nothing");
        o.transform().setPosition(position);
        return o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }

    void render() {
        renderer_->render(*engine_);
        pixels_ = renderer_->readPixels(w_, h_);
    }

    glm::ivec4 pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is outside the " << w_ << "x" << h_ << " frame";
            return glm::ivec4(-1);
        }
        const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    glm::ivec4 centre() const { return pixel(w_ / 2, h_ / 2); }

    // Where a world point lands in the read-back image (top-down rows).
    glm::ivec2 project(const Camera& cam, glm::vec3 world) const {
        const glm::vec4 clip = cam.projection(float(w_) / float(h_)) * cam.view() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * float(w_)), int((0.5f - ndc.y * 0.5f) * float(h_))};
    }

    static constexpr glm::vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};
    static constexpr glm::ivec4 kSkyBytes{51, 102, 204, 255};

    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

void expectNear(glm::ivec4 actual, glm::ivec4 expected, int tolerance) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

// A scene that ends takes its meshes and textures off the GPU before the next
// scene's first frame uploads its own, so a switch never holds both.
TEST_F(GlRendererTest, TheFirstFrameOfASceneHoldsOnlyItsOwnMeshesAndTextures) {
    struct Case {
        const char* name;
        int objects;
    };
    const Case scenes[] = {{"Big", 6}, {"Small", 1}, {"Empty", 0}};
    for (const Case& c : scenes) {
        const int objects = c.objects;
        engine_->registerScene(c.name, [objects](Scene& scene) {
            SceneObject& cam = scene.create("Camera");
            const glm::vec3 eye(0, 0, -5);
            cam.transform().setPosition(eye);
            cam.transform().setRotation(glm::quatLookAtLH(glm::normalize(-eye), glm::vec3(0, 1, 0)));
            cam.addComponent<Camera>().clearColor = kSky;
            for (int i = 0; i < objects; ++i) {
                auto tex = std::make_shared<Texture>("t", 8, 8, glm::u8vec4(200, 100, 50, 255));
                SceneObject& o = scene.create("quad");
                o.transform().setPosition({-2.5f + i, 0, 0});
                o.addComponent<MeshRenderer>(quadFacingMinusZ(0.8f), material({1, 1, 1, 1}, tex));
            }
        });
    }
    for (const Case& c : {scenes[0], scenes[1], scenes[0], scenes[2], scenes[1]}) {
        SCOPED_TRACE(c.name);
        engine_->loadSceneNow(c.name);
        renderer_->render(*engine_);
        EXPECT_EQ(renderer_->lastFrame().gpuMeshes, c.objects);
        EXPECT_EQ(renderer_->lastFrame().gpuTextures, c.objects);
    }
}

TEST_F(GlRendererTest, DrawsALitCubeAgainstTheSky) {
    addCamera({0, 1.5f, -4}, {0, 0, 0});
    add(boxMesh(glm::vec3(1.5f)), material({0.9f, 0.1f, 0.1f, 1}), {0, 0, 0});
    render();

    EXPECT_EQ(w_, kWidth);
    EXPECT_EQ(h_, kHeight);
    const glm::ivec4 c = centre();
    EXPECT_GT(c.x, 110);
    EXPECT_LT(c.y, 60);
    EXPECT_LT(c.z, 60);
    for (glm::ivec2 corner :
         {glm::ivec2(1, 1), glm::ivec2(w_ - 2, 1), glm::ivec2(1, h_ - 2), glm::ivec2(w_ - 2, h_ - 2)})
        expectNear(pixel(corner.x, corner.y), kSkyBytes, 2);
    EXPECT_TRUE(renderer_->lastFrame().cameraFound);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
    EXPECT_FALSE(Log::contains("GL error"));
}

TEST_F(GlRendererTest, CullsBackFacesUnlessTheMaterialIsDoubleSided) {
    struct Case {
        const char* name;
        float yawDegrees;  // 0: the quad's front faces the camera
        bool doubleSided;
        bool visible;
    };
    for (const Case& c : {Case{"front", 0, false, true}, Case{"back", 180, false, false},
                          Case{"back, double-sided", 180, true, true}}) {
        SCOPED_TRACE(c.name);
        newScene();
        addCamera({0, 0, -3}, {0, 0, 0});
        auto mat = material({1, 1, 1, 1});
        mat->unlit = true;
        mat->doubleSided = c.doubleSided;
        add(quadFacingMinusZ(2), mat, {0, 0, 0})
            .object()
            .transform()
            .setLocalEulerDegrees({0, c.yawDegrees, 0});
        render();
        if (c.visible)
            expectNear(centre(), {255, 255, 255, 255}, 2);
        else
            expectNear(centre(), kSkyBytes, 2);
    }
}

TEST_F(GlRendererTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    addCamera({0, 0, -3}, {0, 0, 0});
    auto mat = material({1, 1, 1, 1});
    mat->unlit = true;
    MeshRenderer& r = add(quadFacingMinusZ(2), mat, {0, 0, 0});
    r.setEnabled(false);
    render();
    expectNear(centre(), kSkyBytes, 2);

    r.setEnabled(true);
    r.object().setActive(false);
    render();
    expectNear(centre(), kSkyBytes, 2);

    r.object().setActive(true);
    render();
    expectNear(centre(), {255, 255, 255, 255}, 2);
}

TEST_F(GlRendererTest, ChangingASharedMaterialsTextureRepaintsEveryObjectUsingIt) {
    Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
    auto white = std::make_shared<Texture>("white", 4, 4, glm::u8vec4(255, 255, 255, 255));
    auto shared = material({1, 1, 1, 1}, white);
    shared->unlit = true;
    add(quadFacingMinusZ(1.5f), shared, {-1.2f, 0, 0});
    add(quadFacingMinusZ(1.5f), shared, {1.2f, 0, 0});

    render();
    const glm::ivec2 left = project(cam, {-1.2f, 0, 0}), right = project(cam, {1.2f, 0, 0});
    expectNear(pixel(left.x, left.y), {255, 255, 255, 255}, 2);
    expectNear(pixel(right.x, right.y), {255, 255, 255, 255}, 2);

    shared->setMainTexture(std::make_shared<Texture>("blue", 4, 4, glm::u8vec4(0, 0, 255, 255)));
    render();
    expectNear(pixel(left.x, left.y), {0, 0, 255, 255}, 2);
    expectNear(pixel(right.x, right.y), {0, 0, 255, 255}, 2);

    // Repainting the pixels of the texture in use, with a new revision.
    Texture& tex = *shared->mainTexture();
    for (int y = 0; y < tex.height; ++y)
        for (int x = 0; x < tex.width; ++x) tex.setPixel(x, y, {0, 255, 0, 255});
    ++tex.revision;
    render();
    expectNear(pixel(left.x, left.y), {0, 255, 0, 255}, 2);
    expectNear(pixel(right.x, right.y), {0, 255, 0, 255}, 2);
}

// Far away, a texture shows the mean of its texels, whatever its size: every
// mip level is there (an incomplete chain samples black), odd edges included.
TEST_F(GlRendererTest, AFarTextureShowsTheMeanOfItsTexels) {
    for (glm::ivec2 size : {glm::ivec2(64, 64), glm::ivec2(48, 20), glm::ivec2(33, 17)}) {
        newScene();
        Camera& cam = addCamera({0, 0, -40}, {0, 0, 0});
        auto checker = std::make_shared<Texture>("checker", size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                checker->setPixel(x, y,
                                  (x + y) % 2 ? glm::u8vec4(255, 255, 255, 255) : glm::u8vec4(0, 0, 0, 255));
        auto mat = material({1, 1, 1, 1}, checker);
        mat->unlit = true;
        add(quadFacingMinusZ(0.4f), mat, {0, 0, 0});

        render();

        const glm::ivec2 at = project(cam, {0, 0, 0});
        expectNear(pixel(at.x, at.y), {128, 128, 128, 255}, 16);
    }
}

TEST_F(GlRendererTest, ABoxShadowsTheFloorUnderIt) {
    RenderSettings& s = renderer_->defaultSettings();
    s.sunDirection = {0.0f, -1.0f, 0.0f};
    Camera& cam = addCamera({0, 6, -6}, {0, 0, 0});
    add(boxMesh({20, 0.2f, 20}), material({0.5f, 0.5f, 0.5f, 1}), {0, -0.1f, 0});
    add(boxMesh({1.5f, 1.5f, 1.5f}), material({0.8f, 0.8f, 0.8f, 1}), {0, 2, 0});
    render();

    const glm::ivec2 under = project(cam, {0, 0, 0}), open = project(cam, {3, 0, 0});
    const glm::ivec4 shadowed = pixel(under.x, under.y), lit = pixel(open.x, open.y);
    EXPECT_LT(shadowed.x + 40, lit.x) << "shadowed " << shadowed.x << " vs lit " << lit.x;
    EXPECT_GT(shadowed.x, 20) << "ambient light still reaches the shadow";
    EXPECT_GT(renderer_->lastFrame().shadowDrawCalls, 0);

    // Without shadows the same spot is as bright as the open floor.
    s.shadows = false;
    render();
    EXPECT_NEAR(pixel(under.x, under.y).x, pixel(open.x, open.y).x, 4);
}

// A diagonal shadow edge on the floor, seen from close above: where it
// crosses each row (to a fraction of a pixel), how far those crossings stray
// from a straight line (stair steps of the shadow map's texels), and how
// wide the band between shadow and light is.
struct ShadowEdge {
    double wobble = 0.0;  // RMS distance of the crossings from their fitted line, pixels
    double width = 0.0;   // pixels of a row between 10 % and 90 % of the way to the light, on average
    int shadowed = 0, lit = 0;
    int speckles = 0;  // pixels of the open floor darker than it: shadow acne
};

class ShadowEdgeTest : public GlRendererTest {
protected:
    // A plank a metre over a 30 m floor, turned 30 degrees, the sun at 45
    // degrees: its shadow's edge runs diagonally through the frame.
    ShadowEdge measure(RenderQuality quality) {
        renderer_->setQuality(quality);
        newScene();
        renderer_->defaultSettings().sunDirection = {1.0f, -1.0f, 0.0f};
        addCamera({1, 1.5f, -0.01f}, {1, 0, 0});
        add(boxMesh({30, 0.2f, 30}), material({0.6f, 0.6f, 0.6f, 1}), {0, -0.1f, 0});
        MeshRenderer& plank = add(boxMesh({2, 0.1f, 4}), material({0.8f, 0.8f, 0.8f, 1}), {-1, 1, 0});
        plank.object().transform().setLocalEulerDegrees({0, 30, 0});
        render();

        ShadowEdge e;
        e.shadowed = pixel(20, h_ / 2).x;
        e.lit = pixel(w_ - 20, h_ / 2).x;
        const double mid = (e.shadowed + e.lit) * 0.5;
        const double band = (e.lit - e.shadowed) * 0.1;
        std::vector<glm::dvec2> crossings;
        int between = 0;
        for (int y = h_ / 4; y < 3 * h_ / 4; ++y) {
            bool crossed = false;
            for (int x = 1; x < w_; ++x) {
                const int a = pixel(x - 1, y).x, b = pixel(x, y).x;
                if (b > e.shadowed + band && b < e.lit - band) ++between;
                if (!crossed && a < mid && b >= mid) {
                    crossings.push_back({x - 1 + (mid - a) / (b - a), y});
                    crossed = true;
                }
            }
        }
        e.width = static_cast<double>(between) / (h_ / 2);
        for (int y = 0; y < h_; ++y)
            for (int x = w_ - 40; x < w_; ++x) e.speckles += pixel(x, y).x < e.lit - 6;
        e.wobble = wobble(crossings);
        return e;
    }

    static double wobble(const std::vector<glm::dvec2>& p) {
        if (p.size() < 10) return 1e9;
        glm::dvec2 mean(0.0);
        for (const auto& q : p) mean += q;
        mean /= static_cast<double>(p.size());
        double syy = 0.0, sxy = 0.0;
        for (const auto& q : p) {
            syy += (q.y - mean.y) * (q.y - mean.y);
            sxy += (q.x - mean.x) * (q.y - mean.y);
        }
        const double slope = sxy / syy;
        double sum = 0.0;
        for (const auto& q : p) {
            const double d = q.x - (mean.x + slope * (q.y - mean.y));
            sum += d * d;
        }
        return std::sqrt(sum / static_cast<double>(p.size()));
    }
};

TEST_F(ShadowEdgeTest, HighQualityShadowEdgesAreSmoothAndSoft) {
    const ShadowEdge low = measure(RenderQuality::low);
    const ShadowEdge high = measure(RenderQuality::high);
    SCOPED_TRACE(testing::Message() << "low: wobble " << low.wobble << " px, width " << low.width << " px, "
                                    << low.shadowed << ".." << low.lit << "; high: wobble " << high.wobble
                                    << " px, width " << high.width << " px, " << high.shadowed << ".."
                                    << high.lit);
    for (const ShadowEdge& e : {low, high}) {
        EXPECT_GT(e.lit, e.shadowed + 40) << "a clear shadow either way";
        EXPECT_EQ(e.speckles, 0) << "and no acne on the open floor";
    }
    EXPECT_GT(low.wobble, 0.6) << "the texels' stair steps show at low quality";
    EXPECT_LT(high.wobble, 0.5 * low.wobble) << "a straight edge at high quality";
    EXPECT_GE(high.width, 2.0) << "the edge fades over a few pixels";
    EXPECT_FALSE(Log::contains("GL error"));
}

TEST_F(GlRendererTest, StillShadowsAreReusedAndAMovedCasterMovesItsShadow) {
    renderer_->defaultSettings().sunDirection = {0.0f, -1.0f, 0.0f};
    Camera& cam = addCamera({0, 6, -6}, {0, 0, 0});
    add(boxMesh({20, 0.2f, 20}), material({0.5f, 0.5f, 0.5f, 1}), {0, -0.1f, 0});
    MeshRenderer& box = add(boxMesh({1.5f, 1.5f, 1.5f}), material({0.8f, 0.8f, 0.8f, 1}), {0, 2, 0});
    for (int i = 0; i < 3; ++i) render();
    EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 0) << "nothing moved: the shadow map is reused";
    const glm::ivec2 here = project(cam, {0, 0, 0}), there = project(cam, {3, 0, 0});
    EXPECT_LT(pixel(here.x, here.y).x + 40, pixel(there.x, there.y).x);

    box.object().transform().setPosition({3, 2, 0});
    render();
    EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 2) << "the floor again, then the moved box";
    EXPECT_LT(pixel(there.x, there.y).x + 40, pixel(here.x, here.y).x);

    for (int i = 0; i < 2; ++i) render();
    EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 0);
    EXPECT_LT(pixel(there.x, there.y).x + 40, pixel(here.x, here.y).x);
    EXPECT_FALSE(Log::contains("GL error"));
}

// An idle mechanic breathes: the highest caster in the scene bobs by a few
// centimetres every frame. Only it is drawn again into the shadow map, not
// every still caster under it.
TEST_F(GlRendererTest, ACasterBobbingAtTheTopOfTheSceneRedrawsOnlyItsOwnShadow) {
    renderer_->defaultSettings().sunDirection = {0.0f, -1.0f, 0.0f};
    Camera& cam = addCamera({0, 6, -6}, {0, 0, 0});
    add(boxMesh({20, 0.2f, 20}), material({0.5f, 0.5f, 0.5f, 1}), {0, -0.1f, 0});
    add(boxMesh({1.0f, 1.0f, 1.0f}), material({0.8f, 0.8f, 0.8f, 1}), {2, 1, 2});
    MeshRenderer& mover = add(boxMesh({1.0f, 1.0f, 1.0f}), material({0.8f, 0.8f, 0.8f, 1}), {0, 2.7f, 0});
    render();
    const glm::ivec2 under = project(cam, {0, 0, 0}), open = project(cam, {-2, 0, -1});
    for (int i = 1; i <= GlRenderer::kStillAfterFrames + 6; ++i) {
        mover.object().transform().setPosition({0, 2.7f + 0.01f * static_cast<float>(i % 4), 0});
        render();
        if (i <= GlRenderer::kStillAfterFrames) continue;  // the others are not known to stand still yet
        SCOPED_TRACE(i);
        EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 1) << "the mover alone";
        EXPECT_LT(pixel(under.x, under.y).x + 40, pixel(open.x, open.y).x) << "and its shadow is there";
    }
    EXPECT_FALSE(Log::contains("GL error"));
}

// A caster that moves every frame leaves no shadow behind where it was, and
// the shadow of a caster that stands still stays put meanwhile.
TEST_F(GlRendererTest, AShadowFollowsACasterMovingEveryFrameAndLeavesNoTrail) {
    renderer_->defaultSettings().sunDirection = {0.0f, -1.0f, 0.0f};
    Camera& cam = addCamera({0, 6, -6}, {0, 0, 0});
    add(boxMesh({20, 0.2f, 20}), material({0.5f, 0.5f, 0.5f, 1}), {0, -0.1f, 0});
    add(boxMesh({1.0f, 1.0f, 1.0f}), material({0.8f, 0.8f, 0.8f, 1}), {0, 2, 2});
    MeshRenderer& mover = add(boxMesh({1.0f, 1.0f, 1.0f}), material({0.8f, 0.8f, 0.8f, 1}), {-4.5f, 2, 0});
    render();
    const glm::ivec2 still = project(cam, {0, 0, 2}), open = project(cam, {0, 0, -1.5f});
    auto lit = [&](glm::ivec2 p) { return static_cast<int>(pixel(p.x, p.y).x); };
    for (float x = -3.0f; x <= 3.0f; x += 1.5f) {
        mover.object().transform().setPosition({x, 2, 0});
        render();
        SCOPED_TRACE(x);
        const glm::ivec2 under = project(cam, {x, 0, 0}), before = project(cam, {x - 1.5f, 0, 0});
        EXPECT_LT(lit(under) + 40, lit(open)) << "the shadow is under the caster";
        EXPECT_NEAR(lit(before), lit(open), 6) << "and gone from where it was";
        EXPECT_LT(lit(still) + 40, lit(open)) << "the still caster's shadow stays";
    }
    EXPECT_FALSE(Log::contains("GL error"));
}

// A scene that stands still is drawn once and its picture kept; anything
// that changes the picture draws it afresh.
TEST_F(GlRendererTest, AStillSceneKeepsItsPictureUntilSomethingInItChanges) {
    Camera& cam = addCamera({0, 0, -3}, {0, 0, 0});
    auto tint = material({1, 1, 1, 1}, std::make_shared<Texture>("t", 2, 2, glm::u8vec4(255, 255, 255, 255)));
    tint->unlit = true;
    MeshRenderer& r = add(quadFacingMinusZ(2), tint, {0, 0, 0});
    for (int i = 0; i < 3; ++i) render();
    EXPECT_TRUE(renderer_->lastFrame().sceneReused);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 1) << "the counts are the kept picture's";
    expectNear(centre(), {255, 255, 255, 255}, 2);

    const auto changes = std::vector<std::function<void()>>{
        [&] {
            tint->setColor({0, 1, 0, 1});
        },
        [&] {
            tint->mainTexture()->rgba.assign(16, 128);
            ++tint->mainTexture()->revision;
        },
        [&] {
            r.object().transform().setPosition({5, 0, 0});
        },
        [&] {
            cam.clearColor = {1, 0, 0, 1};
        },
    };
    const glm::ivec4 expected[] = {{0, 255, 0, 255}, {0, 128, 0, 255}, kSkyBytes, {255, 0, 0, 255}};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        render();
        EXPECT_FALSE(renderer_->lastFrame().sceneReused);
        render();
        render();
        EXPECT_TRUE(renderer_->lastFrame().sceneReused);
        expectNear(centre(), expected[i], 2);
    }
}

// While the camera stands still the picture of what did not change is kept
// and only the changes are drawn over it: a moving caster and its shadow, a
// blinking light, glass in front of them. Every such frame must be the one
// that drawing everything gives.
TEST_F(GlRendererTest, AFrameOverTheKeptPictureIsTheFrameDrawnWhole) {
    renderer_->defaultSettings().sunDirection = {-0.4f, -0.8f, 0.45f};
    Camera& cam = addCamera({0, 6, -7}, {0, 0, 0});
    add(boxMesh({20, 0.2f, 20}), material({0.5f, 0.5f, 0.5f, 1}), {0, -0.1f, 0});
    add(boxMesh({1.0f, 2.0f, 1.0f}), material({0.8f, 0.7f, 0.6f, 1}), {2.5f, 1, 1.5f});
    MeshRenderer& mover = add(boxMesh({0.8f, 1.6f, 0.8f}), material({0.2f, 0.6f, 0.9f, 1}), {-3, 0.8f, 0});
    auto blinking = material({1, 0, 0, 1});
    // Both partly hidden behind the still box: drawn over the kept picture,
    // they need its depths.
    add(boxMesh({0.4f, 0.4f, 0.4f}), blinking, {2.9f, 0.2f, 2.6f});
    auto glass = material({0.6f, 1.0f, 0.6f, 0.4f});
    glass->transparent = true;
    add(quadFacingMinusZ(1.5f), glass, {2.2f, 1.2f, 3.2f});

    // Draws a frame over the kept picture and the same frame whole; whether
    // the first was drawn over the kept picture.
    int frame = 0;
    const auto step = [&](glm::vec3 moverAt) {
        SCOPED_TRACE(frame);
        mover.object().transform().setPosition(moverAt);
        blinking->setColor(frame++ % 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
        renderer_->setKeepStillObjects(true);
        render();
        const std::vector<std::uint8_t> kept = pixels_;
        const bool wasKept = renderer_->lastFrame().stillKept;
        renderer_->setKeepStillObjects(false);
        render();
        EXPECT_FALSE(renderer_->lastFrame().stillKept);
        std::size_t differing = 0;
        for (std::size_t p = 0; p < kept.size(); ++p) differing += kept[p] != pixels_[p];
        EXPECT_EQ(differing, 0u);
        return wasKept;
    };
    // Objects count as still once they held their pose for a few frames
    // (each step draws two); the next two steps find the same ones still,
    // and the one after is the first drawn over the kept picture.
    const int firstKept = (GlRenderer::kStillAfterFrames + 1) / 2 + 2;
    for (int i = 0; i < firstKept + 4; ++i)
        EXPECT_EQ(step({-3.0f + 0.5f * float(i % 6), 0.8f, 0.3f * float(i % 3)}), i >= firstKept) << i;
    // Beside the glass the mover's rectangle touches it: the glass leaves the
    // kept picture, which takes two frames to make again, and stays out of
    // it while the mover goes to and fro.
    EXPECT_FALSE(step({2.4f, 0.8f, 2.2f}));
    EXPECT_FALSE(step({2.4f, 0.8f, 2.4f}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(step({i % 2 ? 2.4f : -1.0f, 0.8f, 2.0f + 0.1f * float(i)})) << i;
    // Physics moves a body only on its own steps, so it rests for a frame
    // now and then: it stays among the changes, and the picture is not made
    // again each time.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(step({i / 2 % 2 ? 2.4f : -1.0f, 0.8f, 2.5f + 0.1f * float(i / 2)})) << i;

    renderer_->setKeepStillObjects(true);
    cam.object().transform().setPosition({0.5f, 6, -7});
    render();
    EXPECT_FALSE(renderer_->lastFrame().stillKept) << "a camera that moved sees a new picture";
    EXPECT_FALSE(Log::contains("GL error"));
}

TEST_F(GlRendererTest, TransparentObjectsBlendAfterOpaqueOnesWhateverTheirOrder) {
    addCamera({0, 0, -5}, {0, 0, 0});
    auto glass = material({1, 0, 0, 0.5f});
    glass->unlit = true;
    glass->transparent = true;
    auto wall = material({1, 1, 1, 1});
    wall->unlit = true;
    add(quadFacingMinusZ(1), glass, {0, 0, 0});  // created first, nearer the camera
    add(quadFacingMinusZ(4), wall, {0, 0, 1});
    render();
    expectNear(centre(), {255, 128, 128, 255}, 3);
}

// An occluder the camera makes see-through by lowering its material's
// alpha at run time blends over what is behind it, and its shadow stays.
TEST_F(GlRendererTest, AMaterialFadedAtRunTimeDrawsSeeThrough) {
    addCamera({0, 0, -5}, {0, 0, 0});
    auto fading = material({1, 0, 0, 1});
    fading->unlit = true;
    auto wall = material({1, 1, 1, 1});
    wall->unlit = true;
    add(quadFacingMinusZ(1), fading, {0, 0, 0});
    add(quadFacingMinusZ(4), wall, {0, 0, 1});
    render();
    expectNear(centre(), {255, 0, 0, 255}, 3);

    fading->setColor({1, 0, 0, 0.5f});
    render();
    expectNear(centre(), {255, 128, 128, 255}, 3);
}

TEST_F(GlRendererTest, MaterialResponseUnderNoLight) {
    // With no sun and no ambient light, only what a material emits or shows
    // unlit reaches the camera.
    RenderSettings& s = renderer_->defaultSettings();
    s.sunIntensity = 0.0f;
    s.skyAmbient = s.groundAmbient = glm::vec3(0.0f);
    struct Case {
        const char* name;
        bool unlit;
        glm::vec3 emission;
        glm::ivec4 expected;
    };
    for (const Case& c : {Case{"lit", false, glm::vec3(0), {0, 0, 0, 255}},
                          Case{"unlit", true, glm::vec3(0), {204, 102, 51, 255}},
                          Case{"emissive", false, glm::vec3(0, 0.6f, 0), {0, 153, 0, 255}}}) {
        SCOPED_TRACE(c.name);
        newScene();
        addCamera({0, 0, -3}, {0, 0, 0});
        auto m = material({0.8f, 0.4f, 0.2f, 1});
        m->unlit = c.unlit;
        m->emission = c.emission;
        add(quadFacingMinusZ(2), m, {0, 0, 0});
        render();
        expectNear(centre(), c.expected, 3);
    }
}

TEST_F(GlRendererTest, GlossierMaterialsShowAStrongerHighlight) {
    // The sun shines from behind the camera straight onto a grey quad, so its
    // centre reflects the highlight's peak: 0.6 × glossiness of the sunlight.
    RenderSettings& s = renderer_->defaultSettings();
    s.sunDirection = {0, 0, 1};
    s.sunColor = glm::vec3(1.0f);
    s.sunIntensity = 0.8f;
    s.skyAmbient = s.groundAmbient = glm::vec3(0.0f);
    struct Case {
        float glossiness;
        int low, high;  // expected red channel at the centre
    };
    // Matte: 0.5 × 0.8 of diffuse light only. Glossy (per-pixel highlight):
    // plus 0.6 × 0.8. In between the highlight is taken per vertex and its
    // peak between the corners comes out lower, but it still shows.
    for (const Case& c : {Case{0.0f, 99, 105}, Case{0.3f, 112, 150}, Case{1.0f, 220, 228}}) {
        SCOPED_TRACE(c.glossiness);
        newScene();
        addCamera({0, 0, -3}, {0, 0, 0});
        auto m = material({0.5f, 0.5f, 0.5f, 1});
        m->glossiness = c.glossiness;
        add(quadFacingMinusZ(2), m, {0, 0, 0});
        render();
        EXPECT_GE(centre().x, c.low);
        EXPECT_LE(centre().x, c.high);
    }
}

TEST_F(GlRendererTest, FogFadesFarObjectsTowardsTheSky) {
    renderer_->defaultSettings().fogDensity = 0.01f;
    Camera& cam = addCamera({0, 0, 0}, {0, 0, 1});
    auto black = material({0, 0, 0, 1});
    black->unlit = true;
    add(quadFacingMinusZ(1), black, {-0.6f, 0, 4});
    add(quadFacingMinusZ(30), black, {15, 0, 120});
    render();
    const glm::ivec2 nearPx = project(cam, {-0.6f, 0, 4}), farPx = project(cam, {15, 0, 120});
    const glm::ivec4 nearC = pixel(nearPx.x, nearPx.y), farC = pixel(farPx.x, farPx.y);
    EXPECT_LT(nearC.z, 15);
    EXPECT_GT(farC.z, 100);  // about 76% fog at 120 m
    EXPECT_LT(farC.z, kSkyBytes.z);
}

TEST_F(GlRendererTest, BrokenSceneDataIsSkippedAndLoggedOnce) {
    addCamera({0, 0, -3}, {0, 0, 0});
    add(nullptr, material({1, 1, 1, 1}), {0, 0, 0});
    add(std::make_shared<Mesh>(), material({1, 1, 1, 1}), {0, 0, 0});
    auto badIndices = std::make_shared<Mesh>(*quadFacingMinusZ(1));
    badIndices->name = "bad-indices";
    badIndices->indices.push_back(99);
    badIndices->indices.push_back(0);
    badIndices->indices.push_back(1);
    add(badIndices, material({1, 0, 0, 1}), {0, 0, 0});
    auto badTexture = std::make_shared<Texture>();
    badTexture->name = "bad-texture";
    badTexture->width = 64;
    badTexture->height = 64;  // and no pixels
    auto unlitWhite = material({1, 1, 1, 1}, badTexture);
    unlitWhite->unlit = true;
    add(quadFacingMinusZ(2), unlitWhite, {0, 0, 0.5f});
    // No material at all: drawn with the default white one.
    add(quadFacingMinusZ(1), nullptr, {2, 0, 0.5f});

    for (int i = 0; i < 3; ++i) render();
    expectNear(centre(), {255, 255, 255, 255}, 2);  // the bad texture reads as white
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 2);
    int indexLines = 0, textureLines = 0;
    for (const std::string& line : Log::recent()) {
        indexLines += line.find("bad-indices") != std::string::npos;
        textureLines += line.find("bad-texture") != std::string::npos;
    }
    EXPECT_EQ(indexLines, 1);
    EXPECT_EQ(textureLines, 1);
    EXPECT_FALSE(Log::contains("GL error"));
}

TEST_F(GlRendererTest, ScreenshotWritesAPngOfTheWindow) {
    addCamera({0, 1.5f, -4}, {0, 0, 0});
    add(boxMesh(glm::vec3(1.5f)), material({0.9f, 0.1f, 0.1f, 1}), {0, 0, 0});
    render();

    char dirTemplate[] = "/tmp/ww-shot-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::filesystem::path dir = dirTemplate;
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(renderer_->screenshot(path));

    int w = 0, h = 0, channels = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Same pixels as the read-back, top row first.
    const auto at = [&](int x, int y) {
        const stbi_uc* p = png + (static_cast<std::size_t>(y) * w + x) * 4;
        return glm::ivec4(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(w / 2, h / 2), centre());
    EXPECT_EQ(at(0, 0), pixel(0, 0));
    stbi_image_free(png);

    EXPECT_FALSE(renderer_->screenshot((dir / "missing" / "frame.png").string()));
    EXPECT_TRUE(Log::contains("missing/frame.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ww
