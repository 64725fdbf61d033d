#pragma once
// Helpers the art builders share to turn meshes into scene objects.

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <string>

namespace art {

// An empty object under `parent` at a local position and rotation (Euler
// degrees about x, then y, then z).
ww::SceneObject& group(ww::Engine& engine, ww::SceneObject* parent, std::string name,
                       glm::vec3 position = glm::vec3(0.0f), glm::vec3 eulerDegrees = glm::vec3(0.0f));

// An object drawing `mesh` with `material`.
ww::SceneObject& meshObject(ww::Engine& engine, ww::SceneObject* parent, std::string name, ww::MeshPtr mesh,
                            ww::MaterialPtr material, glm::vec3 position = glm::vec3(0.0f),
                            glm::vec3 eulerDegrees = glm::vec3(0.0f));

// A static solid box on `object`, in its local space.
ww::BoxCollider& solidBox(ww::SceneObject& object, glm::vec3 center, glm::vec3 size);

// A material with a colour, an optional texture and a glossiness.
ww::MaterialPtr makeMaterial(std::string name, glm::vec4 color, ww::TexturePtr texture = nullptr,
                             float glossiness = 0.3f);
// An emissive material: glows with `glow` whatever the light.
ww::MaterialPtr makeGlowMaterial(std::string name, glm::vec4 color, glm::vec3 glow);

}  // namespace art
