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
//     {"axis": "Vertical", "value": 1}
//   ]}
//
// Any step may carry "until_active": PATH to end as soon as that object is
// shown; waits, waits-for and presses let go of the axes unless "keep_axes".
// A top-level "trace": S logs where the vehicles are every S seconds.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/bots.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/physics/rigidbody.h"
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

class PlanBot : public Bot {
public:
    explicit PlanBot(json plan) : steps_(std::move(plan["steps"])), trace_(plan.value("trace", 0.0)) {}

    bool step(engine::Engine& e, double now) override {
        auto* in = e.module<engine::input::InputModule>();
        if (!in) return false;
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
                engine::log_error("plan step " + std::to_string(index_) + " timed out: " + s.dump());
                return false;
            }
            if (!run(e, *in, s, now)) return true;  // still working on it
            ++index_;
            started_ = false;
        }
        in->set_axis_override("Horizontal", 0);
        in->set_axis_override("Vertical", 0);
        if (!finished_) {
            finished_ = true;
            engine::log_info("plan finished");
        }
        return done_frames_-- > 0;  // let the last frames run out
    }

private:
    // True when the step is finished.
    bool run(engine::Engine& e, engine::input::InputModule& in, const json& s, double now) {
        // Hands off the stick while waiting or pressing buttons: a held
        // climb or descent would carry on through a wait.
        if ((s.contains("wait") || s.contains("wait_for") || s.contains("click") || s.contains("tap")) &&
            !s.value("keep_axes", false)) {
            in.set_axis_override("Horizontal", 0);
            in.set_axis_override("Vertical", 0);
        }
        // A step can also end when something shows up (a crash offering the rewind).
        if (s.contains("until_active") && e.find(s["until_active"].get<std::string>())) {
            in.set_axis_override("Horizontal", 0);
            in.set_axis_override("Vertical", 0);
            return true;
        }
        if (s.contains("wait")) return now - step_start_ >= s["wait"].get<double>();
        if (s.contains("click")) {
            engine::ui::click(e, s["click"].get<std::string>());
            return true;
        }
        if (s.contains("tap")) {
            if (auto* o = e.find(s["tap"].get<std::string>()))
                for (auto& c : o->components())
                    if (c->is_active_and_enabled()) e.call(*c, "on_pointer_down", [&] { c->on_pointer_down(); });
            return true;
        }
        if (s.contains("key")) {
            in.key_event(s["key"].get<int>(), s.value("down", true));
            return true;
        }
        if (s.contains("axis")) {
            in.set_axis_override(s["axis"].get<std::string>(), s.value("value", 0.0f));
            return true;
        }
        if (s.contains("throttle")) {
            throttle_path_ = s.value("slider", throttle_path_);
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
            in.set_axis_override("Vertical", 0);
            in.set_axis_override("Horizontal", 0);
            return true;
        }
        if (dist < within) {
            in.set_axis_override("Vertical", speed > 1.0f ? -1.0f : 0.0f);
            in.set_axis_override("Horizontal", 0);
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
        in.set_axis_override("Vertical", throttle);
        in.set_axis_override("Horizontal", std::clamp(err / 25.0f, -1.0f, 1.0f));
        return false;
    }

    bool fly(engine::Engine& e, engine::input::InputModule& in, const json& s) {
        auto* heli = e.find(s.value("heli", "HelicopterModel"));
        if (!heli) return false;
        throttle_path_ = s.value("slider", throttle_path_);
        const glm::vec3 p = heli->transform().position();
        const glm::vec3 target(s["fly"][0].get<float>(), s["fly"][1].get<float>(), s["fly"][2].get<float>());
        const glm::vec3 to = target - p;
        const float dist = glm::length(glm::vec2(to.x, to.z));
        const float err = signed_yaw_error(heli->transform().forward(), to);
        in.set_axis_override("Vertical", std::clamp(to.y / 3.0f, -1.0f, 1.0f));
        const bool arrived = dist < s.value("within", 6.0f) && std::abs(to.y) < 3.0f;
        float throttle = 0.05f;  // above 0: a zero throttle forces a descent
        if (!arrived) {
            in.set_axis_override("Horizontal", dist > 3 ? std::clamp(err / 8.0f, -1.0f, 1.0f) : 0.0f);
            if (std::abs(err) < 30) throttle = std::clamp(dist / 40.0f, 0.1f, s.value("max_throttle", 1.4f));
        } else {
            in.set_axis_override("Horizontal", 0);
        }
        set_throttle(e, throttle);
        return arrived;
    }

    bool land(engine::Engine& e, engine::input::InputModule& in, const json& s, double now) {
        in.set_axis_override("Horizontal", 0);
        in.set_axis_override("Vertical", 0);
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
        if (throttle_path_.empty()) return;
        if (auto* o = e.find(throttle_path_))
            if (auto* sl = o->get_component<engine::ui::Slider>())
                if (std::abs(sl->get_value() - v) > 1e-3f) engine::ui::set_slider(*o, v);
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
    double trace_ = 0;
    double next_trace_ = 0;
};

}  // namespace

std::unique_ptr<Bot> make_plan_bot(const std::string& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    try {
        json j = json::parse(in);
        if (!j.contains("steps") || !j["steps"].is_array()) return nullptr;
        return std::make_unique<PlanBot>(std::move(j));
    } catch (const std::exception& ex) {
        engine::log_error("plan " + file + ": " + ex.what());
        return nullptr;
    }
}

}  // namespace app
