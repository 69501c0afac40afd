#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

template <>
struct FieldTraits<anim::AnimatorStates> {
    static std::string name() { return "AnimatorStates"; }
    static constexpr bool reference = false;
    static std::string from(const json& j, anim::AnimatorStates& v, const ResolveContext&) {
        return anim::parse_states(j, v);
    }
    static json to(const anim::AnimatorStates& v) { return v.source; }
    static void copy(const anim::AnimatorStates& s, anim::AnimatorStates& d, const CloneMap&) { d = s; }
    static bool satisfied(const anim::AnimatorStates& v) { return !v.states.empty(); }
};

template <>
struct FieldTraits<anim::AnimatorParameters> {
    static std::string name() { return "AnimatorParameters"; }
    static constexpr bool reference = false;
    static std::string from(const json& j, anim::AnimatorParameters& v, const ResolveContext&) {
        return anim::parse_parameters(j, v);
    }
    static json to(const anim::AnimatorParameters& v) {
        json o = json::object();
        for (auto& [k, b] : v.values) o[k] = b;
        return o;
    }
    static void copy(const anim::AnimatorParameters& s, anim::AnimatorParameters& d, const CloneMap&) { d = s; }
    static bool satisfied(const anim::AnimatorParameters&) { return true; }
};

}  // namespace engine

namespace engine::anim {

// Plays keyframed clips on its object and its children, on scaled time.
// Each frame it picks the state: it stays in the current one while that
// state's conditions hold; otherwise it enters the first state (in file
// order) whose conditions all hold; with none, it stays where it is.
// Disabled, it is frozen where it was; enabled again, it goes on from there.
//
//   {"type": "Animator", "fields": {"parameters": {"LDO": false, "LDC": false},
//     "default_state": "Closed", "states": [...]}}   (see AnimatorStates)
class Animator : public Component {
public:
    static void describe(Describer& d);

    AnimatorParameters parameters;
    AnimatorStates states;
    std::string default_state;  // "" : the first state
    float speed = 1;

    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;  // false for unknown names
    // Enters a state now, from its start (false when there is no such state).
    bool play(std::string_view state);

    const std::string& current_state() const;
    float state_time() const { return time_; }
    // A clip that does not loop has reached its end (or there is no clip).
    bool finished() const;

    // Advances by dt seconds and applies the pose (update() calls this with
    // the scaled frame delta).
    void step(float dt);
    void update() override;

private:
    void enter(int index);
    int choose_state() const;
    bool conditions_hold(const AnimState& s) const;
    void apply_pose();
    SceneObject* resolve(const std::string& path);

    int current_ = -1;
    float time_ = 0;
    // A state left through `next` while its conditions still held is not
    // entered again until they have been false once (no replay loop).
    std::vector<bool> latched_;
    std::vector<std::string> warned_paths_;
    bool initialised_ = false;
    std::vector<std::pair<std::string, Ref<SceneObject>>> targets_;
};

}  // namespace engine::anim
