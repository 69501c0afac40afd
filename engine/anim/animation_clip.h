#pragma once
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine::anim {

enum class AnimProperty { Position, Rotation, Scale, Active };
// Between keys: straight line, hold the earlier key, or ease in and out.
enum class Ease { Linear, Step, Smooth };

struct Keyframe {
    float time = 0;
    glm::vec3 value{0.0f};  // Active: x is 1 (shown) or 0 (hidden)
};

// Local position, local rotation (Euler degrees, interpolated per angle so
// that -80 turns the short or long way exactly as written), local scale,
// or the active flag (always held, never blended) of the object at `path`,
// relative to the animator's object ("" = the animator's object itself).
struct Track {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    Ease ease = Ease::Linear;
    std::vector<Keyframe> keys;  // sorted by time
};

struct Clip {
    float duration = 0;  // 0 in the file: the last key's time
    bool loop = false;
    std::vector<Track> tracks;
};

// A state plays its clip (if any). It is entered when every parameter in
// `when` has the given value; `next` follows when a clip that does not loop
// has played to its end.
struct AnimState {
    std::string name;
    std::vector<std::pair<std::string, bool>> when;
    bool has_clip = false;
    Clip clip;
    std::string next;
};

// The "states" field of an Animator, as written in a scene file:
//   [{"name": "Open", "when": {"LDO": true},
//     "clip": {"duration": 1, "loop": false,
//              "tracks": [{"path": "Door", "property": "rotation", "ease": "smooth",
//                          "keys": [[0, [0, 0, 0]], [1, [0, -80, 0]]]}]}},
//    {"name": "Pulse", "clip": {"loop": true, "tracks": [{"property": "scale",
//              "keys": [[0, [1, 1, 1]], [0.5, [1.3, 1.3, 1.3]], [1, [1, 1, 1]]]}]}}]
// property: "position" | "rotation" | "scale" | "active" (keys [t, true/false]);
// a scalar key value v for position/rotation/scale means [v, v, v].
struct AnimatorStates {
    std::vector<AnimState> states;
    nlohmann::json source = nlohmann::json::array();  // as written, for saving back

    const AnimState* find(std::string_view name) const;
};

// Initial parameter values: {"LDO": false, "LDC": false}.
struct AnimatorParameters {
    std::map<std::string, bool, std::less<>> values;
};

// Returns an error text naming where the problem is ("states[1].clip.tracks[0].keys[2]: ..."),
// empty on success. On error `out` is left unchanged.
std::string parse_states(const nlohmann::json& j, AnimatorStates& out);
std::string parse_parameters(const nlohmann::json& j, AnimatorParameters& out);

// The track's value at time t (clamped to the first/last key).
glm::vec3 sample(const Track& track, float t);
float effective_duration(const Clip& clip);

}  // namespace engine::anim
