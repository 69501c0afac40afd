/*
 * Lifecycle callbacks go through note(), which appends to one journal shared by all probes, so the
 * order of calls across several objects reads from a single list. Count() only raises its counter
 * and leaves no entry.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace testing_support {

// Records every callback it gets, as "name:callback", into a shared journal.
class Probe : public engine::Component {
public:
    static void describe(engine::Describer& d);
    static std::vector<std::string>& journal();

    std::string label = "probe";
    engine::Ref<engine::SceneObject> other;
    int calls = 0;
    // When set, update() first writes its entry and then uses other, so the journal shows the call
    // even if it throws.
    bool throw_in_update = false;

    void Ping();
    void Count() { ++calls; }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void fixed_update() override { note("fixed"); }
    void update() override;
    void late_update() override { note("late"); }
    void end_of_frame() override { note("eof"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void on_app_pause(bool p) override { note(p ? "pause" : "resume"); }

private:
    void note(const char* what) { journal().push_back(label + ":" + what); }
};

}  // namespace testing_support
