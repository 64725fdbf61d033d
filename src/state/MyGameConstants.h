#pragma once
// Choices of one run of the program, carried from scene to scene. Not
// persisted: every run starts from these values.

#include <cstdint>
#include <string>

class MyGameConstants {
public:
    inline static std::int32_t currentLevel = 0;
    inline static std::int32_t currentTask = 0;
    inline static bool isPickingUp = false;
    inline static std::int32_t stickers = 0;
    inline static std::int32_t paints = 0;
    inline static std::int32_t toolInHand = 0;
    inline static std::string RateUs = "RateUs";
    inline static std::int32_t checkPointsPassed = 0;
    inline static std::int32_t textureNo = 0;
    inline static std::int32_t textureNofemale = 0;

    // Back to the values a new run starts with (tests, and a bot that plays
    // several runs in one process).
    static void resetForNewRun();
};
