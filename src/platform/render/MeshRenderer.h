#pragma once
// Draws a mesh with a material at its object's transform. The material is
// shared unless replaced on this renderer. A material whose colour alpha is
// below 1 draws blended, as a `transparent` one does, even when it only
// fades at run time (an occluder made see-through).

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ww {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material(std::move(material)) {}

    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = true;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ww
