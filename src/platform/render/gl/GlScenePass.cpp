#include "platform/render/gl/GlScenePass.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/gl/GlRenderer.h"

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

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// World-space box of a local box under `m` (centre and extents, Arvo's way).
void transformBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& outLo, glm::vec3& outHi) {
    const glm::vec3 c = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const glm::vec3 e = (hi - lo) * 0.5f;
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 ext(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ext[i] += std::fabs(a[j][i]) * e[j];
    outLo = c - ext;
    outHi = c + ext;
}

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

bool finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// FNV-1a, over plain values.
struct Hasher {
    std::uint64_t key = 1469598103934665603ull;
    template <class T>
    void add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    }
};

void hashSettings(Hasher& h, const RenderSettings& s) {
    h.add(s.sunDirection), h.add(s.sunColor), h.add(s.sunIntensity), h.add(s.skyAmbient), h.add(s.groundAmbient);
    h.add(s.fogDensity), h.add(s.fogUsesClearColor), h.add(s.fogColor), h.add(s.shadows), h.add(s.shadowMapSize);
    h.add(s.shadowDistance), h.add(s.shadowStrength);
}

void hashMaterial(Hasher& h, const Material& m) {
    h.add(&m), h.add(m.color()), h.add(m.emission), h.add(m.glossiness), h.add(m.unlit), h.add(m.transparent);
    h.add(m.doubleSided);
    const Texture* t = m.mainTexture().get();
    h.add(t);
    if (t) h.add(t->revision);
}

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
    if (!depth_.build("shadow", kDepthVertex, kDepthFragment)) return false;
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
    std::string defines = "#version 330 core\n";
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

bool ScenePass::ensureShadowMaps(int size) {
    size = std::clamp(size, 256, 4096);
    if (size == shadowSize_) return true;
    if (shadowSize_ < 0 && size == -shadowSize_) return false;  // failed at this size already
    stillKey_ = 0;
    if (makeShadowMap(stillMap_, size) && makeShadowMap(frameMap_, size)) {
        shadowSize_ = size;
        stillKey_ = 0;
        frameMapCurrent_ = false;
        return true;
    }
    Log::error("Renderer: a ", size, "x", size, " shadow map is not usable here; shadows are off");
    shadowSize_ = -size;
    return false;
}

bool ScenePass::makeShadowMap(ShadowMap& map, int size) {
    if (!map.texture) glGenTextures(1, &map.texture);
    if (!map.fbo) glGenFramebuffers(1, &map.fbo);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is known to shade: the border is the far plane.
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void ScenePass::gather(Engine& engine, const glm::mat4& viewProj, const glm::mat4& view, ResourceCache& cache) {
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
        Track& track = tracks_[r];
        item.still = track.seen == frameCount_ - 1 && track.mesh == &gpu && track.model == model;
        item.unchanged = item.still && track.material == materialHash.key;
        track = Track{model, &gpu, materialHash.key, frameCount_};
        items_.push_back(item);
    }
    std::erase_if(tracks_, [this](const auto& entry) { return entry.second.seen != frameCount_; });
}

bool ScenePass::shadowMatrix(const Camera& camera, float aspect, const RenderSettings& s, glm::mat4& lightViewProj,
                             float& texelWorld) {
    glm::vec3 toLight = -s.sunDirection;
    if (!(glm::length(toLight) > 1e-6f)) toLight = glm::vec3(0.0f, 1.0f, 0.0f);
    toLight = glm::normalize(toLight);
    const glm::vec3 up = std::fabs(toLight.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Fixed orientation, origin at the world origin: moving the camera only
    // shifts the box, which snaps to whole texels so shadow edges stand still.
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), -toLight, up);

    // What needs shadows. A scene whose shadow-taking objects all fit within
    // the shadow distance (a garage) is covered whole: the box then stays put
    // however the camera moves, so still casters are drawn once. A larger
    // one gets the visible part of the view up to the shadow distance.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    glm::vec3 visibleLo = lo, visibleHi = hi;
    for (const Item& item : items_) {
        if (item.material->unlit) continue;
        glm::vec3 l, h;
        transformBounds(lightView, item.worldMin, item.worldMax, l, h);
        lo = glm::min(lo, l);
        hi = glm::max(hi, h);
        if (item.visible) {
            visibleLo = glm::min(visibleLo, l);
            visibleHi = glm::max(visibleHi, h);
        }
    }
    if (!(visibleLo.x <= visibleHi.x)) return false;  // nothing in view takes a shadow
    const float reach = std::max(s.shadowDistance, 1.0f);
    const bool wholeScene = !(hi.x - lo.x > reach || hi.y - lo.y > reach);
    if (!wholeScene) {
        const Transform& t = camera.transform();
        const glm::vec3 eye = t.position(), forward = t.forward(), cameraUp = t.up(), right = t.right();
        const float tanV = std::tan(glm::radians(camera.verticalFovFor(aspect)) * 0.5f), tanH = tanV * aspect;
        const float farZ = std::max(std::min(camera.farPlane, s.shadowDistance), camera.nearPlane + 0.01f);
        glm::vec3 viewLo(std::numeric_limits<float>::max()), viewHi(std::numeric_limits<float>::lowest());
        for (float z : {camera.nearPlane, farZ})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const glm::vec3 corner = eye + forward * z + right * (sx * z * tanH) + cameraUp * (sy * z * tanV);
                    const glm::vec3 l = glm::vec3(lightView * glm::vec4(corner, 1.0f));
                    viewLo = glm::min(viewLo, l);
                    viewHi = glm::max(viewHi, l);
                }
        lo = glm::max(viewLo, visibleLo);
        hi = glm::min(viewHi, visibleHi);
        if (!(lo.x < hi.x && lo.y < hi.y && lo.z <= hi.z)) return false;
    }

    // A square whose side moves in 2 m steps, its corner on the texel grid:
    // the map's texels stay put while the view turns and travels.
    constexpr float kSideStep = 2.0f;
    const float needed = std::max(hi.x - lo.x, hi.y - lo.y);
    // Where the view picks the square, the last one stays while what is
    // needed fits inside it and it is not much coarser than needed: a new
    // square redraws every still caster, and a camera that turns or travels
    // would otherwise ask for one every frame. A new one has room to spare.
    ShadowSquare& kept = shadowSquare_;
    if (kept.mapSize != shadowSize_ || kept.toLight != toLight) kept = ShadowSquare{0.0f, 0.0f, 0.0f, shadowSize_, toLight};
    const bool keep = !wholeScene && kept.side > 0.0f && lo.x >= kept.x0 && hi.x <= kept.x0 + kept.side && lo.y >= kept.y0 &&
                      hi.y <= kept.y0 + kept.side && kept.side <= 1.6f * std::max(needed, kSideStep);
    if (!keep) {
        const float margin = wholeScene ? 1.0f : 1.1f;
        const float side = std::max(kSideStep, std::ceil(needed * margin / kSideStep) * kSideStep);
        const float texel = side / static_cast<float>(shadowSize_);
        const glm::vec2 mid((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        kept.x0 = std::floor((mid.x - side * 0.5f) / texel) * texel;
        kept.y0 = std::floor((mid.y - side * 0.5f) / texel) * texel;
        kept.side = wholeScene ? -side : side;  // < 0: chosen by the scene, not kept for the view
    }
    const float side = std::fabs(kept.side);
    const float texel = side / static_cast<float>(shadowSize_);
    const float x0 = kept.x0, x1 = x0 + side;
    const float y0 = kept.y0, y1 = y0 + side;

    // Depth range: the receivers, stretched towards the sun to every caster
    // that can throw a shadow into the square. Its ends snap outwards to
    // whole steps and stay while they still hold what is needed (a mechanic
    // breathing at the top of the range, a turning view), or the map of
    // still casters would be drawn again every frame; a view-picked range
    // gets room to spare when it moves.
    constexpr float kDepthSlack = 8.0f;
    const float spare = wholeScene ? 0.0f : 4.0f;
    const float farNeeded = hi.z + 0.5f;
    if (!(kept.depthSet && farNeeded <= kept.z1 && kept.z1 - farNeeded <= kDepthSlack))
        kept.z1 = std::ceil((farNeeded + spare) / kSideStep) * kSideStep;
    float zNear = lo.z;
    for (Item& item : items_) {
        glm::vec3 l, h;
        transformBounds(lightView, item.worldMin, item.worldMax, l, h);
        item.lightMin = l;
        item.lightMax = h;
        const bool inSquare = h.x >= x0 && l.x <= x1 && h.y >= y0 && l.y <= y1;
        // The shadow test is the dearest thing a pixel does: skip it where it
        // cannot change the result, outside the map or on a flat face turned
        // away from the sun (it gets no sunlight to take away).
        item.receivesShadow = inSquare && !item.material->unlit &&
                              !(item.mesh->flat && !item.material->doubleSided &&
                                glm::dot(glm::inverseTranspose(glm::mat3(item.model)) * item.mesh->flatNormal,
                                         toLight) <= 0.0f);
        if (!item.castsShadow) continue;
        if (!inSquare || l.z > kept.z1) {
            item.castsShadow = false;
            continue;
        }
        zNear = std::min(zNear, l.z);
    }
    const float nearNeeded = zNear - 0.5f;
    if (!(kept.depthSet && nearNeeded >= kept.z0 && nearNeeded - kept.z0 <= kDepthSlack))
        kept.z0 = std::floor((nearNeeded - spare) / kSideStep) * kSideStep;
    kept.depthSet = true;
    const float z0 = kept.z0, z1 = kept.z1;
    texelWorld = texel;
    lightViewProj = glm::orthoLH_NO(x0, x1, y0, y1, z0, z1) * lightView;
    return finite(lightViewProj);
}

GLuint ScenePass::renderShadows(const glm::mat4& lightViewProj, GlFrameStats& stats) {
    // FNV-1a over the sun's box and every still caster's identity and pose.
    std::uint64_t key = 1469598103934665603ull;
    const auto hash = [&key](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    };
    hash(&lightViewProj, sizeof lightViewProj);
    hash(&shadowSize_, sizeof shadowSize_);
    bool moving = false;
    for (const Item& item : items_) {
        if (!item.castsShadow) continue;
        if (!item.still) {
            moving = true;
            continue;
        }
        hash(&item.source, sizeof item.source);
        hash(&item.mesh, sizeof item.mesh);
        hash(&item.model, sizeof item.model);
    }
    if (key == 0) key = 1;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, shadowSize_, shadowSize_);
    if (key != stillKey_) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillMap_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(lightViewProj, true, stats);
        stillKey_ = key;
        frameMapCurrent_ = false;
    }
    if (!moving) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        return stillMap_.texture;
    }
    // The frame's map is the still map plus the moving casters. Copying all of
    // it each frame costs a software rasteriser as much as a shadow pass, so
    // only the texels the moving casters covered last frame and cover now
    // are put back from the still map and drawn over.
    const glm::ivec4 now = movingCasterTexels(lightViewProj);
    const glm::ivec4 restore = frameMapCurrent_ ? unite(frameDirty_, now) : glm::ivec4(0, 0, shadowSize_, shadowSize_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillMap_.fbo);
    glBindTexture(GL_TEXTURE_2D, frameMap_.texture);
    if (restore.z > 0 && restore.w > 0)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, restore.x, restore.y, restore.x, restore.y, restore.z, restore.w);
    glBindFramebuffer(GL_FRAMEBUFFER, frameMap_.fbo);
    if (now.z > 0 && now.w > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(now.x, now.y, now.z, now.w);
        drawCasters(lightViewProj, false, stats);
        glDisable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    frameDirty_ = now;
    frameMapCurrent_ = true;
    return frameMap_.texture;
}

// The shadow-map texels the moving casters' boxes fall on, with a texel to
// spare on each side for the filtering; x, y, width, height.
glm::ivec4 ScenePass::movingCasterTexels(const glm::mat4& lightViewProj) const {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Item& item : items_) {
        if (!item.castsShadow || item.still) continue;
        glm::vec3 l, h;
        transformBounds(lightViewProj, item.worldMin, item.worldMax, l, h);
        lo = glm::min(lo, glm::vec2(l));
        hi = glm::max(hi, glm::vec2(h));
    }
    if (lo.x > hi.x) return glm::ivec4(0);
    const float size = static_cast<float>(shadowSize_);
    const auto texel = [size](float ndc) { return (ndc * 0.5f + 0.5f) * size; };
    const int x0 = std::clamp(static_cast<int>(std::floor(texel(lo.x))) - 2, 0, shadowSize_);
    const int y0 = std::clamp(static_cast<int>(std::floor(texel(lo.y))) - 2, 0, shadowSize_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(texel(hi.x))) + 2, 0, shadowSize_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(texel(hi.y))) + 2, 0, shadowSize_);
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::ivec4 ScenePass::unite(const glm::ivec4& a, const glm::ivec4& b) {
    if (a.z <= 0 || a.w <= 0) return b;
    if (b.z <= 0 || b.w <= 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ScenePass::drawCasters(const glm::mat4& lightViewProj, bool still, GlFrameStats& stats) {
    // Both faces, pushed back a little: thin single-sided parts still cast.
    glDisable(GL_CULL_FACE);
    cullState_ = 0;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    current_ = -1;
    for (const Item& item : items_) {
        if (!item.castsShadow || item.still != still) continue;
        const glm::mat4 mvp = lightViewProj * item.model;
        glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

glm::vec3 ScenePass::linear(glm::vec3 c) const {
    return high_ ? glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)) : c;
}

void ScenePass::drawItems(const std::vector<const Item*>& items, bool shadows,
                          ResourceCache& cache, GlFrameStats& stats) {
    GLuint boundTexture = 0;
    for (const Item* item : items) {
        const Material& m = *item->material;
        const int cull = m.doubleSided ? 0 : 1;
        if (cull != cullState_) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            cullState_ = cull;
        }
        const bool textured = item->texture != cache.white();
        const float gloss = std::clamp(m.glossiness, 0.0f, 1.0f);
        const int key = (textured ? kTextured : 0) | (item->mesh->vertexColors ? kVertexColors : 0) |
                        (m.unlit ? kUnlit
                                 : (shadows && item->receivesShadow ? kShadowed : 0) | (gloss > 0.5f ? kGlossy : 0) |
                                       (m.doubleSided ? kDoubleSided : 0)) |
                        (high_ ? kHigh : 0);
        const Variant* variant = use(key);
        if (!variant) continue;
        const Variant& v = *variant;
        if (textured && item->texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, item->texture);
            boundTexture = item->texture;
        }
        const glm::vec4 c = m.color();
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item->model));
        glUniformMatrix4fv(v.model, 1, GL_FALSE, glm::value_ptr(item->model));
        glUniformMatrix3fv(v.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(v.color, c.x, c.y, c.z, c.w);
        const glm::vec3 emission = linear(m.emission);
        glUniform3f(v.emission, emission.x, emission.y, emission.z);
        glUniform1f(v.shininess, 8.0f + 120.0f * gloss * gloss);
        glUniform1f(v.specular, 0.6f * gloss);
        glBindVertexArray(item->mesh->vao);
        glDrawElements(GL_TRIANGLES, item->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += item->mesh->indexCount / 3;
    }
}


std::uint64_t ScenePass::prepare(Engine& engine, const Camera& camera, const RenderSettings& s, glm::ivec2 viewport,
                                 ResourceCache& cache) {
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

std::uint64_t ScenePass::stillPictureKey(const Camera& camera, const RenderSettings& s, glm::ivec2 viewport,
                                         bool shadows, const glm::mat4& lightViewProj) const {
    Hasher h;
    h.add(viewport), h.add(high_), h.add(viewProj_), h.add(camera.clearColor), h.add(camera.transform().position());
    hashSettings(h, s);
    h.add(shadows), h.add(lightViewProj), h.add(stillKey_), h.add(shadowSize_);
    for (const std::vector<const Item*>* list : {&unchanged_, &baked_}) {
        h.add(list->size());
        for (const Item* item : *list) {
            h.add(item->source), h.add(item->mesh), h.add(item->model), h.add(item->texture),
                h.add(item->receivesShadow);
            hashMaterial(h, *item->material);
        }
    }
    return h.key;
}

glm::ivec4 ScenePass::screenRect(const glm::vec3* points, int count, glm::ivec2 viewport) const {
    const glm::ivec4 whole(0, 0, viewport.x, viewport.y);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < count; ++i) {
        const glm::vec4 clip = viewProj_ * glm::vec4(points[i], 1.0f);
        if (!(clip.w > 1e-4f)) return whole;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return glm::ivec4(0);
    // A pixel to spare on each side for rasterisation rounding.
    const auto pixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    const int x0 = std::clamp(static_cast<int>(std::floor(pixel(lo.x, viewport.x))) - 1, 0, viewport.x);
    const int y0 = std::clamp(static_cast<int>(std::floor(pixel(lo.y, viewport.y))) - 1, 0, viewport.y);
    const int x1 = std::clamp(static_cast<int>(std::ceil(pixel(hi.x, viewport.x))) + 1, 0, viewport.x);
    const int y1 = std::clamp(static_cast<int>(std::ceil(pixel(hi.y, viewport.y))) + 1, 0, viewport.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::ivec4 ScenePass::boxRect(glm::vec3 lo, glm::vec3 hi, glm::ivec2 viewport) const {
    glm::vec3 corners[8];
    for (int c = 0; c < 8; ++c) corners[c] = glm::vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
    return screenRect(corners, 8, viewport);
}

namespace {

bool overlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

void ScenePass::collectChangeRects(glm::ivec2 viewport, bool shadows) {
    changeRects_.clear();
    const auto add = [this](const glm::ivec4& r) {
        if (r.z > 0 && r.w > 0) changeRects_.push_back(r);
    };
    // Every changed object: drawn over the kept picture, it needs the
    // unchanged objects' depths around it.
    for (const Item* item : changed_) add(boxRect(item->worldMin, item->worldMax, viewport));
    for (const Item* item : transparent_)
        if (!item->unchanged) add(boxRect(item->worldMin, item->worldMax, viewport));
    // And where a moving caster's shadow can fall: its box swept away from
    // the sun down to the lowest object the sweep meets.
    if (shadows) {
        for (const Item& caster : items_) {
            if (!caster.castsShadow || caster.still) continue;
            // A sun near the horizon throws shadows across the whole scene.
            if (toSun_.y < 0.05f) {
                changeRects_.assign(1, glm::ivec4(0, 0, viewport.x, viewport.y));
                return;
            }
            const glm::vec3 lo = caster.worldMin - shadowReach_, hi = caster.worldMax + shadowReach_;
            float lowest = lo.y;
            for (const Item& other : items_) {
                const bool underneath = other.lightMax.z > caster.lightMin.z &&
                                        other.lightMax.x >= caster.lightMin.x - shadowReach_ &&
                                        other.lightMin.x <= caster.lightMax.x + shadowReach_ &&
                                        other.lightMax.y >= caster.lightMin.y - shadowReach_ &&
                                        other.lightMin.y <= caster.lightMax.y + shadowReach_;
                if (underneath) lowest = std::min(lowest, other.worldMin.y);
            }
            const glm::vec3 drop = toSun_ * ((hi.y - lowest) / toSun_.y);
            glm::vec3 corners[16];
            for (int c = 0; c < 8; ++c) {
                corners[c] = glm::vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
                corners[c + 8] = corners[c] - drop;
            }
            add(screenRect(corners, 16, viewport));
        }
    }
    // Overlapping rectangles become one, so no pixel is drawn twice.
    const auto merge = [this] {
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < changeRects_.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < changeRects_.size(); ++j)
                    if (overlap(changeRects_[i], changeRects_[j])) {
                        changeRects_[i] = unite(changeRects_[i], changeRects_[j]);
                        changeRects_.erase(changeRects_.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                        break;
                    }
        }
    };
    merge();
    // An unchanged see-through object clear of every rectangle is part of
    // the kept picture; one that a rectangle touches is drawn every frame,
    // and its own rectangle may touch another. Once drawn every frame it
    // stays so while the view stays: a mover going to and fro beside it
    // must not make the picture be drawn again each time.
    Hasher view;
    view.add(viewProj_), view.add(viewport);
    if (view.key != lateView_) lateSticky_.clear();
    lateView_ = view.key;
    baked_.clear();
    late_.clear();
    std::vector<bool> drawnLate(transparent_.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < transparent_.size(); ++i) {
            const Item* item = transparent_[i];
            if (drawnLate[i]) continue;
            const glm::ivec4 r = boxRect(item->worldMin, item->worldMax, viewport);
            const bool touched = !item->unchanged || lateSticky_.count(item->source) ||
                                 std::any_of(changeRects_.begin(), changeRects_.end(),
                                             [&r](const glm::ivec4& c) { return overlap(r, c); });
            if (!touched) continue;
            drawnLate[i] = true;
            lateSticky_.insert(item->source);
            if (item->unchanged) {
                add(r);
                grew = true;
            }
        }
        merge();
    }
    for (std::size_t i = 0; i < transparent_.size(); ++i) (drawnLate[i] ? late_ : baked_).push_back(transparent_[i]);
}

void ScenePass::drawChanges(glm::ivec2 viewport, bool shadows, GLuint shadowTexture, ResourceCache& cache,
                            GlFrameStats& stats) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    // The kept picture has colours only: depths are made again, by the
    // unchanged objects, only inside the rectangles where something is
    // drawn over them. Copying depth as well would cost a software
    // rasteriser more than that.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const glm::ivec4& rect : changeRects_) {
        redrawn_.clear();
        for (const Item* item : unchanged_)
            if (overlap(boxRect(item->worldMin, item->worldMax, viewport), rect)) redrawn_.push_back(item);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        drawItems(redrawn_, shadows, cache, stats);
    }
    glDisable(GL_SCISSOR_TEST);
    drawItems(changed_, shadows, cache, stats);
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
    const float aspect = aspect_;
    const glm::mat4& viewProj = viewProj_;
    const glm::vec4 clear = camera.clearColor;
    cullState_ = -1;  // the UI pass of the last frame changed it
    const bool canKeep = keepStill && stillPicture_.ensure(viewport, 0);

    // The shadow maps come first: a software rasteriser that leaves the
    // frame for another framebuffer after clearing it must write the cleared
    // frame out and read it back in.
    bool shadows = viewOk_ && s.shadows && s.shadowStrength > 0.0f &&
                   ensureShadowMaps(high_ ? s.shadowMapSize * 2 : s.shadowMapSize);
    float texelWorld = 0.0f;
    glm::mat4 lightViewProj(1.0f);
    if (shadows) shadows = shadowMatrix(camera, aspect, s, lightViewProj, texelWorld);
    const GLuint shadowTexture = shadows ? renderShadows(lightViewProj, stats) : stillMap_.texture;

    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, viewport.x, viewport.y);
    glDepthMask(GL_TRUE);
    if (!viewOk_) {  // a camera with a broken pose sees only sky
        stillPictureValid_ = false;
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // Mesh.h: front faces appear clockwise under the left-handed projection
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    current_ = -1;
    glm::vec3 toSun = -s.sunDirection;
    FrameUniforms& f = frame_;
    f.viewProj = viewProj;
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
    f.fog = linear(s.fogUsesClearColor ? glm::vec3(clear) : s.fogColor);
    // exp(-x²) = exp2(-(x·√log2(e))²)
    f.fogDensity = std::max(s.fogDensity, 0.0f) * std::sqrt(1.4426950f);
    f.shadowStrength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
    const float shadowEnd = std::min(camera.farPlane, s.shadowDistance);
    f.shadowFade = glm::vec2(0.85f * shadowEnd, 1.0f / std::max(0.15f * shadowEnd, 1e-3f));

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
    std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) { return a->viewDepth < b->viewDepth; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->viewDepth > b->viewDepth; });
    unchanged_.clear();
    changed_.clear();
    for (const Item* item : opaque_) (item->unchanged ? unchanged_ : changed_).push_back(item);

    // While the camera stands still (a repair, a dialog, an idle mechanic)
    // most of the picture does not change. Once the same unchanged objects
    // show twice running, their picture is kept, lit by the still casters'
    // shadows alone; later frames copy it back and draw only what changed,
    // over the unchanged objects drawn again around it and wherever a moving
    // caster's shadow can fall. Same pixels, a fraction of the work.
    // A frame drawn whole on request leaves what is kept as it is: the key
    // tells whether it still fits the frame after.
    const bool keep = canKeep && !unchanged_.empty();
    if (keep) collectChangeRects(viewport, shadows);
    const std::uint64_t pictureKey = keep ? stillPictureKey(camera, s, viewport, shadows, lightViewProj) : 0;
    const bool reuse = keep && stillPictureValid_ && pictureKey == stillPictureKey_;
    const bool build = keep && !reuse && pictureKey == lastPictureKey_;
    if (keepStill) lastPictureKey_ = pictureKey;
    if (reuse) {
        stillPicture_.copyTo(target_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        stats.stillKept = true;
        drawChanges(viewport, shadows, shadowTexture, cache, stats);
    } else {
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (build) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, stillMap_.texture);
            glActiveTexture(GL_TEXTURE0);
            drawItems(unchanged_, shadows, cache, stats);
            drawTransparent(baked_, shadows, cache, stats);
            stillPicture_.copyFrom(target_);
            glBindFramebuffer(GL_FRAMEBUFFER, target_);
            stillPictureValid_ = true;
            stillPictureKey_ = pictureKey;
            drawChanges(viewport, shadows, shadowTexture, cache, stats);
        } else {
            if (keepStill) stillPictureValid_ = false;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowTexture);
            glActiveTexture(GL_TEXTURE0);
            drawItems(opaque_, shadows, cache, stats);
        }
    }

    drawTransparent(reuse || build ? late_ : transparent_, shadows, cache, stats);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace ww::gl
