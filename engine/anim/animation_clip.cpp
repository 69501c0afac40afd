/*
 * Turns the JSON of an animator's states and parameters into checked structures, and samples the
 * resulting tracks at a given time. The parsers nest: parse_states calls parse_state, then
 * parse_clip, parse_track and parse_value. Each returns an error text, empty on success, and its
 * caller puts its own position in front, so the full location builds up on the way out. The inner
 * parsers may leave their target half filled; the two public ones fill a local object and move it
 * out at the end. Playback then uses effective_duration() and sample(), which rely on the key
 * order checked here.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine::anim {

using nlohmann::json;

namespace {

// The type test must come first, because get<double>() throws on a value such as a string.
bool finite_number(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Returns an error for the first key outside the allowed list, so a misspelt optional field is
// reported instead of silently keeping its default.
std::string unknown_key(const json& obj, std::initializer_list<const char*> allowed) {
    for (auto& item : obj.items()) {
        const std::string& k = item.key();  // clang 14 (web) cannot capture a structured binding
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
            return "unknown key \"" + k + "\"";
    }
    return {};
}

// The accepted form depends on the property. Active takes a boolean or a number, the others a
// number or three numbers.
std::string parse_value(const json& j, AnimProperty prop, glm::vec3& out) {
    if (prop == AnimProperty::Active) {
        if (j.is_boolean()) {
            out = glm::vec3(j.get<bool>() ? 1.0f : 0.0f);
            return {};
        }
        // Numbers work as flags too: 0 hides and anything else, such as 0.2, shows, so the stored
        // value is exactly 0 or 1.
        if (finite_number(j)) {
            out = glm::vec3(j.get<double>() != 0 ? 1.0f : 0.0f);
            return {};
        }
        return "expected true or false";
    }
    // One number fills all three components: 2 becomes (2, 2, 2), a uniform scale.
    if (finite_number(j)) {
        out = glm::vec3(j.get<float>());
        return {};
    }
    if (j.is_array() && j.size() == 3 && std::all_of(j.begin(), j.end(), finite_number)) {
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return {};
    }
    return "expected a number or an array of 3 numbers";
}

// The property has to be known before the keys are read, since parse_value() interprets each key
// value by it. The track is appended to, so t must arrive with no keys.
std::string parse_track(const json& j, Track& t) {
    if (!j.is_object()) return "expected an object";
    if (auto e = unknown_key(j, {"path", "property", "ease", "keys"}); !e.empty()) return e;
    if (j.contains("path")) {
        if (!j["path"].is_string()) return "path: expected a string";
        t.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string())
        return "property: expected \"position\", \"rotation\", \"scale\" or \"active\"";
    auto p = j["property"].get<std::string>();
    if (p == "position")
        t.property = AnimProperty::Position;
    else if (p == "rotation")
        t.property = AnimProperty::Rotation;
    else if (p == "scale")
        t.property = AnimProperty::Scale;
    else if (p == "active")
        t.property = AnimProperty::Active;
    else
        return "property: unknown property \"" + p + "\"";
    if (j.contains("ease")) {
        // A value that is not a string becomes "?", which matches no ease and so ends in the same
        // error as an unknown name.
        auto e = j["ease"].is_string() ? j["ease"].get<std::string>() : std::string("?");
        if (e == "linear")
            t.ease = Ease::Linear;
        else if (e == "step")
            t.ease = Ease::Step;
        else if (e == "smooth")
            t.ease = Ease::Smooth;
        else
            return "ease: expected \"linear\", \"step\" or \"smooth\"";
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) return "keys: expected a non-empty array";
    const json& keys = j["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        std::string at = "keys[" + std::to_string(i) + "]: ";
        if (!k.is_array() || k.size() != 2) return at + "expected [time, value]";
        if (!finite_number(k[0]) || k[0].get<double>() < 0) return at + "time must be a number >= 0";
        Keyframe kf;
        kf.time = k[0].get<float>();
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, sample() blends
        // towards the first key at 1 and continues from the second. Decreasing times are refused
        // because sample() does a binary search and effective_duration() takes the last key as the
        // latest.
        if (!t.keys.empty() && kf.time < t.keys.back().time) return at + "times must not decrease";
        if (auto e = parse_value(k[1], t.property, kf.value); !e.empty()) return at + e;
        t.keys.push_back(kf);
    }
    return {};
}

// All three fields are optional. An empty object gives a clip with no tracks and length 0, which
// counts as finished at once.
std::string parse_clip(const json& j, Clip& c) {
    if (!j.is_object()) return "expected an object";
    if (auto e = unknown_key(j, {"duration", "loop", "tracks"}); !e.empty()) return e;
    if (j.contains("duration")) {
        if (!finite_number(j["duration"]) || j["duration"].get<double>() < 0) return "duration: expected a number >= 0";
        c.duration = j["duration"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return "loop: expected true or false";
        c.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) return "tracks: expected an array";
        for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
            Track t;
            if (auto e = parse_track(j["tracks"][i], t); !e.empty()) return "tracks[" + std::to_string(i) + "]." + e;
            c.tracks.push_back(std::move(t));
        }
    }
    return {};
}

std::string parse_state(const json& j, AnimState& s) {
    if (!j.is_object()) return "expected an object";
    if (auto e = unknown_key(j, {"name", "when", "clip", "next"}); !e.empty()) return e;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return "name: expected a non-empty string";
    s.name = j["name"].get<std::string>();
    // An absent or empty "when" leaves the list empty, and Animator::conditions_hold() treats that
    // as not holding. Such a state is reached as the start state, through "next" or by play().
    if (j.contains("when")) {
        if (!j["when"].is_object()) return "when: expected an object of parameter: true/false";
        for (auto& [k, v] : j["when"].items()) {
            if (!v.is_boolean()) return "when." + k + ": expected true or false";
            s.when.emplace_back(k, v.get<bool>());
        }
    }
    if (j.contains("clip")) {
        // Set by the presence of the field, so an empty clip object still counts as a clip.
        s.has_clip = true;
        if (auto e = parse_clip(j["clip"], s.clip); !e.empty()) return "clip." + e;
    }
    if (j.contains("next")) {
        if (!j["next"].is_string()) return "next: expected a state name";
        s.next = j["next"].get<std::string>();
    }
    return {};
}

}  // namespace

// Linear search; parse_states() refuses duplicate names, so the first match is the only one in
// parsed data. The pointer refers into the vector and is invalid once states is replaced or
// resized.
const AnimState* AnimatorStates::find(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

std::string parse_states(const json& j, AnimatorStates& out) {
    if (!j.is_array()) return "expected an array of states";
    AnimatorStates parsed;
    std::set<std::string> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
        AnimState s;
        std::string at = "states[" + std::to_string(i) + "]";
        if (auto e = parse_state(j[i], s); !e.empty()) return at + "." + e;
        if (!names.insert(s.name).second) return at + ": a second state named \"" + s.name + "\"";
        parsed.states.push_back(std::move(s));
    }
    // A second pass, because "next" may name a state that comes later in the array. An empty name
    // means there is no follower.
    for (std::size_t i = 0; i < parsed.states.size(); ++i) {
        auto& n = parsed.states[i].next;
        if (!n.empty() && !names.count(n))
            return "states[" + std::to_string(i) + "].next: no state named \"" + n + "\"";
    }
    // The raw JSON is stored next to the parsed form, since FieldTraits::to() writes source back
    // and not the states. Code that edits states directly must update source as well.
    parsed.source = j;
    out = std::move(parsed);
    return {};
}

// The result replaces the whole map and does not merge into it: names missing from j are gone
// afterwards.
std::string parse_parameters(const json& j, AnimatorParameters& out) {
    if (!j.is_object()) return "expected an object of name: true/false";
    AnimatorParameters p;
    for (auto& [k, v] : j.items()) {
        if (!v.is_boolean()) return k + ": expected true or false";
        p.values[k] = v.get<bool>();
    }
    out = std::move(p);
    return {};
}

glm::vec3 sample(const Track& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return glm::vec3(0.0f);
    // Written as a negated test so that a NaN time also lands on the first key instead of reaching
    // the search.
    if (!(t > k.front().time)) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    // First key later than t; the segment is [i - 1, i].
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float v, const Keyframe& kf) { return v < kf.time; });
    // The two returns above leave t strictly between the first and last times, so the search finds
    // a key that is neither the first nor past the end, and it - 1 is valid.
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (track.property == AnimProperty::Active || track.ease == Ease::Step || b.time <= a.time) return a.value;
    float u = (t - a.time) / (b.time - a.time);
    // Smoothstep: the slope is zero at both keys and the midpoint stays put. For u = 0.25 it gives
    // 0.0625 * 2.5 = 0.156.
    if (track.ease == Ease::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

// A positive written duration wins even when it is shorter than the keys: with duration 1 and a
// last key at 2, playback stops or wraps at 1. Otherwise it is the latest last key over all
// tracks, or 0 when there are no keys.
float effective_duration(const Clip& clip) {
    if (clip.duration > 0) return clip.duration;
    float d = 0;
    for (auto& t : clip.tracks)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    return d;
}

}  // namespace engine::anim
