/*
 * Adds up frame time and activates h1 to h14 in order as their thresholds pass, then disables
 * itself together with the last one.
 */
#include "game/props/OnME.h"

namespace game {

void OnME::describe(engine::Describer& d) {
    d.field("timer", &OnME::timer);
    d.field("h1", &OnME::h1);
    d.field("h2", &OnME::h2);
    d.field("h3", &OnME::h3);
    d.field("h4", &OnME::h4);
    d.field("h5", &OnME::h5);
    d.field("h6", &OnME::h6);
    d.field("h7", &OnME::h7);
    d.field("h8", &OnME::h8);
    d.field("h9", &OnME::h9);
    d.field("h10", &OnME::h10);
    d.field("h11", &OnME::h11);
    d.field("h12", &OnME::h12);
    d.field("h13", &OnME::h13);
    d.field("h14", &OnME::h14);
}

void OnME::update() {
    timer += engine().time().delta;
    // Thresholds from 1.2 on compare in double precision, as authored.
    const double t = timer;
    const engine::Ref<engine::SceneObject>* hs[13] = {&h1, &h2, &h3, &h4, &h5, &h6, &h7,
                                                      &h8, &h9, &h10, &h11, &h12, &h13};
    if (timer > 1.0f) h1->set_active(true);
    // Entry i holds h(i+1), due after 1.0 + 0.2 * i seconds: i = 1 shows h2 past 1.2 s, i = 12
    // shows h13 past 3.4 s. There is no early exit, so one long frame can reveal several.
    for (int i = 1; i < 13; ++i)
        if (t > 1.0 + 0.2 * i) (*hs[i])->set_active(true);
    if (t > 3.6) {
        h14->set_active(true);
        set_enabled(false);
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnME, "OnME")
