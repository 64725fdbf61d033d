#pragma once
// GPU copies of meshes, textures and font atlases, made on first use and kept
// while their source lives. Internal to the GL backend.
//
// Meshes are immutable once built, so a mesh is uploaded once. A texture is
// uploaded again when its `revision` changes. Textures are stored with
// premultiplied alpha, so bilinear filtering never darkens the edges of a
// cut-out sprite; every shader of the backend treats texels that way.
//
// Entries are keyed by address. Those reached through a shared_ptr keep a
// weak_ptr, so a new object at a dead one's address is recognised as new;
// UI quads carry only a raw Texture pointer, for which the entry also checks
// the pixel buffer, size and revision, and is dropped once unused for a while.

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include "platform/backends/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace ww {
class Font;
}

namespace ww::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;  // 0: nothing to draw (empty or refused mesh)
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    bool vertexColors = false;  // some vertex colour is not opaque white
    bool flat = false;          // every vertex has the same normal, flatNormal
    glm::vec3 flatNormal{0.0f, 1.0f, 0.0f};
};

class ResourceCache {
public:
    ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;
    ~ResourceCache();

    // The GPU copy of `mesh`; its indexCount is 0 when there is nothing to draw.
    const GpuMesh& mesh(const MeshPtr& mesh);
    // GL texture names; a missing or malformed texture gives the 1x1 white one.
    GLuint texture(const TexturePtr& texture);
    GLuint texture(const Texture* texture);
    GLuint white() const { return white_; }
    // The font's coverage atlas as a single-channel texture that samples
    // as (c, c, c, c): premultiplied white.
    GLuint fontAtlas(const Font& font);

    // Filtering of smooth textures, now and for those uploaded later: high
    // is trilinear and anisotropic, low bilinear from the nearest mip level.
    void setHighQuality(bool high);

    // Advances the cache's clock and, now and then, frees what is no longer used.
    void endFrame();
    // Frees now what is no longer used: when a scene has just ended, before
    // the next one's meshes and textures are uploaded beside its own.
    void collect();

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        bool shared = false;  // reached through a TexturePtr at least once
        GLuint id = 0;
        std::uint64_t revision = 0;
        const std::uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        bool smooth = true, repeat = true;
        bool valid = false;  // false: malformed, drawn white
        std::uint64_t lastUsed = 0;
    };

    TextureEntry& entryFor(const Texture& texture);
    void upload(TextureEntry& entry, const Texture& texture);
    static void release(GpuMesh& gpu);
    std::size_t drawableIndices(const Mesh& mesh);
    static void upload(const Mesh& mesh, std::size_t indexCount, GpuMesh& gpu);
    // Sets the bound texture's minification filter for the quality.
    void applyFilter() const;

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const Font*, GLuint> fonts_;
    std::unordered_set<const void*> reported_;  // malformed sources logged once
    GLuint white_ = 0;
    std::uint64_t frame_ = 0;
    bool high_ = false;
    float anisotropy_ = 1.0f;  // the driver's most; 1: none
};

}  // namespace ww::gl
