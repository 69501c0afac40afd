#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine::ui {

// Lets a button's bindings show or hide an object directly (a tick mark, a
// hint) without a script of its own: bind to "ActiveSwitch" "Show"/"Hide".
class ActiveSwitch : public Component {
public:
    static void describe(Describer& d);
    void Show() { object().set_active(true); }
    void Hide() { object().set_active(false); }
    void Toggle() { object().set_active(!object().active_self()); }
};

}  // namespace engine::ui
