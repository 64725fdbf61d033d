#pragma once
// The jobs a level's task list names.
//
// The numbers are the ones level files write (`tasksFlow = [1, 7]`) and the
// ones MyGameConstants::toolInHand and currentTask hold: the same number
// names a job and the shelf's tool for it, and the test drive needs no tool.
// They must not change, or level files written today name other jobs.

#include <cstddef>
#include <cstdint>
#include <optional>

enum class TaskCode : std::int32_t {
    none = 0,  // no job; with toolInHand, no tool in hand
    wheelRepair = 1,
    painting = 2,
    denting = 3,
    stickering = 4,
    engineRepair = 5,
    lightRepair = 6,
    testDrive = 7,  // also the highest code
};

inline constexpr TaskCode kFirstTask = TaskCode::wheelRepair;
inline constexpr TaskCode kLastTask = TaskCode::testDrive;
inline constexpr std::size_t kTaskKinds = 7;  // codes 1..7
inline constexpr std::size_t kToolKinds = 6;  // codes 1..6 are done with a tool

// The number a level file and the game's counters hold for `code`.
constexpr std::int32_t taskNumber(TaskCode code) { return static_cast<std::int32_t>(code); }

// The job `number` names; nothing for a number that names none (0 included).
constexpr std::optional<TaskCode> taskCodeOf(std::int64_t number) {
    if (number < taskNumber(kFirstTask) || number > taskNumber(kLastTask)) return std::nullopt;
    return static_cast<TaskCode>(number);
}

// Whether `code` names a job: a value cast from a number may not.
constexpr bool isJob(TaskCode code) { return taskCodeOf(taskNumber(code)).has_value(); }

// Every job but the test drive is done with a tool taken from the shelf.
constexpr bool needsTool(TaskCode code) {
    return code >= TaskCode::wheelRepair && code <= TaskCode::lightRepair;
}

// The place of a job (code 1..7) in the tables kept in code order: icons,
// repair buttons, tool models. The caller checks the code names a job.
constexpr std::size_t taskSlot(TaskCode code) { return static_cast<std::size_t>(taskNumber(code) - 1); }

// "Wheel Repair" … "Test Drive", as the objective dialog lists them; "" for none.
constexpr const char* taskName(TaskCode code) {
    constexpr const char* kNames[kTaskKinds] = {"Wheel Repair",  "Painting",     "Denting",   "Stickering",
                                                "Engine Repair", "Light Repair", "Test Drive"};
    return isJob(code) ? kNames[taskSlot(code)] : "";
}
