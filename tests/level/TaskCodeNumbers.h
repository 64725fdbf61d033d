#pragma once
// Task lists written as the level file's numbers, for tests that state a
// level's jobs the way its file does.

#include "level/TaskCode.h"

#include <cstdint>
#include <vector>

inline std::vector<std::int32_t> taskNumbers(const std::vector<TaskCode>& flow) {
    std::vector<std::int32_t> out;
    for (const TaskCode code : flow) out.push_back(taskNumber(code));
    return out;
}

// Casts without checking, as a test that feeds a bad number needs.
inline std::vector<TaskCode> taskCodes(const std::vector<std::int32_t>& numbers) {
    std::vector<TaskCode> out;
    for (const std::int32_t n : numbers) out.push_back(static_cast<TaskCode>(n));
    return out;
}
