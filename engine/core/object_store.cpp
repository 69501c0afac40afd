/*
 * Owns the scene objects and takes their components through awake, enable, start, disable and
 * destroy. New objects are created detached and join the scene through adopt, which registers
 * their components before waking them. Destroying only sets flags; destroy_pending later runs the
 * callbacks, drops every list entry and frees the memory. objects_ owns the objects, while
 * components_, the start queue, the phase lists and the type lists hold plain pointers that must
 * be removed before their component is freed.
 */
#include "engine/core/object_store.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <unordered_set>

#include "engine/core/callback_boundary.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scheduler.h"

namespace engine {

std::size_t detail::next_type_slot() {
    // Atomic, so two threads asking at once can't get the same slot; type_list uses the number as
    // an index.
    static std::atomic<std::size_t> next{0};
    return next++;
}

ObjectStore::ObjectStore(Engine& engine, Scheduler& scheduler) : engine_(engine), scheduler_(scheduler) {}

ObjectStore::~ObjectStore() { clear(); }

// Runs no callbacks; tear_down does that. The lists of plain pointers are emptied before objects_
// frees what they point to.
void ObjectStore::clear() {
    start_queue_.clear();
    components_.clear();
    for (auto& list : phase_lists_) list.clear();
    type_lists_.clear();
    objects_.clear();
}

// Every object is marked destroyed before the first callback, and all on_disable calls come before
// any on_destroy. Nothing is freed here, so callbacks can still reach other objects.
void ObjectStore::tear_down() {
    for (auto& o : objects_) o->destroyed_ = true;
    for (auto* c : components_) {
        if (!c || !c->enabled_called_) continue;
        c->enabled_called_ = false;
        call(c, "on_disable", [&] { c->on_disable(); });
    }
    for (auto* c : components_)
        if (c && c->awoken_) call(c, "on_destroy", [&] { c->on_destroy(); });
}

// ---- creating --------------------------------------------------------------------

SceneObject& ObjectStore::create_detached(std::string name) {
    // The list holds owning pointers, so the returned reference stays good when the list grows.
    // Until adopt sets adopted_, roots and the find functions pass over the object.
    objects_.push_back(std::make_unique<SceneObject>(engine_, std::move(name)));
    SceneObject& o = *objects_.back();
    o.scene_serial_ = scene_serial_;
    return o;
}

SceneObject& ObjectStore::create_object(std::string name, SceneObject* parent) {
    SceneObject& o = create_detached(std::move(name));
    // Linked before adopt, which takes the starting active state from the parent.
    if (parent) o.transform().set_parent(&parent->transform(), false);
    adopt(o);
    return o;
}

void ObjectStore::register_component(Component& c) {
    // The index is the component's slot in components_; destroy_pending uses it to blank that
    // slot, so the two must stay in step.
    c.index_ = std::uint32_t(components_.size());
    components_.push_back(&c);
    phase_lists_dirty_ = true;
    // Only type lists already built are extended. One without a cast has not been asked for yet
    // and will scan components_ when it is.
    for (auto& list : type_lists_)
        if (list.cast)
            if (void* p = list.cast(c)) list.items.emplace_back(&c, p);
}

void ObjectStore::adopt(SceneObject& o) {
    if (o.adopted_) return;
    // The whole subtree joins first, so that activation sees live objects.
    std::vector<SceneObject*> stack{&o};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        order.push_back(s);
        auto& kids = s->transform().children();
        // Children are pushed in reverse so that they pop in order: for children A and B, B goes
        // in first, and A comes out with its whole subtree before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    for (SceneObject* s : order) {
        // A child may have been adopted earlier; registering its components again would list them
        // twice.
        if (s->adopted_) continue;
        s->adopted_ = true;
        for (auto& c : s->components_) register_component(*c);
    }
    // Wake in file order (pre-order).
    const bool parent_active = o.transform().parent() ? o.transform().parent()->object().active_in_hierarchy() : true;
    // Cleared across the subtree so that refresh_active starts with everything inactive.
    for (SceneObject* s : order) s->active_in_hierarchy_ = false;
    o.refresh_active(parent_active);
}

void ObjectStore::wake(Component& c) {
    if (c.awoken_) return;
    // Set before the callback, so that an awake which leads back here does not run twice.
    c.awoken_ = true;
    call(&c, "awake", [&] { c.awake(); });
}

void ObjectStore::component_added(Component& c) {
    c.object_->forget_found();
    register_component(c);
    // On an inactive object the component is only registered; activation_changed wakes it later.
    if (c.object_->active_in_hierarchy_) {
        wake(c);
        // Checked after wake because awake may have disabled or destroyed the component.
        if (c.enabled_ && !c.destroyed_) enable_component(c);
    }
}

void ObjectStore::enable_component(Component& c) {
    if (c.enabled_called_) return;
    c.enabled_called_ = true;
    call(&c, "on_enable", [&] { c.on_enable(); });
    // start runs once in a component's life, so a later enable does not queue it again.
    // in_start_list_ covers the time before that: enable, disable, enable ahead of run_starts
    // leaves one entry.
    if (!c.started_ && !c.in_start_list_) {
        c.in_start_list_ = true;
        start_queue_.push_back(&c);
    }
}

void ObjectStore::disable_component(Component& c) {
    // Keeps the callbacks paired: on_disable runs only after an on_enable that has not been
    // answered yet.
    if (!c.enabled_called_) return;
    c.enabled_called_ = false;
    call(&c, "on_disable", [&] { c.on_disable(); });
}

void ObjectStore::activation_changed(SceneObject& o, bool now_active) {
    // By index: callbacks may add components to this object.
    if (now_active) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            // The reference stays valid if a callback adds components, since growth moves the
            // owning pointers and not the components.
            Component& c = *o.components_[i];
            if (c.destroyed_) continue;
            wake(c);
            if (!o.active_in_hierarchy_) return;  // awake hid it again
            if (c.enabled_) enable_component(c);
        }
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) disable_component(*o.components_[i]);
        scheduler_.stop_routines_of(o);
    }
}

void ObjectStore::component_enabled_changed(Component& c) {
    // Outside an active, adopted object only the flag changes; activation_changed reads enabled_
    // when the object becomes active.
    if (!c.object_->adopted_ || !c.object_->active_in_hierarchy_) return;
    if (c.enabled_) {
        wake(c);
        enable_component(c);
    } else {
        disable_component(c);
    }
}

void ObjectStore::run_starts() {
    if (start_queue_.empty()) return;
    // The queue is taken out first, so components enabled during a start callback gather in a
    // fresh queue and start on the next call.
    auto queue = std::move(start_queue_);
    start_queue_.clear();
    for (Component* c : queue) {
        // Cleared even when start is skipped below; otherwise enable_component could never queue
        // the component again.
        c->in_start_list_ = false;
        if (c->started_ || !live_in(*c, Phase::start)) continue;  // re-queued when enabled
        c->started_ = true;
        call(c, "start", [&] { c->start(); });
    }
}

// `bit` is a mask with one bit set: 4 selects list 2. The lists are rebuilt here only after a
// change, in registration order. An entry can turn null while a caller walks the list, because
// destroy_pending blanks dying components in place, so callers must test each one.
const std::vector<Component*>& ObjectStore::phase_list(std::uint8_t bit) {
    if (phase_lists_dirty_) {
        phase_lists_dirty_ = false;
        for (int p = 0; p < 4; ++p) {
            phase_lists_[p].clear();
            for (auto* c : components_)
                if (c && (c->callbacks_ & (1u << p))) phase_lists_[p].push_back(c);
        }
    }
    int p = 0;
    while (p < 3 && !(bit & (1u << p))) ++p;
    return phase_lists_[p];
}

ObjectStore::TypeList& ObjectStore::type_list(std::size_t slot, void* (*cast)(Component&)) const {
    if (slot >= type_lists_.size()) type_lists_.resize(slot + 1);
    TypeList& list = type_lists_[slot];
    // The first request for a slot scans all components and stores the cast; from then on
    // register_component keeps the list current. A slot must therefore be used with the same cast
    // each time. The cast returns null for a component that does not belong in the list.
    if (!list.cast) {
        list.cast = cast;
        for (auto* c : components_)
            if (c)
                if (void* p = cast(*c)) list.items.emplace_back(c, p);
    }
    return list;
}

// ---- destroying ------------------------------------------------------------------

void ObjectStore::destroy(SceneObject& o) {
    if (o.destroyed_) return;
    // Children go with their parent.
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->destroyed_ = true;
        s->forget_found();
        for (auto& c : s->components_) c->destroyed_ = true;
        for (auto* ch : s->transform().children()) stack.push_back(&ch->object());
    }
    pending_destroy_ = true;
}

void ObjectStore::destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    if (c.object_) c.object_->forget_found();
    pending_destroy_ = true;
}

void ObjectStore::destroy_immediate(SceneObject& o) {
    // The flush that follows covers everything pending, not just this object.
    destroy(o);
    destroy_pending();
}

void ObjectStore::destroy_pending() {
    if (!pending_destroy_) return;
    pending_destroy_ = false;
    // Callbacks first (disable, destroy), then memory, so that destroy
    // callbacks can still look at their siblings.
    std::vector<Component*> dying;
    for (auto* c : components_)
        if (c && c->destroyed_) dying.push_back(c);
    // All dying components are disabled before the first on_destroy, and on_destroy is skipped for
    // those that never woke.
    for (auto* c : dying) disable_component(*c);
    for (auto* c : dying)
        if (c->awoken_) call(c, "on_destroy", [&] { c->on_destroy(); });
    for (auto* c : dying) {
        scheduler_.cancel_invokes(*c, "");
        scheduler_.stop_routines(*c);
        // Blanked rather than erased, so that the index_ of every other component stays right.
        components_[c->index_] = nullptr;
        ++null_components_;
        c->expire();
    }
    if (!dying.empty()) {
        // A phase walk may be under way (destroy_immediate from a callback).
        for (auto& list : phase_lists_)
            for (auto& p : list)
                if (p && p->destroyed_) p = nullptr;
        for (auto& list : type_lists_)
            std::erase_if(list.items, [](const auto& item) { return item.first->destroyed_; });
    }
    phase_lists_dirty_ = true;
    // Before anything is freed: components that never started (on inactive
    // objects, say) still wait in the start queue.
    std::erase_if(start_queue_, [](Component* c) { return c->destroyed_; });
    // Components destroyed on their own (object lives on).
    for (auto& o : objects_) {
        // Objects dying as a whole keep their components until they are freed together below.
        if (o->destroyed_) continue;
        auto& v = o->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [](auto& c) { return c->destroyed_; }), v.end());
    }
    // Whole objects: unlink from parents, then free.
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        // Only a surviving parent needs its child list mended; a dying one is freed in the same
        // pass.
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

// Only roots are weighed, and destroy takes their children along. An object in `keep` that sits
// under a root which is not kept is destroyed with that root.
void ObjectStore::unload_except(const std::vector<SceneObject*>& keep) {
    const std::unordered_set<const SceneObject*> kept(keep.begin(), keep.end());
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->keep_across_loads_ && !kept.count(o.get())) destroy(*o);
    // Pending timed calls and routines of the old scene die with it.
    destroy_pending();
}

// ---- finding -------------------------------------------------------------------------

std::vector<SceneObject*> ObjectStore::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->adopted_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// For "/Canvas/Menu/Play" the leading slash is dropped, "Canvas" is matched against the roots and
// find_child gets "Menu/Play". If that root has no such child, or only an inactive one when
// active_only is set, the search goes on to the next root of the same name.
SceneObject* ObjectStore::find(std::string_view path, bool active_only) const {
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

// Inactive objects are passed over; among several matches the one earliest in objects_ wins.
SceneObject* ObjectStore::find_with_tag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->adopted_ && o->active_in_hierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> ObjectStore::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->adopted_ && o->active_in_hierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---- copies ----------------------------------------------------------------------------

SceneObject* ObjectStore::instantiate(SceneObject& original, SceneObject* parent) {
    // Pass 1: the object tree and its components, not yet live.
    CloneMap map;
    // Source and copy of each component, gathered in pass 1 for pass 2. Fields can't be copied
    // during the walk, because one may refer to an object further along that has no copy yet.
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Copies stay detached during the walk, so no callback runs until adopt at the end, when the
    // fields are filled in and awake can read them.
    std::function<SceneObject*(const SceneObject&, SceneObject*)> copy_tree =
        [&](const SceneObject& src, SceneObject* dst_parent) -> SceneObject* {
        SceneObject& dst = create_detached(src.name());
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.active_self_ = src.active_self_;
        // The values exactly as they are (no second normalisation), then the
        // version bump every write gets.
        Transform& t = dst.transform_;
        t.local_position_ = src.transform_.local_position_;
        t.local_rotation_ = src.transform_.local_rotation_;
        t.local_scale_ = src.transform_.local_scale_;
        t.touch();
        if (dst_parent) t.set_parent(&dst_parent->transform_, false);
        map.map[&src] = &dst;
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            // Without type_ there is neither a way to create the copy nor a list of fields to fill
            // it from.
            if (!c->type_) {
                log_warning("copy of \"" + src.path() + "\" skips an unregistered component");
                continue;
            }
            auto nc = c->type_->create();
            nc->type_ = c->type_;
            nc->enabled_ = c->enabled_;
            nc->attach_to(dst);
            map.map[c.get()] = nc.get();
            pairs.emplace_back(c.get(), nc.get());
            // Added directly instead of through component_added, which would register and perhaps
            // wake the component too early; adopt registers it.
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
    if (parent) {
        root->transform().set_parent(&parent->transform(), false);
    } else if (original.transform().parent()) {
        // A copy of a nested template lands where the template is, at the root.
        Transform& t = root->transform_;
        // Position and rotation are replaced here, but the scale stays the local one copied in
        // pass 1, so scaling by the template's parents is not carried over.
        t.local_position_ = original.transform().position();
        t.local_rotation_ = original.transform().rotation();
        t.touch();
    }
    // The template may be hidden; the copy keeps its own flag as authored.
    adopt(*root);
    return root;
}

}  // namespace engine
