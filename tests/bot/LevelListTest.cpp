/*
 * Checks how a written list of level numbers, counted from 1, becomes the zero-based levels the
 * program uses. Both tests run a table of texts through the parser with a level count of 15: good
 * text must give the levels and no error, anything else an error and no levels.
 */
#include "bot/LevelList.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelListTest, ListsAndRangesAsThePlayerCountsThem) {
    struct Case {
        const char* text;
        std::vector<int> levels;  // counted from 0
    };
    const std::vector<Case> cases = {
        {"1", {0}},
        {"15", {14}},
        {"1-3,7", {0, 1, 2, 6}},
        {" 12 - 13 , 2 ", {11, 12, 1}},
        {"3,1", {2, 0}},  // in the order written
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        const bot::LevelListResult r = bot::parseLevelList(c.text, 15);
        EXPECT_TRUE(r.ok()) << c.text << ": " << r.error;
        EXPECT_EQ(r.levels, c.levels) << c.text;
    }
}

TEST(LevelListTest, AnythingElseIsRefusedWithThePieceNamed) {
    struct Case {
        const char* text;
        const char* says;
    };
    // One bad piece spoils the whole list: "1,,2" is refused for its empty middle piece and does
    // not give {0, 1}.
    const std::vector<Case> cases = {
        {"0", "\"0\" is outside the levels 1 to 15"},
        {"16", "\"16\" is outside the levels 1 to 15"},
        {"5-2", "\"5-2\" runs backwards: write the lower level first, as 2-5"},
        {"1,,2", "\"\" is not a level number"},
        {"two", "\"two\" is not a level number"},
        {"1-x", "\"1-x\" is not a level number"},
        {"", "\"\" is not a level number"},
    };
    for (const Case& c : cases) {
        const bot::LevelListResult r = bot::parseLevelList(c.text, 15);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.levels.empty()) << c.text;
        // A substring match, so only the quoted part of the message is fixed.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << ": " << r.error;
    }
}

}  // namespace
