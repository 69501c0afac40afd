/*
 * Each enabling shows the Path object and gives the ambulance Euler angles of 0, -13 and 0,
 * replacing any tilt it had picked up.
 */
#include "game/ambulance/AmbulanceRotationChange.h"

namespace game {

void AmbulanceRotationChange::describe(engine::Describer& d) {
    d.field("ambo", &AmbulanceRotationChange::ambo).require();
    d.field("Path", &AmbulanceRotationChange::Path).require();
}

void AmbulanceRotationChange::on_enable() {
    Path->set_active(true);
    ambo->transform().set_euler_angles({0.0f, -13.0f, 0.0f});
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::AmbulanceRotationChange, "AmbulanceRotationChange")
