#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {
class Text;
}
namespace engine::physics {
class BoxCollider;
}

namespace game {

class leCircTrigger;

// Help for judging a landing, each part switchable in the options: an
// altimeter (height above whatever is under the helicopter, by a ray
// straight down, and the vertical speed), a marker on the ground under it
// that turns green inside a landing circle once the helicopter is slow
// enough to set down, and a warning when the rotor comes near a building.
// It only reads the flight; it never touches it.
class LandingAids : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> heli;
    engine::Ref<engine::SceneObject> altimeter;  // HUD panel holding the two texts
    engine::Ref<engine::ui::Text> altitudeText;
    engine::Ref<engine::ui::Text> verticalSpeedText;
    engine::Ref<engine::SceneObject> groundMarker;  // world object with a MeshRenderer
    engine::Ref<engine::SceneObject> warning;       // HUD text
    // The flight controls' HUD, when the level has one: while it is hidden the
    // player is at the wheel of an ambulance (the helicopter waits or flies
    // itself) and the aids stay out of the way.
    engine::Ref<engine::SceneObject> flightControls;
    float ray_length = 250;
    float ready_vertical_speed = 1.5f;    // m/s, either way
    float ready_horizontal_speed = 2.0f;  // m/s
    float rotor_radius = 5.5f;
    float warning_distance = 3.0f;  // beyond the rotor's tip
    glm::vec4 away_color{0.95f, 0.95f, 0.95f, 0.8f};
    glm::vec4 fast_color{1.0f, 0.65f, 0.1f, 0.9f};
    glm::vec4 ready_color{0.15f, 0.95f, 0.3f, 0.95f};

    enum class Marker { Hidden, Away, TooFast, Ready };
    static Marker marker_for(bool over_ground, bool inside_circle, float vertical_speed, float horizontal_speed,
                             float ready_vertical, float ready_horizontal);

    // Read by tests and the HUD.
    float height() const { return height_; }  // -1 when nothing is below within the ray
    float vertical_speed() const { return vertical_speed_; }
    Marker marker() const { return marker_; }
    bool near_building() const { return near_building_; }

    void start() override;
    void late_update() override;

private:
    bool flight_controls_set_ = false;
    void find_circles();
    bool cast_down(glm::vec3 from, glm::vec3& hit_point, float& distance) const;
    bool inside_any_circle(glm::vec3 p) const;
    bool building_near(glm::vec3 rotor) const;
    bool owned_by_heli(const engine::SceneObject* o) const;

    std::vector<engine::Ref<engine::physics::BoxCollider>> circles_;
    glm::vec3 last_pos_{0.0f};
    bool have_last_ = false;
    float refind_timer_ = 0;
    float height_ = -1, vertical_speed_ = 0, horizontal_speed_ = 0;
    Marker marker_ = Marker::Hidden;
    bool near_building_ = false;
    bool show_altimeter_ = true, show_marker_ = true, show_warning_ = true;
};

}  // namespace game
