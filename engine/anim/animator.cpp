/*
 * Runs a small state machine over the parsed states and writes the current clip's pose to the
 * scene. step() does the work of a frame: it releases latches, chooses a state from the boolean
 * parameters, advances time_, applies the pose, and then follows "next" if the state has finished.
 * current_, time_ and latched_ carry the playback between calls, and latched_ needs one entry per
 * state. play() enters a state from outside this cycle. apply_pose() samples each track and finds
 * its object through resolve().
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::anim {

void Animator::describe(Describer& d) {
    d.field("parameters", &Animator::parameters).describe("initial values: {\"LDO\": false}");
    d.field("states", &Animator::states).describe("states with conditions and clips");
    d.field("default_state", &Animator::default_state);
    d.field("speed", &Animator::speed);
}

// Only stores the value; conditions are evaluated in the next step(). An unknown name is added as
// a new parameter.
void Animator::set_bool(std::string_view name, bool value) {
    if (auto it = parameters.values.find(name); it != parameters.values.end())
        it->second = value;
    else
        parameters.values.emplace(std::string(name), value);
}

bool Animator::get_bool(std::string_view name) const {
    auto it = parameters.values.find(name);
    return it != parameters.values.end() && it->second;
}

// Returns a reference, so the case without a valid state needs a static empty string to refer to.
const std::string& Animator::current_state() const {
    static const std::string none;
    return current_ >= 0 && current_ < int(states.states.size()) ? states.states[std::size_t(current_)].name : none;
}

// A looping clip does not finish, so its "next" is not followed; a state without a clip is
// finished as soon as it is entered.
bool Animator::finished() const {
    if (current_ < 0 || current_ >= int(states.states.size())) return true;
    auto& s = states.states[std::size_t(current_)];
    if (!s.has_clip) return true;
    return !s.clip.loop && time_ >= effective_duration(s.clip);
}

bool Animator::conditions_hold(const AnimState& s) const {
    // Without this an empty list would hold trivially, and choose_state() would pick that state
    // whenever it came first.
    if (s.when.empty()) return false;
    for (auto& [name, want] : s.when)
        if (get_bool(name) != want) return false;
    return true;
}

// The current state is tested first, so an earlier state whose conditions also hold does not
// interrupt it. If nothing matches, the current index is returned and playback goes on.
int Animator::choose_state() const {
    const auto& list = states.states;
    if (current_ >= 0 && current_ < int(list.size()) && conditions_hold(list[std::size_t(current_)])) return current_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!latched_[i] && conditions_hold(list[i])) return int(i);
    return current_;
}

// Only rewinds; callers apply the pose themselves.
void Animator::enter(int index) {
    current_ = index;
    time_ = 0;
}

bool Animator::play(std::string_view name) {
    for (std::size_t i = 0; i < states.states.size(); ++i)
        if (states.states[i].name == name) {
            // Marks the animator as started, or the first step() would replace this state with the
            // default one.
            if (!initialised_) {
                latched_.assign(states.states.size(), false);
                initialised_ = true;
            }
            enter(int(i));
            apply_pose();
            return true;
        }
    return false;
}

void Animator::step(float dt) {
    const auto& list = states.states;
    if (list.empty()) return;
    // A bad delta counts as no time passing; the state choice and the pose still run.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // latched_ is indexed by state below, so it is rebuilt when the number of states changes,
    // which drops all latches. The start state is entered on the first run only; an unmatched
    // default_state leaves index 0.
    if (!initialised_ || latched_.size() != list.size()) {
        latched_.assign(list.size(), false);
        int start = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == default_state) start = int(i);
        if (!initialised_) enter(start);
        initialised_ = true;
    }
    // Released before choosing, so a state can be entered again once a step has seen its
    // conditions false. A parameter that flips and returns between two steps goes unnoticed.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (latched_[i] && !conditions_hold(list[i])) latched_[i] = false;
    int want = choose_state();
    // Entering only on a change matters, because enter() resets the time and the clip would
    // restart each frame.
    if (want != current_) enter(want);

    time_ += dt * (std::isfinite(speed) ? speed : 1.0f);
    // Applied before "next" is followed, so the final key values are written even if the next
    // state does not animate the same objects.
    apply_pose();

    const AnimState& s = list[std::size_t(current_)];
    if (!s.next.empty() && finished()) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == s.next) {
                // Uses current_ before enter() changes it. Without the latch, a state held by LDO
                // = true that leads to one without conditions would be chosen again on the next
                // step.
                if (conditions_hold(s)) latched_[std::size_t(current_)] = true;
                // The part of the frame past the end belongs to the next state.
                float over = s.has_clip ? std::max(0.0f, time_ - effective_duration(s.clip)) : 0.0f;
                // enter() zeroes time_, so the excess is computed before and stored after it. With
                // a 1 s clip at 0.95 and a step of 0.1, the next state starts at 0.05. One
                // transition is followed per call.
                enter(int(i));
                time_ = over;
                apply_pose();
                break;
            }
    }
}

void Animator::update() { step(engine().time().delta); }

// Finds a track's target and caches it by path. A cached reference that yields null leads to a new
// search, and its entry is reused.
SceneObject* Animator::resolve(const std::string& path) {
    if (path.empty() || path == ".") return &object();
    for (auto& [p, ref] : targets_)
        if (p == path) {
            if (auto* o = ref.get()) return o;
            break;
        }
    Transform* t = object().transform().find_child(path);
    if (!t) {
        // The warning appears once per path, but the search repeats on each call, so a child added
        // later is picked up.
        if (std::find(warned_paths_.begin(), warned_paths_.end(), path) == warned_paths_.end()) {
            warned_paths_.push_back(path);
            log_warning("Animator on \"" + object().path() + "\": no child \"" + path + "\"");
        }
        return nullptr;
    }
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](auto& e) { return e.first == path; });
    if (it == targets_.end())
        targets_.emplace_back(path, Ref<SceneObject>(&t->object()));
    else
        it->second.reset(&t->object());
    return &t->object();
}

void Animator::apply_pose() {
    if (current_ < 0 || current_ >= int(states.states.size())) return;
    const AnimState& s = states.states[std::size_t(current_)];
    if (!s.has_clip) return;
    float d = effective_duration(s.clip);
    float t = time_;
    // The length check keeps fmod from dividing by zero, which would give NaN. With length 1, a
    // time of 2.25 wraps to 0.25; clips that do not loop hold their end.
    if (s.clip.loop && d > 0)
        t = std::fmod(t, d);
    else
        t = std::min(t, d);
    for (const Track& track : s.clip.tracks) {
        SceneObject* o = resolve(track.path);
        if (!o) continue;
        glm::vec3 v = sample(track, t);
        Transform& tr = o->transform();
        // Each setter is skipped while the object already has the sampled value, so a held pose
        // causes no repeated writes. A change made elsewhere is overwritten at the next pose.
        switch (track.property) {
            case AnimProperty::Position:
                if (tr.local_position() != v) tr.set_local_position(v);
                break;
            case AnimProperty::Rotation: {
                glm::quat q = quat_from_euler_degrees(v);
                if (tr.local_rotation() != q) tr.set_local_rotation(q);
                break;
            }
            case AnimProperty::Scale:
                if (tr.local_scale() != v) tr.set_local_scale(v);
                break;
            case AnimProperty::Active: {
                bool on = v.x >= 0.5f;
                if (o->active_self() != on) o->set_active(on);
                break;
            }
        }
    }
}

}  // namespace engine::anim

VELMORA_COMPONENT_NAMED(engine::anim::Animator, "Animator")
