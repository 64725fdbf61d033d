#pragma once
// Sits on the wheel-repair props and does nothing; kept so scene data that
// names it still finds the class.

#include "platform/core/Component.h"

class wheelRepairHandler : public ww::Component {};
