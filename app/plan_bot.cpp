// The playthrough bot: follows a plan file (tests/playthrough/<Scene>.json)
// of steps — drive the ambulance to a point, fly the helicopter to a point,
// land, press a button, move a slider, hold a key, wait — through the same
// input layer and UI a player uses. `--bot plan:FILE`.
//
//   {"steps": [
//     {"drive": [x, z], "vehicle": "AMBULANCE 06", "speed": 9, "within": 4},
//     {"wait": 2.5},
//     {"wait_for": "active", "object": "Canvas/CompletePanel", "timeout": 20},
//     {"throttle": 1.0, "slider": "Canvas/HeliControls/Heli_speedThrotle"},
//     {"fly": [x, y, z], "within": 6},
//     {"land": true, "timeout": 15},
//     {"click": "Canvas/PauseButton"},
//     {"key": 119, "down": true},
//     {"axis": "Vertical", "value": 1},
//     {"prefs": "6", "value": 1}
//   ]}
//
// Any step may carry "until_active": PATH to end as soon as that object is
// shown; waits, waits-for and presses let go of the axes unless "keep_axes".
// A top-level "trace": S logs where the vehicles are every S seconds.
//
// `--bot keys:PLAN,SCRIPT` follows the same plan with the keyboard alone, as
// a person at a desktop plays: W/S and A/D at the wheel, the arrows and R/F
// (throttle) in the air, clicks for the screens' buttons; and writes every
// press as an input script (SCRIPT), which then plays the level the same way
// without any bot: `--input SCRIPT`.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <tuple>
#include <utility>

#include "app/bots.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_script.h"

namespace app {
namespace {

using nlohmann::json;

float signed_yaw_error(const glm::vec3& forward, const glm::vec3& to_target) {
    // Positive: the target is to the right (clockwise seen from above).
    const float a = std::atan2(forward.x, forward.z);
    const float b = std::atan2(to_target.x, to_target.z);
    float d = b - a;
    while (d > float(M_PI)) d -= 2 * float(M_PI);
    while (d < -float(M_PI)) d += 2 * float(M_PI);
    return glm::degrees(d);
}

// The type each known step key must have, so that a plan is judged whole
// before the run instead of failing (or throwing) half-way through it.
enum class Want { Number, String, Bool, Int, Point2, Point3 };
struct StepKey {
    const char* key;
    Want want;
};
constexpr StepKey kStepKeys[] = {
    {"wait", Want::Number},         {"timeout", Want::Number},      {"within", Want::Number},
    {"speed", Want::Number},        {"stop_speed", Want::Number},   {"settle", Want::Number},
    {"max_throttle", Want::Number}, {"min_throttle", Want::Number}, {"throttle", Want::Number}, {"value", Want::Number},
    {"click", Want::String},        {"tap", Want::String},          {"object", Want::String},
    {"vehicle", Want::String},      {"heli", Want::String},         {"slider", Want::String},
    {"axis", Want::String},         {"until_active", Want::String}, {"wait_for", Want::String},
    {"name", Want::String},         {"down", Want::Bool},           {"keep_axes", Want::Bool},
    {"stop", Want::Bool},           {"land", Want::Bool},           {"key", Want::Int},
    {"drive", Want::Point2},        {"fly", Want::Point3},
};

std::string check_value(const json& v, Want want) {
    float f = 0;
    int i = 0;
    bool b = false;
    std::string str;
    switch (want) {
        case Want::Number:
            return engine::json_read::read(v, f);
        case Want::String:
            return engine::json_read::read(v, str);
        case Want::Bool:
            return engine::json_read::read(v, b);
        case Want::Int:
            return engine::json_read::read(v, i);
        case Want::Point2:
        case Want::Point3: {
            const std::size_t n = want == Want::Point2 ? 2 : 3;
            if (!v.is_array() || v.size() != n) return "expected " + std::to_string(n) + " numbers";
            for (auto& x : v)
                if (auto err = engine::json_read::read(x, f); !err.empty()) return err;
            return {};
        }
    }
    return {};
}

// Empty when every step can run, else the first one at fault.
std::string check_plan(const json& plan) {
    const json* steps = engine::json_read::find(plan, "steps");
    if (!steps || !steps->is_array()) return "expected {\"steps\": [...]}";
    double trace = 0;
    if (auto err = engine::json_read::member(plan, "trace", trace); !err.empty()) return "trace: " + err;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const json& s = (*steps)[i];
        const std::string where = "step " + std::to_string(i) + ": ";
        if (!s.is_object()) return where + "expected an object";
        for (const auto& k : kStepKeys)
            if (const json* v = engine::json_read::find(s, k.key))
                if (auto err = check_value(*v, k.want); !err.empty()) return where + k.key + ": " + err;
    }
    return {};
}

namespace key = engine::input::key;

class PlanBot : public Bot {
public:
    explicit PlanBot(json plan, std::string script_out = {})
        : steps_(std::move(plan["steps"])), trace_(plan.value("trace", 0.0)), keys_(!script_out.empty()) {
        if (keys_) script_.open(script_out);
    }

    bool step(engine::Engine& e, double now) override {
        auto* in = e.module<engine::input::InputModule>();
        if (!in) return false;
        now_ = now;
        in_ = in;
        if (trace_ > 0 && now >= next_trace_) {
            next_trace_ = now + trace_;
            trace(e, now);
        }
        while (index_ < steps_.size()) {
            const json& s = steps_[index_];
            if (!started_) {
                started_ = true;
                step_start_ = now;
                stuck_since_ = now;
                engine::log_info("plan step " + std::to_string(index_) + " at " + std::to_string(now) +
                                 " s: " + s.dump());
            }
            const double timeout = s.value("timeout", 120.0);
            if (now - step_start_ > timeout) {
                failure_ = "plan step " + std::to_string(index_) + " timed out: " + s.dump();
                engine::log_error(failure_);
                return false;
            }
            const bool done = run(e, *in, s, now);
            if (keys_) servo_throttle(e);
            if (!done) return true;  // still working on it
            ++index_;
            started_ = false;
        }
        axis(*in, "Horizontal", 0);
        axis(*in, "Vertical", 0);
        if (keys_) servo_throttle(e);
        if (!finished_) {
            finished_ = true;
            engine::log_info("plan finished");
            now_ = now + 0.5;
            record("quit");
        }
        return done_frames_-- > 0;  // let the last frames run out
    }

    std::string failure() const override {
        if (!failure_.empty()) return failure_;
        if (!finished_)
            return "the plan stopped at step " + std::to_string(index_) + " of " + std::to_string(steps_.size()) +
                   " (the run ended first)";
        return {};
    }

private:
    // True when the step is finished.
    bool run(engine::Engine& e, engine::input::InputModule& in, const json& s, double now) {
        // Hands off the stick while waiting or pressing buttons: a held
        // climb or descent would carry on through a wait.
        if ((s.contains("wait") || s.contains("wait_for") || s.contains("click") || s.contains("tap")) &&
            !s.value("keep_axes", false)) {
            axis(in, "Horizontal", 0);
            axis(in, "Vertical", 0);
        }
        // A step can also end when something shows up (a crash offering the rewind).
        if (s.contains("until_active") && e.find(s["until_active"].get<std::string>())) {
            axis(in, "Horizontal", 0);
            axis(in, "Vertical", 0);
            return true;
        }
        if (s.contains("wait")) return now - step_start_ >= s["wait"].get<double>();
        if (s.contains("click")) {
            engine::ui::click(e, s["click"].get<std::string>());
            record("click \"" + s["click"].get<std::string>() + "\"");
            return true;
        }
        if (s.contains("tap")) {
            if (auto* o = e.find(s["tap"].get<std::string>()))
                for (auto& c : o->components())
                    if (c->is_active_and_enabled()) e.call(*c, "on_pointer_down", [&] { c->on_pointer_down(); });
            record("tap \"" + s["tap"].get<std::string>() + "\"");
            return true;
        }
        if (s.contains("key")) {
            press(in, s["key"].get<int>(), s.value("down", true));
            return true;
        }
        if (s.contains("prefs")) {
            // A saved-state key set before play (a level unlocked, say).
            if (auto* prefs = e.module<engine::PrefsStore>())
                prefs->set_int(s["prefs"].get<std::string>(), s.value("value", 0));
            record("prefs set " + s["prefs"].get<std::string>() + " " + std::to_string(s.value("value", 0)));
            return true;
        }
        if (s.contains("axis")) {
            axis(in, s["axis"].get<std::string>(), s.value("value", 0.0f));
            return true;
        }
        if (s.contains("throttle")) {
            throttle_path_ = s.value("slider", throttle_path_);
            if (keys_)
                throttle_target_ = s["throttle"].get<float>();
            else
                engine::ui::set_slider(e, throttle_path_, s["throttle"].get<float>());
            return true;
        }
        if (s.contains("wait_for")) {
            const std::string what = s["wait_for"];
            const std::string path = s.value("object", "");
            if (what == "active") return e.find(path) != nullptr;
            if (what == "inactive") return e.find(path) == nullptr;
            if (what == "scene") return e.scenes().active_name() == s.value("name", "");
            return true;
        }
        if (s.contains("drive")) return drive(e, in, s, now);
        if (s.contains("fly")) return fly(e, in, s);
        if (s.contains("land")) return land(e, in, s, now);
        engine::log_warning("plan: unknown step " + s.dump());
        return true;
    }

    bool drive(engine::Engine& e, engine::input::InputModule& in, const json& s, double now) {
        auto* car = e.find(s.value("vehicle", "AMBULANCE 06"));
        if (!car) return false;
        flying_ = false;
        const glm::vec3 p = car->transform().position();
        const glm::vec3 target(s["drive"][0].get<float>(), p.y, s["drive"][1].get<float>());
        const glm::vec3 to = target - p;
        const float dist = glm::length(glm::vec2(to.x, to.z));
        const float within = s.value("within", 4.0f);
        float speed = 0;
        auto* rb = car->get_component<engine::physics::Rigidbody>();
        if (rb) speed = glm::length(rb->velocity());
        // A pickup zone or bay holding the vehicle has taken over: arrived.
        if (rb && rb->is_kinematic && s.value("stop", true)) {
            axis(in, "Vertical", 0);
            axis(in, "Horizontal", 0);
            return true;
        }
        if (dist < within) {
            axis(in, "Vertical", speed > 1.0f ? -1.0f : 0.0f);
            axis(in, "Horizontal", 0);
            return speed < s.value("stop_speed", 1.5f) || !s.value("stop", true);
        }
        float err = signed_yaw_error(car->transform().forward(), to);
        const float want = std::min(s.value("speed", 9.0f), 1.5f + dist * 0.5f);
        float throttle = speed < want ? 1.0f : (speed > want + 2 ? -0.5f : 0.0f);
        // Unstick: reverse with the wheel the other way for a moment.
        if (speed > 0.8f) stuck_since_ = now;
        if (now - stuck_since_ > 2.0 && now - reverse_until_ > 1.0) reverse_until_ = now + 1.6;
        if (now < reverse_until_) {
            throttle = -1;
            err = -err;
        }
        axis(in, "Vertical", throttle);
        axis(in, "Horizontal", std::clamp(err / 25.0f, -1.0f, 1.0f));
        return false;
    }

    bool fly(engine::Engine& e, engine::input::InputModule& in, const json& s) {
        auto* heli = e.find(s.value("heli", "HelicopterModel"));
        if (!heli) return false;
        flying_ = true;
        throttle_path_ = s.value("slider", throttle_path_);
        const glm::vec3 p = heli->transform().position();
        const glm::vec3 target(s["fly"][0].get<float>(), s["fly"][1].get<float>(), s["fly"][2].get<float>());
        const glm::vec3 to = target - p;
        const float dist = glm::length(glm::vec2(to.x, to.z));
        const float err = signed_yaw_error(heli->transform().forward(), to);
        axis(in, "Vertical", std::clamp(to.y / 3.0f, -1.0f, 1.0f));
        // A landing circle that caught the helicopter holds it across: only
        // the height is left to fly, wherever over the circle it was caught.
        const auto* body = heli->get_component<engine::physics::Rigidbody>();
        const int across = engine::physics::FreezePositionX | engine::physics::FreezePositionZ;
        const bool held = body && (body->constraints & across) == across;
        const bool arrived = (held || dist < s.value("within", 6.0f)) && std::abs(to.y) < 3.0f;
        float throttle = 0.05f;  // above 0: a zero throttle forces a descent
        if (!arrived && !held) {
            axis(in, "Horizontal", dist > 3 ? std::clamp(err / 8.0f, -1.0f, 1.0f) : 0.0f);
            // "min_throttle" keeps the drive up to the end: arriving at cruise speed.
            if (std::abs(err) < 30)
                throttle = std::clamp(dist / 40.0f, s.value("min_throttle", 0.1f), s.value("max_throttle", 1.4f));
        } else {
            axis(in, "Horizontal", 0);
        }
        set_throttle(e, throttle);
        return arrived;
    }

    bool land(engine::Engine& e, engine::input::InputModule& in, const json& s, double now) {
        axis(in, "Horizontal", 0);
        axis(in, "Vertical", 0);
        set_throttle(e, 0);
        (void)s;
        return now - step_start_ > s.value("settle", 3.0);
    }

    // Where the vehicles are, for working out a plan.
    static void trace(engine::Engine& e, double now) {
        std::string line = "plan trace t=" + std::to_string(now);
        for (const char* name : {"HelicopterModel", "AMBULANCE 06", "AMBULANCE 06 (1)"}) {
            auto* o = e.find(name);
            if (!o) continue;
            const glm::vec3 p = o->transform().position();
            line += std::string(" ") + name + "=(" + std::to_string(int(std::lround(p.x))) + "," +
                    std::to_string(int(std::lround(p.y))) + "," + std::to_string(int(std::lround(p.z))) + ")";
        }
        engine::log_info(line);
    }

    void set_throttle(engine::Engine& e, float v) {
        if (keys_) {
            throttle_target_ = v;
            return;
        }
        if (throttle_path_.empty()) return;
        if (auto* o = e.find(throttle_path_))
            if (auto* sl = o->get_component<engine::ui::Slider>())
                if (std::abs(sl->get_value() - v) > 1e-3f) engine::ui::set_slider(*o, v);
    }

    // An axis as the plan wants it: an override, or in keyboard mode the keys
    // a person would hold for it (the wheel's or the helicopter's).
    void axis(engine::input::InputModule& in, const std::string& name, float v) {
        if (!keys_) {
            in.set_axis_override(name, v);
            return;
        }
        const bool vertical = name == "Vertical";
        int plus = 0, minus = 0;
        if (flying_)
            std::tie(plus, minus) = vertical ? std::pair(key::Up, key::Down) : std::pair(key::Right, key::Left);
        else
            std::tie(plus, minus) = vertical ? std::pair(key::W, key::S) : std::pair(key::D, key::A);
        // The other vehicle's keys for this axis are let go too.
        const int others[2][2] = {{key::W, key::S}, {key::D, key::A}};
        const int arrows[2][2] = {{key::Up, key::Down}, {key::Right, key::Left}};
        for (int k : (flying_ ? others : arrows)[vertical ? 0 : 1]) press(in, k, false);
        press(in, plus, v > 0.3f);
        press(in, minus, v < -0.3f);
    }
    void press(engine::input::InputModule& in, int code, bool down) {
        auto it = held_.find(code);
        const bool was = it != held_.end() && it->second;
        if (was == down) return;
        held_[code] = down;
        in.key_event(code, down);
        record(std::string("key ") + (down ? "down " : "up ") + std::to_string(code));
    }
    // R and F move the throttle slider while held: hold one until it reads the target.
    void servo_throttle(engine::Engine& e) {
        float value = 0;
        bool found = false;
        if (auto* o = e.find(throttle_path_))
            if (auto* sl = o->get_component<engine::ui::Slider>()) {
                value = sl->get_value();
                found = true;
            }
        const float tol = throttle_target_ <= 0 ? 0.0f : 0.04f;
        press(*in_, key::R, found && value < throttle_target_ - tol);
        press(*in_, key::F, found && value > throttle_target_ + tol);
    }
    void record(const std::string& command) {
        if (!script_) return;
        char at[40];
        // Exactly the frame's time, so the script replays in the same frame.
        std::snprintf(at, sizeof at, "%.17g", now_);
        script_ << "at " << at << " " << command << "\n";
        script_.flush();
    }

    json steps_;
    std::size_t index_ = 0;
    bool started_ = false;
    double step_start_ = 0;
    double stuck_since_ = 0;
    double reverse_until_ = -10;
    std::string throttle_path_ = "Canvas/HeliControls/Heli_speedThrotle";
    int done_frames_ = 30;
    bool finished_ = false;
    std::string failure_;
    double trace_ = 0;
    double next_trace_ = 0;
    bool keys_ = false;
    bool flying_ = false;
    float throttle_target_ = 0;
    double now_ = 0;
    engine::input::InputModule* in_ = nullptr;
    std::map<int, bool> held_;
    std::ofstream script_;
};

}  // namespace

std::unique_ptr<Bot> make_plan_bot(const std::string& file, const std::string& script_out, std::string& error) {
    std::string text;
    if (auto why = engine::read_file_capped(file, engine::file_caps::kScript, text); !why.empty()) {
        error = "plan " + file + ": " + why;
        engine::log_error(error);
        return nullptr;
    }
    std::string why;
    auto j = engine::json_read::parse(text, why);
    if (j) why = check_plan(*j);
    if (!why.empty()) {
        error = "plan " + file + ": " + why;
        engine::log_error(error);
        return nullptr;
    }
    return std::make_unique<PlanBot>(std::move(*j), script_out);
}

}  // namespace app
