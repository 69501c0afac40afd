// World W through our engine: scene objects, per-object script components,
// the physics module's trigger dispatch and the vehicle package's raycast
// vehicle. Prints the same figures as world_w_plain; `--with-plain` runs that
// program too (from the same folder), in turns with this one, and adds the
// ratio of their best loop times.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "bench/world_w_layout.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/raycast_vehicle.h"

namespace {

using namespace world_w;
using engine::SceneObject;
using namespace engine::physics;

glm::vec3 v3(Vec v) { return {v.x, v.y, v.z}; }

long g_enters = 0, g_exits = 0;

struct TriggerCounter : engine::Component {
    void on_trigger_enter(const engine::Collision&) override { ++g_enters; }
    void on_trigger_exit(const engine::Collision&) override { ++g_exits; }
};

struct Spinner : engine::Component {
    void update() override {
        // Every spinner turns by the same step in a frame: work it out once,
        // as the plain build does.
        static std::uint64_t frame = ~std::uint64_t(0);
        static engine::Turn turn;
        const auto& time = engine().time();
        if (time.frame_count != frame) {
            frame = time.frame_count;
            turn = engine::Turn::degrees({0, 1, 0}, kSpinDegreesPerSecond * time.delta);
        }
        transform().rotate_local(turn);
    }
};

struct Blinker : engine::Component {
    float clock = 0;
    SceneObject* cube = nullptr;
    void update() override {
        clock += engine().time().delta;
        if (clock >= 1.0f) {
            clock -= 1.0f;
            cube->set_active(!cube->active_self());
        }
    }
};

struct BenchVehicle : engine::Component {
    std::unique_ptr<platform::vehicle::RaycastVehicle> vehicle;
    void start() override {
        std::vector<platform::vehicle::WheelSetup> wheels;
        for (int w = 0; w < 4; ++w) wheels.push_back({v3(Vehicle::wheels[w]), w < 2});
        platform::vehicle::SuspensionTuning t;
        t.wheel_radius = Vehicle::wheel_radius;
        t.rest_length = Vehicle::rest_length;
        t.stiffness = Vehicle::stiffness;
        t.damping_relaxation = Vehicle::damping_relaxation;
        t.damping_compression = Vehicle::damping_compression;
        t.max_travel_cm = Vehicle::max_travel_cm;
        t.max_force = Vehicle::max_suspension_force;
        t.friction_slip = Vehicle::friction_slip;
        t.roll_influence = Vehicle::roll_influence;
        vehicle = std::make_unique<platform::vehicle::RaycastVehicle>(PhysicsModule::of(engine()),
                                                                      *get_component<Rigidbody>(), wheels, t);
    }
    void fixed_update() override {
        const float steer = steering_at_step(int(engine().time().physics_steps));
        vehicle->set_steering(0, steer);
        vehicle->set_steering(1, steer);
        vehicle->set_engine_force(2, Vehicle::engine_force);
        vehicle->set_engine_force(3, Vehicle::engine_force);
    }
};

void box(SceneObject& o, const Box& b, float friction) {
    o.transform().set_position(v3(b.centre));
    auto& c = o.add_component<BoxCollider>();
    c.size = v3(b.size);
    c.friction = friction;
    c.bounciness = 0;
}

Rigidbody& body(SceneObject& o, float mass) {
    auto& rb = o.add_component<Rigidbody>();
    rb.mass = mass;
    rb.drag = 0;
    rb.angular_drag = 0;
    return rb;
}

// The timed loop, on its own so that an instruction count can be limited to
// it: valgrind --tool=callgrind --toggle-collect='*run_loop*'.
[[gnu::noinline]] void run_loop(engine::Engine& e) {
    for (int f = 1; f <= kFrames; ++f) e.frame(kFrameDelta);
}

// Runs the plain-Bullet build beside this one, echoes its report if asked and
// returns its loop time (negative when it could not run).
double run_plain(const char* self, int scale, bool echo) {
    auto plain = std::filesystem::path(self).parent_path() / "world_w_plain";
    std::string cmd = "'" + plain.string() + "' --scale " + std::to_string(scale) + " 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return -1;
    double loop_ms = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (echo) std::fputs(line, stdout);
        std::sscanf(line, "loop_ms: %lf", &loop_ms);
    }
    return pclose(f) == 0 ? loop_ms : -1;
}

// Builds world W in a fresh engine and runs the loop.
Report run_engine(const Layout& layout) {
    g_enters = g_exits = 0;
    engine::Engine e;
    auto& physics = e.add_module<PhysicsModule>();
    physics.set_gravity({0, kGravity, 0});
    // Same creation order as the plain build, so Bullet sees the same world.
    box(e.create_object("Ground"), layout.ground(), kStaticFriction);
    for (int n = 0; n < kDynamicBoxes; ++n) {
        auto& o = e.create_object("Box " + std::to_string(n));
        box(o, Layout::dynamic_box(n), kDynamicFriction);
        body(o, 1);
    }
    auto& car = e.create_object("Vehicle");
    box(car, {Vehicle::start, Vehicle::chassis_size}, kDynamicFriction);
    body(car, Vehicle::mass).can_sleep = false;
    auto& driver = car.add_component<BenchVehicle>();
    for (int k = 0; k < layout.trigger_count(); ++k) {
        auto& o = e.create_object("Trigger " + std::to_string(k));
        box(o, layout.trigger(k), kStaticFriction);
        o.get_component<BoxCollider>()->is_trigger = true;
        o.add_component<TriggerCounter>();
    }
    for (int i = 0; i < layout.building_count(); ++i)
        box(e.create_object("Building " + std::to_string(i)), layout.building(i), kStaticFriction);
    for (int m = 0; m < kSceneObjects; ++m) {
        auto& o = e.create_object("Marker " + std::to_string(m));
        o.transform().set_position(v3(Layout::scene_object(m)));
        if (m < kRotatingObjects) {
            o.add_component<Spinner>();
        } else {
            // The cube that blinks is its own object, so hiding it leaves the script running.
            o.add_component<Blinker>().cube = &e.create_object("Cube", &o);
        }
    }
    physics.ensure_built();

    auto t0 = Clock::now();
    run_loop(e);
    const double loop_ms = ms_since(t0);

    const glm::vec3 p = car.transform().position();
    int wheels = 0;
    for (int w = 0; w < driver.vehicle->wheel_count(); ++w) wheels += driver.vehicle->wheel_on_ground(w);
    return {"engine", layout.scale, loop_ms, long(e.time().physics_steps), g_enters, g_exits, {p.x, p.y, p.z}, wheels};
}

}  // namespace

int main(int argc, char** argv) {
    bool with_plain = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--with-plain")
            with_plain = true;
        else
            rest.push_back(argv[i]);
    }
    Layout layout{parse_scale(int(rest.size()), rest.data())};
    engine::set_log_echo(false);
    if (!with_plain) {
        run_engine(layout).print();
        return 0;
    }
    // The machine may be busy: alternate the two builds and keep each one's
    // best loop time, so both see the same conditions.
    constexpr int kRounds = 3;
    double plain_ms = -1;
    Report ours{};
    for (int round = 0; round < kRounds; ++round) {
        const double ms = run_plain(argv[0], layout.scale, round == 0);
        if (ms < 0) {
            std::fprintf(stderr, "world_w_plain did not run (it is looked for next to this program)\n");
            return 1;
        }
        plain_ms = round == 0 ? ms : std::min(plain_ms, ms);
        const Report r = run_engine(layout);
        if (round == 0 || r.loop_ms < ours.loop_ms) ours = r;
    }
    ours.print();
    std::printf("best of %d rounds each: plain %.1f ms, engine %.1f ms\n", kRounds, plain_ms, ours.loop_ms);
    std::printf("ratio_to_plain: %.2f\n", ours.loop_ms / plain_ms);
    std::printf("instructions: bench/world_w_callgrind.sh counts them and prints their ratio\n");
    return 0;
}
