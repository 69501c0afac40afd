/*
 * Turns live scene objects into single-line JSON snapshots and sends them to a file or the log.
 * probe_lines picks the objects, stamps each with the engine's clock and merges in what
 * probe_object reads from it; write_probe then outputs the finished strings. Nothing is kept
 * between calls, and the engine is only read through const references.
 */
#include "app/state_probe.h"

#include <algorithm>
#include <fstream>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace app {

namespace {

using nlohmann::json;

json vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// An empty filter admits everything. Otherwise the match is exact: "value" selects that field on
// every component type, "Slider.value" only on Slider.
bool wanted(const std::vector<std::string>& fields, const std::string& type, const std::string& field) {
    if (fields.empty()) return true;
    return std::any_of(fields.begin(), fields.end(),
                       [&](const std::string& f) { return f == field || f == type + "." + field; });
}

}  // namespace

json probe_object(const engine::SceneObject& o, const std::vector<std::string>& fields) {
    json j;
    j["path"] = o.path();
    j["active"] = o.active_self();
    j["active_in_hierarchy"] = o.active_in_hierarchy();
    const auto& t = o.transform();
    j["position"] = vec(t.position());
    // Written as x, y, z, w, while glm's four-float quat constructor takes w first, so code
    // rebuilding the quaternion must reorder.
    const glm::quat q = t.rotation();
    j["rotation"] = json::array({q.x, q.y, q.z, q.w});
    j["euler"] = vec(t.euler_angles());
    if (auto* rb = o.get_component<engine::physics::Rigidbody>()) {
        j["rigidbody"] = {{"velocity", vec(rb->velocity())},
                          {"angular_velocity", vec(rb->angular_velocity())},
                          {"constraints", rb->constraints},
                          {"is_kinematic", rb->is_kinematic}};
    }
    json comps = json::array();
    for (auto& c : o.components()) {
        const engine::TypeInfo* info = c->type();
        if (!info) continue;
        json values = json::object();
        for (auto& f : info->fields)
            if (f.get && wanted(fields, info->name, f.name)) values[f.name] = f.get(*c);
        // Under a filter, a component with no matching field is dropped; without one it stays even
        // with empty fields, so its type and enabled flag still show.
        if (!fields.empty() && values.empty()) continue;
        comps.push_back({{"type", info->name}, {"enabled", c->enabled()}, {"fields", std::move(values)}});
    }
    j["components"] = std::move(comps);
    return j;
}

std::vector<std::string> probe_lines(const engine::Engine& engine, const std::string& path,
                                     const std::vector<std::string>& fields) {
    std::vector<const engine::SceneObject*> objects;
    // "*" takes the roots alone, without descending to children, and with no active root it yields
    // an empty list instead of an error line.
    if (path == "*") {
        for (auto* r : engine.roots())
            if (r->active_self() && !r->destroyed()) objects.push_back(r);
    } else if (auto* o = engine.find_any(path)) {
        objects.push_back(o);
    }
    const auto& time = engine.time();
    std::vector<std::string> out;
    if (objects.empty() && path != "*") {
        json j = {{"t", time.unscaled_time}, {"frame", time.frame_count}, {"path", path}, {"error", "no object"}};
        out.push_back(j.dump());
        return out;
    }
    for (auto* o : objects) {
        json j = {{"t", time.unscaled_time}, {"game_time", time.time}, {"frame", time.frame_count}};
        // update() overwrites equal keys, so a key added to probe_object must not reuse "t",
        // "game_time" or "frame".
        j.update(probe_object(*o, fields));
        // A text field may hold anything a designer typed: never break the line.
        out.push_back(j.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    return out;
}

bool write_probe(const std::vector<std::string>& lines, const std::filesystem::path& file, std::string& error) {
    if (file.empty()) {
        for (auto& l : lines) engine::log_info("dump: " + l);
        return true;
    }
    std::ofstream out(file, std::ios::app);
    if (!out) {
        error = "cannot write the dump file " + file.string();
        return false;
    }
    for (auto& l : lines) out << l << '\n';
    // Small writes may sit in the stream's buffer; flushing first lets the check below see a
    // failure such as a full disk.
    out.flush();
    if (!out) {
        error = "cannot write the dump file " + file.string();
        return false;
    }
    return true;
}

}  // namespace app
