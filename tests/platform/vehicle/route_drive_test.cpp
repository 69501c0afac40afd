#include <cmath>
#include <vector>

#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using RouteDrive = VehicleTest;

// A simple driver: steers at the next waypoint, eases off in turns.
struct Bot {
    std::vector<glm::vec3> route;
    std::size_t next = 0;
    float cruise_kmh = 35;
    PlayerControls drive(const SceneObject& car, float speed_kmh) {
        PlayerControls c;
        const glm::vec3 p = car.transform().position();
        while (next < route.size() && glm::distance(glm::vec2(p.x, p.z), glm::vec2(route[next].x, route[next].z)) < 4)
            ++next;
        if (next >= route.size()) {
            c.brake_pedal = speed_kmh > 1 ? 1.0f : 0.0f;
            return c;
        }
        const glm::vec3 f = car.transform().forward();
        const glm::vec3 d = route[next] - p;
        const float angle = std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z);  // > 0: target on the right
        c.steer_axis = std::clamp(angle / 0.6f, -1.0f, 1.0f);
        const float want = cruise_kmh * (1 - 0.5f * std::abs(c.steer_axis));
        if (speed_kmh < want)
            c.accelerator_pedal = 1;
        else if (speed_kmh > want + 8)
            c.brake_pedal = 0.6f;
        return c;
    }
};

TEST_F(RouteDrive, BotReachesTheLastWaypointUpright) {
    // A block in the way between the start and the third point: the route goes round it.
    auto& block = engine.create_object("Block");
    block.transform().set_position({40, 5, 40});
    block.add_component<BoxCollider>().size = {20, 10, 20};

    auto& v = make_car();
    Bot bot;
    bot.route = {{0, 0, 40}, {20, 0, 70}, {60, 0, 70}, {75, 0, 30}, {40, 0, 5}, {10, 0, 10}};
    seconds(0.5f);
    float lowest_up = 1;
    int frame = 0;
    for (; frame < 90 * 60 && bot.next < bot.route.size(); ++frame) {
        controls = bot.drive(*car, v.speed_kmh());
        frames(1);
        lowest_up = std::min(lowest_up, car->transform().up().y);
    }
    EXPECT_EQ(bot.next, bot.route.size())
        << "stuck before waypoint " << bot.next << " at " << pos().x << ", " << pos().z;
    EXPECT_LT(frame, 60 * 60);  // well within a minute
    EXPECT_GT(lowest_up, 0.9f);
}

}  // namespace
}  // namespace vehicle_test
