#include "engine/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

std::string LoadError::text() const {
    std::string t = file;
    if (!object.empty()) t += ": " + object;
    if (!component.empty()) t += ": " + component + (field.empty() ? "" : "." + field);
    else if (!field.empty()) t += ": " + field;
    return t + ": " + message;
}

namespace scene_loader {
namespace {

using nlohmann::json;

const std::unordered_set<std::string> kObjectKeys = {"name",     "tag",      "layer",      "active",
                                                     "position", "rotation", "scale",      "components",
                                                     "children", "prefab",   "keep_across_loads", "sibling_index"};

bool read_file(const std::filesystem::path& p, std::string& out, std::string& err) {
    std::error_code ec;
    auto size = std::filesystem::file_size(p, ec);
    if (ec) {
        err = "cannot read file (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxFileBytes) {
        err = "file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        err = "cannot open file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string relative_name(const std::filesystem::path& content_dir, const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, content_dir, ec);
    if (ec || rel.empty() || rel.native().rfind("..", 0) == 0) return file.string();
    return rel.string();
}

// Overrides merge into a prefab entry: scalars replace, components merge by
// type (fields by name), children merge by name or are appended.
void merge_entry(json& base, const json& over) {
    for (auto& [k, v] : over.items()) {
        if (k == "prefab") continue;
        if (k == "components" && v.is_array() && base.contains("components") && base["components"].is_array()) {
            for (auto& oc : v) {
                if (!oc.is_object()) {
                    base["components"].push_back(oc);
                    continue;
                }
                bool merged = false;
                for (auto& bc : base["components"]) {
                    if (bc.is_object() && bc.value("type", "") == oc.value("type", "")) {
                        for (auto& [ck, cv] : oc.items()) {
                            if (ck == "fields" && cv.is_object() && bc.contains("fields") && bc["fields"].is_object())
                                for (auto& [fk, fv] : cv.items()) bc["fields"][fk] = fv;
                            else
                                bc[ck] = cv;
                        }
                        merged = true;
                        break;
                    }
                }
                if (!merged) base["components"].push_back(oc);
            }
        } else if (k == "children" && v.is_array() && base.contains("children") && base["children"].is_array()) {
            for (auto& och : v) {
                bool merged = false;
                if (och.is_object() && och.contains("name") && !och.contains("prefab"))
                    for (auto& bch : base["children"])
                        if (bch.is_object() && bch.value("name", "") == och.value("name", "")) {
                            merge_entry(bch, och);
                            merged = true;
                            break;
                        }
                if (merged) continue;
                // An added child may ask for its place among the prefab's own
                // (UI draws later siblings on top): "sibling_index": 0 goes first.
                auto& kids = base["children"];
                if (och.is_object() && och.contains("sibling_index") && och["sibling_index"].is_number_integer()) {
                    json child = och;
                    const auto at = std::clamp<std::int64_t>(child["sibling_index"].get<std::int64_t>(), 0,
                                                              std::int64_t(kids.size()));
                    child.erase("sibling_index");
                    kids.insert(kids.begin() + at, std::move(child));
                } else {
                    kids.push_back(och);
                }
            }
        } else {
            base[k] = v;
        }
    }
}

struct Expander {
    const std::filesystem::path& content_dir;
    std::vector<LoadError>& errors;
    std::string file;
    std::vector<std::string> prefab_stack;

    void error(const std::string& object, const std::string& msg) { errors.push_back({file, object, "", "", msg}); }

    // Expands prefabs inside `entry` in place; false on error.
    bool expand(json& entry, const std::string& path, int depth) {
        if (depth > kMaxDepth) {
            error(path, "objects nested deeper than " + std::to_string(kMaxDepth));
            return false;
        }
        if (!entry.is_object()) {
            error(path, "an object entry must be a JSON object");
            return false;
        }
        if (entry.contains("prefab")) {
            if (!entry["prefab"].is_string()) {
                error(path, "\"prefab\" must be a string");
                return false;
            }
            const std::string name = entry["prefab"].get<std::string>();
            auto base = load_prefab(name, path, depth);
            if (!base) return false;
            json over = entry;
            over.erase("prefab");
            merge_entry(*base, over);
            entry = std::move(*base);
        }
        const std::string my_path = path.empty() ? entry.value("name", "?") : path + "/" + entry.value("name", "?");
        for (auto& [k, v] : entry.items())
            if (!kObjectKeys.count(k)) {
                error(my_path, "unknown key \"" + k + "\"");
                return false;
            }
        if (entry.contains("children")) {
            if (!entry["children"].is_array()) {
                error(my_path, "\"children\" must be an array");
                return false;
            }
            for (auto& ch : entry["children"])
                if (!expand(ch, my_path, depth + 1)) return false;
        }
        return true;
    }

    std::optional<json> load_prefab(const std::string& name, const std::string& path, int depth) {
        if (!is_plain_name(name)) {
            error(path, "prefab name \"" + name + "\" is not a plain name");
            return std::nullopt;
        }
        for (auto& s : prefab_stack)
            if (s == name) {
                error(path, "prefab loop through \"" + name + "\"");
                return std::nullopt;
            }
        const auto pfile = content_dir / "prefabs" / (name + ".json");
        const std::string pname = "prefabs/" + name + ".json";
        std::string text, err;
        if (!read_file(pfile, text, err)) {
            error(path, "prefab \"" + name + "\": " + pname + ": " + err);
            return std::nullopt;
        }
        auto j = parse_json_text(text, pname, errors);
        if (!j) return std::nullopt;
        if (!j->is_object()) {
            errors.push_back({pname, "", "", "", "a prefab file must hold one object"});
            return std::nullopt;
        }
        json root = j->contains("objects") ? json() : *j;
        if (j->contains("objects")) {
            if (!(*j)["objects"].is_array() || (*j)["objects"].size() != 1) {
                errors.push_back({pname, "", "", "", "a prefab file must hold exactly one root object"});
                return std::nullopt;
            }
            root = (*j)["objects"][0];
        }
        std::string saved = file;
        file = pname;
        prefab_stack.push_back(name);
        bool ok = expand(root, "", depth + 1);
        prefab_stack.pop_back();
        file = saved;
        if (!ok) return std::nullopt;
        return root;
    }
};

}  // namespace

bool is_plain_name(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    if (name == "." || name == ".." || name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '(' || c == ')' || c == '.') continue;
        return false;
    }
    return name.front() != ' ' && name.front() != '.';
}

std::optional<nlohmann::json> parse_json_text(const std::string& text, const std::string& file,
                                             std::vector<LoadError>& errors) {
    // Reject deep nesting before the recursive parser sees it.
    int depth = 0, max_depth = 0;
    bool in_string = false, escape = false;
    for (char c : text) {
        if (in_string) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > max_depth) max_depth = depth;
            if (depth > kMaxDepth * 2) {
                errors.push_back({file, "", "", "", "JSON nested deeper than " + std::to_string(kMaxDepth * 2)});
                return std::nullopt;
            }
        } else if (c == ']' || c == '}')
            --depth;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        errors.push_back({file, "", "", "", std::string("bad JSON: ") + e.what()});
    }
    return std::nullopt;
}

std::optional<nlohmann::json> expand_prefab(const std::filesystem::path& content_dir, const std::string& prefab,
                                            const nlohmann::json& overrides, std::vector<LoadError>& errors,
                                            int depth) {
    Expander ex{content_dir, errors, "prefabs/" + prefab + ".json", {}};
    json entry = overrides.is_object() ? overrides : json::object();
    entry["prefab"] = prefab;
    if (!ex.expand(entry, "", depth)) return std::nullopt;
    return entry;
}

std::optional<SceneDocument> parse_text(const std::filesystem::path& content_dir, const std::string& text,
                                        const std::string& fname, std::vector<LoadError>& errors) {
    auto j = parse_json_text(text, fname, errors);
    if (!j) return std::nullopt;
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        errors.push_back({fname, "", "", "", "a scene file is an object with an \"objects\" array"});
        return std::nullopt;
    }
    for (auto& [k, v] : j->items())
        if (k != "objects" && k != "comment") {
            errors.push_back({fname, "", "", "", "unknown key \"" + k + "\""});
            return std::nullopt;
        }
    Expander ex{content_dir, errors, fname, {}};
    json objects = std::move((*j)["objects"]);
    for (auto& o : objects)
        if (!ex.expand(o, "", 0)) return std::nullopt;
    SceneDocument doc;
    doc.name = std::filesystem::path(fname).stem().string();
    doc.file = fname;
    doc.objects = std::move(objects);
    return doc;
}

std::optional<SceneDocument> parse_file(const std::filesystem::path& content_dir, const std::filesystem::path& file,
                                        std::vector<LoadError>& errors) {
    const std::string fname = relative_name(content_dir, file);
    std::string text, err;
    if (!read_file(file, text, err)) {
        errors.push_back({fname, "", "", "", err});
        return std::nullopt;
    }
    auto doc = parse_text(content_dir, text, fname, errors);
    if (doc) doc->name = file.stem().string();
    return doc;
}

std::optional<SceneDocument> parse_scene(const std::filesystem::path& content_dir, const std::string& name,
                                         std::vector<LoadError>& errors) {
    if (!is_plain_name(name)) {
        errors.push_back({"", "", "", "", "scene name \"" + name + "\" is not a plain name"});
        return std::nullopt;
    }
    auto doc = parse_file(content_dir, content_dir / "scenes" / (name + ".json"), errors);
    if (doc) doc->name = name;
    return doc;
}

namespace {

struct Builder {
    Engine& engine;
    const SceneDocument& doc;
    std::vector<LoadError>& errors;
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> all;
    struct PendingField {
        Component* comp;
        const FieldInfo* field;
        const json* value;
        std::string object_path;
        std::string type;
    };
    std::vector<PendingField> refs;
    std::vector<std::pair<Component*, std::string>> built;  // for required checks

    void error(const std::string& obj, const std::string& comp, const std::string& field, const std::string& msg) {
        errors.push_back({doc.file.string(), obj, comp, field, msg});
    }

    bool vec3(const json& e, const char* key, glm::vec3& out, const std::string& path) {
        auto it = e.find(key);
        if (it == e.end()) return true;
        ResolveContext none;
        auto err = FieldTraits<glm::vec3>::from(*it, out, none);
        if (!err.empty()) {
            error(path, "", key, err);
            return false;
        }
        return true;
    }

    SceneObject* build_object(const json& e, SceneObject* parent, const std::string& parent_path) {
        std::string name = "Object";
        if (auto it = e.find("name"); it != e.end()) {
            if (!it->is_string()) {
                error(parent_path, "", "name", "expected string");
                return nullptr;
            }
            name = it->get<std::string>();
        }
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        SceneObject& o = engine.create_detached(name);
        all.push_back(&o);
        if (parent) o.transform().set_parent(&parent->transform(), false);
        if (auto it = e.find("tag"); it != e.end()) {
            if (!it->is_string()) return error(path, "", "tag", "expected string"), nullptr;
            o.set_tag(it->get<std::string>());
        }
        if (auto it = e.find("layer"); it != e.end()) {
            if (!it->is_number_integer()) return error(path, "", "layer", "expected int"), nullptr;
            o.set_layer(it->get<int>());
        }
        if (auto it = e.find("active"); it != e.end()) {
            if (!it->is_boolean()) return error(path, "", "active", "expected bool"), nullptr;
            o.set_active(it->get<bool>());
        }
        if (auto it = e.find("keep_across_loads"); it != e.end()) {
            if (!it->is_boolean()) return error(path, "", "keep_across_loads", "expected bool"), nullptr;
            if (it->get<bool>()) o.set_keep_across_loads(true);
        }
        glm::vec3 pos(0.0f), rot(0.0f), scale(1.0f);
        if (!vec3(e, "position", pos, path) || !vec3(e, "rotation", rot, path) || !vec3(e, "scale", scale, path))
            return nullptr;
        o.transform().set_local_position(pos);
        o.transform().set_local_euler_angles(rot);
        o.transform().set_local_scale(scale);

        if (auto it = e.find("components"); it != e.end()) {
            if (!it->is_array()) return error(path, "", "components", "expected an array"), nullptr;
            for (auto& ce : *it) {
                if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string()) {
                    error(path, "", "", "a component entry needs a string \"type\"");
                    return nullptr;
                }
                const std::string type = ce["type"].get<std::string>();
                const TypeInfo* info = ComponentRegistry::instance().find(type);
                if (!info) {
                    error(path, type, "", "unknown component type");
                    return nullptr;
                }
                for (auto& [k, v] : ce.items())
                    if (k != "type" && k != "fields" && k != "enabled") {
                        error(path, type, "", "unknown key \"" + k + "\"");
                        return nullptr;
                    }
                auto comp = info->create();
                Component* c = comp.get();
                o.add_component(std::move(comp));
                if (auto en = ce.find("enabled"); en != ce.end()) {
                    if (!en->is_boolean()) return error(path, type, "enabled", "expected bool"), nullptr;
                    c->set_enabled(en->get<bool>());
                }
                if (auto fs = ce.find("fields"); fs != ce.end()) {
                    if (!fs->is_object()) return error(path, type, "fields", "expected an object"), nullptr;
                    for (auto& [fname, fval] : fs->items()) {
                        const FieldInfo* f = info->field(fname);
                        if (!f) {
                            error(path, type, fname, "unknown field");
                            return nullptr;
                        }
                        if (f->is_reference) {
                            refs.push_back({c, f, &fval, path, type});
                            continue;
                        }
                        auto err = f->set(*c, fval, ResolveContext{});
                        if (!err.empty()) {
                            error(path, type, fname, err);
                            return nullptr;
                        }
                    }
                }
                built.emplace_back(c, path);
            }
        }
        if (auto it = e.find("children"); it != e.end())
            for (auto& ch : *it)
                if (!build_object(ch, &o, path)) return nullptr;
        return &o;
    }

    SceneObject* resolve(std::string_view path) const {
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (SceneObject* r : roots) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().find_child(path.substr(slash + 1))) return &t->object();
        }
        // Objects kept from earlier scenes (the ad manager, for one).
        return engine.find_any(path);
    }
};

}  // namespace

std::optional<std::vector<SceneObject*>> build(Engine& engine, const SceneDocument& doc,
                                               std::vector<LoadError>& errors, SceneObject* parent, bool adopt_now,
                                               bool check_required) {
    Builder b{engine, doc, errors, {}, {}, {}, {}};
    bool ok = true;
    for (auto& e : doc.objects) {
        SceneObject* o = b.build_object(e, parent, parent ? parent->path() : "");
        if (!o) {
            ok = false;
            break;
        }
        b.roots.push_back(o);
    }
    if (ok) {
        ResolveContext ctx{[&](std::string_view p) { return b.resolve(p); }};
        for (auto& r : b.refs) {
            auto err = r.field->set(*r.comp, *r.value, ctx);
            if (!err.empty()) {
                b.error(r.object_path, r.type, r.field->name, err);
                ok = false;
            }
        }
        for (auto& [c, path] : b.built)
            for (auto& f : c->type()->fields)
                if (check_required && f.required && !f.satisfied(*c)) {
                    b.error(path, c->type()->name, f.name,
                            f.is_reference ? "required reference is not set" : "required value must be positive");
                    ok = false;
                }
    }
    if (!ok) {
        // Nothing half-loads: the detached objects never woke, so they go silently.
        for (SceneObject* o : b.all) engine.destroy(*o);
        engine.flush_destroyed();
        return std::nullopt;
    }
    if (adopt_now)
        for (SceneObject* r : b.roots) engine.adopt(*r);
    return b.roots;
}

}  // namespace scene_loader
}  // namespace engine
