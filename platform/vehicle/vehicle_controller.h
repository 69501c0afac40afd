#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/raycast_vehicle.h"

namespace engine {
class Describer;
class SceneObject;
}  // namespace engine

namespace platform::vehicle {

// The ambulance's driving: a raycast vehicle on the object's Rigidbody, fed
// by the player's controls through the gear rules. Wheel 0/1 are the front
// (steered) wheels, 2/3 the rear (driven) ones.
class VehicleController : public engine::Component {
public:
    static void describe(engine::Describer& d);

    // ---- settings the game uses -----------------------------------------------
    bool takes_player_controls = true;
    int steering_source = int(SteeringSource::Buttons);
    float tilt_multiplier = 2.1f;
    int drive_selector = kSelectorDrive;                           // 2 drive, 1 reverse
    float top_speed = kTopSpeedDrive;                              // km/h
    float reverse_light_intensity = 0;                             // runtime, 0..0.5
    std::vector<engine::Ref<engine::SceneObject>> reverse_lights;  // shown while lit

    // ---- the car ------------------------------------------------------------------
    float engine_force = 3000;                             // N per driven wheel
    float reverse_force = 2000;                            // N per driven wheel
    float brake_force = 55;                                // per wheel, Bullet's impulse cap per step
    float handbrake_force = 200;                           // per rear wheel
    float max_steer_angle = 32;                            // degrees at a standstill
    float steer_rate = 3;                                  // per second, for buttons and keys
    std::vector<engine::Ref<engine::SceneObject>> wheels;  // visuals FL, FR, RL, RR; also give the positions
    std::vector<glm::vec3> wheel_positions = {
        {0.9f, -0.5f, 1.7f}, {-0.9f, -0.5f, 1.7f}, {0.9f, -0.5f, -1.7f}, {-0.9f, -0.5f, -1.7f}};
    // The suspension the car is built with, by default the raycast vehicle's own.
    float wheel_radius = SuspensionTuning{}.wheel_radius;
    float suspension_rest = SuspensionTuning{}.rest_length;
    float suspension_stiffness = SuspensionTuning{}.stiffness;
    float friction_slip = SuspensionTuning{}.friction_slip;
    float roll_influence = SuspensionTuning{}.roll_influence;
    bool load_menu_on_back = true;

    // ---- operations -----------------------------------------------------------------
    // Flips whether the vehicle takes the player's controls; callers pair calls.
    // While off, it brakes to a stop; turned back on, it re-reads the scheme.
    void toggle_on_screen_controls();
    // Re-reads the steering source from "S", "T", "B".
    void refresh_control_scheme();
    // 2 (drive) -> 1 (reverse) -> 2.
    void toggle_drive_reverse();
    void set_top_speed(float kmh) { top_speed = kmh; }

    // ---- state --------------------------------------------------------------------------
    float speed_kmh() const;
    // What this frame's controls asked for, after the gear rules (for HUDs and tests).
    const PedalInputs& inputs() const { return inputs_; }
    float steer() const { return steer_; }
    // The Bullet vehicle (null until the first physics step finds a Rigidbody).
    RaycastVehicle* raycast_vehicle() const { return vehicle_.get(); }
    // Controls given by code instead of the input layer (bots, tests).
    void set_controls_override(const PlayerControls* controls);

    void start() override;
    void update() override;
    void fixed_update() override;
    void on_disable() override;

private:
    bool ensure_vehicle();
    void apply_to_wheels();
    void place_wheel_visuals();
    int prefs_int(const char* key) const;

    std::unique_ptr<RaycastVehicle> vehicle_;
    PedalInputs inputs_;
    float handbrake_ = 0;
    float steer_ = 0;
    bool back_requested_ = false;
    bool wheels_read_ = false;
    bool warned_ = false;
    bool has_override_ = false;
    PlayerControls override_;
};

}  // namespace platform::vehicle
