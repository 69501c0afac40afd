#include "game/ambulance/OnMouseDownBanner.h"

#include "engine/core/log.h"
#include "game/ambulance/patientIN.h"

namespace game {

void OnMouseDownBanner::describe(engine::Describer& d) { d.field("patObj", &OnMouseDownBanner::patObj).require(); }

void OnMouseDownBanner::on_pointer_down() {
    engine::log_info("Clicked");
    patObj->OpenDoors();
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnMouseDownBanner, "OnMouseDownBanner")
