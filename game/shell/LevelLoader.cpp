/*
 * Two small components that change scenes through the scene manager: one restarts the running
 * level when the player enters its trigger, the other gives menu buttons a method per level.
 */
#include "game/shell/LevelLoader.h"

#include "engine/core/scene_manager.h"

namespace game {

void LevelLoader::describe(engine::Describer&) {}

void LevelLoader::on_trigger_enter(const engine::Collision& other) {
    // Loading the active scene's own index is what makes this a restart; objects without the
    // Player tag are ignored.
    if (other.compare_tag("Player")) engine().scenes().load_scene(engine().scenes().active_index());
}

void LevelLoader1::describe(engine::Describer& d) {
    d.method("L1", &LevelLoader1::L1);
    d.method("L2", &LevelLoader1::L2);
    d.method("L3", &LevelLoader1::L3);
    d.method("L4", &LevelLoader1::L4);
    d.method("L5", &LevelLoader1::L5);
}

void LevelLoader1::L1() { engine().scenes().load_scene("Level1"); }
void LevelLoader1::L2() { engine().scenes().load_scene("Level2"); }
void LevelLoader1::L3() { engine().scenes().load_scene("Level3"); }
void LevelLoader1::L4() { engine().scenes().load_scene("Level4"); }
void LevelLoader1::L5() { engine().scenes().load_scene("Level5"); }

}  // namespace game

VELMORA_COMPONENT_NAMED(game::LevelLoader, "LevelLoader")
VELMORA_COMPONENT_NAMED(game::LevelLoader1, "LevelLoader1")
