/*
 * Keeps its stored instance apart from the other holders, one per template argument.
 */
#pragma once

#include "state/DelegateHolder.h"

class LevelDelegates : public DelegateHolder<LevelDelegates> {};
