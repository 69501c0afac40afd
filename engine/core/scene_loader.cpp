/*
 * Turns scene and prefab JSON into engine objects in two stages. Parsing reads a file, replaces
 * prefab uses by plain entries with their overrides merged in, and yields a SceneDocument without
 * touching the engine. build() then creates the objects detached, sets plain fields on the way,
 * sets references once the whole tree exists, checks required fields and hands the roots over.
 * Problems are appended to the caller's error vector and the result is nullopt, so a failed load
 * gives no partial scene.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

// Joins the parts that are set, from widest to narrowest. File "scenes/a.json", object
// "Root/Door", component "Mover", field "speed" and message "bad" give "scenes/a.json: Root/Door:
// Mover.speed: bad". Without a component the field stands alone, as it does for "position".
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

// expand() fails the load on a key outside this set, so a misspelt key is reported instead of
// being ignored. A new key that build_object() reads has to be added here as well.
const std::unordered_set<std::string> kObjectKeys = {"name",     "tag",      "layer",      "active",
                                                     "position", "rotation", "scale",      "components",
                                                     "children", "prefab",   "keep_across_loads", "sibling_index"};

// Gives the name used in error messages, such as "scenes/a.json". A file outside the content
// directory, or one whose relative path can't be worked out, keeps the path it was given. The
// error_code form reports file system failures without throwing.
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
                // Only the first base component of the same type takes the override. If the base
                // has fields speed 2 and range 9 and the override says speed 5, the result is
                // speed 5 and range 9. Other keys, such as "enabled", are replaced whole.
                for (auto& bc : base["components"]) {
                    if (bc.is_object() &&
                        json_read::string_or(bc, "type", "") == json_read::string_or(oc, "type", "")) {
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
                // An override child that names a prefab is an addition even when its name matches
                // an existing child. It is still unexpanded here; expand() reaches it when it
                // walks the merged children.
                if (och.is_object() && och.contains("name") && !och.contains("prefab"))
                    for (auto& bch : base["children"])
                        if (bch.is_object() &&
                            json_read::string_or(bch, "name", "") == json_read::string_or(och, "name", "")) {
                            merge_entry(bch, och);
                            merged = true;
                            break;
                        }
                if (merged) continue;
                // An added child may ask for its place among the prefab's own
                // (UI draws later siblings on top): "sibling_index": 0 goes first.
                auto& kids = base["children"];
                std::int64_t at = -1;
                if (const json* si = json_read::find(och, "sibling_index"); si && json_read::read(*si, at).empty()) {
                    json child = och;
                    // With three children, an index of 10 becomes 3 (the end) and -5 becomes 0.
                    // The place is worked out against the list as it stands now, so of two added
                    // children that both ask for 0, the later one ends up first.
                    at = std::clamp<std::int64_t>(at, 0, std::int64_t(kids.size()));
                    // The index has done its work once the child is placed, so it doesn't stay in
                    // the finished entry.
                    child.erase("sibling_index");
                    kids.insert(kids.begin() + at, std::move(child));
                } else {
                    kids.push_back(och);
                }
            }
        } else {
            // Arrays such as "position" are replaced whole, not element by element. Components and
            // children land here too when the base has no array to merge into.
            base[k] = v;
        }
    }
}

// Walks entries depth first and rewrites them in place. One instance serves a whole load, so its
// root objects share the prefab cache and the step count. `file` and `prefab_stack` follow the
// prefab being expanded and must be put back when it is left, or later errors would name the wrong
// file and later uses would look like loops.
struct Expander {
    const std::filesystem::path& content_dir;
    std::vector<LoadError>& errors;
    const Limits& limits;
    std::string file;      // the file whose entries are being expanded (a prefab's, inside one)
    std::string top_file;  // the file that was asked for
    std::vector<std::string> prefab_stack;
    std::map<std::string, json, std::less<>> prefab_cache;  // parsed once per load, however often used
    std::size_t steps = 0;

    void error(const std::string& object, const std::string& msg) {
        errors.push_back({.file = file, .object = object, .message = msg});
    }

    // Every entry visited is a step; a prefab's entries are walked again where
    // overrides merge into them, so the step budget allows for that.
    bool count_step(const std::string& path) {
        // With max_objects at 100, step 400 passes and step 401 fails. Counting before the work
        // stops runaway growth early: a prefab that uses another ten times, itself used ten times,
        // already means more than a hundred entries.
        if (++steps <= limits.max_objects * 4) return true;
        errors.push_back({.file = top_file,
                          .object = path,
                          .message = "expands to more than " + std::to_string(limits.max_objects) +
                                     " objects with its prefabs (the limit)"});
        return false;
    }

    // Expands prefabs inside `entry` in place; false on error.
    bool expand(json& entry, const std::string& path, int depth) {
        if (!count_step(path)) return false;
        if (depth > kMaxDepth) {
            error(path, "objects nested deeper than " + std::to_string(kMaxDepth));
            return false;
        }
        if (!entry.is_object()) {
            error(path, "an object entry must be a JSON object");
            return false;
        }
        if (const json* pf = json_read::find(entry, "prefab")) {
            std::string name;
            if (!json_read::read(*pf, name).empty()) {
                error(path, "\"prefab\" must be a string, not " + std::string(pf->type_name()));
                return false;
            }
            auto base = load_prefab(name, path, depth);
            if (!base) return false;
            // The overrides are copied out because `entry` is overwritten below; `pf` points into
            // it and can't be used after that. The base comes back fully expanded, so overrides
            // can reach, by name, children that came from prefabs nested inside it.
            json over = entry;
            over.erase("prefab");
            merge_entry(*base, over);
            entry = std::move(*base);
        }
        // Read after the merge, so a name given by the override is the one shown in error paths.
        const std::string name = json_read::string_or(entry, "name", "?");
        const std::string my_path = path.empty() ? name : path + "/" + name;
        for (auto& [k, v] : entry.items())
            if (!kObjectKeys.count(k)) {
                error(my_path, "unknown key \"" + k + "\"");
                return false;
            }
        if (json* children = entry.contains("children") ? &entry["children"] : nullptr) {
            if (!children->is_array()) {
                error(my_path, "\"children\" must be an array");
                return false;
            }
            // Children that came from a prefab are visited again here. Their own "prefab" keys are
            // already gone, so this pass loads files only for children the overrides added.
            for (auto& ch : *children)
                if (!expand(ch, my_path, depth + 1)) return false;
        }
        return true;
    }

    // The prefab's root entry as its file holds it (not yet expanded).
    const json* prefab_root(const std::string& name, const std::string& path) {
        // std::map keeps its elements in place, so the returned pointer stays valid while nested
        // prefabs are added to the cache.
        if (auto it = prefab_cache.find(name); it != prefab_cache.end()) return &it->second;
        const std::string pname = "prefabs/" + name + ".json";
        std::vector<LoadError> read_errors;
        auto j = read_json_file(content_dir / "prefabs" / (name + ".json"), pname, read_errors, limits.max_file_bytes);
        if (!j) {
            // A missing prefab is the using entry's fault; a damaged one is the prefab file's.
            for (auto& e : read_errors) error(path, "prefab \"" + name + "\": " + e.text());
            return nullptr;
        }
        if (!j->is_object()) {
            errors.push_back({.file = pname, .message = "a prefab file must hold one object"});
            return nullptr;
        }
        json root;
        // Two layouts are accepted: an object with an "objects" array of exactly one entry, or the
        // root entry itself as the whole file.
        if (const json* objects = json_read::find(*j, "objects")) {
            if (!objects->is_array() || objects->size() != 1) {
                errors.push_back({.file = pname, .message = "a prefab file must hold exactly one root object"});
                return nullptr;
            }
            root = (*objects)[0];
        } else {
            root = std::move(*j);
        }
        return &prefab_cache.emplace(name, std::move(root)).first->second;
    }

    // Returns a fresh, fully expanded copy of the prefab, or nullopt with the error recorded. The
    // name is checked before it becomes part of a path, and the stack is checked before the file
    // is read, so a prefab that uses itself, directly or through others, ends here instead of
    // recursing.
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
        // The stack holds the prefabs around this one, so a limit of 3 allows three nested prefabs
        // and refuses the fourth. The message spells out the chain, as in "A > B > C > D".
        if (int(prefab_stack.size()) >= limits.max_prefab_depth) {
            std::string chain;
            for (auto& s : prefab_stack) chain += s + " > ";
            errors.push_back({.file = top_file,
                              .object = path,
                              .message = "prefabs nested more than " + std::to_string(limits.max_prefab_depth) +
                                         " deep (" + chain + name + ")"});
            return std::nullopt;
        }
        const json* cached = prefab_root(name, path);
        if (!cached) return std::nullopt;
        // Expansion edits the entry in place, so it works on a copy and the cached root stays as
        // its file has it for the next use.
        json root = *cached;
        std::string saved = file;
        // Errors found inside the prefab should name the prefab's file, not the file that uses it.
        file = "prefabs/" + name + ".json";
        prefab_stack.push_back(name);
        // The empty path makes object names in errors start at the prefab's own root. The depth
        // carries on from the using entry, so nesting through prefabs counts toward the same limit
        // as plain children.
        bool ok = expand(root, "", depth + 1);
        // The stack and the file name are restored before the result is checked, so a failed
        // expansion puts them back too.
        prefab_stack.pop_back();
        file = saved;
        if (!ok) return std::nullopt;
        return root;
    }
};

// Counts the entry itself and its descendants: a root with two children, one of which has a child
// of its own, gives 4.
std::size_t count_objects(const json& entry) {
    std::size_t n = 1;
    if (const json* children = json_read::find(entry, "children"); children && children->is_array())
        for (auto& ch : *children) n += count_objects(ch);
    return n;
}

// The last line of defence: the checked reads above should leave nothing to
// throw, but a throw out of a loader would end the game.
template <class F>
auto guarded(const std::string& file, std::vector<LoadError>& errors, F&& f) -> decltype(f()) {
    // The callable has to return an optional, since nullopt stands for failure. Errors it recorded
    // before throwing stay in the list, ahead of the one added here.
    try {
        return f();
    } catch (const std::exception& e) {
        errors.push_back({.file = file, .message = std::string(kUnexpectedError) + e.what()});
    }
    return std::nullopt;
}

}  // namespace

// Decides whether a name may be used as a file name under the prefabs or scenes directory. "Enemy
// (2)" and "door.v2" pass; "a/b", "a..b", ".hidden", " x" and the empty name don't. A name of 128
// bytes passes and one of 129 fails.
bool is_plain_name(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    if (name == "." || name == ".." || name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        // std::isalnum is undefined for negative values other than EOF, which a plain char can
        // hold for bytes above 127.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '(' || c == ')' || c == '.') continue;
        return false;
    }
    return name.front() != ' ' && name.front() != '.';
}

std::optional<nlohmann::json> parse_json_text(const std::string& text, const std::string& file,
                                             std::vector<LoadError>& errors) {
    std::string why;
    auto j = json_read::parse(text, why);
    if (!j) errors.push_back({.file = file, .message = "bad JSON: " + why});
    return j;
}

// `label` is only the name shown in errors; the file is opened through `file`. Files above
// max_bytes are refused by the capped read, before any parsing.
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file, const std::string& label,
                                             std::vector<LoadError>& errors, std::size_t max_bytes) {
    std::string text;
    if (auto why = read_file_capped(file, max_bytes, text); !why.empty()) {
        errors.push_back({.file = label, .message = why});
        return std::nullopt;
    }
    return parse_json_text(text, label, errors);
}

// Expands one prefab outside a scene file, for instance to create an object while the game runs.
// It builds an entry that uses the prefab and sends it through the same expand() as scene entries,
// so merging, limits and errors work alike. `depth` is the nesting level to start from.
std::optional<nlohmann::json> expand_prefab(const std::filesystem::path& content_dir, const std::string& prefab,
                                            const nlohmann::json& overrides, std::vector<LoadError>& errors, int depth,
                                            const Limits& limits) {
    const std::string fname = "prefabs/" + prefab + ".json";
    return guarded(fname, errors, [&]() -> std::optional<json> {
        Expander ex{content_dir, errors, limits, fname, fname, {}, {}, 0};
        // Overrides that aren't a JSON object count as none. A "prefab" key inside them is
        // replaced by the argument on the next line.
        json entry = overrides.is_object() ? overrides : json::object();
        entry["prefab"] = prefab;
        if (!ex.expand(entry, "", depth)) return std::nullopt;
        // The step budget is looser than the object limit because it also counts repeat visits, so
        // the finished tree is counted exactly here.
        if (count_objects(entry) > limits.max_objects) {
            errors.push_back({.file = fname,
                              .message = "expands to more than " + std::to_string(limits.max_objects) +
                                         " objects with its prefabs (the limit)"});
            return std::nullopt;
        }
        return entry;
    });
}

// Parses scene text that is already in memory; content_dir is still needed to find the prefabs it
// uses. `fname` labels errors and gives the document its name, so "scenes/level1.json" becomes
// "level1".
std::optional<SceneDocument> parse_text(const std::filesystem::path& content_dir, const std::string& text,
                                        const std::string& fname, std::vector<LoadError>& errors,
                                        const Limits& limits) {
    return guarded(fname, errors, [&]() -> std::optional<SceneDocument> {
        auto j = parse_json_text(text, fname, errors);
        if (!j) return std::nullopt;
        const json* list = json_read::find(*j, "objects");
        if (!list || !list->is_array()) {
            errors.push_back({.file = fname, .message = "a scene file is an object with an \"objects\" array"});
            return std::nullopt;
        }
        for (auto& [k, v] : j->items())
            if (k != "objects" && k != "comment") {
                errors.push_back({.file = fname, .message = "unknown key \"" + k + "\""});
                return std::nullopt;
            }
        // One expander for the whole list, so a prefab used by many root objects is read once and
        // the step budget covers them together.
        Expander ex{content_dir, errors, limits, fname, fname, {}, {}, 0};
        json objects = std::move((*j)["objects"]);
        std::size_t total = 0;
        for (auto& o : objects) {
            if (!ex.expand(o, "", 0)) return std::nullopt;
            // The limit holds for the scene as a whole: with a limit of 10, roots that expand to 6
            // and 5 objects fail at the second, because the total is 11.
            total += count_objects(o);
            if (total > limits.max_objects) {
                errors.push_back({.file = fname,
                                  .object = json_read::string_or(o, "name", "?"),
                                  .message = "expands to more than " + std::to_string(limits.max_objects) +
                                             " objects with its prefabs (the limit)"});
                return std::nullopt;
            }
        }
        SceneDocument doc;
        doc.name = std::filesystem::path(fname).stem().string();
        doc.file = fname;
        doc.objects = std::move(objects);
        return doc;
    });
}

std::optional<SceneDocument> parse_file(const std::filesystem::path& content_dir, const std::filesystem::path& file,
                                        std::vector<LoadError>& errors, const Limits& limits) {
    const std::string fname = relative_name(content_dir, file);
    std::string text;
    if (auto why = read_file_capped(file, limits.max_file_bytes, text); !why.empty()) {
        errors.push_back({.file = fname, .message = why});
        return std::nullopt;
    }
    auto doc = parse_text(content_dir, text, fname, errors, limits);
    // The name comes from the real file here, not from the label used for errors.
    if (doc) doc->name = file.stem().string();
    return doc;
}

std::optional<SceneDocument> parse_scene(const std::filesystem::path& content_dir, const std::string& name,
                                         std::vector<LoadError>& errors, const Limits& limits) {
    // The name becomes part of a path, so separators and ".." are refused before it is joined to
    // the scenes directory.
    if (!is_plain_name(name)) {
        errors.push_back({.message = "scene name \"" + name + "\" is not a plain name"});
        return std::nullopt;
    }
    auto doc = parse_file(content_dir, content_dir / "scenes" / (name + ".json"), errors, limits);
    if (doc) doc->name = name;
    return doc;
}

namespace {

// Holds the state of one build() call. Objects are made depth first and only noted here, while
// work that needs the finished tree is put off: references in `refs` and required checks in
// `built`. `all` lists each object made, children included, so that a failed build can remove
// them.
struct Builder {
    Engine& engine;
    const SceneDocument& doc;
    std::vector<LoadError>& errors;
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> all;
    struct PendingField {
        Component* comp;
        const FieldInfo* field;
        // Points into the document's JSON, so the document has to stay alive and unchanged until
        // the references are set.
        const json* value;
        std::string object_path;
        std::string type;
    };
    std::vector<PendingField> refs;
    std::vector<std::pair<Component*, std::string>> built;  // for required checks

    void error(const std::string& obj, const std::string& comp, const std::string& field, const std::string& msg) {
        errors.push_back({.file = doc.file.string(), .object = obj, .component = comp, .field = field, .message = msg});
    }

    // A missing key counts as success and leaves `out` as it was, which is how the caller's
    // defaults (scale 1, the rest 0) survive. A value that can't be read is an error.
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

    // Makes the object, its components and then its children, and returns null at the first error.
    // It cleans nothing up on failure; build() does that from `all`.
    SceneObject* build_object(const json& e, SceneObject* parent, const std::string& parent_path) {
        if (!e.is_object()) return error(parent_path, "", "", "an object entry must be a JSON object"), nullptr;
        std::string name = "Object";
        if (auto err = json_read::member(e, "name", name); !err.empty())
            return error(parent_path, "", "name", err), nullptr;
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        SceneObject& o = engine.create_detached(name);
        // Noted before anything else can fail, so an error further down still finds this object in
        // the cleanup list.
        all.push_back(&o);
        if (parent) o.transform().set_parent(&parent->transform(), false);
        std::string tag;
        int layer = 0;
        bool active = true, keep = false;
        // The four reads run while the list is built, before the loop starts. If several fail, the
        // first in list order is reported.
        for (auto [key, err] : {std::pair{"tag", json_read::member(e, "tag", tag)},
                                std::pair{"layer", json_read::member(e, "layer", layer)},
                                std::pair{"active", json_read::member(e, "active", active)},
                                std::pair{"keep_across_loads", json_read::member(e, "keep_across_loads", keep)}})
            if (!err.empty()) return error(path, "", key, err), nullptr;
        // The setters run only for keys that are present, so the engine's own defaults stay in
        // place for the others.
        if (e.contains("tag")) o.set_tag(tag);
        if (e.contains("layer")) o.set_layer(layer);
        if (e.contains("active")) o.set_active(active);
        if (keep) o.set_keep_across_loads(true);
        glm::vec3 pos(0.0f), rot(0.0f), scale(1.0f);
        if (!vec3(e, "position", pos, path) || !vec3(e, "rotation", rot, path) || !vec3(e, "scale", scale, path))
            return nullptr;
        o.transform().set_local_position(pos);
        o.transform().set_local_euler_angles(rot);
        o.transform().set_local_scale(scale);

        if (auto it = e.find("components"); it != e.end()) {
            if (!it->is_array()) return error(path, "", "components", "expected an array"), nullptr;
            for (auto& ce : *it) {
                const json* type_value = json_read::find(ce, "type");
                std::string type;
                if (!type_value || !json_read::read(*type_value, type).empty()) {
                    error(path, "", "", "a component entry needs a string \"type\"");
                    return nullptr;
                }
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
                // The raw pointer is taken before ownership moves to the object; the fields below
                // and the later passes work through it.
                Component* c = comp.get();
                o.add_component(std::move(comp));
                if (const json* en = json_read::find(ce, "enabled")) {
                    bool enabled = true;
                    if (auto err = json_read::read(*en, enabled); !err.empty())
                        return error(path, type, "enabled", err), nullptr;
                    c->set_enabled(enabled);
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
                            // The target may be an object further down the file that doesn't exist
                            // yet, so the value is kept for the second pass in build().
                            refs.push_back({c, f, &fval, path, type});
                            continue;
                        }
                        // Plain values need no lookup, so an empty context is enough.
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
        if (auto it = e.find("children"); it != e.end() && it->is_array())
            for (auto& ch : *it)
                if (!build_object(ch, &o, path)) return nullptr;
        return &o;
    }

    // Finds an object by a path such as "/Root/Door/Handle"; the leading slash is optional. The
    // first part must match a root of this build and the rest is looked up below it. Root names
    // may repeat: if the first "Root" has no such child, the next one is tried.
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

std::optional<std::vector<SceneObject*>> build(Engine& engine, const SceneDocument& doc, std::vector<LoadError>& errors,
                                               const BuildOptions& options) {
    Builder b{engine, doc, errors, {}, {}, {}, {}};
    SceneObject* parent = options.parent;
    bool ok = true;
    try {
        for (auto& e : doc.objects) {
            // Stops at the first bad object, unlike the passes below, which go on and report every
            // bad reference and required field.
            SceneObject* o = b.build_object(e, parent, parent ? parent->path() : "");
            if (!o) {
                ok = false;
                break;
            }
            b.roots.push_back(o);
        }
        if (ok) {
            // Lookups wait until the roots are all listed, so a reference in the first object can
            // point into the last one.
            ResolveContext ctx{[&](std::string_view p) { return b.resolve(p); }};
            for (auto& r : b.refs) {
                auto err = r.field->set(*r.comp, *r.value, ctx);
                if (!err.empty()) {
                    b.error(r.object_path, r.type, r.field->name, err);
                    ok = false;
                }
            }
            // Runs after the references are set, since a required reference would look empty
            // before. It also runs when some of them failed, so one load shows both kinds of
            // error.
            for (auto& [c, path] : b.built)
                for (auto& f : c->type()->fields)
                    if (options.check_required && f.required && !f.satisfied(*c)) {
                        b.error(path, c->type()->name, f.name,
                                f.is_reference ? "required reference is not set" : "required value must be positive");
                        ok = false;
                    }
        }
    } catch (const std::exception& e) {
        // See guarded(): the checked reads leave nothing to throw, but a throw
        // here would end the game and leave half a scene detached.
        b.error("", "", "", std::string(kUnexpectedError) + e.what());
        ok = false;
    }
    if (!ok) {
        // Nothing half-loads: the detached objects never woke, so they go silently.
        for (SceneObject* o : b.all) engine.destroy(*o);
        engine.flush_destroyed();
        return std::nullopt;
    }
    // Roots are adopted only after the checks have passed. Without adopt_now they are returned
    // still detached, and adopting them is up to the caller.
    if (options.adopt_now)
        for (SceneObject* r : b.roots) engine.adopt(*r);
    return b.roots;
}

// Shorthand that leaves the options other than the parent at their defaults.
std::optional<std::vector<SceneObject*>> build(Engine& engine, const SceneDocument& doc, std::vector<LoadError>& errors,
                                               SceneObject* parent) {
    return build(engine, doc, errors, BuildOptions{.parent = parent});
}

}  // namespace scene_loader
}  // namespace engine
