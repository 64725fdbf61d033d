#pragma once
// Registers every scene of the game with the engine, by the names the game
// loads them by.

namespace ww {
class Engine;
}

namespace scenes {

inline constexpr const char* kFirstScene = "Splash";

void registerGameScenes(ww::Engine& engine);

}  // namespace scenes
