#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// A delayed failure: level content enables it, and 2 s of play later the
// level fails, once.
class TimerScript : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void update() override;

private:
    // Never reset, so enabling a fired timer again fails the level again at once.
    float Timer = 0;
};

}  // namespace game
