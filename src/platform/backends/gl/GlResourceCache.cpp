#include "platform/backends/gl/GlResourceCache.h"

#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/render/Font.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ww::gl {

namespace {

// How often the cache looks for dead entries, and how long a texture known
// only by raw pointer (UI) may go unused before it is freed. In frames.
constexpr std::uint64_t kCollectEvery = 120;
constexpr std::uint64_t kRawTextureIdleFrames = 600;
// Entries freed in one collection that mean a scene (or a large part of one)
// went away, rather than a label's texture being replaced.
constexpr std::size_t kReleaseAfterFreeing = 32;

// The next mip level of an RGBA8 image: each texel the mean of the 2×2 below
// it (an odd edge repeats its last row or column), as GL's own reduction.
// Made here rather than by glGenerateMipmap, which llvmpipe runs as a
// just-compiled blit: 50 ms for a 1024² atlas and over 100 ms the first
// time, a visible freeze when a scene first shows.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& src, int width, int height) {
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    const auto at = [&](int x, int y, int c) {
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return static_cast<unsigned>(src[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

// Every level below the first, down to 1×1, as GL_TEXTURE_2D levels 1, 2, ...
void uploadMipLevels(std::vector<std::uint8_t> level, int width, int height) {
    for (GLint i = 1; width > 1 || height > 1; ++i) {
        level = halved(level, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

}  // namespace

ResourceCache::ResourceCache() {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (hasExtension("GL_ARB_texture_filter_anisotropic") ||
        hasExtension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy_);
}

ResourceCache::~ResourceCache() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& [key, e] : textures_)
        if (e.id) glDeleteTextures(1, &e.id);
    for (auto& [key, id] : fonts_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &white_);
}

void ResourceCache::release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    gpu = GpuMesh{};
}

const GpuMesh& ResourceCache::mesh(const MeshPtr& mesh) {
    static const GpuMesh kNothing;
    if (!mesh) return kNothing;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // A live weak_ptr to this address is this very mesh; an expired one
        // was a mesh that died, and this is a new one at its address.
        if (!it->second.source.expired()) return it->second.gpu;
        release(it->second.gpu);
        meshes_.erase(it);
    }
    MeshEntry& entry = meshes_[mesh.get()];
    entry.source = mesh;
    GpuMesh& gpu = entry.gpu;
    gpu.boundsMin = mesh->boundsMin();
    gpu.boundsMax = mesh->boundsMax();

    const std::size_t indexCount = drawableIndices(*mesh);
    if (indexCount > 0) upload(*mesh, indexCount, gpu);
    return gpu;
}

// How many of the mesh's indices make whole triangles it can draw; 0 (and
// one log line a mesh) when an index points past its vertices.
std::size_t ResourceCache::drawableIndices(const Mesh& mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    const std::size_t indexCount = mesh.indices.size() - mesh.indices.size() % 3;
    if (vertexCount == 0 || indexCount == 0) return 0;
    for (std::uint32_t i : mesh.indices) {
        if (i >= vertexCount) {
            if (reported_.insert(&mesh).second)
                Log::error("Renderer: mesh '", mesh.name, "' has index ", i, " beyond its ", vertexCount,
                           " vertices; it is not drawn");
            return 0;
        }
    }
    if (mesh.indices.size() % 3 != 0 && reported_.insert(&mesh).second)
        Log::warn("Renderer: mesh '", mesh.name, "' has ", mesh.indices.size(),
                  " indices, not whole triangles; the last ", mesh.indices.size() % 3, " are ignored");
    return indexCount;
}

void ResourceCache::upload(const Mesh& mesh, std::size_t indexCount, GpuMesh& gpu) {
    const std::size_t vertexCount = mesh.vertices.size();
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto attrib = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indexCount);
    gpu.flat = true;
    gpu.flatNormal = mesh.vertices.front().normal;
    for (const Vertex& v : mesh.vertices) {
        if (v.color != glm::vec4(1.0f)) gpu.vertexColors = true;
        if (v.normal != gpu.flatNormal) gpu.flat = false;
    }
}

GLuint ResourceCache::texture(const TexturePtr& texture) {
    if (!texture) return white_;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.shared && it->second.source.expired()) {
        // The texture that had this address died; this is another one.
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    TextureEntry& e = entryFor(*texture);
    e.shared = true;
    e.source = texture;
    return e.valid ? e.id : white_;
}

GLuint ResourceCache::texture(const Texture* texture) {
    if (!texture) return white_;
    auto it = textures_.find(texture);
    if (it != textures_.end() && it->second.shared && it->second.source.expired()) {
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    TextureEntry& e = entryFor(*texture);
    return e.valid ? e.id : white_;
}

ResourceCache::TextureEntry& ResourceCache::entryFor(const Texture& texture) {
    auto [it, created] = textures_.try_emplace(&texture);
    TextureEntry& e = it->second;
    e.lastUsed = frame_;
    if (created || e.revision != texture.revision || e.pixels != texture.rgba.data() ||
        e.width != texture.width || e.height != texture.height || e.smooth != texture.smooth ||
        e.repeat != texture.repeat)
        upload(e, texture);
    return e;
}

void ResourceCache::upload(TextureEntry& e, const Texture& t) {
    e.revision = t.revision;
    e.pixels = t.rgba.data();
    e.width = t.width;
    e.height = t.height;
    e.smooth = t.smooth;
    e.repeat = t.repeat;
    const std::size_t expected = static_cast<std::size_t>(std::max(t.width, 0)) * std::max(t.height, 0) * 4;
    e.valid = t.width > 0 && t.height > 0 && t.rgba.size() == expected;
    if (!e.valid) {
        if (reported_.insert(&t).second)
            Log::error("Renderer: texture '", t.name, "' is ", t.width, "x", t.height, " with ",
                       t.rgba.size(), " bytes of pixels (needs ", expected, "); drawn white");
        return;
    }

    std::vector<std::uint8_t> premultiplied(t.rgba.size());
    for (std::size_t i = 0; i < t.rgba.size(); i += 4) {
        const unsigned a = t.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            premultiplied[i + c] = static_cast<std::uint8_t>((t.rgba[i + c] * a + 127) / 255);
        premultiplied[i + 3] = static_cast<std::uint8_t>(a);
    }

    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.data());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        uploadMipLevels(std::move(premultiplied), t.width, t.height);
        applyFilter();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

void ResourceCache::setHighQuality(bool high) {
    if (high == high_) return;
    high_ = high;
    for (auto& [source, e] : textures_) {
        if (!e.id || !e.valid || !e.smooth) continue;
        glBindTexture(GL_TEXTURE_2D, e.id);
        applyFilter();
    }
}

// Trilinear and anisotropic filtering keep a floor seen at a glancing angle
// sharp and seamless; one mip level, bilinear, costs a software rasteriser
// half as many texel reads and shows only faint seams where levels meet.
void ResourceCache::applyFilter() const {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    high_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    if (anisotropy_ > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        high_ ? std::min(anisotropy_, 8.0f) : 1.0f);
}

GLuint ResourceCache::fontAtlas(const Font& font) {
    auto it = fonts_.find(&font);
    if (it != fonts_.end()) return it->second;
    const auto& pixels = font.atlasPixels();
    const std::size_t expected =
        static_cast<std::size_t>(std::max(font.atlasWidth(), 0)) * std::max(font.atlasHeight(), 0);
    if (expected == 0 || pixels.size() != expected) {
        if (reported_.insert(&font).second)
            Log::error("Renderer: font '", font.name(), "' has no usable atlas; its text is not drawn");
        fonts_[&font] = 0;
        return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef GL_TEXTURE_SWIZZLE_RGBA
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels.data());
#else
    // WebGL has no texture swizzle: the coverage goes into every channel.
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t c = 0; c < 4; ++c) rgba[i * 4 + c] = pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, font.atlasWidth(), font.atlasHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
#endif
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The atlas leaves two empty texels around each glyph: two mip levels
    // below the bake stay clear of the neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage in every channel reads as a premultiplied white texel, so
    // glyphs and images share one shader.
#ifdef GL_TEXTURE_SWIZZLE_RGBA
    const GLint coverage[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
#endif
    fonts_[&font] = id;
    return id;
}

void ResourceCache::endFrame() {
    ++frame_;
    if (frame_ % kCollectEvery == 0) collect();
}

void ResourceCache::collect() {
    std::size_t freed = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            it = meshes_.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        const TextureEntry& e = it->second;
        const bool dead = e.shared ? e.source.expired() : frame_ - e.lastUsed > kRawTextureIdleFrames;
        if (dead) {
            if (e.id) glDeleteTextures(1, &e.id);
            it = textures_.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    // A scene that ended leaves its meshes and textures here until now; once
    // the driver has their storage back, so does the system, and the next
    // scene starts from the same footprint as the last.
    if (freed < kReleaseAfterFreeing) return;
    const std::size_t before = memory::residentBytes();
    const auto started = std::chrono::steady_clock::now();
    memory::releaseFreedMemory();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const std::size_t after = memory::residentBytes();
    Log::info("Renderer: ", freed, " unused meshes and textures freed; resident memory ", before >> 20,
              " -> ", after >> 20, " MB (", std::lround(ms), " ms)");
}

}  // namespace ww::gl
