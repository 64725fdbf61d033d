#pragma once
// Surface description shared by renderers. One material is meant to be
// shared by many objects: changing its main texture changes all of them at
// once (the outfit of a mechanic, the body of a car).

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace ww {

class Material {
public:
    explicit Material(std::string name, glm::vec4 color = glm::vec4(1.0f), TexturePtr texture = nullptr)
        : name_(std::move(name)), color_(color), mainTexture_(std::move(texture)) {}

    const std::string& name() const { return name_; }
    const TexturePtr& mainTexture() const { return mainTexture_; }
    void setMainTexture(TexturePtr texture) { mainTexture_ = std::move(texture); }
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c) { color_ = c; }

    // Lighting response.
    float glossiness = 0.3f;   // 0 matte .. 1 mirror-like highlight
    glm::vec3 emission{0.0f};  // added after lighting (lamps, markers)
    bool unlit = false;        // colour × texture, no lighting (UI-like signs)
    bool transparent = false;  // alpha-blended, drawn after opaque objects; casts no shadow.
                               // A colour alpha below 1 also blends (a wall faded at run
                               // time), but keeps the shadow
    bool doubleSided = false;

private:
    std::string name_;
    glm::vec4 color_;
    TexturePtr mainTexture_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ww
