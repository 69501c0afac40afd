#pragma once
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace game::ads_support {

// The ads service raises its events on its own thread; the game's handlers
// write the log, statics and the saved state, which belong to the main thread.
// This hands the call over through the engine's queue, and drops it if the
// component is gone by then.
template <class C, class... A>
auto relay(C& component, void (C::*handler)(const A&...)) {
    engine::Engine* eng = &component.engine();
    engine::Ref<C> self(&component);
    return [eng, self, handler](const A&... args) {
        eng->post([self, handler, args...] {
            if (C* c = self.get()) (c->*handler)(args...);
        });
    };
}

}  // namespace game::ads_support
