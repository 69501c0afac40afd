#pragma once
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// G saves a double-resolution screenshot named from a counter in the store.
class takeScreenShot : public engine::Component {
public:
    static void describe(engine::Describer& d);
    std::string resolution;
    void update() override;
};

}  // namespace game
