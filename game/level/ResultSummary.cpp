/*
 * Adds up the level's play time and fills in a result text when a result panel appears. update()
 * watches both panels for a change from hidden to shown and then calls completed() or failed().
 * Those two read the level controller and the preferences, and leave rounding, record comparison
 * and wording to the free functions in result, which touch no engine state. Records are kept per
 * scene name, in whole seconds.
 */
#include "game/level/ResultSummary.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/level/GamePlayUI.h"
#include "game/level/LevelServices.h"
#include "game/common/Catalogue.h"

namespace game {

namespace cat = catalogue;

namespace result {

std::string clock(float seconds) {
    // Fractions are cut off, not rounded, and the cap is applied before the cast so that a huge
    // float cannot overflow int. Hours are not split off: 3725 s reads 62:05.
    const int s = std::isfinite(seconds) && seconds > 0 ? int(std::min(seconds, 359999.0f)) : 0;
    const int sec = s % 60;
    return std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

namespace {
int whole(float s) { return std::isfinite(s) && s > 0 ? int(std::min(s, 359999.0f)) : 0; }
}  // namespace

Best best_time_left(int stored, float left) {
    const int now = whole(left);
    // A tie is no new best: with 12 stored, 12.9 s left is cut to 12 and the record stands. With
    // nothing stored even 0 s left counts as new, though the 0 saved still reads as no run.
    if (stored <= 0 || now > stored) return {true, now};
    return {false, stored};
}

Best fastest_time(int stored, float taken) {
    // A run shorter than a second still counts as one, so it is never read as "no run".
    const int now = std::max(1, whole(taken));
    if (stored <= 0 || now < stored) return {true, now};
    return {false, stored};
}

FailReason fail_reason(bool countdown_ran_out, bool rotor_struck) {
    // A rewound rotor strike leaves its flag up; a countdown that then runs out is the cause.
    if (countdown_ran_out) return FailReason::TimeUp;
    if (rotor_struck) return FailReason::RotorStrike;
    return FailReason::Crash;
}

const char* describe(FailReason r) {
    switch (r) {
        case FailReason::TimeUp:
            return "Time is up";
        case FailReason::RotorStrike:
            return "The rotor struck a building";
        case FailReason::Crash:
            return "You crashed";
    }
    // Reached only by a value outside the enumerators; callers get an empty string, not null.
    return "";
}

}  // namespace result

void ResultSummary::describe(engine::Describer& d) {
    d.field("title", &ResultSummary::title).describe("the level's title, as the menu shows it");
    d.field("complete_panel", &ResultSummary::complete_panel);
    d.field("complete_text", &ResultSummary::complete_text);
    d.field("fail_panel", &ResultSummary::fail_panel);
    d.field("fail_text", &ResultSummary::fail_text);
}

void ResultSummary::update() {
    const auto* done = complete_panel.get();
    const auto* fail = fail_panel.get();
    const bool done_up = done && done->active_in_hierarchy();
    const bool fail_up = fail && fail->active_in_hierarchy();
    // Scaled time: a pause or a pending rewind stands still, as the level does.
    if (!done_up && !fail_up) elapsed_ += engine().time().delta;
    // Only the frame in which a panel appears triggers the report, so the text and the saved
    // records are not reworked while it stays up. The clock has already stopped in that frame.
    if (done_up && !complete_seen_) completed();
    if (fail_up && !fail_seen_) failed();
    complete_seen_ = done_up;
    fail_seen_ = fail_up;
}

void ResultSummary::completed() {
    auto& prefs = engine::prefs();
    const std::string scene = engine().scenes().active_name();
    const auto* level = level_services::find_level_controller(engine());
    // Outside the challenge range level->timer is not read at all, and the run is judged by time
    // taken alone.
    const bool countdown = level && cat::is_challenge_range(engine().scenes().active_index());
    std::string lines = title.empty() ? scene : title;
    lines += "\nTime " + result::clock(elapsed_);
    bool best = false;
    if (countdown) {
        lines += "   Time left " + result::clock(level->timer);
        const std::string key = cat::best_time_left_key(scene);
        auto b = result::best_time_left(prefs.get_int(key), level->timer);
        if (b.is_new) prefs.set_int(key, b.stored);
        best = b.is_new;
    }
    const std::string key = cat::fastest_time_key(scene);
    auto f = result::fastest_time(prefs.get_int(key), elapsed_);
    if (f.is_new) prefs.set_int(key, f.stored);
    // With a countdown the fastest time is still saved, but only the time left decides whether the
    // new-best line appears.
    if (!countdown) best = f.is_new;
    if (best) lines += "\nNew best!";
    if (auto* t = complete_text.get()) t->text = lines;
}

void ResultSummary::failed() {
    const auto* level = level_services::find_level_controller(engine());
    // Written as a negated comparison so that a NaN timer also counts as run out.
    const bool ran_out = level && cat::is_challenge_range(engine().scenes().active_index()) && !(level->timer > 0);
    const bool rotor = engine::prefs().get_int(cat::keys::DHO) != 0;
    if (auto* t = fail_text.get()) t->text = result::describe(result::fail_reason(ran_out, rotor));
}

VELMORA_COMPONENT(ResultSummary)

}  // namespace game
