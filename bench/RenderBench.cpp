// Frame cost of the GL renderer at 1280x720 against a bare draw of the same
// triangles with one plain lit shader, in the same run and the same context.
// The scene is garage-sized: a floor, three walls and 40 rounded props (a
// quarter of them glossy), about 20,000 triangles in 44 draws. Every frame
// ends with glFinish, so the time is the rasteriser's work and not just
// command submission. The renderer is timed on a still scene (its shadow map
// of still casters is reused) and with one prop moving, as the mechanic
// moves in play.
//
// Run under Xvfb (or with DISPLAY unset, on SDL's offscreen driver), e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" ww_bench --benchmark_filter=Render
// and with LP_NUM_THREADS=2 for a small machine's llvmpipe.

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A UV sphere; triangles face outwards as Mesh.h defines (clockwise on screen).
ww::MeshPtr sphere(int rings, int segments) {
    auto mesh = std::make_shared<ww::Mesh>();
    mesh->name = "sphere";
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            mesh->vertices.push_back({n * 0.5f, n, {float(s) / float(segments), float(r) / float(rings)}, glm::vec4(1)});
        }
    }
    const auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            for (std::uint32_t i : {a, b, c, a, c, d}) mesh->indices.push_back(i);
        }
    return mesh;
}

// A flat grid facing +y (or, rotated, a wall), `cells` × `cells` quads.
ww::MeshPtr grid(float size, int cells) {
    auto mesh = std::make_shared<ww::Mesh>();
    mesh->name = "grid";
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const glm::vec2 t(float(x) / float(cells), float(z) / float(cells));
            mesh->vertices.push_back({{(t.x - 0.5f) * size, 0, (t.y - 0.5f) * size}, {0, 1, 0}, t, glm::vec4(1)});
        }
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // cross(+z, +x) = +y: this order faces up.
            const std::uint32_t a = at(x, z), b = at(x, z + 1), c = at(x + 1, z + 1), d = at(x + 1, z);
            for (std::uint32_t i : {a, b, c, a, c, d}) mesh->indices.push_back(i);
        }
    return mesh;
}

// The bare comparison: one program, N·L plus a constant ambient, no texture,
// no shadows, no fog, drawn in scene order.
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

struct BareMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

class Bench {
public:
    static Bench* get() {
        static std::unique_ptr<Bench> bench = create();
        return bench.get();
    }

    // A frame of the renderer; with `moving`, one prop has moved since the
    // last frame, as the mechanic does in play, so its shadow is redrawn.
    void rendererFrame(bool moving = false) {
        if (moving) {
            phase_ += 0.05f;
            renderers_[10]->object().transform().setPosition({std::sin(phase_) * 3.0f, 1.0f, 2.0f});
        }
        renderer_->render(*engine_);
        glFinish();
    }

    void bareFrame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const glm::ivec2 size = window_->drawableSize();
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glClearColor(0.55f, 0.7f, 0.85f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        const glm::mat4 viewProj = camera_->projection(float(size.x) / float(size.y)) * camera_->view();
        glUniform3f(toSun_, -0.35f / 1.0f, 0.85f, -0.4f);
        for (std::size_t i = 0; i < renderers_.size(); ++i) {
            const ww::MeshRenderer& r = *renderers_[i];
            const glm::mat4 model = r.object().transform().localToWorld();
            const glm::mat4 mvp = viewProj * model;
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
            glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normal));
            const glm::vec4 c = r.material->color();
            glUniform3f(color_, c.x, c.y, c.z);
            glBindVertexArray(bare_[i].vao);
            glDrawElements(GL_TRIANGLES, bare_[i].count, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }

    int triangles() const { return triangles_; }
    int draws() const { return static_cast<int>(renderers_.size()); }
    const ww::GlFrameStats& stats() const { return renderer_->lastFrame(); }

    ~Bench() {
        for (BareMesh& m : bare_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        if (program_) glDeleteProgram(program_);
        renderer_.reset();
        window_.reset();
        engine_.reset();
    }

private:
    static std::unique_ptr<Bench> create() {
        auto b = std::unique_ptr<Bench>(new Bench());
        b->engine_ = std::make_unique<ww::Engine>();
        b->window_ = ww::SdlWindow::create({.title = "RenderBench", .width = kWidth, .height = kHeight, .vsync = false});
        if (!b->window_) return nullptr;
        b->renderer_ = std::make_unique<ww::GlRenderer>(*b->window_);
        if (!b->renderer_->ok() || !b->buildBare()) return nullptr;
        b->buildScene();
        return b;
    }

    static GLuint compile(GLenum stage, const char* src) {
        const GLuint s = glCreateShader(stage);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        return ok ? s : 0;
    }

    bool buildBare() {
        const GLuint vs = compile(GL_VERTEX_SHADER, kBareVertex), fs = compile(GL_FRAGMENT_SHADER, kBareFragment);
        if (!vs || !fs) return false;
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        mvp_ = glGetUniformLocation(program_, "uMvp");
        normalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
        color_ = glGetUniformLocation(program_, "uColor");
        toSun_ = glGetUniformLocation(program_, "uToSun");
        return ok != 0;
    }

    void add(const ww::MeshPtr& mesh, glm::vec4 color, glm::vec3 position, glm::vec3 euler, glm::vec3 scale,
             float glossiness = 0.3f) {
        ww::SceneObject& o = engine_->createObject(mesh->name);
        o.transform().setPosition(position);
        o.transform().setLocalEulerDegrees(euler);
        o.transform().setLocalScale(scale);
        auto material = std::make_shared<ww::Material>("prop", color);
        material->glossiness = glossiness;
        renderers_.push_back(&o.addComponent<ww::MeshRenderer>(mesh, material));
        triangles_ += static_cast<int>(mesh->triangleCount());

        BareMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(ww::Vertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ww::Vertex),
                              reinterpret_cast<const void*>(offsetof(ww::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ww::Vertex),
                              reinterpret_cast<const void*>(offsetof(ww::Vertex, normal)));
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(mesh->indices.size());
        bare_.push_back(m);
    }

    void buildScene() {
        ww::SceneObject& cam = engine_->createObject("Camera");
        const glm::vec3 eye(0, 5, -11), target(0, 0.5f, 3);
        cam.transform().setPosition(eye);
        cam.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
        camera_ = &cam.addComponent<ww::Camera>();

        const auto floor = grid(24, 20), wall = grid(24, 8), ball = sphere(16, 15);
        add(floor, {0.55f, 0.55f, 0.58f, 1}, {0, 0, 0}, {0, 0, 0}, glm::vec3(1));
        add(wall, {0.75f, 0.72f, 0.65f, 1}, {0, 6, 12}, {-90, 0, 0}, glm::vec3(1));
        add(wall, {0.7f, 0.72f, 0.75f, 1}, {-12, 6, 0}, {0, 0, -90}, glm::vec3(1));
        add(wall, {0.7f, 0.72f, 0.75f, 1}, {12, 6, 0}, {0, 0, 90}, glm::vec3(1));
        for (int i = 0; i < 40; ++i) {
            const float x = -9.0f + 2.0f * float(i % 10), z = -2.0f + 3.0f * float(i / 10);
            const float s = 0.8f + 0.15f * float(i % 4);
            const glm::vec4 c(0.3f + 0.07f * float(i % 10), 0.25f + 0.15f * float(i % 3), 0.6f - 0.1f * float(i % 5), 1);
            add(ball, c, {x, s * 0.5f, z}, {0, 0, 0}, glm::vec3(s), i % 4 == 0 ? 0.9f : 0.3f);  // some car paint
        }
    }

    std::unique_ptr<ww::Engine> engine_;
    std::unique_ptr<ww::SdlWindow> window_;
    std::unique_ptr<ww::GlRenderer> renderer_;
    ww::Camera* camera_ = nullptr;
    std::vector<ww::MeshRenderer*> renderers_;
    std::vector<BareMesh> bare_;
    GLuint program_ = 0;
    GLint mvp_ = -1, normalMatrix_ = -1, color_ = -1, toSun_ = -1;
    int triangles_ = 0;
    float phase_ = 0.0f;
};

void RenderBareLitDraw(benchmark::State& state) {
    Bench* b = Bench::get();
    if (!b) return state.SkipWithError("no OpenGL 3.3 context");
    b->bareFrame();
    for (auto _ : state) b->bareFrame();
    state.counters["triangles"] = b->triangles();
    state.counters["draws"] = b->draws();
}
BENCHMARK(RenderBareLitDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: a still scene (the shadow map of still casters is reused);
// arg 1: one prop moves every frame (its shadow is drawn over a copy).
void RenderGlRendererFrame(benchmark::State& state) {
    Bench* b = Bench::get();
    if (!b) return state.SkipWithError("no OpenGL 3.3 context");
    const bool moving = state.range(0) != 0;
    b->rendererFrame(moving);
    for (auto _ : state) b->rendererFrame(moving);
    state.counters["triangles"] = b->stats().triangles;
    state.counters["draws"] = b->stats().drawCalls;
    state.counters["shadow_draws"] = b->stats().shadowDrawCalls;
}
BENCHMARK(RenderGlRendererFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both, alternating within each iteration so they share the machine's state;
// the iteration time is the renderer's, `ratio` = renderer / bare.
void RenderRatioToBareDraw(benchmark::State& state) {
    Bench* b = Bench::get();
    if (!b) return state.SkipWithError("no OpenGL 3.3 context");
    const bool moving = state.range(0) != 0;
    b->bareFrame();
    b->rendererFrame(moving);
    double bare = 0.0, renderer = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b->bareFrame();
        const auto t1 = Clock::now();
        b->rendererFrame(moving);
        const auto t2 = Clock::now();
        const double r = std::chrono::duration<double>(t2 - t1).count();
        bare += std::chrono::duration<double>(t1 - t0).count();
        renderer += r;
        state.SetIterationTime(r);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1000.0 * bare / n;
    state.counters["renderer_ms"] = 1000.0 * renderer / n;
    state.counters["ratio"] = bare > 0.0 ? renderer / bare : 0.0;
}
BENCHMARK(RenderRatioToBareDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
