/*
 * Gives each lighting component a fresh serial at construction and ties its enabled state to
 * membership in the engine's registry.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace ww {

SceneLighting::SceneLighting() : serial_(RenderRegistry::nextSerial()) {}
SceneLighting::SceneLighting(const RenderSettings& s) : settings(s), serial_(RenderRegistry::nextSerial()) {}
// A default copy would duplicate the serial, leaving two components tied for first created.
SceneLighting::SceneLighting(const SceneLighting& other)
    : Component(other), settings(other.settings), serial_(RenderRegistry::nextSerial()) {}

void SceneLighting::onEnable() { engine().service<RenderRegistry>().add(*this); }
void SceneLighting::onDisable() { engine().service<RenderRegistry>().remove(*this); }

}  // namespace ww
