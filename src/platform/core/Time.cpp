/*
 * Keeps no state: each call looks up the current engine again, so readings follow that engine's
 * clock and a new scale goes straight to it.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace ww {

float Time::deltaTime() { return Engine::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
double Time::time() { return Engine::current().gameTime(); }
double Time::realTime() { return Engine::current().realTime(); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
long Time::frameCount() { return Engine::current().frameCount(); }

}  // namespace ww
