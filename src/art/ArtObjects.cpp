/*
 * Turns meshes, colours and transforms into engine objects, each helper adding one layer: group
 * creates and places an object, meshObject calls it and attaches a renderer, and makeGlowMaterial
 * calls makeMaterial and then sets emission. Objects are made through the engine and returned by
 * reference, so callers can hang children or colliders on them.
 */
#include "art/ArtObjects.h"

#include "art/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace art {

ww::SceneObject& group(ww::Engine& engine, ww::SceneObject* parent, std::string name, glm::vec3 position,
                       glm::vec3 eulerDegrees) {
    ww::SceneObject& o = engine.createObject(std::move(name), parent);
    o.transform().setLocalPosition(position);
    // Zero angles skip the conversion and leave the new object's rotation untouched.
    if (eulerDegrees != glm::vec3(0.0f))
        o.transform().setLocalRotation(glm::quat_cast(rotationDegrees(eulerDegrees)));
    return o;
}

ww::SceneObject& meshObject(ww::Engine& engine, ww::SceneObject* parent, std::string name, ww::MeshPtr mesh,
                            ww::MaterialPtr material, glm::vec3 position, glm::vec3 eulerDegrees) {
    ww::SceneObject& o = group(engine, parent, std::move(name), position, eulerDegrees);
    o.addComponent<ww::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

ww::BoxCollider& solidBox(ww::SceneObject& object, glm::vec3 center, glm::vec3 size) {
    auto& c = object.addComponent<ww::BoxCollider>();
    c.center = center;
    c.size = size;
    return c;
}

ww::MaterialPtr makeMaterial(std::string name, glm::vec4 color, ww::TexturePtr texture, float glossiness) {
    auto m = std::make_shared<ww::Material>(std::move(name), color, std::move(texture));
    m->glossiness = glossiness;
    return m;
}

ww::MaterialPtr makeGlowMaterial(std::string name, glm::vec4 color, glm::vec3 glow) {
    // Glow materials have no texture and a fixed glossiness of 0.5.
    auto m = makeMaterial(std::move(name), color, nullptr, 0.5f);
    m->emission = glow;
    return m;
}

}  // namespace art
