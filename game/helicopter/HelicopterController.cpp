/*
 * Combines three inputs into flight: the throttle slider, the two stick axes and the key commands
 * from ControlPanel. update reads the axes once per frame, and fixed_update turns slider and axes
 * into lift, thrust and yaw. OnKeyPressed arrives through the panel's event and shares hMove and
 * the pending steps tempX and tempY with fixed_update, so a change to one affects the other.
 * Enabling and disabling the component also switches the player's key bindings, which is how
 * Islanded gives the keys back for driving.
 */
#include "game/helicopter/HelicopterController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/helicopter/ControlPanel.h"
#include "game/helicopter/HeliContactRelay.h"
#include "game/helicopter/HeliRotorController.h"

namespace game {

namespace {
constexpr float kRotorDegreesPerSecond = 1505;
// Ceilings of the throttle slider. The first is set in start, and the second follows kWidenDelay
// seconds after the slider has first been pushed to its end.
constexpr float kStartThrottleMax = 1.4f;
constexpr float kWiderThrottleMax = 2.2f;
constexpr float kWidestThrottleMax = 3.4f;
constexpr double kWidenDelay = 4;
constexpr float kLiftPerStep = 0.3f;
constexpr float kEnginePitch = 1.2f;
// Limits hMove.y both ways. It lies below kWidestThrottleMax, so a slider at 3.4 still gives a
// drive of 3.
constexpr float kMaxForwardDrive = 3;

// The clamp on t keeps the result between a and b, so a large step lands on b instead of
// overshooting it.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Toward zero by one step; at exactly zero the previous pending step stays.
void step_toward_zero(float value, float step, float& pending) {
    if (value > 0)
        pending = -step;
    else if (value < 0)
        pending = step;
}

// W/S/A/D are key commands while flying, so only the arrows (and the
// sticks) drive the climb and yaw axes; on foot or at the wheel the
// defaults come back.
void bind_flight_axes(bool flying) {
    auto* in = engine::input::input();
    if (!in) return;
    namespace key = engine::input::key;
    // The player's keys differ between the cockpit and the wheel.
    in->set_action_group(flying ? engine::input::ActionGroup::Helicopter : engine::input::ActionGroup::Ambulance);
    if (flying) {
        in->set_keyboard_axis("Horizontal", {key::Left}, {key::Right});
        in->set_keyboard_axis("Vertical", {key::Down}, {key::Up});
    } else {
        in->set_keyboard_axis("Horizontal", {key::A, key::Left}, {key::D, key::Right});
        in->set_keyboard_axis("Vertical", {key::S, key::Down}, {key::W, key::Up});
    }
}
}  // namespace

void HelicopterController::describe(engine::Describer& d) {
    d.field("HelicopterSound", &HelicopterController::HelicopterSound);
    d.field("ControlPanel", &HelicopterController::ControlPanel);
    d.field("HelicopterModel", &HelicopterController::HelicopterModel);
    d.field("MainRotorController", &HelicopterController::MainRotorController);
    d.field("SubRotorController", &HelicopterController::SubRotorController);
    d.field("TurnForce", &HelicopterController::TurnForce);
    d.field("ForwardForce", &HelicopterController::ForwardForce);
    d.field("ForwardTiltForce", &HelicopterController::ForwardTiltForce);
    d.field("TurnTiltForce", &HelicopterController::TurnTiltForce);
    d.field("EffectiveHeight", &HelicopterController::EffectiveHeight);
    d.field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent);
    d.field("turnForcePercent", &HelicopterController::turnForcePercent);
    d.field("ifnotinCircle", &HelicopterController::ifnotinCircle);
    d.field("Heli_speedThrotle", &HelicopterController::Heli_speedThrotle);
    d.field("sensitivity", &HelicopterController::sensitivity);
    d.field("Mainrotor", &HelicopterController::Mainrotor);
    d.field("subrotor", &HelicopterController::subrotor);
    d.field("planeslider", &HelicopterController::planeslider);
    d.field("IsOnGround", &HelicopterController::IsOnGround);
    d.field("Horizontal", &HelicopterController::Horizontal);
    d.field("Vertical", &HelicopterController::Vertical);
    d.method("Calibrate", &HelicopterController::Calibrate);
    d.method("SetControlsAgain", &HelicopterController::SetControlsAgain);
    d.method("ProcessSlider", &HelicopterController::ProcessSlider);
    d.method("increaseslidervalue", &HelicopterController::increaseslidervalue);
    d.method("increaseslider_anothervalue", &HelicopterController::increaseslider_anothervalue);
}

void HelicopterController::awake() {
    // A copy of the helicopter brings its relay along (pointing at the copy).
    auto* relay = get_component<HeliContactRelay>();
    if (!relay) relay = &object().add_component<HeliContactRelay>();
    relay->controller.reset(this);
}

void HelicopterController::start() {
    ifnotinCircle = false;
    // Remembers the panel actually subscribed to, so that unsubscribe reaches the right one even
    // if the ControlPanel field is changed later.
    subscribed_to_ = ControlPanel;
    auto alive = lifetime_token();
    // The handler holds this as a plain pointer; the token lets it return before using the pointer
    // once the controller is gone.
    subscription_ = ControlPanel->KeyPressed.subscribe([this, alive](const std::vector<PressedKeyCode>& keys) {
        if (alive.expired()) return;
        // Our faults stay ours: the panel's own step goes on.
        engine().call(*this, "OnKeyPressed", [&] { OnKeyPressed(keys); });
    });
    Heli_speedThrotle->set_max_value(kStartThrottleMax);
}

void HelicopterController::on_enable() { bind_flight_axes(true); }
void HelicopterController::on_disable() { bind_flight_axes(false); }
void HelicopterController::on_destroy() { unsubscribe(); }

// Zero stands for no subscription, so a second call does nothing.
void HelicopterController::unsubscribe() {
    if (subscription_ && subscribed_to_) subscribed_to_->KeyPressed.unsubscribe(subscription_);
    subscription_ = 0;
}

// Turns the rotors for show, the tail one in the opposite direction, and gathers input for the
// physics steps. The rotors spin at a fixed rate whatever the throttle.
void HelicopterController::update() {
    const float dt = engine().time().delta;
    const float spin = kRotorDegreesPerSecond * dt;
    Mainrotor->transform().rotate({0, spin, 0});
    subrotor->transform().rotate({0, -spin, 0});

    // Oncemaxvalue makes this happen once; otherwise every frame at full throttle would queue
    // another call.
    if (Heli_speedThrotle->value >= Heli_speedThrotle->max_value && !Oncemaxvalue) {
        invoke("increaseslidervalue", kWidenDelay);
        Oncemaxvalue = true;
    }

    // Drops the pending key steps each frame while the flag is set; a slider off zero sets tempY
    // again in the next physics step.
    if (ifnotinCircle) {
        tempY = 0;
        tempX = 0;
    }

    Horizontal = engine::input::axis("Horizontal");
    Vertical = engine::input::axis("Vertical");

    HelicopterSound->pitch = kEnginePitch;
}

// Builds the forward drive from the slider, then applies lift, thrust and yaw in that order.
// MoveProcess needs the hMove.y computed here.
void HelicopterController::fixed_update() {
    const float step = engine().time().fixed_step;
    const float v = Heli_speedThrotle->value;
    // Drive restarts from the slider every step, so key presses do not add up in it. What carries
    // over from OnKeyPressed is tempY, and only at zero throttle, because the branches below
    // overwrite it. A slider at 1 with a step of 0.02 gives a drive of 0.98.
    hMove.y = v;
    if (v > 0) {
        tempY = -step;
        // Any throttle counts as leaving the ground, without waiting for the contact to end; this
        // also unlocks the key commands.
        IsOnGround = false;
    } else if (v < 0) {
        tempY = step;
    }
    // Without throttle the helicopter comes down whatever the stick says.
    if (v == 0 && !IsOnGround) Vertical = -1;
    hMove.y = std::clamp(hMove.y + tempY, -kMaxForwardDrive, kMaxForwardDrive);

    LiftProcess();
    MoveProcess();
    TiltProcess();
}

// Moves the object by a distance per step, not per second: full stick at 50 steps a second climbs
// 15 units a second, and another physics rate changes that.
void HelicopterController::LiftProcess() {
    HelicopterModel->object().transform().translate({0, Vertical * kLiftPerStep, 0});
}

void HelicopterController::MoveProcess() {
    using engine::physics::ForceMode;
    const float step = engine().time().fixed_step;
    auto& body = *HelicopterModel;
    const float t = std::max(0.0f, hMove.y);
    // The turn input weakens as forward drive grows, and reverses past turnTiltForcePercent.
    const float k = lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)), t);
    // With hMove.x at 1, TurnForce 3 and turnTiltForcePercent 1.5, a drive of 1 gives k = 0.5 and
    // a target of 1.5; a drive of 2 gives k = -0.5 and a target of -1.5.
    const float target = TurnForce * k;
    // Eases toward the target: with a step of 0.02 the share is 0.06, so from 0 toward 1.5 the
    // first step reaches 0.09.
    hTurn = lerp(hTurn, target, step * TurnForce);
    body.add_relative_torque({0, hTurn * body.mass, 0}, ForceMode::Force);
    // Multiplying by mass makes the acceleration independent of it: drive 1 with ForwardForce 10
    // gives 10 units per second squared. Negative drive gives no thrust, so there is no reverse.
    body.add_relative_force({0, 0, std::max(0.0f, hMove.y * ForwardForce * body.mass)}, ForceMode::Force);
}

// Yaws by Horizontal degrees per physics step, so full stick at 50 steps a second turns 50 degrees
// a second.
void HelicopterController::TiltProcess() { HelicopterModel->object().transform().rotate({0, Horizontal, 0}); }

// Runs for each panel event, including empty ones, and those matter: with no key held, the turn
// input still walks back to zero. From hMove.x = 0.5 and a step of 0.02 it goes to 0.48.
void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
    using engine::physics::ForceMode;
    const float step = engine().time().fixed_step;
    step_toward_zero(hMove.y, step, tempY);
    step_toward_zero(hMove.x, step, tempX);

    for (PressedKeyCode key : keys) {
        // On the ground the keys have no effect, but the return toward zero above and the clamps
        // below still run.
        if (IsOnGround) continue;
        switch (key) {
            case PressedKeyCode::SpeedUpPressed:
                break;
            // Nudges the drive up like ForwardPressed; the throttle is the slider's.
            case PressedKeyCode::SpeedDownPressed:
                // Cases that set a pending step overwrite one another, so of two held keys on the
                // same axis the later one in the list wins.
                tempY = step;
                break;
            case PressedKeyCode::ForwardPressed:
                tempY = step;
                break;
            case PressedKeyCode::BackPressed:
                tempY = -step;
                break;
            case PressedKeyCode::LeftPressed:
                tempX = -step;
                break;
            case PressedKeyCode::RightPressed:
                tempX = step;
                break;
            case PressedKeyCode::TurnLeftPressed: {
                auto& body = *HelicopterModel;
                // The torque shrinks as drive grows and changes sign past turnForcePercent: with
                // 1.3, a drive of 0.3 leaves 1.0 times the mass. TurnRightPressed mirrors it.
                body.add_relative_torque({0, -(turnForcePercent - std::abs(hMove.y)) * body.mass, 0}, ForceMode::Force);
                break;
            }
            case PressedKeyCode::TurnRightPressed: {
                auto& body = *HelicopterModel;
                body.add_relative_torque({0, (turnForcePercent - std::abs(hMove.y)) * body.mass, 0}, ForceMode::Force);
                break;
            }
            default:
                break;
        }
    }

    hMove.x = std::clamp(hMove.x + tempX, -1.0f, 1.0f);
    hMove.y = std::clamp(hMove.y + tempY, -kMaxForwardDrive, kMaxForwardDrive);
}

// Stores the device's current acceleration as the reference; with no input module the previous
// value stays.
void HelicopterController::Calibrate() {
    if (auto* in = engine::input::input()) calibratedtilt = in->acceleration();
}

// Called by name through invoke in update, so the string there, the name in describe and this
// method must change together.
void HelicopterController::increaseslidervalue() { Heli_speedThrotle->set_max_value(kWiderThrottleMax); }

void HelicopterController::increaseslider_anothervalue() { Heli_speedThrotle->set_max_value(kWidestThrottleMax); }

VELMORA_COMPONENT(HelicopterController)

}  // namespace game
