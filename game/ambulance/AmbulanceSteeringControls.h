#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace platform::vehicle {
class VehicleController;
}

namespace game {

// Shows the on-screen steering of the scheme the ambulance listens to (the
// wheel, the left/right buttons, or the tilt hint), so a scheme switched
// from the pause screen changes what the player sees at once.
class AmbulanceSteeringControls : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<platform::vehicle::VehicleController> carObj;
    engine::Ref<engine::SceneObject> wheel;
    engine::Ref<engine::SceneObject> buttons;
    engine::Ref<engine::SceneObject> tilt;
    void update() override;
};

}  // namespace game
