#pragma once
// One level's fixed data, on the level's own object under the level
// controller. The scene builder fills it from the level data file.

#include "level/TaskCode.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelModel : public ww::Component {
public:
    // The tasks in the order they are done.
    std::vector<TaskCode> tasksFlow;
    float time = 0.0f;  // not read by the game
    // Which garage car the level uses, counted from 1.
    std::int32_t carNumber = 1;
    std::string objText;
    bool isDamaged = false;      // arrives dented (condition 0)
    bool requiresPaint = false;  // arrives with the stained body texture
    bool isTestDrive = false;    // copied, not read further
};
