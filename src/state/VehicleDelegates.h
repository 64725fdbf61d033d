/*
 * Has a stored instance of its own through the per-class base template.
 */
#pragma once

#include "state/DelegateHolder.h"

class VehicleDelegates : public DelegateHolder<VehicleDelegates> {};
