/*
 * Keeps one white copy per source texture, keyed by address, and rebuilds it when the source's
 * revision changes. The map owns the copies, so a returned pointer lasts only until its entry is
 * rebuilt or erased.
 */
#include "platform/ui/Silhouettes.h"

#include <iterator>

namespace ww {

namespace {

TexturePtr silhouette(const Texture& source) {
    auto shape = std::make_shared<Texture>(source);
    shape->name = source.name + " (silhouette)";
    for (std::size_t i = 0; i + 3 < shape->rgba.size(); i += 4)
        shape->rgba[i] = shape->rgba[i + 1] = shape->rgba[i + 2] = 255;
    shape->revision = 0;
    return shape;
}

}  // namespace

void Silhouettes::dropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.source.expired() ? entries_.erase(it) : std::next(it);
}

const Texture* Silhouettes::of(const TexturePtr& source) {
    if (!source) return nullptr;
    auto it = entries_.find(source.get());
    // A texture that died and another born at its address is not the same one.
    if (it != entries_.end() && it->second.source.lock() != source) {
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        // Dead entries are swept only when a new one is added to a map of 64 or more; live ones
        // stay, so 64 is no upper limit.
        if (entries_.size() >= 64) dropExpired();
        it = entries_.emplace(source.get(), Entry{source, source->revision, silhouette(*source)}).first;
    } else if (it->second.revision != source->revision) {
        it->second.shape = silhouette(*source);
        it->second.revision = source->revision;
    }
    return it->second.shape.get();
}

}  // namespace ww
