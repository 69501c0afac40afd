#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Describer;
}

namespace game {

// Every analytics event of the game goes through eventMessage: it sends the
// event through the analytics SDK and logs it. It never fails towards the caller.
class CustomAnalytics : public engine::Component {
public:
    static void describe(engine::Describer& d);
    static void eventMessage(std::string eventName);
};

}  // namespace game
