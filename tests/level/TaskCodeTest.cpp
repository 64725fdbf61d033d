/*
 * Pins the numbering of tasks in both directions. The first test sends raw 64-bit numbers through
 * taskCodeOf and, where a code comes back, checks the number, slot, name and tool answer drawn
 * from that code. The second casts bad numbers straight to the enum, going round taskCodeOf, and
 * checks that the queries still answer.
 */
#include "level/TaskCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

// The numbers are the level file's: a code that moved would make every
// level file written so far name other jobs.
TEST(TaskCode, EachLevelFileNumberNamesItsJob) {
    struct Case {
        std::int64_t number;
        std::optional<TaskCode> code;
        std::string name;
        bool tool;
    };
    const Case cases[] = {
        {1, TaskCode::wheelRepair, "Wheel Repair", true},
        {2, TaskCode::painting, "Painting", true},
        {3, TaskCode::denting, "Denting", true},
        {4, TaskCode::stickering, "Stickering", true},
        {5, TaskCode::engineRepair, "Engine Repair", true},
        {6, TaskCode::lightRepair, "Light Repair", true},
        {7, TaskCode::testDrive, "Test Drive", false},
        {0, std::nullopt, "", false},
        {8, std::nullopt, "", false},
        {-1, std::nullopt, "", false},
        {std::int64_t{1} << 32 | 1, std::nullopt, "", false},  // 1 once cut to 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::optional<TaskCode> code = taskCodeOf(c.number);

        EXPECT_EQ(code, c.code);
        // A refused number has no code to read, so the name and tool in its row go unused.
        if (!code) continue;
        EXPECT_EQ(taskNumber(*code), c.number);
        // Slots count from zero: number 1 has slot 0, number 7 slot 6.
        EXPECT_EQ(taskSlot(*code), static_cast<std::size_t>(c.number - 1));
        EXPECT_EQ(taskName(*code), c.name);
        EXPECT_EQ(needsTool(*code), c.tool);
        EXPECT_TRUE(isJob(*code));
    }
}

TEST(TaskCode, NoneAndNumbersCastFromBadDataAreNoJob) {
    for (const std::int32_t n : {0, 8, -3}) {
        const auto code = static_cast<TaskCode>(n);

        EXPECT_FALSE(isJob(code)) << n;
        EXPECT_FALSE(needsTool(code)) << n;
        EXPECT_STREQ(taskName(code), "") << n;
    }
}
