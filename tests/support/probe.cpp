/*
 * Backs the probe component with one process-wide journal shared by all instances, and registers
 * it for reflection under the name "Probe".
 */
#include "tests/support/probe.h"

#include <stdexcept>

namespace testing_support {

std::vector<std::string>& Probe::journal() {
    // Built on first call; entries stay until a caller clears them.
    static std::vector<std::string> j;
    return j;
}

void Probe::describe(engine::Describer& d) {
    d.field("label", &Probe::label);
    d.field("other", &Probe::other);
    d.field("calls", &Probe::calls);
    d.method("Ping", &Probe::Ping);
    d.method("Count", &Probe::Count);
}

void Probe::Ping() { note("ping"); }

void Probe::update() {
    note("update");
    if (throw_in_update) {
        other->set_active(true);  // throws MissingReference when unset
    }
}

}  // namespace testing_support

VELMORA_COMPONENT_NAMED(testing_support::Probe, "Probe")
