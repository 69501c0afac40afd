/*
 * Polls the saved scheme keys on each update and switches the matching marks, so a newly stored
 * choice shows without any call from the code that stored it.
 */
#include "game/shell/SchemeMarks.h"

#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"

namespace game {

namespace keys = catalogue::keys;

void SchemeMarks::describe(engine::Describer& d) {
    d.field("marks", &SchemeMarks::marks).describe("steering wheel, tilt, buttons");
}

void SchemeMarks::update() {
    const char* scheme[] = {keys::S, keys::T, keys::B};
    auto& prefs = engine::prefs();
    for (std::size_t i = 0; i < marks.size() && i < 3; ++i)
        if (auto* m = marks[i].get()) {
            const bool on = prefs.get_int(scheme[i]) == 1;
            // Touches the object only when its state differs from the key.
            if (m->active_self() != on) m->set_active(on);
        }
}

VELMORA_COMPONENT(SchemeMarks)

}  // namespace game
