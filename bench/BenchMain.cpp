/*
 * Runs the selected benchmarks, then empties the list that atEnd filled; an unrecognised argument
 * returns 1 before either.
 */
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace bench {
namespace {

std::vector<std::function<void()>>& teardowns() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void atEnd(std::function<void()> teardown) { teardowns().push_back(std::move(teardown)); }

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    auto& list = bench::teardowns();
    while (!list.empty()) {
        // Taken off the list before it runs, so a teardown may itself call atEnd: the loop runs
        // the new one next.
        auto last = std::move(list.back());
        list.pop_back();
        last();
    }
    benchmark::Shutdown();
    return 0;
}
