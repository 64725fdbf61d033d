// One engine frame over 1,000 objects with three components each, against a
// plain loop making the same 3,000 virtual calls. The ratio of the two is the
// cost of the frame's bookkeeping (activity checks, phases, scheduler).

#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Ticker : ww::Component {
    int ticks = 0;
    void everyFrame() override { benchmark::DoNotOptimize(++ticks); }
};

// Its call stays a real call, as the engine's calls into components in other
// files are: with the body in view the compiler guesses the target and
// inlines it, and the loop would measure no calls at all.
struct PlainTicker {
    virtual ~PlainTicker() = default;
    int ticks = 0;
    [[gnu::noinline]] virtual void everyFrame() { benchmark::DoNotOptimize(++ticks); }
};

constexpr int kObjects = 1000;
constexpr int kComponents = 3;

// Frame time below one physics step, so the frame is everyFrame work only.
constexpr double kFrame = 0.01;

void BM_EngineFrame(benchmark::State& state) {
    ww::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        auto& o = engine.createObject("o");
        for (int k = 0; k < kComponents; ++k) o.addComponent<Ticker>();
    }
    engine.frame(kFrame);  // first frame starts every component
    for (auto _ : state) {
        engine.frame(kFrame);
        engine.frame(0.0);  // keep the physics accumulator below a step
    }
    state.SetItemsProcessed(state.iterations() * 2 * kObjects * kComponents);
}
BENCHMARK(BM_EngineFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainTicker>> tickers;
    for (int i = 0; i < kObjects * kComponents; ++i) tickers.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            for (auto& t : tickers) t->everyFrame();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kObjects * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace
