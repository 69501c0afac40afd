#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/ui/text.h"
#include "game/helicopter/LandingAids.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

using nlohmann::json;
using Marker = game::LandingAids::Marker;

const glm::vec3 kCircle{30, 0, 0};

TEST(LandingMarker, TurnsReadyOnlyInsideACircleAndSlowEnoughEitherWay) {
    struct Case {
        bool over, inside;
        float vs, hs;
        Marker want;
    };
    const Case cases[] = {
        {false, true, 0, 0, Marker::Hidden},       // nothing below within the ray
        {true, false, 0, 0, Marker::Away},         // still, but not over a circle
        {true, true, 0, 0, Marker::Ready},         // hovering over the circle
        {true, true, -1.5f, 2.0f, Marker::Ready},  // the limits themselves are slow enough
        {true, true, -1.6f, 0, Marker::TooFast},   // sinking too fast
        {true, true, 1.6f, 0, Marker::TooFast},    // climbing counts too
        {true, true, 0, 2.1f, Marker::TooFast},    // sliding across
    };
    for (auto& c : cases)
        EXPECT_EQ(game::LandingAids::marker_for(c.over, c.inside, c.vs, c.hs, 1.5f, 2.0f), c.want)
            << c.over << c.inside << " " << c.vs << " " << c.hs;
}

// The helicopter is placed by hand: its flight controller is off and its
// body follows the transform, so every frame's motion is the test's.
class Aids : public HeliFixture {
protected:
    void load_with_aids(bool with_flight_controls = false) {
        load(20, [with_flight_controls](json& s) {
            if (with_flight_controls) s["objects"].push_back({{"name", "FlightControls"}});
            s["objects"].push_back(
                {{"name", "Marker"},
                 {"active", false},
                 {"components", json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", "cylinder"}}}}})}});
            s["objects"].push_back(
                {{"name", "Aids"},
                 {"components", json::array({{{"type", "Canvas"}},
                                             {{"type", "LandingAids"},
                                              {"fields",
                                               {{"heli", "HelicopterModel"},
                                                {"altimeter", "Aids/Altimeter"},
                                                {"altitudeText", "Aids/Altimeter/Alt"},
                                                {"verticalSpeedText", "Aids/Altimeter/Vs"},
                                                {"groundMarker", "Marker"},
                                                {"warning", "Aids/Warning"}}}}})},
                 {"children",
                  json::array({{{"name", "Altimeter"},
                                {"children",
                                 json::array({{{"name", "Alt"}, {"components", json::array({{{"type", "Text"}}})}},
                                              {{"name", "Vs"}, {"components", json::array({{{"type", "Text"}}})}}})}},
                               {{"name", "Warning"}, {"components", json::array({{{"type", "Text"}}})}}})}});
            if (with_flight_controls)
                s["objects"].back()["components"][1]["fields"]["flightControls"] = "FlightControls";
        });
        heli().set_enabled(false);
        body().is_kinematic = true;
    }
    game::LandingAids& aids() { return *obj("Aids").get_component<game::LandingAids>(); }
    void place(glm::vec3 p, int n = 30) {
        for (int i = 0; i < n; ++i) {
            obj("HelicopterModel").transform().set_position(p);
            frames(1);
        }
    }
    // Moves steadily by `v` metres per second for half a second.
    void glide(glm::vec3 from, glm::vec3 v) {
        for (int i = 0; i < 30; ++i) {
            obj("HelicopterModel").transform().set_position(from + v * (float(i) / 60.0f));
            frames(1);
        }
    }
    std::string text(const std::string& path) { return obj(path).get_component<engine::ui::Text>()->text; }
    glm::vec4 marker_color() { return obj("Marker").get_component<engine::render::MeshRenderer>()->color; }
};

TEST_F(Aids, AltimeterReadsTheHeightAboveTheGroundNotTheHelicoptersOwnBody) {
    load_with_aids();
    place({-20, 12, 10});
    EXPECT_NEAR(aids().height(), 12.0f, 0.05f);
    EXPECT_EQ(text("Aids/Altimeter/Alt"), "ALT 12.0 m");
    EXPECT_TRUE(shown("Aids/Altimeter"));
    // On the roof of the tower the ground is the roof.
    place({-60, 43, 60});
    EXPECT_NEAR(aids().height(), 3.0f, 0.05f);
    // Past the edge of the world nothing is below.
    place({400, 12, 0});
    EXPECT_EQ(aids().height(), -1.0f);
    EXPECT_EQ(text("Aids/Altimeter/Alt"), "ALT ---");
    EXPECT_EQ(aids().marker(), Marker::Hidden);
    EXPECT_FALSE(shown("Marker"));
}

TEST_F(Aids, VerticalSpeedFollowsTheClimbAndSink) {
    load_with_aids();
    glide({-20, 30, 10}, {0, -4, 0});
    EXPECT_NEAR(aids().vertical_speed(), -4.0f, 0.5f);
    EXPECT_EQ(text("Aids/Altimeter/Vs").substr(0, 6), "V/S -3");
    place({-20, 20, 10}, 60);
    EXPECT_NEAR(aids().vertical_speed(), 0.0f, 0.1f);
}

TEST_F(Aids, GroundMarkerSitsUnderTheHelicopterAndGoesGreenOnlyWhenReady) {
    load_with_aids();
    place({-20, 8, 10});
    ASSERT_TRUE(shown("Marker"));
    EXPECT_EQ(aids().marker(), Marker::Away);
    const glm::vec3 m = obj("Marker").transform().position();
    EXPECT_NEAR(m.x, -20, 1e-3);
    EXPECT_NEAR(m.z, 10, 1e-3);
    EXPECT_NEAR(m.y, 0.08f, 0.02f);
    EXPECT_EQ(marker_color(), aids().away_color);

    glide(kCircle + glm::vec3(0, 10, 0), {0, -6, 0});
    EXPECT_EQ(aids().marker(), Marker::TooFast);
    EXPECT_EQ(marker_color(), aids().fast_color);
    place(kCircle + glm::vec3(1, 3, -1), 60);
    EXPECT_EQ(aids().marker(), Marker::Ready);
    EXPECT_EQ(marker_color(), aids().ready_color);
}

TEST_F(Aids, WarningShowsNearABuildingOnly) {
    load_with_aids();
    place({-60, 20, 72.5f});  // rotor tip a metre or so from the tower's face
    EXPECT_TRUE(aids().near_building());
    EXPECT_TRUE(shown("Aids/Warning"));
    place({-60, 20, 85});
    EXPECT_FALSE(aids().near_building());
    EXPECT_FALSE(shown("Aids/Warning"));
    // The ground is no building: low over open grass stays quiet.
    place({-20, 0.5f, 10});
    EXPECT_FALSE(aids().near_building());
}

TEST_F(Aids, EachAidCanBeSwitchedOffInTheOptions) {
    prefs().set_int("vm.aid.altimeter", 0);
    prefs().set_int("vm.aid.marker", 0);
    prefs().set_int("vm.aid.warning", 0);
    load_with_aids();
    place({-60, 20, 72.5f});
    EXPECT_TRUE(aids().near_building()) << "the aids still measure";
    EXPECT_FALSE(shown("Aids/Altimeter"));
    EXPECT_FALSE(shown("Marker"));
    EXPECT_FALSE(shown("Aids/Warning"));
}

// Driving the ambulance while the helicopter stands by: no altimeter over the
// road, until the flight controls come up at the hand-over.
TEST_F(Aids, StayHiddenWhileTheFlightControlsAre) {
    load_with_aids(true);
    place({0, 12, 0});
    EXPECT_TRUE(shown("Aids/Altimeter"));
    obj("FlightControls").set_active(false);
    place({0, 12, 0});
    EXPECT_FALSE(shown("Aids/Altimeter"));
    EXPECT_FALSE(shown("Marker"));
    obj("FlightControls").set_active(true);
    place({0, 12, 0});
    EXPECT_TRUE(shown("Aids/Altimeter"));
}

}  // namespace
}  // namespace heli_test
