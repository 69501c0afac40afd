// Saved-state costs: reads are polled every frame (target under 50 ns),
// writes land in memory, and a frame that changed a few keys pays one commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

// A store shaped like the game's: a few dozen settings and progress keys.
void fill(engine::PrefsStore& s) {
    for (int i = 1; i <= 28; ++i) s.set_int(std::to_string(i), i % 2);
    for (int i = 2; i <= 29; ++i) s.set_int("FirstAttempt" + std::to_string(i), 1);
    for (const char* k : {"OT", "vib", "vol", "SC", "B", "S", "T", "Hilighter", "playServicesCheck",
                          "LvlCompleteAdCallDB", "RewardAdCallDB", "RewardWacthed", "RateUs_Counter", "number"})
        s.set_int(k, 1);
    s.set_string("HasPlaystore", "True");
}

void BM_ReadInt(benchmark::State& state) {
    engine::PrefsStore s;
    fill(s);
    int sum = 0;
    for (auto _ : state) {
        sum += s.get_int("RewardWacthed");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadInt);

void BM_ReadAbsentIntWithDefault(benchmark::State& state) {
    engine::PrefsStore s;
    fill(s);
    int sum = 0;
    for (auto _ : state) {
        sum += s.get_int("never-written", 3);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadAbsentIntWithDefault);

void BM_WriteInt(benchmark::State& state) {
    engine::PrefsStore s;
    fill(s);
    int i = 0;
    for (auto _ : state) s.set_int("LvlCompleteAdCallDB", ++i & 1);
}
BENCHMARK(BM_WriteInt);

// One end-of-frame commit of 10 changed keys to a real database file
// (synchronous: includes the fsyncs that make it survive a power cut).
void BM_Commit10ChangedKeys(benchmark::State& state) {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-prefs-bench-XXXXXX").string();
    std::filesystem::path dir = ::mkdtemp(templ.data());
    {
        engine::PrefsStore s(dir);
        fill(s);
        s.commit();
        const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "SC", "vol", "vib", "number", "RateUs_Counter"};
        int v = 0;
        for (auto _ : state) {
            ++v;
            for (const auto& k : keys) s.set_int(k, v);
            if (!s.commit()) state.SkipWithError("commit failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Commit10ChangedKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the frame pays for the same change: end_frame() hands the transaction
// to a worker thread (the wait for it is not timed).
void BM_EndFrame10ChangedKeys(benchmark::State& state) {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-prefs-bench-XXXXXX").string();
    std::filesystem::path dir = ::mkdtemp(templ.data());
    {
        engine::PrefsStore s(dir);
        fill(s);
        s.commit();
        const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "SC", "vol", "vib", "number", "RateUs_Counter"};
        int v = 0;
        for (auto _ : state) {
            ++v;
            for (const auto& k : keys) s.set_int(k, v);
            s.end_frame();
            state.PauseTiming();
            s.wait_for_writes();
            state.ResumeTiming();
        }
        if (s.has_uncommitted_changes()) state.SkipWithError("writes failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EndFrame10ChangedKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
