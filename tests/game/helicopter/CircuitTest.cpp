/*
 * Steers the helicopter round the circuit with a small autopilot that runs once per frame: it
 * measures the way to the next route point, picks a throttle by distance, and sets the two sticks
 * in proportion to the height and heading errors. The landing circle is the last route point, and
 * reaching its middle starts a descent that is not called off.
 */
#include <cmath>
#include <vector>

#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

// Brings an angle into -180 to 180, so a heading error turns the short way: 340 becomes -20.
float wrap180(float a) { return std::remainder(a, 360.0f); }

// Flies the circuit as a player would: throttle slider, climb stick and yaw
// stick only, from the helipad start round the route markers into the
// landing circle.
TEST_F(HeliFixture, TakesOffFliesTheCircuitAndLandsInTheCircle) {
    load(6);
    std::vector<glm::vec2> route;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = obj("RouteMarker" + std::to_string(i)).transform().position();
        route.push_back({p.x, p.z});
    }
    const glm::vec3 c = obj("LandingCircle").transform().position();
    const glm::vec2 circle{c.x, c.z};
    route.push_back(circle);
    constexpr float kCruise = 25;

    auto& model = obj("HelicopterModel").transform();
    std::size_t next = 0;
    bool descending = false;
    int frame = 0;
    // The helicopter starts on the ground, so touching it ends the loop only once the descent has
    // begun. The cap is two minutes of frames.
    for (; frame < 120 * 60 && !(descending && heli().IsOnGround); ++frame) {
        const glm::vec3 p = model.position();
        const glm::vec2 to = route[next] - glm::vec2(p.x, p.z);
        const float dist = glm::length(to);
        const bool last = next + 1 == route.size();
        if (!last && dist < 10) ++next;

        // Later tests override earlier ones: 5 units from the circle, 0.25 is set and then
        // replaced by 0.08.
        float throttle_value = 1.0f;
        if (last && dist < 30) throttle_value = 0.25f;
        if (last && dist < 12) throttle_value = 0.08f;
        if (last && dist < 1.5f) descending = true;
        if (descending) throttle_value = 0;
        if (throttle().value != throttle_value) throttle().set_value(throttle_value);

        // Full stick from 4 units off the cruise height, less when nearer: at y 23 it is 0.5.
        input().set_axis_override("Vertical", std::clamp((kCruise - p.y) / 4, -1.0f, 1.0f));
        // x comes first in atan2, so 0 degrees points along +z and 90 along +x.
        const float want = glm::degrees(std::atan2(to.x, to.y));
        input().set_axis_override("Horizontal", std::clamp(wrap180(want - yaw()) / 15, -1.0f, 1.0f));
        frames(1);
    }
    ASSERT_TRUE(descending) << "never reached the circle; at marker " << next;
    ASSERT_TRUE(heli().IsOnGround);
    EXPECT_TRUE(heli().ifnotinCircle);
    EXPECT_EQ(body().constraints, 10);
    const glm::vec3 end = model.position();
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), circle), 4.0f);
    EXPECT_NEAR(end.y, 0.0f, 0.4f);
    // A real flight, not a hop: it took a while.
    EXPECT_GT(frame, 20 * 60);
}

}  // namespace
}  // namespace heli_test
