#include "platform/backends/gl/GlRenderer.h"

#include "platform/backends/gl/GlOffscreenTarget.h"
#include "platform/backends/gl/GlResourceCache.h"
#include "platform/backends/gl/GlScenePass.h"
#include "platform/backends/gl/GlUiPass.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UIDrawList.h"

#include "platform/backends/gl/GlApi.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

namespace ww {

namespace {

// What the player sees when the scene has no camera: dark, but plainly not
// a hung black window.
constexpr float kNoCameraGrey = 0.12f;

// Samples per pixel at high quality: 4 smooths edges well; more costs a
// software rasteriser memory bandwidth for little to see.
constexpr int kMsaaSamples = 4;

const char* glErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

}  // namespace

struct GlRenderer::Impl {
    explicit Impl(SdlWindow& w) : window(w) {}

    SdlWindow& window;
    gl::ResourceCache cache;
    std::uint64_t sceneGeneration = 0;  // the engine's, when last drawn
    gl::ScenePass scene;
    gl::UiPass ui;
    gl::OffscreenTarget msaa;
    // The last picture of a scene that stood still (see drawScene).
    gl::OffscreenTarget still;
    // The scene drawn below the window's resolution, before it is stretched.
    gl::OffscreenTarget small;
    int resolution = 100;
    std::optional<ResolutionGovernor> governor;
    std::chrono::steady_clock::time_point lastSwap{};
    std::uint64_t sceneSeen = 0;
    std::uint64_t stillKey = 0, lastKey = 0;
    bool stillValid = false;
    GlFrameStats stillStats;
    bool keepStillObjects = true;
    RenderQuality quality = RenderQuality::low;
    bool ok = false;
    RenderSettings defaults;
    UiSource uiSource;
    UIDrawList uiList;
    GlFrameStats stats;
    std::set<GLenum> reportedErrors;

    void drawScene(Engine& engine, const Camera& camera, glm::ivec2 drawable);
    glm::ivec2 sceneSize(glm::ivec2 drawable) const {
        if (resolution >= 100) return drawable;
        const auto scaled = [&](int pixels) { return std::max(1, (pixels * resolution + 50) / 100); };
        return {scaled(drawable.x), scaled(drawable.y)};
    }
    // The scene, drawn at the bottom left of the window's buffer at `scene`
    // pixels, stretched over all of it: copied out first, as a blit within
    // one framebuffer must not overlap itself.
    void stretch(glm::ivec2 scene, glm::ivec2 drawable) {
        if (!small.ensure(scene, 0)) return;
        small.copyFrom(0);
        small.stretchTo(0, drawable);
    }
    void followFrameTime();

    void checkErrors() {
        for (int i = 0; i < 16; ++i) {  // bounded: a lost context may report forever
            const GLenum e = glGetError();
            if (e == GL_NO_ERROR) return;
            if (reportedErrors.insert(e).second)
                Log::error("Renderer: GL error ", glErrorName(e), " (0x", std::hex, e, std::dec,
                           ") during a frame; further ones of this kind are not logged");
        }
    }
};

// A scene that shows the same picture two frames running (a menu, a paused
// game) is kept: later frames copy it instead of drawing it again, which on
// a software rasteriser is most of the frame. The key covers everything the
// picture depends on (camera, lighting, each object's mesh, pose and
// material), so any change draws afresh.
void GlRenderer::Impl::drawScene(Engine& engine, const Camera& camera, glm::ivec2 drawable) {
    const SceneLighting* lighting = engine.service<RenderRegistry>().lighting();
    const RenderSettings& settings = lighting ? lighting->settings : defaults;
    const std::uint64_t key = scene.prepare(engine, camera, settings, drawable, cache);
    if (keepStillObjects && stillValid && key == stillKey) {
        still.copyTo(0);
        stats = stillStats;
        stats.shadowDrawCalls = 0;
        stats.sceneReused = true;
        return;
    }
    // Not keeping: drawn whole, and what is kept left for when keeping is on again.
    const bool keep = keepStillObjects && key == lastKey && still.ensure(drawable, 0);
    if (keepStillObjects) {
        lastKey = key;
        stillValid = false;
    }
    const bool multisample = quality == RenderQuality::high && msaa.ensure(drawable, kMsaaSamples);
    // Drawn into the window as ever and copied from there: drawing into a
    // buffer of another pixel format would make a software rasteriser
    // compile every shader again.
    scene.draw(camera, settings, drawable, multisample ? msaa.framebuffer() : 0,
               keepStillObjects && !multisample, cache, stats);
    if (multisample) msaa.copyTo(0);
    if (!keep) return;
    still.copyFrom(0);
    stillKey = key;
    stillValid = true;
    stillStats = stats;
}

GlRenderer::GlRenderer(SdlWindow& window) : impl_(std::make_unique<Impl>(window)) {
    window.makeCurrent();
    impl_->ok = impl_->scene.init() && impl_->ui.init();
    if (!impl_->ok) Log::error("Renderer: not usable on ", window.glRenderer(), "; frames are only cleared");
    impl_->checkErrors();
}

GlRenderer::~GlRenderer() {
    // GL objects die with the context, which must still be current here.
    impl_->window.makeCurrent();
}

bool GlRenderer::ok() const { return impl_->ok; }

void GlRenderer::setUiSource(UiSource source) { impl_->uiSource = std::move(source); }

void GlRenderer::setQuality(RenderQuality quality) {
    Impl& m = *impl_;
    m.quality = quality;
    const bool high = quality == RenderQuality::high;
    m.scene.setHighQuality(high);
    m.cache.setHighQuality(high);
    m.stillValid = false;
    if (!high) m.msaa.release();
}

RenderQuality GlRenderer::quality() const { return impl_->quality; }

void GlRenderer::setKeepStillObjects(bool keep) { impl_->keepStillObjects = keep; }

bool GlRenderer::softwareRasteriser(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "gdi generic"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

RenderSettings& GlRenderer::defaultSettings() { return impl_->defaults; }

const GlFrameStats& GlRenderer::lastFrame() const { return impl_->stats; }

void GlRenderer::present(Engine& engine) {
    render(engine);
    if (impl_->governor) {
        if (engine.sceneGeneration() != impl_->sceneSeen) impl_->governor->sceneChanged();
        impl_->sceneSeen = engine.sceneGeneration();
        impl_->followFrameTime();
    }
    impl_->window.swap();
    impl_->lastSwap = std::chrono::steady_clock::now();
}

// The busy time ends when the frame is drawn: on a software rasteriser the
// wait here is the drawing itself, which the swap would wait for anyway.
void GlRenderer::Impl::followFrameTime() {
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (lastSwap == std::chrono::steady_clock::time_point{}) return;
    const double busy = std::chrono::duration<double>(now - lastSwap).count();
    if (!governor->frame(busy)) return;
    const int was = resolution;
    resolution = governor->percent();
    Log::info("Renderer: the scene now draws at ", resolution, " % of the window (was ", was,
              " %; frames took ", std::lround(governor->lastReason() * 10000.0) / 10.0, " ms)");
}

const std::vector<ResolutionGovernor::Step>& GlRenderer::resolutionSteps() {
    // 85 % measured dearer than the whole picture (the stretch costs more
    // than the pixels it saves) and 70 % saved little; 60 and 50 pay.
    static const std::vector<ResolutionGovernor::Step> steps{{100, 1.0}, {60, 0.73}, {50, 0.68}};
    return steps;
}

void GlRenderer::setSceneResolution(int percent) {
    impl_->resolution = std::clamp(percent, 50, 100);
    impl_->governor.reset();
    if (impl_->resolution == 100) impl_->small.release();
}

int GlRenderer::sceneResolution() const { return impl_->resolution; }

void GlRenderer::setAutoResolution(bool on) {
    if (!on) {
        impl_->governor.reset();
        return;
    }
    impl_->governor.emplace(resolutionSteps());
    impl_->resolution = impl_->governor->percent();
}

void GlRenderer::render(Engine& engine) {
    Impl& m = *impl_;
    m.stats = GlFrameStats{};
    if (engine.sceneGeneration() != m.sceneGeneration) {
        m.sceneGeneration = engine.sceneGeneration();
        m.cache.collect();
    }
    const glm::ivec2 drawable = m.window.drawableSize();
    const glm::vec2 windowSize(m.window.windowSize());

    Camera* camera = m.ok ? Camera::main() : nullptr;
    m.stats.cameraFound = camera != nullptr;
    if (camera) {
        const glm::ivec2 scene = m.sceneSize(drawable);
        m.drawScene(engine, *camera, scene);
        if (scene != drawable) m.stretch(scene, drawable);
    } else {
        m.stillValid = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        glDepthMask(GL_TRUE);
        glClearColor(kNoCameraGrey, kNoCameraGrey, kNoCameraGrey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (m.ok && m.uiSource) {
        m.uiList.quads.clear();
        m.uiSource(engine, m.uiList);
        m.ui.draw(m.uiList, windowSize, drawable, m.cache, m.stats);
    }
    m.cache.endFrame();
    m.stats.gpuTextures = static_cast<int>(m.cache.textureCount());
    m.stats.gpuMeshes = static_cast<int>(m.cache.meshCount());
    m.checkErrors();
}

std::vector<std::uint8_t> GlRenderer::readPixels(int& width, int& height) {
    const glm::ivec2 size = impl_->window.drawableSize();
    width = size.x;
    height = size.y;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    impl_->checkErrors();
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    for (std::size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    return topDown;
}

bool GlRenderer::screenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> pixels = readPixels(w, h);
    if (!writePng(pngPath, w, h, pixels)) return false;
    Log::info("Screenshot: ", w, "x", h, " written to ", pngPath);
    return true;
}

}  // namespace ww
