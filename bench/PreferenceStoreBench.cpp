// The cost of one preference write and one read on the file store. A write
// waits for the disk (synchronous=FULL), so it is timed on the wall clock.

#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A store in its own temp folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "ww-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = ww::SqlitePreferenceStore::open(dir_ / "preferences.sqlite3").store;
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    ww::PreferenceStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<ww::PreferenceStore> store_;
};

void SqliteSetInt(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) bench.store().setInt("TotalCoins", ++coins);
}
BENCHMARK(SqliteSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A level end's unlock and payment: one commit for both, against the single
// write above as the baseline.
void SqliteBatchOfTwo(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) {
        bench.store().beginBatch();
        bench.store().setInt("LevelsUnlocked", coins % 15);
        bench.store().setInt("TotalCoins", ++coins);
        bench.store().endBatch();
    }
}
BENCHMARK(SqliteBatchOfTwo)->UseRealTime()->Unit(benchmark::kMicrosecond);

void SqliteGetInt(benchmark::State& state) {
    BenchStore bench;
    bench.store().setInt("TotalCoins", 750);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store().getInt("TotalCoins", 500));
}
BENCHMARK(SqliteGetInt);

}  // namespace
