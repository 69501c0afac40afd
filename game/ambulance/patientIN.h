#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::anim {
class Animator;
}

namespace game {

// The pickup of one patient: the ambulance is frozen in the zone, the rear
// doors open, the paramedic and the stretcher shots play, and the ambulance
// is released toward the hospital. One clock, `timer`, serves every phase.
class patientIN : public engine::Component {
public:
    static void describe(engine::Describer& d);

    // Field order matters to level designers reading the component catalogue.
    engine::Ref<engine::anim::Animator> leftDoor;
    engine::Ref<engine::anim::Animator> rightDoor;
    engine::Ref<engine::SceneObject> strecher;
    engine::Ref<engine::SceneObject> camera1;
    engine::Ref<engine::SceneObject> mainCamera;
    engine::Ref<engine::SceneObject> patientPick;
    float timer = 0;
    bool timerBool = false;  // loading phase; the paramedic's trigger may start it
    bool timerBool2 = false;
    engine::Ref<engine::SceneObject> ambulance;
    engine::Ref<engine::SceneObject> hospitalSign;
    engine::Ref<engine::SceneObject> destination;
    engine::Ref<engine::SceneObject> BackMan;
    engine::Ref<engine::SceneObject> sitBackMan;
    engine::Ref<engine::SceneObject> Cam2;
    int parkingValue = 0;
    bool withinAreaBool = false;
    bool doorBool = false;
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<engine::SceneObject> parkingArea;
    engine::Ref<engine::SceneObject> ParkingSign;
    engine::Ref<engine::SceneObject> campechay;
    engine::Ref<engine::anim::Animator> stoper;
    engine::Ref<engine::SceneObject> Bench;

    // Read and cleared by the guide arrows: in "Level2" they wait for the
    // patient to be aboard.
    static bool ArrowOn;

    void start() override;
    void update() override;

    void WithinArea();
    void Out();
    void StopCarAmbulance();
    void OpenDoors();
};

}  // namespace game
