#pragma once
// Small pieces the scene pass's files share. Internal to the GL backend.

#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ww::gl::scene {

// World-space box of a local box under `m` (centre and extents, Arvo's way).
inline void transformBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& outLo,
                            glm::vec3& outHi) {
    const glm::vec3 c = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const glm::vec3 e = (hi - lo) * 0.5f;
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 ext(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ext[i] += std::fabs(a[j][i]) * e[j];
    outLo = c - ext;
    outHi = c + ext;
}

// No NaN or infinity anywhere in it.
inline bool finite(const glm::mat4& m) {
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
        // NOLINTNEXTLINE(bugprone-sizeof-expression): a pointer is hashed by value, as an identity
        for (std::size_t i = 0; i < sizeof(T); ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    }
};

inline void hashSettings(Hasher& h, const RenderSettings& s) {
    h.add(s.sunDirection), h.add(s.sunColor), h.add(s.sunIntensity), h.add(s.skyAmbient),
        h.add(s.groundAmbient);
    h.add(s.fogDensity), h.add(s.fogUsesClearColor), h.add(s.fogColor), h.add(s.shadows),
        h.add(s.shadowMapSize);
    h.add(s.shadowDistance), h.add(s.shadowStrength);
}

inline void hashMaterial(Hasher& h, const Material& m) {
    h.add(&m), h.add(m.color()), h.add(m.emission), h.add(m.glossiness), h.add(m.unlit), h.add(m.transparent);
    h.add(m.doubleSided);
    const Texture* t = m.mainTexture().get();
    h.add(t);
    if (t) h.add(t->revision);
}

}  // namespace ww::gl::scene
