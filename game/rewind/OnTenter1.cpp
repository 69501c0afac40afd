#include "game/rewind/OnTenter1.h"

#include "engine/core/scene_object.h"

namespace game {

bool OnTenter1::rewindBool = false;

void OnTenter1::describe(engine::Describer&) {}

void OnTenter1::on_trigger_enter(const engine::Collision& other) {
    // Only the player's vehicle crashes; props and other vehicles pass through.
    if (other.other && other.other->compare_tag("Player")) rewindBool = true;
}

VELMORA_COMPONENT(OnTenter1)
VELMORA_STATIC_RESET(OnTenter1) { OnTenter1::rewindBool = false; }

}  // namespace game
