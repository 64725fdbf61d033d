#include "platform/backends/gl/GlScenePass.h"

#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/gl/GlSceneMath.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace ww::gl {

namespace {

// Both stages are prefixed with the variant's #defines (TEXTURED, UNLIT,
// SHADOWED, VERTEX_COLORS, GLOSSY, DOUBLE_SIDED, and for high quality
// SOFT_SHADOWS and SRGB).
//
// SRGB: colours and texels are authored as sRGB; they are decoded, lit in
// linear light and encoded again, so an unlit surface keeps its colour and a
// lit one falls off as light does. The uniforms of colours (ambient, fog,
// emission) come decoded from the CPU; the ambient is taken as authored in
// sRGB, so a shadow is as deep as at low quality, while the sun adds in
// linear light. Without SRGB everything is lit as it is.
//
// On a software rasteriser every varying and every per-pixel instruction
// costs across the whole screen, so what changes slowly over a surface is
// worked out per vertex: fog, the fading of shadows with distance, ambient
// and sun diffuse light (exact on flat faces, which most of a garage is),
// and the highlight of matte materials. Glossy materials (glossiness above
// 0.5: paint, chrome) keep a per-pixel highlight, which a vertex cannot
// sample. Only the shadow test and the texture are per pixel everywhere.
// The fragment stage has no branches: a SIMD rasteriser runs both sides.
//
// FOLDED (single-sided, matte, lit: most of a garage's pixels): the vertex
// also folds the fog into the light, so a pixel does one multiply-add per
// channel (two more with a shadow) instead of the whole lighting sum.
// Interpolating the products instead of the factors changes a pixel only
// where two factors vary across one triangle together: a matte highlight or
// a curved face, seen through fog.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform float uFogDensity;    // already scaled for exp2
uniform vec3 uSunDirection;   // towards the sun
uniform float uShininess;
uniform float uSpecular;
#ifdef FOLDED
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform vec3 uSunColor;
uniform vec3 uAmbientMid;
uniform vec3 uAmbientSlope;
// The colour is albedo × vLit + vAdd (+ sunlight × uSunColor × (albedo ×
// vSun.x + vSun.y) with a shadow test), fog included.
out vec3 vLit;
out vec3 vAdd;
#ifdef SHADOWED
out vec2 vSun;
#endif
#else
// x: sun diffuse factor; y: normal.y; z: share of the surface colour that
// the fog leaves; w: highlight × diffuse factor. Double-sided materials also
// get the back face's diffuse and highlight factors.
out vec4 vLight;
#endif
#ifdef DOUBLE_SIDED
out vec2 vBack;
#endif
#ifdef GLOSSY
out vec3 vNormal;
out vec3 vHalf;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef VERTEX_COLORS
out vec4 vColor;
#endif
#ifdef SHADOWED
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec2 uShadowFade;     // distance where shadows start fading, 1 / fading length
out vec4 vShadow;             // xyz: shadow-map position; w: shadow weight after fading
#endif

float highlight(float x) {
    // Schlick's stand-in for pow(x, shininess): one division, no exp/log.
    x = max(x, 0.0);
    return uSpecular * x / (uShininess - uShininess * x + x);
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    float len = length(n);
    n = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
    vec3 toCamera = uCameraPosition - world.xyz;
    float dist = length(toCamera);
    float f = dist * uFogDensity;
    float ndl = dot(n, uSunDirection);
    vec3 h = normalize(uSunDirection + toCamera / max(dist, 1e-6));
    float nh = dot(n, h);
#ifdef FOLDED
    float keep = exp2(-f * f);
    float diffuse = max(ndl, 0.0);
    float shine = highlight(nh) * diffuse;
    vec3 ambient = uAmbientMid + uAmbientSlope * n.y;
    vec3 fogged = uEmission * keep + uFogColor * (1.0 - keep);
#ifdef SHADOWED
    vLit = ambient * keep;
    vAdd = fogged;
    vSun = vec2(diffuse, shine) * keep;
#else
    vLit = (ambient + uSunColor * diffuse) * keep;
    vAdd = uSunColor * (shine * keep) + fogged;
#endif
#else
    vLight = vec4(max(ndl, 0.0), n.y, exp2(-f * f), highlight(nh) * max(ndl, 0.0));
#endif
#ifdef DOUBLE_SIDED
    vBack = vec2(max(-ndl, 0.0), highlight(-nh) * max(-ndl, 0.0));
#endif
#ifdef GLOSSY
    vNormal = n;
    vHalf = h;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef VERTEX_COLORS
    vColor = aColor;
#endif
#ifdef SHADOWED
    // Looked up a little off the surface, along its normal: no shadow acne
    // on lit faces, at any slope.
    vShadow.xyz = (uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    vShadow.w = 1.0 - clamp((dist - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
#ifdef FOLDED
in vec3 vLit;
in vec3 vAdd;
#ifdef SHADOWED
in vec2 vSun;
#endif
#else
in vec4 vLight;
#endif
uniform vec4 uColor;          // straight alpha
uniform vec3 uEmission;
uniform vec3 uFogColor;
uniform vec3 uSunColor;
uniform vec3 uAmbientMid;     // ambient light on a vertical surface
uniform vec3 uAmbientSlope;   // added per unit of normal.y: sky above, ground below
#ifdef DOUBLE_SIDED
in vec2 vBack;
#endif
#ifdef GLOSSY
in vec3 vNormal;
in vec3 vHalf;
uniform vec3 uSunDirection;
uniform float uShininess;
uniform float uSpecular;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;   // premultiplied alpha
#endif
#ifdef VERTEX_COLORS
in vec4 vColor;
#endif
#ifdef SHADOWED
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#ifdef SOFT_SHADOWS
uniform float uShadowTexel;   // one texel of the shadow map, in its 0..1 coordinates
#endif
out vec4 outColor;            // straight alpha; only the transparent pass blends

#ifdef SRGB
vec3 decode(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 encode(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
#else
vec3 decode(vec3 c) { return c; }
vec3 encode(vec3 c) { return c; }
#endif

#ifdef SHADOWED
// The share of sunlight that reaches the fragment.
float sunlight() {
#ifdef NO_TEXTURE_BORDER
    // What a border colour at the far plane would give: outside the map
    // nothing is known to shade.
    if (clamp(vShadow.xy, 0.0, 1.0) != vShadow.xy) return 1.0;
#endif
    vec3 at = vec3(vShadow.xy, min(vShadow.z, 1.0));
#ifdef SOFT_SHADOWS
    // Nine bilinear compares a texel apart: a tent over 4x4 texels, so the
    // edge fades over a few centimetres instead of stepping texel by texel.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, at + vec3(vec2(x, y) * uShadowTexel, 0.0));
    lit *= 1.0 / 9.0;
#else
    // One bilinear compare: 2x2 texels of percentage-closer filtering.
    float lit = texture(uShadowMap, at);
#endif
    // The border reads as lit, and so does anything beyond the map's far end.
    return 1.0 - uShadowStrength * vShadow.w * (1.0 - lit);
}
#endif

void main() {
    vec4 tint = uColor;
#ifdef VERTEX_COLORS
    tint *= vColor;
#endif
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    vec3 albedo = decode(tint.rgb * (texel.rgb / max(texel.a, 1e-5)));
    float alpha = tint.a * texel.a;
#else
    vec3 albedo = decode(tint.rgb);
    float alpha = tint.a;
#endif
#if defined(FOLDED)
#ifdef SHADOWED
    vec3 color = albedo * vLit + vAdd + uSunColor * (sunlight() * (albedo * vSun.x + vSun.y));
#else
    vec3 color = albedo * vLit + vAdd;
#endif
    outColor = vec4(encode(color), alpha);
#else
#ifdef UNLIT
    vec3 color = albedo + uEmission;
#else
#ifdef DOUBLE_SIDED
    float side = gl_FrontFacing ? 1.0 : -1.0;
#else
    const float side = 1.0;  // back faces are culled
#endif
    vec3 ambient = uAmbientMid + uAmbientSlope * (vLight.y * side);
#ifdef GLOSSY
    // A tight highlight falls off within a few hundredths of its peak: the
    // interpolated vectors must be unit length again.
    vec3 n = normalize(vNormal) * side;
    float ndl = max(dot(n, uSunDirection), 0.0);
    float x = max(dot(n, normalize(vHalf)), 0.0);
    float shine = uSpecular * x / (uShininess - uShininess * x + x) * ndl;
#elif defined(DOUBLE_SIDED)
    float ndl = gl_FrontFacing ? vLight.x : vBack.x;
    float shine = gl_FrontFacing ? vLight.w : vBack.y;
#else
    float ndl = vLight.x;
    float shine = vLight.w;
#endif
#ifdef SHADOWED
    float sun = sunlight();
#else
    float sun = 1.0;
#endif
    vec3 color = albedo * (ambient + uSunColor * (ndl * sun)) + uSunColor * (shine * sun) + uEmission;
#endif
    outColor = vec4(encode(mix(uFogColor, color, vLight.z)), alpha);
#endif
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(
void main() {}
)";

// The six clip planes of a view-projection (a·x + b·y + c·z + d ≥ 0 inside).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool boxOutside(const std::array<glm::vec4, 6>& planes, glm::vec3 lo, glm::vec3 hi) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 v(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0.0f) return true;
    }
    return false;
}

using scene::finite;
using scene::Hasher;
using scene::hashMaterial;
using scene::hashSettings;
using scene::transformBounds;

const Material& defaultMaterial() {
    static const Material m("default");
    return m;
}

}  // namespace

ScenePass::~ScenePass() {
    for (ShadowMap* m : {&stillMap_, &frameMap_}) {
        if (m->fbo) glDeleteFramebuffers(1, &m->fbo);
        if (m->texture) glDeleteTextures(1, &m->texture);
    }
}

bool ScenePass::init() {
    const std::string depthVs = std::string(kShaderPrelude) + kDepthVertex;
    const std::string depthFs = std::string(kShaderPrelude) + kDepthFragment;
    if (!depth_.build("shadow", depthVs.c_str(), depthFs.c_str())) return false;
    depthMvp_ = depth_.uniform("uLightMvp");
    // The two every lit scene uses now, so a broken driver shows at start-up;
    // the others on first use.
    const bool ok = compile(0) && compile(kShadowed);
    glUseProgram(0);
    return ok && ensureShadowMaps(RenderSettings{}.shadowMapSize);
}

bool ScenePass::compile(int key) {
    Variant& v = variants_[key];
    if (v.tried) return v.program.ok();
    v.tried = true;
    std::string defines = kShaderPrelude;
    if (key & kTextured) defines += "#define TEXTURED\n";
    if (key & kUnlit) defines += "#define UNLIT\n";
    if (key & kShadowed) defines += "#define SHADOWED\n";
    if (key & kVertexColors) defines += "#define VERTEX_COLORS\n";
    if (key & kGlossy) defines += "#define GLOSSY\n";
    if (key & kDoubleSided) defines += "#define DOUBLE_SIDED\n";
    if (!(key & (kUnlit | kGlossy | kDoubleSided))) defines += "#define FOLDED\n";
    if (key & kHigh) defines += (key & kShadowed) ? "#define SRGB\n#define SOFT_SHADOWS\n" : "#define SRGB\n";
    const std::string vs = defines + kLitVertex, fs = defines + kLitFragment;
    if (!v.program.build("lit variant " + std::to_string(key), vs.c_str(), fs.c_str())) return false;
    const Program& p = v.program;
    v.model = p.uniform("uModel");
    v.normalMatrix = p.uniform("uNormalMatrix");
    v.viewProj = p.uniform("uViewProj");
    v.lightViewProj = p.uniform("uLightViewProj");
    v.normalOffset = p.uniform("uNormalOffset");
    v.color = p.uniform("uColor");
    v.emission = p.uniform("uEmission");
    v.shininess = p.uniform("uShininess");
    v.specular = p.uniform("uSpecular");
    v.sunDirection = p.uniform("uSunDirection");
    v.sunColor = p.uniform("uSunColor");
    v.ambientMid = p.uniform("uAmbientMid");
    v.ambientSlope = p.uniform("uAmbientSlope");
    v.cameraPosition = p.uniform("uCameraPosition");
    v.fogColor = p.uniform("uFogColor");
    v.fogDensity = p.uniform("uFogDensity");
    v.shadowStrength = p.uniform("uShadowStrength");
    v.shadowFade = p.uniform("uShadowFade");
    v.shadowTexel = p.uniform("uShadowTexel");
    p.use();
    glUniform1i(p.uniform("uTexture"), 0);
    glUniform1i(p.uniform("uShadowMap"), 1);
    current_ = key;
    return true;
}

ScenePass::Variant* ScenePass::use(int key) {
    if (!compile(key)) {
        // Logged when it failed to build; the plain lit program stands in.
        if (key == 0 || !compile(0)) return nullptr;
        key = 0;
    }
    Variant& v = variants_[key];
    if (key != current_) {
        v.program.use();
        current_ = key;
    }
    if (v.frameStamp != frameCount_) {
        v.frameStamp = frameCount_;
        const FrameUniforms& f = frame_;
        glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniformMatrix4fv(v.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
        glUniform1f(v.normalOffset, f.normalOffset);
        glUniform3fv(v.sunDirection, 1, glm::value_ptr(f.toSun));
        glUniform3fv(v.sunColor, 1, glm::value_ptr(f.sun));
        glUniform3fv(v.ambientMid, 1, glm::value_ptr(f.ambientMid));
        glUniform3fv(v.ambientSlope, 1, glm::value_ptr(f.ambientSlope));
        glUniform3fv(v.cameraPosition, 1, glm::value_ptr(f.eye));
        glUniform3fv(v.fogColor, 1, glm::value_ptr(f.fog));
        glUniform1f(v.fogDensity, f.fogDensity);
        glUniform1f(v.shadowStrength, f.shadowStrength);
        glUniform2fv(v.shadowFade, 1, glm::value_ptr(f.shadowFade));
        glUniform1f(v.shadowTexel, 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
    }
    return &v;
}

void ScenePass::gather(Engine& engine, const glm::mat4& viewProj, const glm::mat4& view,
                       ResourceCache& cache) {
    ++frameCount_;
    const auto planes = frustumPlanes(viewProj);
    for (MeshRenderer* r : engine.service<RenderRegistry>().renderers()) {
        if (!r->mesh || r->object().destroyRequested()) continue;
        const GpuMesh& gpu = cache.mesh(r->mesh);
        if (gpu.indexCount == 0) continue;
        const glm::mat4 model = r->object().transform().localToWorld();
        if (!finite(model)) continue;  // a NaN pose would smear the whole frame
        Item item;
        item.mesh = &gpu;
        item.material = r->material ? r->material.get() : &defaultMaterial();
        item.texture = cache.texture(item.material->mainTexture());
        item.model = model;
        transformBounds(model, gpu.boundsMin, gpu.boundsMax, item.worldMin, item.worldMax);
        item.viewDepth = (view * glm::vec4((item.worldMin + item.worldMax) * 0.5f, 1.0f)).z;
        // A material faded at run time blends but keeps its shadow: the
        // light does not change when the camera makes a wall see-through.
        item.blended = item.material->transparent || item.material->color().w < 1.0f;
        item.castsShadow = r->castShadows && !item.material->transparent;
        item.visible = !boxOutside(planes, item.worldMin, item.worldMax);
        item.source = r;
        Hasher materialHash;
        hashMaterial(materialHash, *item.material);
        // Physics steps at its own rate, so a body it moves stands still in
        // the frames between two steps: only a pose held for a few frames
        // counts as still, or such a body would come and go from what is
        // kept (the still casters' shadow map, the kept picture) every frame.
        Track& track = tracks_[r];
        const bool moved = track.seen != frameCount_ - 1 || track.mesh != &gpu || track.model != model;
        if (moved) track.movedAt = frameCount_;
        if (moved || track.material != materialHash.key) track.changedAt = frameCount_;
        constexpr std::uint64_t settle = GlRenderer::kStillAfterFrames;
        item.still = frameCount_ - track.movedAt >= settle;
        item.unchanged = frameCount_ - track.changedAt >= settle;
        track.model = model;
        track.mesh = &gpu;
        track.material = materialHash.key;
        track.seen = frameCount_;
        items_.push_back(item);
    }
    std::erase_if(tracks_, [this](const auto& entry) { return entry.second.seen != frameCount_; });
}

glm::vec3 ScenePass::linear(glm::vec3 c) const {
    return high_ ? glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)) : c;
}

int ScenePass::variantKey(const Item& item, bool shadows, ResourceCache& cache) const {
    const Material& m = *item.material;
    const bool textured = item.texture != cache.white();
    const bool glossy = std::clamp(m.glossiness, 0.0f, 1.0f) > 0.5f;
    const int lit = (shadows && item.receivesShadow ? kShadowed : 0) | (glossy ? kGlossy : 0) |
                    (m.doubleSided ? kDoubleSided : 0);
    return (textured ? kTextured : 0) | (item.mesh->vertexColors ? kVertexColors : 0) |
           (m.unlit ? kUnlit : lit) | (high_ ? kHigh : 0);
}

void ScenePass::drawItem(const Item& item, int key, GLuint& boundTexture, GlFrameStats& stats) {
    const Variant* variant = use(key);
    if (!variant) return;
    const Variant& v = *variant;
    const Material& m = *item.material;
    if ((key & kTextured) && item.texture != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, item.texture);
        boundTexture = item.texture;
    }
    const glm::vec4 c = m.color();
    const float gloss = std::clamp(m.glossiness, 0.0f, 1.0f);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(v.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(v.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(v.color, c.x, c.y, c.z, c.w);
    const glm::vec3 emission = linear(m.emission);
    glUniform3f(v.emission, emission.x, emission.y, emission.z);
    glUniform1f(v.shininess, 8.0f + 120.0f * gloss * gloss);
    glUniform1f(v.specular, 0.6f * gloss);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += item.mesh->indexCount / 3;
}

void ScenePass::drawItems(const std::vector<const Item*>& items, bool shadows, ResourceCache& cache,
                          GlFrameStats& stats) {
    GLuint boundTexture = 0;
    for (const Item* item : items) {
        const int cull = item->material->doubleSided ? 0 : 1;
        if (cull != cullState_) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            cullState_ = cull;
        }
        drawItem(*item, variantKey(*item, shadows, cache), boundTexture, stats);
    }
}

std::uint64_t ScenePass::prepare(Engine& engine, const Camera& camera, const RenderSettings& s,
                                 glm::ivec2 viewport, ResourceCache& cache) {
    aspect_ = static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1));
    view_ = camera.view();
    viewProj_ = camera.projection(aspect_) * view_;
    viewOk_ = finite(viewProj_);
    items_.clear();
    if (viewOk_) gather(engine, viewProj_, view_, cache);

    Hasher h;
    h.add(viewport), h.add(high_), h.add(viewOk_), h.add(viewProj_), h.add(camera.clearColor);
    h.add(camera.transform().position());
    hashSettings(h, s);
    for (const Item& item : items_) {
        h.add(item.source), h.add(item.mesh), h.add(item.model), h.add(item.castsShadow), h.add(item.texture);
        hashMaterial(h, *item.material);
    }
    return h.key;
}

void ScenePass::drawTransparent(const std::vector<const Item*>& items, bool shadows, ResourceCache& cache,
                                GlFrameStats& stats) {
    if (items.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(items, shadows, cache, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ScenePass::draw(const Camera& camera, const RenderSettings& s, glm::ivec2 viewport, GLuint target,
                     bool keepStill, ResourceCache& cache, GlFrameStats& stats) {
    target_ = target;
    cullState_ = -1;  // the UI pass of the last frame changed it
    current_ = -1;
    // The shadow maps come first: a software rasteriser that leaves the
    // frame for another framebuffer after clearing it must write the cleared
    // frame out and read it back in.
    glm::mat4 lightViewProj(1.0f);
    float texelWorld = 0.0f;
    GLuint shadowTexture = stillMap_.texture;
    const bool shadows = updateShadows(camera, s, lightViewProj, texelWorld, shadowTexture, stats);
    setFrameUniforms(camera, s, lightViewProj, texelWorld);

    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, viewport.x, viewport.y);
    glDepthMask(GL_TRUE);
    if (!viewOk_) {  // a camera with a broken pose sees only sky
        stillPictureValid_ = false;
        const glm::vec4 clear = camera.clearColor;
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    beginScene();
    sortItems(stats);
    bool overKept = false;
    drawOpaque(camera, s, viewport, keepStill, shadows, lightViewProj, shadowTexture, cache, stats, overKept);
    drawTransparent(overKept ? late_ : transparent_, shadows, cache, stats);
    glBindVertexArray(0);
    glUseProgram(0);
}

bool ScenePass::updateShadows(const Camera& camera, const RenderSettings& s, glm::mat4& lightViewProj,
                              float& texelWorld, GLuint& shadowTexture, GlFrameStats& stats) {
    bool shadows = viewOk_ && s.shadows && s.shadowStrength > 0.0f &&
                   ensureShadowMaps(high_ ? s.shadowMapSize * 2 : s.shadowMapSize);
    if (shadows) shadows = shadowMatrix(camera, aspect_, s, lightViewProj, texelWorld);
    if (shadows) shadowTexture = renderShadows(lightViewProj, stats);
    return shadows;
}

void ScenePass::setFrameUniforms(const Camera& camera, const RenderSettings& s,
                                 const glm::mat4& lightViewProj, float texelWorld) {
    const glm::vec3 toSun = -s.sunDirection;
    FrameUniforms& f = frame_;
    f.viewProj = viewProj_;
    f.lightViewProj = lightViewProj;
    // The soft kernel reaches two texels further: lift the lookup with it,
    // or slopes would shade themselves (acne).
    f.normalOffset = (high_ ? 2.0f : 1.5f) * texelWorld;
    f.toSun = glm::length(toSun) > 1e-6f ? glm::normalize(toSun) : glm::vec3(0.0f, 1.0f, 0.0f);
    toSun_ = f.toSun;
    shadowReach_ = f.normalOffset + 4.0f * texelWorld;
    f.sun = s.sunColor * std::max(s.sunIntensity, 0.0f);
    const glm::vec3 sky = linear(s.skyAmbient), ground = linear(s.groundAmbient);
    f.ambientMid = (sky + ground) * 0.5f;
    f.ambientSlope = (sky - ground) * 0.5f;
    f.eye = camera.transform().position();
    f.fog = linear(s.fogUsesClearColor ? glm::vec3(camera.clearColor) : s.fogColor);
    // exp(-x²) = exp2(-(x·√log2(e))²)
    f.fogDensity = std::max(s.fogDensity, 0.0f) * std::sqrt(1.4426950f);
    f.shadowStrength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
    const float shadowEnd = std::min(camera.farPlane, s.shadowDistance);
    f.shadowFade = glm::vec2(0.85f * shadowEnd, 1.0f / std::max(0.15f * shadowEnd, 1e-3f));
}

void ScenePass::beginScene() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // Mesh.h: front faces appear clockwise under the left-handed projection
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

void ScenePass::sortItems(GlFrameStats& stats) {
    opaque_.clear();
    transparent_.clear();
    for (const Item& item : items_) {
        if (!item.visible) {
            ++stats.culled;
            continue;
        }
        (item.blended ? transparent_ : opaque_).push_back(&item);
    }
    // Front to back lets the depth test skip hidden fragments, which is most
    // of the cost on a software rasteriser.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item* a, const Item* b) { return a->viewDepth < b->viewDepth; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->viewDepth > b->viewDepth; });
    unchanged_.clear();
    changed_.clear();
    for (const Item* item : opaque_) (item->unchanged ? unchanged_ : changed_).push_back(item);
}

// While the camera stands still (a repair, a dialog, an idle mechanic) most
// of the picture does not change. Once the same unchanged objects show twice
// running, their picture is kept, lit by the still casters' shadows alone;
// later frames copy it back and draw only what changed, over the unchanged
// objects drawn again around it and wherever a moving caster's shadow can
// fall. Same pixels, a fraction of the work. A frame drawn whole on request
// leaves what is kept as it is: the key tells whether it still fits the
// frame after.
void ScenePass::drawOpaque(const Camera& camera, const RenderSettings& s, glm::ivec2 viewport, bool keepStill,
                           bool shadows, const glm::mat4& lightViewProj, GLuint shadowTexture,
                           ResourceCache& cache, GlFrameStats& stats, bool& overKept) {
    const bool keep = keepStill && !unchanged_.empty() && stillPicture_.ensure(viewport, 0);
    if (keep) collectChangeRects(viewport, shadows);
    const std::uint64_t pictureKey = keep ? stillPictureKey(camera, s, viewport, shadows, lightViewProj) : 0;
    const bool reuse = keep && stillPictureValid_ && pictureKey == stillPictureKey_;
    const bool build = keep && !reuse && pictureKey == lastPictureKey_;
    if (keepStill) lastPictureKey_ = pictureKey;
    overKept = reuse || build;
    if (reuse) {
        stillPicture_.copyTo(target_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        stats.stillKept = true;
        drawChanges(shadows, shadowTexture, cache, stats);
        return;
    }
    const glm::vec4 clear = camera.clearColor;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, build ? stillMap_.texture : shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    if (!build) {
        if (keepStill) stillPictureValid_ = false;
        drawItems(opaque_, shadows, cache, stats);
        return;
    }
    // The kept picture shows the still casters' shadows alone.
    drawItems(unchanged_, shadows, cache, stats);
    drawTransparent(baked_, shadows, cache, stats);
    stillPicture_.copyFrom(target_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    stillPictureValid_ = true;
    stillPictureKey_ = pictureKey;
    drawChanges(shadows, shadowTexture, cache, stats);
}

}  // namespace ww::gl
