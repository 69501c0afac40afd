// Cost of a pile of static colliders and static triggers that all overlap
// one another (a badly made level, a generated city), with one body falling
// beside them. Static objects never pair with each other, so the pile
// should cost next to nothing when the level is built and per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine::physics;

// Every box overlaps every other: all are centred within a metre of the
// origin and three metres wide. One in ten is a trigger.
std::unique_ptr<engine::Engine> make_pile(int n) {
    engine::set_log_echo(false);
    auto e = std::make_unique<engine::Engine>();
    e->add_module<PhysicsModule>();
    for (int i = 0; i < n; ++i) {
        auto& o = e->create_object("Static " + std::to_string(i));
        o.transform().set_position({float(i % 10) * 0.1f, float(i % 7) * 0.1f, float(i % 13) * 0.07f});
        auto& box = o.add_component<BoxCollider>();
        box.size = {3, 3, 3};
        box.is_trigger = i % 10 == 0;
    }
    auto& crate = e->create_object("Crate");
    crate.transform().set_position({40, 4, 0});
    crate.add_component<BoxCollider>();
    crate.add_component<Rigidbody>().can_sleep = false;
    return e;
}

// The first physics frame, which builds the Bullet objects of the whole pile.
void BM_StaticPileBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = make_pile(int(state.range(0)));
        state.ResumeTiming();
        e->frame(0.02);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["colliders"] = double(state.range(0));
}
BENCHMARK(BM_StaticPileBuild)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of one physics step once the pile is built.
void BM_StaticPileFrame(benchmark::State& state) {
    auto e = make_pile(int(state.range(0)));
    for (int i = 0; i < 60; ++i) e->frame(0.02);
    for (auto _ : state) e->frame(0.02);
    state.counters["colliders"] = double(state.range(0));
}
BENCHMARK(BM_StaticPileFrame)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame in which one static collider of the pile is switched off or on
// again (a door, a blinking obstacle): the collider leaves or joins the pile.
void BM_StaticPileToggle(benchmark::State& state) {
    auto e = make_pile(int(state.range(0)));
    for (int i = 0; i < 60; ++i) e->frame(0.02);
    auto* toggled = e->find("Static 1");
    for (auto _ : state) {
        toggled->set_active(!toggled->active_self());
        e->frame(0.02);
    }
    state.counters["colliders"] = double(state.range(0));
}
BENCHMARK(BM_StaticPileToggle)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
