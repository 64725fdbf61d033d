#pragma once
// The benchmark program's own main: it runs the benchmarks, then tears down
// what they set up (a window, its GL context, the game's engine) while every
// other part of the program still exists. Left to static destruction, an
// engine's objects would be freed after the pools and services they return
// to, and the run would abort on its way out after printing every figure.

#include <functional>

namespace bench {

// `teardown` runs once the last benchmark ends, latest registered first.
void atEnd(std::function<void()> teardown);

}  // namespace bench
