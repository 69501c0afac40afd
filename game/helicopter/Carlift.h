#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

// The airlift: the helicopter hovers down over a crashed ambulance, hooks it
// on the player's command, carries it to a drop area and lets it fall on a
// second command; an animated helicopter then takes over for the finish.
// Sits on the flyable helicopter, next to its flight controller.
class Carlift : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> DamageAmbulance;
    engine::Ref<engine::SceneObject> ambulancedropoint;
    engine::Ref<engine::SceneObject> finishpoint;
    engine::Ref<engine::SceneObject> AnimationHeli;
    engine::Ref<engine::SceneObject> RealHeli;
    engine::Ref<engine::SceneObject> circle;
    engine::Ref<engine::SceneObject> childAmbulanc;
    engine::Ref<engine::SceneObject> Checkpoints;
    engine::Ref<engine::SceneObject> PickButton;
    engine::Ref<engine::SceneObject> DropButton;
    engine::Ref<engine::SceneObject> controlbtn;
    engine::Ref<engine::SceneObject> pickmsg;
    engine::Ref<engine::SceneObject> upfinger;
    engine::Ref<engine::SceneObject> FinishlookHeliCam;
    engine::Ref<engine::SceneObject> ChaseCam;
    engine::Ref<engine::SceneObject> ambulance_PutArea;
    engine::Ref<engine::SceneObject> AccidentCam;
    bool offroadlevel = false;

    void PickAmbulance();
    void DropAmbulance();
    engine::Routine ShowAccident();
    void delayoff();
    void freezheli();
    void Abc();

    void start() override;
    void on_trigger_enter(const engine::Collision& c) override;

private:
    engine::SceneObject& throttleObject() const;
    float throttleValue() const;
};

}  // namespace game
