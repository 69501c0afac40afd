#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "game/helicopter/PressedKeyCode.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::physics {
class Rigidbody;
}
namespace engine::ui {
class Slider;
}

namespace game {

class ControlPanel;
class HeliRotorController;

// Flies the rescue helicopter. Forward thrust and turning are forces and
// torques on the body; climbing and yawing by the two stick axes move and
// turn the object directly, every physics step. Landing circles, the parking
// sequence and the airlift steer it from outside (enabled flag,
// ifnotinCircle, the throttle slider).
class HelicopterController : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::audio::AudioSource> HelicopterSound;
    engine::Ref<game::ControlPanel> ControlPanel;
    engine::Ref<engine::physics::Rigidbody> HelicopterModel;
    engine::Ref<HeliRotorController> MainRotorController;
    engine::Ref<HeliRotorController> SubRotorController;
    float TurnForce = 3;
    float ForwardForce = 10;
    float ForwardTiltForce = 20;
    float TurnTiltForce = 30;
    float EffectiveHeight = 100;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    bool ifnotinCircle = false;
    engine::Ref<engine::ui::Slider> Heli_speedThrotle;

private:
    glm::vec3 tilt{0.0f};
    glm::vec3 calibratedtilt{0.0f};
    float _engineForce = 0;
    bool Oncemaxvalue = false;
    bool anothrIncremnvalu = false;
    float tempY = 0;
    float tempX = 0;

public:
    float sensitivity = 20;
    engine::Ref<engine::SceneObject> Mainrotor;
    engine::Ref<engine::SceneObject> subrotor;
    engine::Ref<engine::ui::Slider> planeslider;

private:
    glm::vec2 hMove{0.0f};
    glm::vec2 hTilt{0.0f};
    float hTurn = 0;

public:
    bool IsOnGround = true;
    float Horizontal = 0;
    float Vertical = 0;

    void OnKeyPressed(const std::vector<PressedKeyCode>& keys);
    void Calibrate();
    void SetControlsAgain() {}
    void ProcessSlider() {}
    void increaseslidervalue();
    void increaseslider_anothervalue();

    // Contact notifications, delivered also while the component is disabled.
    void contact_began() { IsOnGround = true; }
    void contact_ended() { IsOnGround = false; }

    // Runtime state, for the HUD and tests.
    glm::vec2 move_input() const { return hMove; }  // x: turn input, y: forward drive
    float pending_forward() const { return tempY; }
    float pending_turn() const { return tempX; }
    float turn_rate() const { return hTurn; }
    bool throttle_widened() const { return Oncemaxvalue; }
    glm::vec3 calibrated_tilt() const { return calibratedtilt; }

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void update() override;
    void fixed_update() override;

private:
    void LiftProcess();
    void MoveProcess();
    void TiltProcess();
    void unsubscribe();

    engine::Ref<game::ControlPanel> subscribed_to_;
    std::uint64_t subscription_ = 0;
};

}  // namespace game
