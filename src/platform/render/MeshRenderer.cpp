/*
 * Keeps the renderer listed in the engine's RenderRegistry, by raw pointer, from enable to
 * disable.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace ww {

void MeshRenderer::onEnable() { engine().service<RenderRegistry>().add(*this); }
void MeshRenderer::onDisable() { engine().service<RenderRegistry>().remove(*this); }

}  // namespace ww
