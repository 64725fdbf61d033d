// Frame cost of the GL renderer on the game's own scenes at 1280x720, each
// against a bare twin measured in the same run, alternating within every
// iteration so both see the same machine state. `ratio` = renderer / bare.
// The bare twin keeps nothing between frames, so the scene pairs also draw
// the same frame with the renderer keeping nothing (setKeepStillObjects
// off): `whole_ratio` = that / bare, like for like; `kept_gain` = that /
// the renderer, what the kept picture of unchanged objects saves. `moving`
// is the share of frames whose camera moved: in a moving view nothing is
// kept and the two ratios agree.
//
//   GameplayGarageFrame/turning  the headline: level 15 (the busiest) in the
//                        garage, objective dialog closed, HUD up, while the
//                        player turns the view (right stick held): every
//                        frame a new picture, as while walking. The whole
//                        frame (shadows, textures, transparency, UI) against
//                        a bare draw of the same mesh renderers with the
//                        same matrices, frustum-culled the same way, in one
//                        plain lit shader (N·L plus ambient, the material's
//                        colour), without textures, shadows, fog, sorting,
//                        transparency or UI.
//   GameplayGarageFrame/still  the same with the camera standing still, as
//                        while the mechanic idles, works on a car or a
//                        dialog is open: the renderer draws over the kept
//                        picture of what did not change; its `ratio` is
//                        mostly that gain, `whole_ratio` the honest pair.
//   GameplayGarageFrame/high  the still garage at high quality (soft
//                        shadows, 4x multisampling, trilinear textures, sRGB
//                        light; nothing kept while multisampling) against
//                        the same bare draw: what high costs.
//   GameplayDriveFrame   the same level on its test drive, the car driven
//                        round in a circle (throttle and steering held), the
//                        chase camera following it.
//   GameplayUiPass       the HUD's UI pass alone against a bare
//                        textured-quad draw of the same quads (one sample per
//                        quad pixel, white for plain panels, one draw per run
//                        of quads sharing a texture; no fills, no glyph
//                        coverage).
//   MenuFrame            the main menu (garage behind its buttons), against
//                        the same bare scene draw.
//
// Between iterations the game advances one frame of 1/60 s (not timed), so
// the mechanic's idle animation and every moving thing move as in play. Each
// timed frame ends with glFinish: the time is the rasteriser's work, not
// just command submission. The buffers are not swapped.
//
// LP_NUM_THREADS must be set before the GL context exists, so the figures
// for a small machine come from a second run (see `make bench`):
//   xvfb-run -a -s "-screen 0 1280x720x24" ww_bench --benchmark_filter='Gameplay|Menu'
//   LP_NUM_THREADS=2 xvfb-run -a ... ww_bench --benchmark_filter='Gameplay|Menu'

#include "BenchMain.h"
#include "PlayLevel.h"
#include "level/LevelHandler.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/gl/GlResourceCache.h"
#include "platform/backends/gl/GlSceneMath.h"
#include "platform/backends/gl/GlUiPass.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIBinding.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;

enum class View { none, garage, drive, menu };

const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() { vNormal = uNormalMatrix * aNormal; gl_Position = uMvp * vec4(aPosition, 1.0); }
)";
const char* kBareFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uToSun;
out vec4 outColor;
void main() { outColor = vec4(uColor * (0.35 + 0.8 * max(dot(normalize(vNormal), uToSun), 0.0)), 1.0); }
)";
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x * uViewScale.x - 1.0, 1.0 - aPosition.y * uViewScale.y, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";
const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

GLuint compile(GLenum stage, const char* src) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

GLuint link(const char* vertex, const char* fragment) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
}

// Culled as the renderer culls.
using ww::gl::scene::transformBounds;

bool outside(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    for (const glm::vec4& p : {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}) {
        const glm::vec3 v(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0.0f) return true;
    }
    return false;
}

struct BareMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    glm::vec3 lo{0.0f}, hi{0.0f};
};

struct QuadVertex {
    glm::vec2 position, uv;
    glm::vec4 color;
};

class Bench {
public:
    // Made on first use, torn down when the run ends (BenchMain.h).
    static Bench* get() {
        static std::unique_ptr<Bench> bench;
        static const bool made = [] {
            bench = create();
            ::bench::atEnd([] { bench.reset(); });
            return true;
        }();
        (void)made;
        return bench.get();
    }

    // Puts the game in `view`; false when the scene did not get there.
    bool enter(View view) {
        if (view == view_) return true;
        view_ = View::none;
        renderers_.clear();
        MyGameConstants::resetForNewRun();
        if (view == View::menu) {
            engine_->loadSceneNow("MainMenu");
            play(120);
        } else if (!bench::playIntoLevel(*engine_, bench::kBusiestLevel, view == View::drive)) {
            return false;
        }
        renderers_ = engine_->findAll<ww::MeshRenderer>();
        view_ = view;
        return true;
    }

    void advance() { engine_->frame(kFrame); }
    // The camera's pose moved since the last call.
    bool cameraMoved() {
        const ww::Camera* camera = ww::Camera::main();
        if (!camera) return false;
        const glm::mat4 pose = camera->object().transform().localToWorld();
        const bool moved = pose != lastCameraPose_;
        lastCameraPose_ = pose;
        return moved;
    }
    // Throttle and right steering held: the car drives round in a circle.
    void drive(bool on) {
        for (ww::Key k : {ww::Key::W, ww::Key::D}) {
            if (on)
                engine_->input().pressKey(k);
            else
                engine_->input().releaseKey(k);
        }
    }
    void setKeepStill(bool keep) { renderer_->setKeepStillObjects(keep); }
    void setQuality(ww::RenderQuality q) { renderer_->setQuality(q); }
    void setResolution(int percent) { renderer_->setSceneResolution(percent); }
    // Swings the view to and fro with the right stick, as a player looking
    // round the garage: the camera turns every frame, about the view the
    // other garage frames show. `on` false lets go.
    void swing(bool on) {
        engine_->input().setGamepadConnected(on);
        const float stick = on ? ((swingFrame_++ / 40) % 2 == 0 ? 0.35f : -0.35f) : 0.0f;
        if (!on) swingFrame_ = 0;
        engine_->input().setGamepadAxis(ww::GamepadAxis::RightX, stick);
    }

    void rendererFrame() {
        renderer_->render(*engine_);
        glFinish();
    }

    void bareFrame() {
        ww::Camera* camera = ww::Camera::main();
        if (!camera) return;
        const glm::ivec2 size = window_->drawableSize();
        beginBare(size, camera->clearColor);
        const glm::mat4 viewProj = camera->projection(float(size.x) / float(size.y)) * camera->view();
        for (ww::MeshRenderer* r : renderers_) {
            if (!r->mesh) continue;
            const BareMesh& m = bareMesh(*r->mesh);
            const glm::mat4 model = r->object().transform().localToWorld();
            glm::vec3 lo, hi;
            transformBounds(model, m.lo, m.hi, lo, hi);
            if (m.count == 0 || outside(viewProj, lo, hi)) continue;
            const glm::mat4 mvp = viewProj * model;
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
            glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normal));
            const glm::vec4 c = r->material ? r->material->color() : glm::vec4(1.0f);
            glUniform3f(color_, c.x, c.y, c.z);
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }

    const ww::UIDrawList& buildUi() {
        ui_ = engine_->service<ww::UISystem>().buildDrawList(engine_->input().windowSize());
        return ui_;
    }

    void uiFrame() {
        clearForUi();
        ww::GlFrameStats stats;
        uiPass_.draw(ui_, glm::vec2(kWidth, kHeight), window_->drawableSize(), uiCache_, stats);
        uiCache_.endFrame();
        glFinish();
    }

    void bareUiFrame() {
        clearForUi();
        quads_.clear();
        textures_.clear();
        for (const ww::UIQuad& q : ui_.quads) {
            if (q.max.x <= q.min.x || q.max.y <= q.min.y || !(q.color.w > 0.0f)) continue;
            const GLuint t = q.font      ? uiCache_.fontAtlas(*q.font)
                             : q.texture ? uiCache_.texture(q.texture)
                                         : uiCache_.white();
            const glm::vec4 c(glm::vec3(q.color) * q.color.w, q.color.w);
            quads_.push_back({q.min, q.uvMin, c});
            quads_.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c});
            quads_.push_back({q.max, q.uvMax, c});
            quads_.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c});
            textures_.push_back(t);
        }
        drawBareQuads();
        glFinish();
    }

    int uiQuads() const { return static_cast<int>(textures_.size()); }
    // UI quad area in screens: the share of the pass's cost that is fill.
    double uiArea() const {
        double area = 0.0;
        for (std::size_t i = 0; i < quads_.size(); i += 4) {
            const glm::vec2 d = quads_[i + 2].position - quads_[i].position;
            area += double(d.x) * double(d.y);
        }
        return area / (double(kWidth) * double(kHeight));
    }
    const ww::GlFrameStats& stats() const { return renderer_->lastFrame(); }

    ~Bench() {
        for (auto& [mesh, m] : bare_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteBuffers(1, &quadEbo_);
        if (program_) glDeleteProgram(program_);
        if (quadProgram_) glDeleteProgram(quadProgram_);
        engine_.reset();
        renderer_.reset();
        window_.reset();
        ww::Prefs::uninstall();
    }

private:
    Bench() = default;

    static std::unique_ptr<Bench> create() {
        ww::Log::setConsoleLevel(ww::Log::Level::warn);  // the game's own info lines would drown the table
        auto b = std::unique_ptr<Bench>(new Bench());
        b->window_ = ww::SdlWindow::create(
            {.title = "RenderBench", .width = kWidth, .height = kHeight, .vsync = false, .resizable = false});
        if (!b->window_) return nullptr;
        b->renderer_ = std::make_unique<ww::GlRenderer>(*b->window_);
        if (!b->renderer_->ok() || !b->uiPass_.init() || !b->buildPrograms()) return nullptr;
        b->renderer_->setUiSource([](ww::Engine& e, ww::UIDrawList& list) {
            list = e.service<ww::UISystem>().buildDrawList(e.input().windowSize());
        });
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        b->engine_ = std::make_unique<ww::Engine>();
        b->engine_->input().setWindowSize({float(kWidth), float(kHeight)});
        scenes::registerGameScenes(*b->engine_);
        return b;
    }

    void play(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
    }

    bool buildPrograms() {
        program_ = link(kBareVertex, kBareFragment);
        quadProgram_ = link(kQuadVertex, kQuadFragment);
        if (!program_ || !quadProgram_) return false;
        mvp_ = glGetUniformLocation(program_, "uMvp");
        normalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
        color_ = glGetUniformLocation(program_, "uColor");
        toSun_ = glGetUniformLocation(program_, "uToSun");
        quadScale_ = glGetUniformLocation(quadProgram_, "uViewScale");
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glGenBuffers(1, &quadEbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        const auto attrib = [](GLuint index, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attrib(0, 2, offsetof(QuadVertex, position));
        attrib(1, 2, offsetof(QuadVertex, uv));
        attrib(2, 4, offsetof(QuadVertex, color));
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i < 4096; ++i)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(i * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        return true;
    }

    const BareMesh& bareMesh(const ww::Mesh& mesh) {
        auto [it, fresh] = bare_.try_emplace(&mesh);
        BareMesh& m = it->second;
        if (!fresh) return m;
        if (mesh.vertices.empty() || mesh.indices.empty()) return m;
        m.lo = m.hi = mesh.vertices.front().position;
        for (const ww::Vertex& v : mesh.vertices) {
            m.lo = glm::min(m.lo, v.position);
            m.hi = glm::max(m.hi, v.position);
        }
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ww::Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ww::Vertex),
                              reinterpret_cast<const void*>(offsetof(ww::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ww::Vertex),
                              reinterpret_cast<const void*>(offsetof(ww::Vertex, normal)));
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(mesh.indices.size());
        return m;
    }

    void beginBare(glm::ivec2 size, glm::vec4 sky) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glClearColor(sky.x, sky.y, sky.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        glUniform3f(toSun_, -0.35f, 0.85f, -0.4f);
    }

    void clearForUi() {
        const glm::ivec2 size = window_->drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.3f, 0.35f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void drawBareQuads() {
        if (textures_.empty()) return;
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(QuadVertex)),
                     quads_.data(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(quadProgram_);
        glUniform2f(quadScale_, 2.0f / float(kWidth), 2.0f / float(kHeight));
        glActiveTexture(GL_TEXTURE0);
        for (std::size_t first = 0; first < textures_.size();) {
            std::size_t end = first + 1;
            while (end < textures_.size() && textures_[end] == textures_[first]) ++end;
            glBindTexture(GL_TEXTURE_2D, textures_[first]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
            first = end;
        }
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    std::unique_ptr<ww::SdlWindow> window_;
    std::unique_ptr<ww::GlRenderer> renderer_;
    std::unique_ptr<ww::Engine> engine_;
    View view_ = View::none;
    int swingFrame_ = 0;
    glm::mat4 lastCameraPose_{0.0f};
    std::vector<ww::MeshRenderer*> renderers_;
    std::unordered_map<const ww::Mesh*, BareMesh> bare_;
    GLuint program_ = 0, quadProgram_ = 0, quadVao_ = 0, quadVbo_ = 0, quadEbo_ = 0;
    GLint mvp_ = -1, normalMatrix_ = -1, color_ = -1, toSun_ = -1, quadScale_ = -1;
    ww::gl::ResourceCache uiCache_;
    ww::gl::UiPass uiPass_;
    ww::UIDrawList ui_;
    std::vector<QuadVertex> quads_;
    std::vector<GLuint> textures_;
};

double lpThreads() {
    const char* n = std::getenv("LP_NUM_THREADS");
    return n && *n ? std::atof(n) : 0.0;  // 0: llvmpipe's default, one per core
}

// Runs `bare`, `whole` (when given) and `ours` in turn every iteration,
// after `between` (untimed); the iteration time is ours.
void pair(benchmark::State& state, const std::function<void()>& between, const std::function<void()>& ours,
          const std::function<void()>& bare, const std::function<void()>& whole = {}) {
    between();
    bare();
    if (whole) whole();
    ours();
    double oursTotal = 0.0, bareTotal = 0.0, wholeTotal = 0.0;
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    for (auto _ : state) {
        between();
        const auto t0 = Clock::now();
        bare();
        const auto t1 = Clock::now();
        if (whole) whole();
        const auto t2 = Clock::now();
        ours();
        const auto t3 = Clock::now();
        bareTotal += seconds(t0, t1);
        wholeTotal += seconds(t1, t2);
        oursTotal += seconds(t2, t3);
        state.SetIterationTime(seconds(t2, t3));
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms"] = 1000.0 * oursTotal / n;
    state.counters["bare_ms"] = 1000.0 * bareTotal / n;
    state.counters["fps"] = oursTotal > 0.0 ? n / oursTotal : 0.0;
    state.counters["ratio"] = bareTotal > 0.0 ? oursTotal / bareTotal : 0.0;
    state.counters["lp_threads"] = lpThreads();
    if (whole) {
        state.counters["whole_ms"] = 1000.0 * wholeTotal / n;
        state.counters["whole_ratio"] = bareTotal > 0.0 ? wholeTotal / bareTotal : 0.0;
        state.counters["kept_gain"] = oursTotal > 0.0 ? wholeTotal / oursTotal : 0.0;
    }
}

void sceneFrame(benchmark::State& state, View view, ww::RenderQuality quality, bool swing = false) {
    Bench* b = Bench::get();
    if (!b) return state.SkipWithError("no OpenGL 3.3 context");
    if (!b->enter(view)) return state.SkipWithError("the scene did not reach its view");
    b->setQuality(quality);
    double kept = 0.0, frames = 0.0, moving = 0.0;
    const auto between = [b, swing, view, &moving] {
        if (swing) b->swing(true);
        if (view == View::drive) b->drive(true);
        b->advance();
        moving += b->cameraMoved() ? 1.0 : 0.0;
    };
    const auto ours = [b, &kept, &frames] {
        b->rendererFrame();
        kept += b->stats().stillKept || b->stats().sceneReused ? 1.0 : 0.0;
        frames += 1.0;
    };
    const auto whole = [b] {
        b->setKeepStill(false);
        b->rendererFrame();
        b->setKeepStill(true);
    };
    pair(
        state, between, ours, [b] { b->bareFrame(); }, whole);
    if (swing) b->swing(false);
    b->drive(false);
    // The share of frames drawn over a kept picture (of what stood still, or the whole scene).
    state.counters["kept"] = frames > 0.0 ? kept / frames : 0.0;
    state.counters["moving"] = frames > 0.0 ? moving / (frames + 1.0) : 0.0;
    state.counters["draws"] = b->stats().drawCalls;
    state.counters["triangles"] = b->stats().triangles;
    state.counters["ui_quads"] = b->stats().uiQuads;
    state.counters["ui_draws"] = b->stats().uiBatches;
    state.counters["shadow_draws"] = b->stats().shadowDrawCalls;
    b->setQuality(ww::RenderQuality::low);
}

void GameplayGarageFrame(benchmark::State& state, ww::RenderQuality quality) {
    sceneFrame(state, View::garage, quality);
}

void GameplayGarageTurning(benchmark::State& state) {
    sceneFrame(state, View::garage, ww::RenderQuality::low, true);
}
void GameplayDriveFrame(benchmark::State& state) { sceneFrame(state, View::drive, ww::RenderQuality::low); }
void MenuFrame(benchmark::State& state) { sceneFrame(state, View::menu, ww::RenderQuality::low); }

// The turning garage with the scene at state.range(0) per cent of the
// window, stretched to it, against the same frame at 100 %: `ratio` is the
// step's cost in the renderer's own terms (ResolutionGovernor's Step::cost).
void GameplayResolution(benchmark::State& state) {
    Bench* b = Bench::get();
    if (!b) return state.SkipWithError("no OpenGL 3.3 context");
    if (!b->enter(View::garage)) return state.SkipWithError("the scene did not reach its view");
    const int percent = static_cast<int>(state.range(0));
    const auto between = [b] {
        b->swing(true);
        b->advance();
    };
    const auto at = [b](int p) {
        return [b, p] {
            b->setResolution(p);
            b->rendererFrame();
        };
    };
    pair(state, between, at(percent), at(100));
    b->swing(false);
    b->setResolution(100);
}

void GameplayUiPass(benchmark::State& state) {
    Bench* b = Bench::get();
    if (!b) return state.SkipWithError("no OpenGL 3.3 context");
    if (!b->enter(View::garage)) return state.SkipWithError("the scene did not reach its view");
    const auto between = [b] {
        b->advance();
        b->buildUi();
    };
    pair(
        state, between, [b] { b->uiFrame(); }, [b] { b->bareUiFrame(); });
    state.counters["ui_quads"] = b->uiQuads();
    state.counters["ui_screens"] = b->uiArea();
}

// The still views first: after the turning one the camera takes a while to settle.
BENCHMARK_CAPTURE(GameplayGarageFrame, still, ww::RenderQuality::low)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(GameplayGarageFrame, high, ww::RenderQuality::high)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(GameplayGarageTurning)
    ->Name("GameplayGarageFrame/turning")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(GameplayResolution)
    ->Arg(50)
    ->Arg(60)
    ->Arg(70)
    ->Arg(85)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(GameplayUiPass)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(GameplayDriveFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
