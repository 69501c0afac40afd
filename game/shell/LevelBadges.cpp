/*
 * Runs once at start: each button is matched by position with a scene name, the name is resolved
 * to a build index, and the saved progress for that level decides which child badges are shown.
 */
#include "game/shell/LevelBadges.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/common/Catalogue.h"

namespace game {

namespace cat = catalogue;

void LevelBadges::describe(engine::Describer& d) {
    d.field("buttons", &LevelBadges::buttons);
    d.field("scenes", &LevelBadges::scenes).describe("the scene of each button, by name");
}

namespace {
engine::SceneObject* child(engine::SceneObject& o, std::string_view name) {
    for (auto* t : o.transform().children())
        if (t->object().name() == name) return &t->object();
    return nullptr;
}
// Pads the seconds to two digits: 125 gives 2:05.
std::string mm_ss(int s) { return std::to_string(s / 60) + (s % 60 < 10 ? ":0" : ":") + std::to_string(s % 60); }
}  // namespace

void LevelBadges::start() {
    auto& prefs = engine::prefs();
    // Stops at the shorter list, so an entry without a partner is ignored.
    for (std::size_t i = 0; i < buttons.size() && i < scenes.size(); ++i) {
        auto* b = buttons[i].get();
        const int index = engine().scenes().build_index_of(scenes[i]);
        // Unset buttons and scenes that are not levels keep their badges as the scene has them.
        if (!b || !cat::is_level(index)) continue;
        const bool cleared = prefs.get_int(cat::level_clear_key(index)) == 1;
        if (auto* c = child(*b, "Cleared")) c->set_active(cleared);
        const int left = prefs.get_int(cat::best_time_left_key(scenes[i]));
        if (auto* best = child(*b, "Best")) {
            // A value of 0 counts as no best time and hides the badge; its text is still written
            // but not seen.
            best->set_active(left > 0);
            if (auto* t = best->get_component<engine::ui::Text>()) t->text = "Best " + mm_ss(left) + " left";
        }
    }
}

VELMORA_COMPONENT(LevelBadges)

}  // namespace game
