#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// Escape (or the pad's Start, or whatever the player bound to pause) opens
// the level's pause screen while the game runs. On a frozen screen the same
// key is the focus navigator's "back", so a press that unfreezes the game
// does not pause it again in the same frame.
class PauseShortcut : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void update() override;

private:
    bool was_frozen_ = false;
};

}  // namespace game
