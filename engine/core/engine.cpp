#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

std::filesystem::path default_content_dir() {
    if (const char* env = std::getenv("VELMORA_CONTENT"); env && *env) return env;
    return "content";
}
}  // namespace

Engine* Engine::current_or_null() { return g_current; }
Engine& Engine::current() {
    if (!g_current) throw MissingReference("no engine is running");
    return *g_current;
}
Engine& current() { return Engine::current(); }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    content_dir_ = config_.content_dir.empty() ? default_content_dir() : config_.content_dir;
    g_current = this;
    // Game statics (crash flag, singletons, counters) start clean in every engine.
    StaticsRegistry::instance().reset_all();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    g_current = this;  // callbacks during teardown still find their engine
    for (auto& [t, m] : modules_) m->shutdown();
    // Tear the scene down through the usual callbacks, then drop modules.
    for (auto& o : objects_)
        if (!o->destroyed_) o->destroyed_ = true;
    for (auto* c : components_) {
        if (!c) continue;
        if (c->enabled_called_) {
            c->enabled_called_ = false;
            call(*c, "on_disable", [&] { c->on_disable(); });
        }
    }
    for (auto* c : components_)
        if (c && c->awoken_) call(*c, "on_destroy", [&] { c->on_destroy(); });
    routines_.clear();
    invokes_.clear();
    components_.clear();
    for (auto& list : phase_lists_) list.clear();
    objects_.clear();
    modules_.clear();
    if (g_current == this) g_current = nullptr;
}

void Engine::set_time_scale(float s) {
    if (!std::isfinite(s) || s < 0) s = 0;
    time_.time_scale = s;
}

// ---- callback boundary --------------------------------------------------------

void Engine::report(Component* c, const char* what, const char* message) {
    std::string who = c && c->object_ ? c->object_->path() + " (" + c->type_name() + ")" : std::string("engine");
    log_error(who + " " + what + ": " + message);
}

void Engine::guarded(Component* c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report(c, what, e.what());
    } catch (...) {
        report(c, what, "unknown exception");
    }
}

// ---- the frame ------------------------------------------------------------------
//
// One frame, in this order:
//  1. input events become input state (modules' begin_frame); posted calls run
//  2. a scene switch requested during the previous frame takes effect
//  3. start for every enabled component that has not started yet
//  4. physics: accumulator += scaled delta; while accumulator >= fixed_step and
//     at most max_steps times: physics-step callbacks, then the physics module
//     (push transforms, step the world once, pull, trigger/collision callbacks)
//  5. per-frame update callbacks
//  6. due timed calls, then delayed routines resumed
//  7. late update callbacks
//  8. render
//  9. end-of-frame callbacks and routines waiting for the end of the frame
// 10. deferred destruction; modules' end_frame (the saved state commits)
void Engine::frame(double delta_seconds) {
    Engine* previous = g_current;
    g_current = this;
    double dt = delta_seconds;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt = std::min(dt, double(time_.max_delta));
    if (!std::isfinite(time_.time_scale) || time_.time_scale < 0) time_.time_scale = 0;

    time_.unscaled_delta = float(dt);
    const float scaled = float(dt * time_.time_scale);
    time_.delta = scaled;
    time_.time += scaled;
    time_.unscaled_time += dt;
    ++time_.frame_count;

    // 1
    drain_posted();
    for (auto& [t, m] : modules_) m->begin_frame(float(dt));
    // 2
    const int switches = scenes_->switch_count();
    scenes_->process_pending();
    // A new scene starts on a whole tick: how the previous scene's frames
    // happened to divide the time must not shift its steps, or a recording
    // of it would not play back the same in a fresh engine.
    if (scenes_->switch_count() != switches) accumulator_ = 0;
    // 3
    run_starts();
    // 4
    accumulator_ += scaled;
    int steps = 0;
    const double step = time_.fixed_step;
    while (accumulator_ >= step && steps < time_.max_steps) {
        time_.in_physics_step = true;
        time_.delta = time_.fixed_step;
        each_live("fixed_update", 0, [](Component& c) { c.fixed_update(); });
        for (auto& [t, m] : modules_) m->physics_tick(time_.fixed_step);
        time_.in_physics_step = false;
        accumulator_ -= step;
        ++steps;
        ++time_.physics_steps;
    }
    if (accumulator_ >= step) {
        const double extra = std::floor(accumulator_ / step);
        time_.dropped_steps += std::uint64_t(extra);
        accumulator_ -= extra * step;
    }
    time_.delta = scaled;
    time_.physics_alpha = float(accumulator_ / step);
    // 5
    each_live("update", 1, [](Component& c) { c.update(); });
    // 6
    flush_invokes();
    resume_routines(Routine::Wait::Seconds);
    // 7
    each_live("late_update", 2, [](Component& c) { c.late_update(); });
    // 8
    for (auto& [t, m] : modules_) m->render(time_.physics_alpha);
    // 9
    each_live("end_of_frame", 3, [](Component& c) { c.end_of_frame(); });
    resume_routines(Routine::Wait::EndOfFrame);
    // 10
    destroy_pending();
    for (auto& [t, m] : modules_) m->end_frame();
    g_current = previous ? previous : this;
    if (previous != this) g_current = this;
}

template <class F>
void Engine::each_live(const char* what, int phase, F&& fn) {
    if (phase_lists_dirty_) {
        phase_lists_dirty_ = false;
        for (int p = 0; p < 4; ++p) {
            phase_lists_[p].clear();
            for (auto* c : components_)
                if (c && (c->callbacks_ & (1u << p))) phase_lists_[p].push_back(c);
        }
    }
    // Components added meanwhile join at the next phase; destroyed ones are
    // nulled here too (destroy_pending).
    const auto& list = phase_lists_[phase];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->active_in_hierarchy_) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            report(c, what, e.what());
        } catch (...) {
            report(c, what, "unknown exception");
        }
    }
}

void Engine::run_starts() {
    if (start_queue_.empty()) return;
    auto queue = std::move(start_queue_);
    start_queue_.clear();
    for (Component* c : queue) {
        c->in_start_list_ = false;
        if (c->started_ || c->destroyed_) continue;
        if (!c->enabled_ || !c->object_->active_in_hierarchy_) continue;  // re-queued when enabled
        c->started_ = true;
        call(*c, "start", [&] { c->start(); });
    }
}

void Engine::send_app_pause(bool paused) {
    Engine* previous = g_current;
    g_current = this;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || !c->enabled_ || !c->object_->active_in_hierarchy_) continue;
        call(*c, "on_app_pause", [&] { c->on_app_pause(paused); });
    }
    g_current = previous ? previous : this;
}

void Engine::run_gui(Gui& gui) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || c->destroyed_ || !c->enabled_ || !c->object_->active_in_hierarchy_) continue;
        call(*c, "on_gui", [&] { c->on_gui(gui); });
    }
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(fn));
}

void Engine::drain_posted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(posted_mutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) guarded(nullptr, "posted call", fn);
}

void Engine::reset_interpolation() {
    for (auto& [t, m] : modules_) m->reset_interpolation();
}

// ---- objects --------------------------------------------------------------------

SceneObject& Engine::create_detached(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.scene_serial_ = scene_serial_;
    return o;
}

SceneObject& Engine::create_object(std::string name, SceneObject* parent) {
    SceneObject& o = create_detached(std::move(name));
    if (parent) o.transform().set_parent(&parent->transform(), false);
    adopt(o);
    return o;
}

void Engine::adopt(SceneObject& o) {
    if (o.adopted_) return;
    // Adopt the whole subtree first so that activation sees live objects.
    std::vector<SceneObject*> stack{&o};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        order.push_back(s);
        auto& kids = s->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    for (SceneObject* s : order) {
        if (s->adopted_) continue;
        s->adopted_ = true;
        for (auto& c : s->components_) {
            c->index_ = std::uint32_t(components_.size());
            components_.push_back(c.get());
            phase_lists_dirty_ = true;
        }
    }
    // Wake in file order (pre-order).
    const bool parent_active = o.transform().parent() ? o.transform().parent()->object().active_in_hierarchy() : true;
    o.active_in_hierarchy_ = false;
    for (SceneObject* s : order) s->active_in_hierarchy_ = false;
    o.refresh_active(parent_active);
}

void Engine::component_added(Component& c) {
    c.index_ = std::uint32_t(components_.size());
    components_.push_back(&c);
    phase_lists_dirty_ = true;
    if (c.object_->active_in_hierarchy_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            call(c, "awake", [&] { c.awake(); });
        }
        if (c.enabled_ && !c.destroyed_) enable_component(c);
    }
}

void Engine::enable_component(Component& c) {
    if (c.enabled_called_) return;
    c.enabled_called_ = true;
    call(c, "on_enable", [&] { c.on_enable(); });
    if (!c.started_ && !c.in_start_list_) {
        c.in_start_list_ = true;
        start_queue_.push_back(&c);
    }
}

void Engine::disable_component(Component& c) {
    if (!c.enabled_called_) return;
    c.enabled_called_ = false;
    call(c, "on_disable", [&] { c.on_disable(); });
}

void Engine::activation_changed(SceneObject& o, bool now_active) {
    // Iterate by index: callbacks may add components to this object.
    if (now_active) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroyed_) continue;
            if (!c.awoken_) {
                c.awoken_ = true;
                call(c, "awake", [&] { c.awake(); });
            }
            if (!o.active_in_hierarchy_) return;  // awake hid it again
            if (c.enabled_) enable_component(c);
        }
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) disable_component(*o.components_[i]);
        stop_routines_of(o);
    }
}

void Engine::component_enabled_changed(Component& c) {
    if (!c.object_->adopted_ || !c.object_->active_in_hierarchy_) return;
    if (c.enabled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            call(c, "awake", [&] { c.awake(); });
        }
        enable_component(c);
    } else {
        disable_component(c);
    }
}

void Engine::destroy(SceneObject& o) {
    if (o.destroyed_) return;
    // Children go with their parent.
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->destroyed_ = true;
        for (auto& c : s->components_) c->destroyed_ = true;
        for (auto* ch : s->transform().children()) stack.push_back(&ch->object());
    }
    pending_destroy_ = true;
}

void Engine::destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    pending_destroy_ = true;
}

void Engine::destroy_immediate(SceneObject& o) {
    destroy(o);
    destroy_pending();
}

void Engine::destroy_pending() {
    if (!pending_destroy_) return;
    pending_destroy_ = false;
    // Callbacks first (disable, destroy), then memory, so that destroy
    // callbacks can still look at their siblings.
    std::vector<Component*> dying;
    for (auto* c : components_)
        if (c && c->destroyed_) dying.push_back(c);
    for (auto* c : dying) {
        if (c->enabled_called_) {
            c->enabled_called_ = false;
            call(*c, "on_disable", [&] { c->on_disable(); });
        }
    }
    for (auto* c : dying)
        if (c->awoken_) call(*c, "on_destroy", [&] { c->on_destroy(); });
    for (auto* c : dying) {
        cancel_invokes(*c, "");
        stop_routines(*c);
        components_[c->index_] = nullptr;
        ++null_components_;
        c->expire();
    }
    // A phase walk may be under way (destroy_immediate from a callback).
    if (!dying.empty())
        for (auto& list : phase_lists_)
            for (auto& p : list)
                if (p && p->destroyed_) p = nullptr;
    phase_lists_dirty_ = true;
    // Before anything is freed: components that never started (on inactive
    // objects, say) still wait in the start queue.
    std::erase_if(start_queue_, [](Component* c) { return c->destroyed_; });
    // Components destroyed on their own (object lives on).
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        auto& v = o->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [](auto& c) { return c->destroyed_; }), v.end());
    }
    // Whole objects: unlink from parents, then free.
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        if (Transform* p = o->transform_.parent_; p && !p->object().destroyed_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
        }
        o->expire();
        for (auto& c : o->components_) c->expire();
    }
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
    // Compact the component list now and then; indices are rewritten.
    if (null_components_ > 64 && null_components_ * 4 > components_.size()) {
        std::vector<Component*> live;
        live.reserve(components_.size() - null_components_);
        for (auto* c : components_)
            if (c) {
                c->index_ = std::uint32_t(live.size());
                live.push_back(c);
            }
        components_.swap(live);
        null_components_ = 0;
    }
}

void Engine::unload_scene_objects() { unload_scene_objects_except({}); }

void Engine::unload_scene_objects_except(const std::vector<SceneObject*>& keep) {
    for (auto& [t, m] : modules_) m->scene_unloading();
    const std::unordered_set<const SceneObject*> kept(keep.begin(), keep.end());
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->keep_across_loads_ && !kept.count(o.get())) destroy(*o);
    destroy_pending();
    // Pending timed calls and routines of the old scene died with it.
}

std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->adopted_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

SceneObject* Engine::find_impl(std::string_view path, bool active_only) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (slash == std::string_view::npos) {
        // A bare name matches any object, roots first: "Camera" is the scene's
        // camera, not a HUD button of the same name inside the canvas.
        SceneObject* nested = nullptr;
        for (auto& o : objects_) {
            SceneObject* s = o.get();
            if (s->destroyed_ || !s->adopted_ || s->name_ != first) continue;
            if (active_only && !s->active_in_hierarchy_) continue;
            if (!s->transform().parent()) return s;
            if (!nested) nested = s;
        }
        return nested;
    }
    for (auto& o : objects_) {
        SceneObject* s = o.get();
        if (s->destroyed_ || !s->adopted_ || s->name_ != first) continue;
        if (s->transform().parent()) continue;  // paths start at a root
        Transform* t = s->transform().find_child(path.substr(slash + 1));
        if (t && (!active_only || t->object().active_in_hierarchy_)) return &t->object();
    }
    return nullptr;
}

SceneObject* Engine::find(std::string_view p) const { return find_impl(p, true); }
SceneObject* Engine::find_any(std::string_view p) const { return find_impl(p, false); }

SceneObject* Engine::find_with_tag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->adopted_ && o->active_in_hierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->adopted_ && o->active_in_hierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---- spawning copies -------------------------------------------------------------

SceneObject* Engine::instantiate(SceneObject& original, SceneObject* parent) {
    // Pass 1: the object tree and its components, unattached.
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<SceneObject*(const SceneObject&, SceneObject*)> copy_tree =
        [&](const SceneObject& src, SceneObject* dst_parent) -> SceneObject* {
        SceneObject& dst = create_detached(src.name());
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.active_self_ = src.active_self_;
        dst.transform_.local_position_ = src.transform_.local_position_;
        dst.transform_.local_rotation_ = src.transform_.local_rotation_;
        dst.transform_.local_scale_ = src.transform_.local_scale_;
        if (dst_parent) {
            dst.transform_.parent_ = &dst_parent->transform_;
            dst_parent->transform_.children_.push_back(&dst.transform_);
        }
        map.map[&src] = &dst;
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            if (!c->type_) {
                log_warning("copy of \"" + src.path() + "\" skips an unregistered component");
                continue;
            }
            auto nc = c->type_->create();
            nc->type_ = c->type_;
            nc->enabled_ = c->enabled_;
            nc->object_ = &dst;
            map.map[c.get()] = nc.get();
            pairs.emplace_back(c.get(), nc.get());
            dst.components_.push_back(std::move(nc));
        }
        for (auto* ch : src.transform_.children_)
            if (!ch->object().destroyed_) copy_tree(ch->object(), &dst);
        return &dst;
    };
    SceneObject* root = copy_tree(original, nullptr);
    // Pass 2: field values, with references into the tree pointing at the copy.
    for (auto& [src, dst] : pairs)
        for (auto& f : src->type_->fields) f.copy(*src, *dst, map);
    if (parent)
        root->transform().set_parent(&parent->transform(), false);
    else if (original.transform().parent()) {
        // A copy of a nested template lands where the template is, at the root.
        const glm::vec3 p = original.transform().position();
        const glm::quat r = original.transform().rotation();
        root->transform_.local_position_ = p;
        root->transform_.local_rotation_ = r;
    }
    // The template may be hidden; the copy keeps its own flag as authored.
    adopt(*root);
    return root;
}

SceneObject* Engine::instantiate(SceneObject& original, const glm::vec3& pos, const glm::quat& rot,
                                 SceneObject* parent) {
    SceneObject* o = instantiate(original, parent);
    if (o) {
        o->transform().set_position(pos);
        o->transform().set_rotation(rot);
    }
    return o;
}

SceneObject* Engine::instantiate_prefab(std::string_view name, SceneObject* parent) {
    std::vector<LoadError> errors;
    auto entry = scene_loader::expand_prefab(content_dir_, std::string(name), json::object(), errors);
    if (!entry) {
        for (auto& e : errors) log_error(e.text());
        return nullptr;
    }
    SceneDocument doc;
    doc.name = std::string(name);
    doc.file = "prefabs/" + std::string(name) + ".json";
    doc.objects = json::array({*entry});
    auto roots = scene_loader::build(*this, doc, errors, parent);
    if (!roots || roots->empty()) {
        for (auto& e : errors) log_error(e.text());
        return nullptr;
    }
    return roots->front();
}

// ---- timed calls -------------------------------------------------------------------

void Engine::schedule_invoke(Component& c, std::string_view method, double delay, double rate) {
    if (!c.type_ || !c.type_->method(method)) {
        log_error((c.object_ ? c.object_->path() : std::string("?")) + " (" + c.type_name() + "): no method \"" +
                  std::string(method) + "\" to invoke");
        return;
    }
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    invokes_.push_back({&c, c.lifetime_token(), std::string(method), time_.time + delay, rate, ++invoke_seq_});
}

void Engine::cancel_invokes(Component& c, std::string_view method) {
    for (auto& i : invokes_)
        if (i.component == &c && (method.empty() || i.method == method)) i.component = nullptr;
}

bool Engine::is_invoking(const Component& c, std::string_view method) const {
    for (auto& i : invokes_)
        if (i.component == &c && !i.token.expired() && (method.empty() || i.method == method)) return true;
    return false;
}

void Engine::flush_invokes() {
    if (invokes_.empty()) return;
    const std::size_t n = invokes_.size();
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < n; ++i)
        if (invokes_[i].component && invokes_[i].due <= time_.time + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
        return invokes_[a].seq < invokes_[b].seq;
    });
    for (std::size_t idx : due) {
        Invoke& inv = invokes_[idx];
        Component* c = inv.component;
        if (!c || inv.token.expired() || c->destroyed_) {
            inv.component = nullptr;
            continue;
        }
        std::string method = inv.method;
        if (inv.rate >= 0)
            inv.due += inv.rate;
        else
            inv.component = nullptr;
        if (const MethodInfo* m = c->type_->method(method)) call(*c, m->name.c_str(), [&] { m->call(*c, json()); });
    }
    std::erase_if(invokes_, [](const Invoke& i) { return !i.component || i.token.expired(); });
}

// ---- routines ------------------------------------------------------------------------

std::uint64_t Engine::start_routine(Component& c, Routine r) {
    if (!r.valid()) return 0;
    if (!c.object_ || !c.object_->active_in_hierarchy_ || c.destroyed_) {
        log_warning((c.object_ ? c.object_->path() : std::string("?")) + ": routine not started, object inactive");
        return 0;
    }
    routines_.push_back({&c, c.lifetime_token(), std::move(r), ++routine_seq_, time_.frame_count});
    RoutineEntry& e = routines_.back();
    const std::uint64_t id = e.id;
    advance_routine(e);
    return id;
}

void Engine::advance_routine(RoutineEntry& e) {
    // `e` lives in a deque that only grows during a frame, so it stays valid.
    Component* c = e.component;
    call(*c, "routine", [&] { e.routine.resume(); });
    if (e.routine.done()) {
        if (auto err = e.routine.promise().error) {
            e.routine.promise().error = nullptr;
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                report(c, "routine", ex.what());
            } catch (...) {
                report(c, "routine", "unknown exception");
            }
        }
        e.dead = true;
        return;
    }
    auto& p = e.routine.promise();
    e.frame_started = time_.frame_count;
    if (p.wait == Routine::Wait::Seconds) e.until = time_.time + (std::isfinite(p.seconds) ? p.seconds : 0);
}

void Engine::resume_routines(Routine::Wait phase) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead) continue;
        if (e.token.expired() || e.component->destroyed_ || !e.component->object_->active_in_hierarchy_) {
            e.dead = true;
            continue;
        }
        auto w = e.routine.promise().wait;
        bool go = false;
        if (phase == Routine::Wait::EndOfFrame) {
            go = (w == Routine::Wait::EndOfFrame);
        } else {
            if (w == Routine::Wait::NextFrame)
                go = time_.frame_count > e.frame_started;
            else if (w == Routine::Wait::Seconds)
                go = time_.frame_count > e.frame_started && time_.time >= e.until - 1e-9;
        }
        if (go) advance_routine(e);
    }
    if (phase == Routine::Wait::EndOfFrame) {
        while (!routines_.empty() && routines_.front().dead) routines_.pop_front();
        if (routines_.size() > 256) {
            std::deque<RoutineEntry> live;
            for (auto& e : routines_)
                if (!e.dead) live.push_back(std::move(e));
            routines_.swap(live);
        }
    }
}

void Engine::stop_routine(Component& c, std::uint64_t id) {
    for (auto& e : routines_)
        if (e.component == &c && e.id == id) e.dead = true;
}

void Engine::stop_routines(Component& c) {
    for (auto& e : routines_)
        if (e.component == &c) e.dead = true;
}

void Engine::stop_routines_of(SceneObject& o) {
    for (auto& e : routines_)
        if (!e.dead && !e.token.expired() && &e.component->object() == &o) e.dead = true;
}

}  // namespace engine
