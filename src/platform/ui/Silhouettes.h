#pragma once
// White copies of textures that keep only their alpha: an outline drawn with
// one is the sprite's own shape in one flat colour, whatever colours the
// sprite has. Made once per texture (again when its pixels change) and
// dropped when the texture itself is gone.

#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ww {

class Silhouettes {
public:
    // The silhouette of `source`; null for a null texture.
    const Texture* of(const TexturePtr& source);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::uint64_t revision = 0;
        TexturePtr shape;
    };
    void dropExpired();

    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace ww
