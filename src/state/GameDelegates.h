/*
 * Keeps its own stored instance, because the base template is instantiated per class.
 */
#pragma once

#include "state/DelegateHolder.h"

class GameDelegates : public DelegateHolder<GameDelegates> {};
