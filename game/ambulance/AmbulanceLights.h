#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::anim {
class Animator;
}
namespace platform::vehicle {
class VehicleController;
}

namespace game {

// The ambulance's warning lights and its gear lever: with manual gears the
// two light groups alternate once a second and the D/R lever drives the
// vehicle's selector; the in-level gear buttons switch between the two
// control layouts. The back key leaves for the menu.
class AmbulanceLights : public engine::Component {
public:
    static void describe(engine::Describer& d);

    // Field order matters to level designers reading the component catalogue.
    float timer = 0;
    engine::Ref<engine::SceneObject> light1;
    engine::Ref<engine::SceneObject> light2;
    engine::Ref<engine::SceneObject> light3;
    engine::Ref<engine::SceneObject> light4;
    engine::Ref<engine::SceneObject> light5;
    engine::Ref<engine::SceneObject> light6;
    bool oN = false;
    engine::Ref<platform::vehicle::VehicleController> carObj;
    int gearValue = 0;
    engine::Ref<engine::anim::Animator> lever;
    engine::Ref<engine::SceneObject> D;
    engine::Ref<engine::SceneObject> R;
    std::string Ddim;
    std::string DHig;
    std::string Rdim;
    std::string RHig;
    engine::Ref<engine::SceneObject> Gear_btns;
    engine::Ref<engine::SceneObject> HandBrakeBtn;
    engine::Ref<engine::SceneObject> BrakeBtn;
    engine::Ref<engine::SceneObject> Autobtn;
    engine::Ref<engine::SceneObject> manualbtn;
    engine::Ref<engine::SceneObject> Handbrake_Side;
    engine::Ref<engine::SceneObject> HandBrake_Mid;

    void start() override;
    void update() override;

    void gear();
    void ChangeLights();
    void Manual_Gears();
    void Auto_Gears();

private:
    void place_handbrake(engine::SceneObject& anchor);
    bool back_requested_ = false;
};

}  // namespace game
