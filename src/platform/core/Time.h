#pragma once
// The running engine's clock, for game code.
//
// Game time is real time multiplied by the time scale. Inside a physics step
// deltaTime() is the fixed step; elsewhere it is the frame's game delta.
// A time scale of 0.00001 is the game's pause: a wait of 0.00001 s then lasts
// one real second.

namespace ww {

class Time {
public:
    static constexpr double kFixedStep = 0.02;  // seconds of game time per physics step

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
    static double time();  // game seconds since the engine started
    static double realTime();
    static float timeScale();
    // Negative values are refused with a log line (they would run time back).
    static void setTimeScale(float scale);
    static long frameCount();
};

}  // namespace ww
