/*
 * Places bodies by pure arithmetic on an index and a scale of 1 to 4, so two programs that loop
 * over the same indices get identical scenes. parse_scale yields the scale, Layout turns it and an
 * index into boxes, and a Report carries the results out as text. Only the ground, buildings and
 * triggers grow with the scale; the moving boxes, scene objects and car keep their places.
 */
#pragma once
// The benchmark world W as plain numbers, shared by the plain-Bullet build and
// the build through our engine, so both place exactly the same bodies.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace world_w {

struct Vec {
    float x, y, z;
};
struct Box {
    Vec centre;
    Vec size;
};

// 3600 frames of 1/60 s make 60 s, which is 3000 physics steps of 0.02 s.
constexpr int kFrames = 3600;
constexpr double kFrameDelta = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr int kStepsTotal = 3000;
constexpr int kDynamicBoxes = 100;
constexpr int kSceneObjects = 400;
constexpr int kRotatingObjects = 300;
constexpr float kSpinDegreesPerSecond = 1505.0f;

constexpr float kStaticFriction = 1.0f;
constexpr float kDynamicFriction = 0.5f;
constexpr float kGravity = -9.8f;

// Collision groups.
constexpr int kGroupStatic = 1;
constexpr int kGroupDynamic = 2;
constexpr int kGroupTrigger = 4;
// Bullet pairs two objects only if each one's mask holds the other's group, so static objects and
// triggers meet dynamic bodies but never each other.
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskDynamic = kGroupStatic | kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic;

struct Vehicle {
    static constexpr Vec chassis_size{2.0f, 1.5f, 5.0f};
    static constexpr float mass = 1200.0f;
    static constexpr Vec start{15.0f, 1.5f, -15.0f};
    static constexpr float wheel_radius = 0.4f;
    // front-left, front-right, rear-left, rear-right (chassis-local)
    static constexpr Vec wheels[4] = {
        {0.9f, -0.5f, 1.7f}, {-0.9f, -0.5f, 1.7f}, {0.9f, -0.5f, -1.7f}, {-0.9f, -0.5f, -1.7f}};
    // A wheel is mounted at 1.5 - 0.5 = 1.0 above the ground at the start, and its ray is rest
    // length plus radius, 0.6 + 0.4 = 1.0, so it just reaches the ground.
    static constexpr float rest_length = 0.6f;
    static constexpr float stiffness = 20.0f;
    static constexpr float damping_relaxation = 2.3f;
    static constexpr float damping_compression = 4.4f;
    static constexpr float max_travel_cm = 500.0f;
    static constexpr float max_suspension_force = 6000.0f;
    static constexpr float friction_slip = 10.5f;
    static constexpr float roll_influence = 0.1f;
    static constexpr float engine_force = 2000.0f;  // on each rear wheel
};

inline float steering_at_step(int s) { return 0.3f * std::sin(float(s) * kStep); }

struct Layout {
    int scale = 1;
    int city_side() const { return 20 * scale; }
    int building_count() const { return city_side() * city_side(); }
    int trigger_count() const { return 50 * scale * scale; }

    Box ground() const {
        float e = 1000.0f * float(scale);
        return {{0, -0.5f, 0}, {e, 1, e}};
    }
    Box building(int index) const {
        int n = city_side();
        int i = index / n, j = index % n;
        // Heights run from 10 to 40. At scale 1, index 21 gives i = j = 1, so h = 10 + 20 = 30 and
        // the centre is (-270, 15, -270).
        float h = float(10 + (i * 7 + j * 13) % 31);
        return {{float((i - n / 2) * 30), h / 2, float((j - n / 2) * 30)}, {10, h, 10}};
    }
    Box trigger(int k) const {
        int cols = 10 * scale, rows = 5 * scale;
        // The offset of 15 puts triggers midway between buildings, which stand on multiples of 30.
        // At scale 1, k = 23 lands at (-45, 4, 15).
        return {{float((k % cols - cols / 2) * 30 + 15), 4, float((k / cols - rows / 2) * 30 + 15)}, {8, 8, 8}};
    }
    static Box dynamic_box(int n) {
        return {{15 + float(n % 10) * 1.1f, 5 + float(n % 7), 15 + float(n / 10) * 1.1f}, {1, 1, 1}};
    }
    static Vec scene_object(int m) { return {float(((m % 20) - 10) * 30 + 15), 12, float(((m / 20) - 10) * 30 + 15)}; }
};

// "--scale N" (1 by default); exits with a message on anything else.
inline int parse_scale(int argc, char** argv) {
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            // A trailing character, as in "2x", leaves *end non-zero; an empty argument parses as
            // 0 and fails the range check.
            if (!end || *end || v < 1 || v > 4) {
                std::fprintf(stderr, "--scale wants a whole number from 1 to 4, got \"%s\"\n", argv[i]);
                std::exit(2);
            }
            scale = int(v);
        } else {
            std::fprintf(stderr, "usage: %s [--scale N]\n", argv[0]);
            std::exit(2);
        }
    }
    return scale;
}

struct Report {
    const char* name;
    int scale;
    double loop_ms;
    long physics_steps;
    long enters;
    long exits;
    Vec vehicle;
    int wheels_in_contact;  // after the last step; 4 when the car stands on its wheels
    void print() const {
        std::printf("world: W (%s) scale %d\n", name, scale);
        // The engine build's run_plain scans for this exact "loop_ms: " prefix, so changing it
        // breaks the comparison run.
        std::printf("loop_ms: %.1f\n", loop_ms);
        std::printf("physics_steps: %ld\n", physics_steps);
        std::printf("trigger_events: %ld (enters %ld, exits %ld)\n", enters + exits, enters, exits);
        std::printf("vehicle_final_position: %.3f %.3f %.3f\n", vehicle.x, vehicle.y, vehicle.z);
        std::printf("wheels_in_contact: %d of 4\n", wheels_in_contact);
        std::fflush(stdout);
    }
};

using Clock = std::chrono::steady_clock;
inline double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace world_w
