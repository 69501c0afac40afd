// Frame loop overhead and scene loading of the engine core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"

namespace {

struct Empty : engine::Component {
    void update() override {}
};

// One frame over N objects with one empty per-frame update each; reported per component call.
void BM_FrameLoopPerComponent(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) e.create_object("o").add_component<Empty>();
    e.frame(1.0 / 60);
    for (auto _ : state) e.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    // Only the overridden callback (update) is walked: one call per component and frame.
    state.counters["ns_per_call"] =
        benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopPerComponent)->Arg(10000);

std::filesystem::path make_scene(int objects) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes" / "Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) out << ",";
        out << "{\"name\": \"Block" << i << "\", \"tag\": \"Buildings\", \"position\": [" << (i % 70) * 30 << ", 0, "
            << (i / 70) * 30 << "], \"rotation\": [0, " << (i % 4) * 90 << ", 0], \"scale\": [10, " << 10 + i % 31
            << ", 10]}";
    }
    out << "]}";
    return dir;
}

// A generated scene of 5,000 objects, parsed and built (the previous copy unloaded first).
void BM_SceneLoad5000(benchmark::State& state) {
    auto dir = make_scene(5000);
    engine::Engine e(engine::EngineConfig{dir});
    e.scenes().set_build_list({"Big"});
    for (auto _ : state) {
        e.scenes().load_scene("Big");
        e.scenes().process_pending();
        benchmark::DoNotOptimize(e.object_count());
    }
    state.counters["objects"] = double(e.object_count());
}
BENCHMARK(BM_SceneLoad5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
