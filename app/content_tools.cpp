/*
 * Two command-line tools for people who write content: one prints the registered component types,
 * the other loads the content folder and reports what is wrong with it. check_content goes through
 * scenes, prefabs, ads and config.json in turn, gathers the errors of each file in a list and
 * hands that list to one shared report step. Faults in the content become lines of output and
 * don't stop the run, so a single pass covers the whole folder. The results are exit codes.
 */
#include "app/content_tools.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "platform/ads_sdk/house_ads.h"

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
            // A null default means there is none to show, so the text form leaves it out; the JSON
            // form keeps it as null.
            if (!f.default_value.is_null()) out << " = " << f.default_value.dump();
            if (f.required) out << "  (required)";
            out << "\n";
        }
        for (auto& m : t->methods) out << "  " << m.name << "(" << m.arg_type << ")\n";
    }
    return 0;
}

namespace {

// config.json: "links" maps names to strings, "ads" maps platforms to string tables.
std::vector<engine::LoadError> check_config(const std::filesystem::path& dir) {
    std::vector<engine::LoadError> errors;
    const std::filesystem::path file = dir / "config.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return errors;  // optional: defaults apply
    auto j = engine::scene_loader::read_json_file(file, "config.json", errors);
    if (!j) return errors;
    // The field is a dotted path to the offending value: {"links": {"a": 5}} is reported at
    // "links.a".
    auto bad = [&](const std::string& field, const std::string& why) {
        errors.push_back({.file = "config.json", .field = field, .message = why});
    };
    if (!j->is_object()) {
        bad("", "expected an object");
        return errors;
    }
    if (const auto* links = engine::json_read::find(*j, "links")) {
        if (!links->is_object())
            bad("links", "expected an object");
        else
            for (auto& [k, v] : links->items())
                if (!v.is_string()) bad("links." + k, "expected string");
    }
    if (const auto* ads = engine::json_read::find(*j, "ads")) {
        if (!ads->is_object())
            bad("ads", "expected an object");
        else
            for (auto& [platform, ids] : ads->items()) {
                if (!ids.is_object()) {
                    bad("ads." + platform, "expected an object");
                    // The remaining platforms are still checked, so one bad entry doesn't hide the
                    // others.
                    continue;
                }
                for (auto& [k, v] : ids.items())
                    if (!v.is_string()) bad("ads." + platform + "." + k, "expected string");
            }
    }
    return errors;
}

std::vector<std::filesystem::path> json_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code a missing folder gives an empty list and no exception, so content
    // without prefabs or ads is accepted. Subfolders are not searched.
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int check_content(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    // The engine's log is silenced so that errors appear once, through report; echo is turned on
    // again before returning.
    engine::set_log_echo(false);
    engine::EngineConfig cfg;
    cfg.content_dir = dir;
    int failures = 0;
    std::size_t checked = 0;
    // Counts files and not errors: a scene with three errors prints three lines and adds 1 to
    // failures. It must be called once for each file, with an empty list when nothing is wrong.
    auto report = [&](const std::vector<engine::LoadError>& errors) {
        for (auto& e : errors) err << e.text() << "\n";
        if (!errors.empty()) ++failures;
        ++checked;
    };
    {
        // Used just to read the build list; the scenes themselves are built in engines of their
        // own.
        engine::Engine probe(cfg);
        std::vector<std::string> scenes;
        if (probe.scenes().load_build_list()) {
            scenes = probe.scenes().build_list();
        } else {
            // Still judge every scene there is, so one broken list hides nothing.
            for (auto& line : engine::log_texts())
                if (line.find("build.json") != std::string::npos) err << line << "\n";
            err << (dir / "build.json").string() << ": missing or broken build list\n";
            // Added by hand, as the build list doesn't pass through report. The run therefore ends
            // with 1 even if each scene found in the folder loads.
            ++failures;
            for (auto& f : json_files(dir / "scenes")) scenes.push_back(f.stem().string());
        }
        for (auto& name : scenes) {
            engine::Engine e(cfg);  // a fresh world per scene: references can't leak between them
            std::vector<engine::LoadError> errors;
            // A scene that can't be parsed gives no document and skips the build, but its errors
            // are still reported and the next scene follows.
            auto doc = engine::scene_loader::parse_scene(dir, name, errors);
            if (doc)
                engine::scene_loader::build(e, *doc, errors, engine::scene_loader::BuildOptions{.adopt_now = false});
            report(errors);
        }
    }
    for (auto& file : json_files(dir / "prefabs")) {
        engine::Engine e(cfg);
        std::vector<engine::LoadError> errors;
        auto name = file.stem().string();
        auto obj = engine::scene_loader::expand_prefab(dir, name, nlohmann::json::object(), errors);
        if (obj) {
            // The expanded prefab is wrapped as a scene with one object, so the scene builder can
            // check it as it checks levels. Required fields are not enforced here, as a level may
            // fill them in where it places the prefab.
            engine::SceneDocument doc{name, "prefabs/" + name + ".json", nlohmann::json::array({*obj})};
            engine::scene_loader::build(
                e, doc, errors, engine::scene_loader::BuildOptions{.adopt_now = false, .check_required = false});
        }
        // Paths that lead out of the prefab (to the level's ambulance, camera or
        // canvas) resolve only where a level places it; every level is checked
        // above with its prefabs expanded, so those are judged there.
        std::erase_if(errors, [](const engine::LoadError& le) {
            return le.message.find("unresolved reference") != std::string::npos ||
                   le.message.find("unresolved binding target") != std::string::npos;
        });
        report(errors);
    }
    for (auto& file : json_files(dir / "ads")) {
        std::vector<engine::LoadError> errors;
        const std::string label = "ads/" + file.filename().string();
        std::string text;
        // An empty string means the file was read; otherwise it is the reason, which is reported
        // in place of a parse error.
        if (auto why = engine::read_file_capped(file, engine::file_caps::kContentJson, text); !why.empty()) {
            errors.push_back({.file = label, .message = why});
        } else {
            platform::ads::HouseAd ad;
            std::string why_not;
            if (!platform::ads::parse_house_ad(text, file.stem().string(), ad, why_not))
                errors.push_back({.file = label, .message = why_not});
        }
        report(errors);
    }
    // Counted even when config.json is absent: two scenes, three prefabs and no ads make "6 files
    // checked".
    report(check_config(dir));
    out << checked << " files checked, " << failures << " with errors\n";
    engine::set_log_echo(true);
    return failures == 0 ? 0 : 1;
}

}  // namespace app
