#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// A crash volume: the player's vehicle entering it raises the level's crash
// flag, which the level controller turns into a frozen game and a rewind offer.
class OnTenter1 : public engine::Component {
public:
    static void describe(engine::Describer& d);

    // Shared by the whole level and kept across scene loads, so every way out
    // of a level clears it through the rewind reset.
    static bool rewindBool;

    void on_trigger_enter(const engine::Collision& other) override;
};

}  // namespace game
