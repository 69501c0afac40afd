/*
 * Polls the vehicle's steering_source each frame and shows the one widget that matches it, so
 * nothing has to announce a change of scheme.
 */
#include "game/ambulance/AmbulanceSteeringControls.h"

#include "platform/vehicle/vehicle_controller.h"

namespace game {

void AmbulanceSteeringControls::describe(engine::Describer& d) {
    d.field("carObj", &AmbulanceSteeringControls::carObj).require();
    d.field("wheel", &AmbulanceSteeringControls::wheel);
    d.field("buttons", &AmbulanceSteeringControls::buttons);
    d.field("tilt", &AmbulanceSteeringControls::tilt);
}

void AmbulanceSteeringControls::update() {
    using platform::vehicle::SteeringSource;
    const int source = carObj->steering_source;
    auto show = [](const engine::Ref<engine::SceneObject>& o, bool on) {
        // The widgets are not required fields, so an unset one is skipped; comparing first limits
        // set_active to real changes.
        if (auto* p = o.get(); p && p->active_self() != on) p->set_active(on);
    };
    // A source equal to none of the three hides them all.
    show(wheel, source == int(SteeringSource::Wheel));
    show(buttons, source == int(SteeringSource::Buttons));
    show(tilt, source == int(SteeringSource::Tilt));
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::AmbulanceSteeringControls, "AmbulanceSteeringControls")
