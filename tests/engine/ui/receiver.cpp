/*
 * Turns UI callbacks into lines of one journal shared by all receivers, so a test can compare what
 * fired and in which order.
 */
#include <cstdio>

#include "engine/core/engine.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {

void Receiver::describe(engine::Describer& d) {
    d.method("Clicked", &Receiver::Clicked);
    d.method("Value", &Receiver::Value);
    d.method("Begin", &Receiver::Begin);
    d.method("End", &Receiver::End);
    d.method("Vanish", &Receiver::Vanish);
}

std::vector<std::string>& Receiver::journal() {
    static std::vector<std::string> j;
    return j;
}

void Receiver::Value(float v) {
    char buf[32];
    // %g drops trailing zeros: 5.0f is journaled as "value 5".
    std::snprintf(buf, sizeof buf, "%g", v);
    journal().push_back(name() + ":value " + buf);
}

void Receiver::Vanish() {
    // Written before the destroy call, while name() can still be read.
    journal().push_back(name() + ":vanish");
    engine().destroy(object());
}

}  // namespace ui_test

VELMORA_COMPONENT_NAMED(ui_test::Receiver, "UiTestReceiver")
