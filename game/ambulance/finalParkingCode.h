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

// A destination bay. Two seconds after the ambulance stands in it the bay
// completes the level, sends the player on to the next destination, or hands
// the patient over to the helicopter, as its three mode flags say.
class finalParkingCode : public engine::Component {
public:
    static void describe(engine::Describer& d);

    // Field order matters to level designers reading the component catalogue.
    engine::Ref<engine::SceneObject> parkingsign;
    int parkingVAlue = 0;
    float timer = 0;
    bool timerBool = false;
    engine::Ref<engine::SceneObject> arrowAnimWala;
    bool isNextHospital = false;
    bool isHeli = false;
    bool iamheli = false;
    engine::Ref<engine::SceneObject> currentDestination;
    engine::Ref<engine::SceneObject> nextDestination;
    engine::Ref<engine::SceneObject> text;
    engine::Ref<platform::vehicle::ChaseCamera> camObj;
    engine::Ref<engine::SceneObject> canvas2;
    engine::Ref<engine::SceneObject> HeliSpeedslider;
    engine::Ref<engine::SceneObject> canvas1;
    engine::Ref<engine::SceneObject> ambualce;
    engine::Ref<engine::SceneObject> nextpointer;
    engine::Ref<engine::SceneObject> heli;
    engine::Ref<engine::SceneObject> currentHospitalSign;
    engine::Ref<engine::SceneObject> city;
    engine::Ref<engine::SceneObject> checkPoints;
    engine::Ref<engine::SceneObject> ArrowHeli;
    engine::Ref<engine::SceneObject> HeliPointer;
    engine::Ref<engine::SceneObject> MAinCamera;
    bool timer2Bool = false;
    float timer2 = 0;
    engine::Ref<engine::SceneObject> HeliCam1;
    engine::Ref<engine::SceneObject> HeliCam2;
    engine::Ref<engine::anim::Animator> heliDoorAnim;
    engine::Ref<engine::SceneObject> HeliPatient;
    engine::Ref<engine::SceneObject> Minimapcam;
    engine::Ref<engine::SceneObject> CameraButton;
    engine::Ref<engine::SceneObject> Calibration;
    bool Heliprob = false;
    bool Level3Ok = false;

    void start() override;
    void update() override;
    // The bay's own trigger volume: the completion gate of scenes 4 and 5.
    void on_trigger_enter(const engine::Collision& other) override;

    void FinalParking();
    void StopAmbulance();
    void FinalPArkingOut();

private:
    void release();
    bool isCurrentDestination() const;
    bool acting_ = false;  // passed the destination check during this stay
    void transfer();
};

}  // namespace game
