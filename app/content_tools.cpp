#include "app/content_tools.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"

namespace app {

int list_components(bool as_json, std::ostream& out) {
    auto types = engine::ComponentRegistry::instance().all();
    if (as_json) {
        nlohmann::json j = nlohmann::json::array();
        for (auto* t : types) {
            nlohmann::json fields = nlohmann::json::array();
            for (auto& f : t->fields)
                fields.push_back({{"name", f.name},
                                  {"type", f.current_type_name ? f.current_type_name() : f.type_name},
                                  {"default", f.default_value},
                                  {"required", f.required},
                                  {"reference", f.is_reference}});
            nlohmann::json methods = nlohmann::json::array();
            for (auto& m : t->methods) methods.push_back({{"name", m.name}, {"arg", m.arg_type}});
            j.push_back({{"type", t->name}, {"fields", fields}, {"methods", methods}});
        }
        out << j.dump(2) << "\n";
        return 0;
    }
    for (auto* t : types) {
        out << t->name << "\n";
        for (auto& f : t->fields) {
            out << "  " << f.name << " : " << (f.current_type_name ? f.current_type_name() : f.type_name);
            if (!f.default_value.is_null()) out << " = " << f.default_value.dump();
            if (f.required) out << "  (required)";
            out << "\n";
        }
        for (auto& m : t->methods) out << "  " << m.name << "(" << m.arg_type << ")\n";
    }
    return 0;
}

int check_content(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    engine::set_log_echo(false);
    engine::EngineConfig cfg;
    cfg.content_dir = dir;
    int failures = 0;
    std::size_t checked = 0;
    auto report = [&](const std::vector<engine::LoadError>& errors) {
        for (auto& e : errors) err << e.text() << "\n";
        if (!errors.empty()) ++failures;
    };
    {
        engine::Engine probe(cfg);
        if (!probe.scenes().load_build_list()) {
            err << (dir / "build.json").string() << ": missing or broken build list\n";
            return 1;
        }
        for (auto& name : probe.scenes().build_list()) {
            engine::Engine e(cfg);  // a fresh world per scene: references can't leak between them
            std::vector<engine::LoadError> errors;
            auto doc = engine::scene_loader::parse_scene(dir, name, errors);
            if (doc) engine::scene_loader::build(e, *doc, errors, nullptr, false);
            report(errors);
            ++checked;
        }
    }
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir / "prefabs", ec)) {
        if (entry.path().extension() != ".json") continue;
        engine::Engine e(cfg);
        std::vector<engine::LoadError> errors;
        auto name = entry.path().stem().string();
        auto obj = engine::scene_loader::expand_prefab(dir, name, nlohmann::json::object(), errors);
        if (obj) {
            engine::SceneDocument doc{name, "prefabs/" + name + ".json", nlohmann::json::array({*obj})};
            engine::scene_loader::build(e, doc, errors, nullptr, false, false);
        }
        // Paths that lead out of the prefab (to the level's ambulance, camera or
        // canvas) resolve only where a level places it; every level is checked
        // above with its prefabs expanded, so those are judged there.
        std::erase_if(errors, [](const engine::LoadError& le) {
            return le.message.find("unresolved reference") != std::string::npos ||
                   le.message.find("unresolved binding target") != std::string::npos;
        });
        report(errors);
        ++checked;
    }
    out << checked << " files checked, " << failures << " with errors\n";
    engine::set_log_echo(true);
    return failures == 0 ? 0 : 1;
}

}  // namespace app
