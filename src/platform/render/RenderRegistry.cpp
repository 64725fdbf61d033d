/*
 * Keeps non-owning lists of enabled components and answers the per-frame queries by scanning them,
 * so a component must leave its list before its memory goes away.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace ww {

namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    // A repeated add leaves the existing entry in its place, so a single removal is enough.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Order-keeping: the draw order of equal-depth objects stays as it was.
template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    const auto it = std::find(list.begin(), list.end(), &item);
    // Removing an item that is not listed does nothing.
    if (it != list.end()) list.erase(it);
}

}  // namespace

std::uint64_t RenderRegistry::nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

Camera* RenderRegistry::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (c->object().destroyRequested()) continue;
        // With depths 0, 1, 1 and serials 3, 9, 5 the third camera wins: equal depth to the
        // second, lower serial. List order cannot settle ties, because re-enabling a camera moves
        // it to the end.
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->serial() < best->serial()))
            best = c;
    }
    return best;
}

const SceneLighting* RenderRegistry::lighting() const {
    const SceneLighting* first = nullptr;
    for (const SceneLighting* l : lightings_)
        if (!l->object().destroyRequested() && (!first || l->serial() < first->serial())) first = l;
    // Null when the list is empty or each entry awaits destruction.
    return first;
}

void RenderRegistry::add(MeshRenderer& r) { addOnce(renderers_, r); }
void RenderRegistry::remove(MeshRenderer& r) { removeFrom(renderers_, r); }
void RenderRegistry::add(Camera& c) { addOnce(cameras_, c); }
void RenderRegistry::remove(Camera& c) { removeFrom(cameras_, c); }
void RenderRegistry::add(SceneLighting& l) { addOnce(lightings_, l); }
void RenderRegistry::remove(SceneLighting& l) { removeFrom(lightings_, l); }

}  // namespace ww
