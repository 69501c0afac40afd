// Cost of the rewind recorders once their records are full: time per keeper
// per frame and heap allocations per frame (counted by replacing the global
// operator new for this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "game/rewind/RewindObjectsTimeKeeper.h"
#include "game/rewind/TimeBody.h"
#include "game/rewind/TimeKeeper.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// GCC sees free() paired with the operator new it just inlined; the pair is
// malloc/free, which is what every replacement below uses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double kFrame = 1.0 / 60;

// An engine with `count` moving bodies, each carrying the recorder T, run
// long enough for every record to be full.
template <class T>
struct World {
    std::unique_ptr<engine::Engine> engine;
    std::vector<T*> recorders;

    explicit World(int count) {
        engine::set_log_echo(false);
        engine = std::make_unique<engine::Engine>();
        // The modules of a game run, in the order the game adds them: a body
        // finds its physics module among them.
        engine->add_module<engine::PrefsStore>();
        engine->add_module<engine::DeviceServices>();
        engine->add_module<engine::input::InputModule>();
        engine->add_module<engine::ui::UiModule>();
        engine->add_module<engine::physics::PhysicsModule>().set_gravity({0, 0, 0});
        engine->add_module<engine::audio::AudioModule>(true);
        for (int i = 0; i < count; ++i) {
            auto& o = engine->create_object("Body" + std::to_string(i));
            o.transform().set_position({float(i) * 3, 0, 0});
            auto& rb = o.add_component<engine::physics::Rigidbody>();
            rb.use_gravity = false;
            recorders.push_back(&o.add_component<T>());
        }
        engine->frame(0);
        // Moving and turning, so that every frame records a new pose.
        for (auto* r : recorders) {
            auto* rb = r->template get_component<engine::physics::Rigidbody>();
            rb->set_velocity({0, 0, 4});
            rb->set_angular_velocity({0.1f, 0.7f, 0});
        }
        for (int f = 0; f < 8 * 60; ++f) engine->frame(kFrame);
    }
};

void BM_RewindKeeperRecord(benchmark::State& state) {
    World<game::RewindObjectsTimeKeeper> world(int(state.range(0)));
    for (auto _ : state)
        for (auto* k : world.recorders) k->update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_keeper_frame"] = benchmark::Counter(
        double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RewindKeeperRecord)->Arg(1)->Arg(16)->Arg(64);

void BM_TimeKeeperRecord(benchmark::State& state) {
    World<game::TimeKeeper> world(int(state.range(0)));
    for (auto _ : state)
        for (auto* k : world.recorders) k->update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_keeper_frame"] = benchmark::Counter(
        double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimeKeeperRecord)->Arg(16);

void BM_TimeBodyRecord(benchmark::State& state) {
    World<game::TimeBody> world(int(state.range(0)));
    for (auto _ : state)
        for (auto* b : world.recorders) b->fixed_update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_body_step"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimeBodyRecord)->Arg(16);

// Allocations per frame of the recorders alone, once full.
template <class T, class Step>
double allocations_per_frame(int count, int frames, Step step) {
    World<T> world(count);
    const long long before = g_allocations.load();
    for (int f = 0; f < frames; ++f)
        for (auto* r : world.recorders) step(*r);
    return double(g_allocations.load() - before) / frames;
}

void report_allocations() {
    constexpr int kKeepers = 64;
    constexpr int kFrames = 2000;
    const double keeper =
        allocations_per_frame<game::RewindObjectsTimeKeeper>(kKeepers, kFrames, [](auto& k) { k.update(); });
    const double time_keeper = allocations_per_frame<game::TimeKeeper>(kKeepers, kFrames, [](auto& k) { k.update(); });
    const double time_body =
        allocations_per_frame<game::TimeBody>(kKeepers, kFrames, [](auto& b) { b.fixed_update(); });
    std::printf("allocations per frame once full (%d recorders, %d frames):\n", kKeepers, kFrames);
    std::printf("  RewindObjectsTimeKeeper  %.3f\n", keeper);
    std::printf("  TimeKeeper               %.3f\n", time_keeper);
    std::printf("  TimeBody                 %.3f\n", time_body);

    // For scale: a whole engine frame with 64 keepers and their bodies. The
    // build-up count shows that the counter sees the engine's allocations.
    const long long start = g_allocations.load();
    World<game::RewindObjectsTimeKeeper> world(kKeepers);
    const long long before = g_allocations.load();
    std::printf("  building that world      %lld allocations\n", before - start);
    for (int f = 0; f < kFrames; ++f) world.engine->frame(kFrame);
    std::printf("  whole engine frame       %.3f (engine and physics included)\n",
                double(g_allocations.load() - before) / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report_allocations();
    return 0;
}
