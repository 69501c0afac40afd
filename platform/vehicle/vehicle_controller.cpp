/*
 * Drives a car from player controls. update reads the controls, runs them through the gear rules
 * and leaves the result in inputs_, handbrake_, steer_ and top_speed; fixed_update makes sure a
 * vehicle exists and turns those values into steering, engine force and brake for each wheel. The
 * two run at different rates, so a physics step uses whatever the latest update left. The vehicle
 * is built on demand, dropped on disable and rebuilt when the Rigidbody's Bullet body changes.
 * Saved preferences choose the steering scheme, tilt strength and gear mode.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"

namespace platform::vehicle {

namespace {
// Below this (km/h) the brake-and-reverse input reverses instead of braking.
constexpr float kReverseBelow = 3.0f;
// Holds a car still on a slope when nobody touches anything.
constexpr float kRestingBrake = 8.0f;
}  // namespace

void VehicleController::describe(engine::Describer& d) {
    d.field("takes_player_controls", &VehicleController::takes_player_controls);
    d.field("steering_source", &VehicleController::steering_source);
    d.field("tilt_multiplier", &VehicleController::tilt_multiplier);
    d.field("drive_selector", &VehicleController::drive_selector);
    d.field("top_speed", &VehicleController::top_speed);
    d.field("reverse_lights", &VehicleController::reverse_lights);
    d.field("engine_force", &VehicleController::engine_force);
    d.field("reverse_force", &VehicleController::reverse_force);
    d.field("brake_force", &VehicleController::brake_force);
    d.field("handbrake_force", &VehicleController::handbrake_force);
    d.field("max_steer_angle", &VehicleController::max_steer_angle);
    d.field("steer_rate", &VehicleController::steer_rate);
    d.field("wheels", &VehicleController::wheels);
    d.field("wheel_positions", &VehicleController::wheel_positions);
    d.field("wheel_radius", &VehicleController::wheel_radius);
    d.field("suspension_rest", &VehicleController::suspension_rest);
    d.field("suspension_stiffness", &VehicleController::suspension_stiffness);
    d.field("friction_slip", &VehicleController::friction_slip);
    d.field("roll_influence", &VehicleController::roll_influence);
    d.field("load_menu_on_back", &VehicleController::load_menu_on_back);
    d.method("toggle_on_screen_controls", &VehicleController::toggle_on_screen_controls);
    d.method("refresh_control_scheme", &VehicleController::refresh_control_scheme);
    d.method("toggle_drive_reverse", &VehicleController::toggle_drive_reverse);
    d.method("set_top_speed", &VehicleController::set_top_speed);
}

int VehicleController::prefs_int(const char* key) const {
    auto* store = engine().module<engine::PrefsStore>();
    // Without a store each key reads 0, which leaves the steering scheme and tilt multiplier
    // unchanged and selects automatic gears.
    return store ? store->get_int(key) : 0;
}

void VehicleController::toggle_on_screen_controls() {
    takes_player_controls = !takes_player_controls;
    // Controls coming back (after a pause or a scheme change) use the scheme saved now.
    if (takes_player_controls) refresh_control_scheme();
}

void VehicleController::refresh_control_scheme() {
    if (auto s = steering_source_from(prefs_int("S"), prefs_int("T"), prefs_int("B"))) steering_source = int(*s);
}

void VehicleController::toggle_drive_reverse() { drive_selector = next_selector(drive_selector); }

void VehicleController::set_controls_override(const PlayerControls* controls) {
    has_override_ = controls != nullptr;
    // The controls are copied, so the caller must call again to change them; null hands control
    // back to the input layer.
    if (controls) override_ = *controls;
}

float VehicleController::speed_kmh() const { return vehicle_ ? vehicle_->speed_kmh() : 0.0f; }

void VehicleController::start() {
    refresh_control_scheme();
    if (auto m = tilt_multiplier_from(prefs_int("SC"))) tilt_multiplier = *m;
    drive_selector = kSelectorDrive;
    // The result can be ignored here, since fixed_update tries again on each step.
    ensure_vehicle();
}

// Destroying the vehicle also takes it out of the physics world; the next fixed_update builds a
// new one.
void VehicleController::on_disable() { vehicle_.reset(); }

// Returns true when vehicle_ can be used. A vehicle whose Bullet body has been replaced is
// discarded before a new one is built, because it still points at the old body.
bool VehicleController::ensure_vehicle() {
    if (vehicle_ && vehicle_->still_valid()) return true;
    vehicle_.reset();
    auto* rb = get_component<engine::physics::Rigidbody>();
    if (!rb || !rb->is_active_and_enabled()) {
        if (!warned_) engine::log_warning("VehicleController on \"" + object().path() + "\" has no enabled Rigidbody");
        warned_ = true;
        return false;
    }
    // Bullet doesn't move a sleeping body on, so a parked car that fell asleep would not answer
    // the accelerator.
    rb->can_sleep = false;
    // Wheel objects give the connection points once; afterwards they are
    // only visuals hanging from the suspension.
    if (!wheels_read_) {
        // place_wheel_visuals moves these objects with the suspension, so reading them again on a
        // rebuild would take a compressed or drooping position for the connection point.
        wheels_read_ = true;
        // Makes room for each wheel object; a null entry keeps the position already listed.
        if (wheel_positions.size() < wheels.size()) wheel_positions.resize(wheels.size());
        for (std::size_t i = 0; i < wheels.size(); ++i)
            if (wheels[i]) wheel_positions[i] = transform().inverse_transform_point(wheels[i]->transform().position());
    }
    std::vector<WheelSetup> setup;
    // wheel_positions decides how many wheels there are, so a car without wheel objects still
    // drives. The first two entries are the front wheels, which apply_to_wheels relies on.
    for (std::size_t i = 0; i < wheel_positions.size(); ++i) setup.push_back({wheel_positions[i], i < 2});
    SuspensionTuning t;
    t.wheel_radius = wheel_radius;
    t.rest_length = suspension_rest;
    t.stiffness = suspension_stiffness;
    t.friction_slip = friction_slip;
    t.roll_influence = roll_influence;
    vehicle_ = std::make_unique<RaycastVehicle>(engine::physics::PhysicsModule::of(engine()), *rb, setup, t);
    // No wheels means either no Bullet body yet or an empty position list; dropping the vehicle
    // makes the next step try again.
    if (vehicle_->wheel_count() == 0) {
        vehicle_.reset();
        return false;
    }
    return true;
}

void VehicleController::update() {
    const float dt = engine().time().delta;
    const PlayerControls c = has_override_ ? override_ : read_player_controls();

    if (c.back_key && load_menu_on_back) {
        // Once per press: a refused request would only repeat its log line.
        if (!back_requested_) engine().scenes().load_scene("Menu");
        back_requested_ = true;
    } else {
        back_requested_ = false;
    }

    // Gear rules: the selector sets the top speed every frame; automatic
    // pedals may override it while pressed.
    const int allowgears = prefs_int("allowgears");
    if (takes_player_controls) {
        inputs_ = gear_inputs(drive_selector, allowgears, c.accelerator_pedal, c.brake_pedal);
        handbrake_ = c.handbrake;
    } else {
        // Zero pedals still pass through the gear rules, so the top speed keeps following the
        // selector while the controls are off.
        inputs_ = gear_inputs(drive_selector, allowgears, 0, 0);
        handbrake_ = 0;
    }
    if (inputs_.top_speed) top_speed = *inputs_.top_speed;

    const float lit = drive_selector == kSelectorReverse ? 0.5f : 0.0f;
    // Eases towards the lit value. At dt 0.02 the factor is 0.1, so after switching to drive the
    // lights fade from 0.5 and go out after about 22 frames; the cap at 1 keeps a long frame from
    // overshooting.
    reverse_light_intensity += (lit - reverse_light_intensity) * std::min(1.0f, 5.0f * dt);
    for (auto& l : reverse_lights)
        if (l) l->set_active(reverse_light_intensity > 0.05f);

    float target = 0;
    if (takes_player_controls) {
        target = c.steer_axis;
        if (steering_source == int(SteeringSource::Tilt)) {
            const float tilt = std::clamp(c.tilt * tilt_multiplier, -1.0f, 1.0f);
            // The stronger input wins: a tilt of 0.3 times 2.1 is 0.63 and beats an axis at 0.5.
            if (std::abs(tilt) > std::abs(target)) target = tilt;
        }
    }
    // The on-screen wheel and tilt are already analogue; buttons and keys ramp.
    const bool analogue = steering_source != int(SteeringSource::Buttons) && takes_player_controls;
    if (analogue)
        steer_ = target;
    else {
        // At rate 3 and dt 0.02 steering moves by at most 0.06 a frame, so full lock takes 17
        // frames. With the controls off the target is 0 and the wheels straighten at this rate.
        const float step = steer_rate * dt;
        steer_ += std::clamp(target - steer_, -step, step);
    }
    place_wheel_visuals();
}

void VehicleController::fixed_update() {
    // Checked on each step because the body may have been replaced since the last one.
    if (!ensure_vehicle()) return;
    apply_to_wheels();
}

void VehicleController::apply_to_wheels() {
    RaycastVehicle& v = *vehicle_;
    const float speed = v.speed_kmh();
    float drive = 0, brake = 0;
    if (!takes_player_controls) {
        brake = brake_force;
    } else {
        if (inputs_.accelerator > 0) {
            // Rolling backwards faster than 3 km/h, the accelerator brakes first: half a pedal at
            // -10 km/h gives a brake of 27.5. Otherwise it drives with 1500 N per rear wheel until
            // top_speed.
            if (speed < -kReverseBelow)
                brake = std::max(brake, inputs_.accelerator * brake_force);
            else if (speed < top_speed)
                drive += inputs_.accelerator * engine_force;
        }
        if (inputs_.brake_reverse > 0) {
            if (speed > kReverseBelow)
                brake = std::max(brake, inputs_.brake_reverse * brake_force);
            else if (-speed < top_speed)
                drive -= inputs_.brake_reverse * reverse_force;
        }
        // Past the top speed (a gear change, downhill) the engine holds back.
        if (std::abs(speed) > top_speed + 2 && drive == 0) brake = std::max(brake, 0.3f * brake_force);
        // Comes last because it needs the final drive and brake; any earlier braking takes
        // precedence.
        if (drive == 0 && brake == 0 && std::abs(speed) < 1.0f) brake = kRestingBrake;
    }
    // Less lock at speed, so a flick of the wheel doesn't roll the car.
    const float lock = glm::radians(max_steer_angle) / (1.0f + std::abs(speed) / 45.0f);
    const float angle = takes_player_controls ? steer_ * lock : 0.0f;
    const int n = v.wheel_count();
    // Each wheel gets all three values on each step, zeros included, because Bullet would
    // otherwise go on using the previous ones.
    for (int w = 0; w < n; ++w) {
        const bool front = w < 2;
        v.set_steering(w, front ? angle : 0.0f);
        v.set_engine_force(w, front ? 0.0f : drive);
        float b = brake;
        // The stronger brake counts, not the sum: a full handbrake with the brake at 55 gives the
        // rear wheels 200 and leaves the front ones at 55.
        if (!front) b = std::max(b, handbrake_ * handbrake_force);
        v.set_brake(w, b);
    }
}

void VehicleController::place_wheel_visuals() {
    if (!vehicle_) return;
    // The lists may differ in length, so the loop stops at the shorter one.
    for (std::size_t i = 0; i < wheels.size() && int(i) < vehicle_->wheel_count(); ++i) {
        if (!wheels[i]) continue;
        wheels[i]->transform().set_position_and_rotation(vehicle_->wheel_position(int(i)),
                                                         vehicle_->wheel_rotation(int(i)));
    }
}

}  // namespace platform::vehicle

VELMORA_COMPONENT_NAMED(platform::vehicle::VehicleController, "VehicleController")
