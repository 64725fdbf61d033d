#pragma once
// The preference keys of the game and the helpers over the outfit flags.
// Keys are compared exactly, case included ("paintsunlock" starts with a
// lower-case p, "Stickersunlock" with an upper-case S).

#include <cstdint>
#include <string>

class MyPlayerPrefs {
public:
    inline static const std::string Total_coins = "TotalCoins";
    static constexpr std::int32_t Default_coins = 500;
    inline static const std::string Tool1 = "Tool1";
    inline static const std::string Tool2 = "Tool2";
    inline static const std::string Tool3 = "Tool3";
    inline static const std::string Tool4 = "Tool4";
    inline static const std::string Customer1 = "Customer1";
    inline static const std::string Customer2 = "Customer2";
    inline static const std::string Customer3 = "Customer3";
    inline static const std::string Customerbill = "Customerbill";
    inline static const std::string coins = "Coins";
    inline static const std::string healthPacks = "HealthPacks";
    inline static const std::string musicValue = "MusicValue";
    inline static const std::string fxValue = "FXValue";
    inline static const std::string charcterUnlockedfemale = "CharacterUnlockedfemale";
    inline static const std::string levelsUnlocked = "LevelsUnlocked";
    inline static const std::string charcterUnlocked = "CharacterUnlocked";

    static void SetCharacterUnlocked(std::int32_t characterNo, std::int32_t val);
    static std::int32_t GetCharacterUnlocked(std::int32_t characterNo);
    static void SetCharacterUnlockedfemale(std::int32_t characterNofemale, std::int32_t valfemale);
    static std::int32_t GetCharacterUnlockedfemale(std::int32_t characterNofemale);

    // prefix + n in decimal, no leading zeros: ("CharacterUnlocked", 2) -> "CharacterUnlocked2".
    static std::string key(const std::string& prefix, std::int32_t n) { return prefix + std::to_string(n); }
};
