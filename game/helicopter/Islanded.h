#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::anim {
class Animator;
}
namespace platform::vehicle {
class ChaseCamera;
}

namespace game {

// The landing zone. While the helicopter sits in it a landing timer runs;
// depending on the level it completes the level at once, completes it after
// the timer, or plays the hand-over from the helicopter to the ambulance.
class Islanded : public engine::Component {
public:
    static void describe(engine::Describer& d);

    bool timerBool = false;

private:
    float timer = 0;

public:
    engine::Ref<engine::SceneObject> heli;
    engine::Ref<engine::SceneObject> Ambulance;
    engine::Ref<engine::SceneObject> FakeAmbulance;
    engine::Ref<platform::vehicle::ChaseCamera> camObj;
    engine::Ref<engine::SceneObject> checkPoints;
    engine::Ref<engine::SceneObject> HeliArrow;
    engine::Ref<engine::SceneObject> currentPointer;
    engine::Ref<engine::SceneObject> nexPointer;
    engine::Ref<engine::SceneObject> DestinationNext;
    engine::Ref<engine::SceneObject> LandingSign;
    engine::Ref<engine::SceneObject> Canvas1;
    engine::Ref<engine::SceneObject> Canvas2;
    engine::Ref<engine::SceneObject> HeliSpeedslider;
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::SceneObject> AmbulanceSideCam;
    engine::Ref<engine::SceneObject> AmbulanceBackCam;
    engine::Ref<engine::SceneObject> Strecher;
    engine::Ref<engine::anim::Animator> ALD;
    engine::Ref<engine::anim::Animator> ARD;

private:
    engine::Ref<engine::SceneObject> lights;

public:
    engine::Ref<engine::SceneObject> CameraButton;

    void level4comp();
    float landing_timer() const { return timer; }

    void start() override;
    void update() override;
    void on_trigger_enter(const engine::Collision& c) override;
    void on_trigger_exit(const engine::Collision& c) override;

private:
    void handOver();
    void setDoors(bool open);
    void giveLightsTheAmbulance();
};

}  // namespace game
