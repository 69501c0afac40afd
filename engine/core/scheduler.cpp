/*
 * Runs delayed method calls and coroutine routines for components, on the frame clock in time_.
 * flush_invokes makes the calls that are due, and resume_routines continues routines whose wait
 * matches the given phase. Each entry pairs a raw component pointer with a lifetime token, which
 * has to be checked before the pointer is followed. Cancelling and stopping only mark entries,
 * since both can happen from inside a running call; the marked ones are removed at the end of a
 * pass.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/callback_boundary.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
std::string who(const Component& c) { return c.attached() ? c.object().path() : std::string("?"); }
}  // namespace

// ---- timed calls -------------------------------------------------------------------

void Scheduler::schedule_invoke(Component& c, std::string_view method, double delay, double rate) {
    if (!c.type() || !c.type()->method(method)) {
        log_error(who(c) + " (" + c.type_name() + "): no method \"" + std::string(method) + "\" to invoke");
        return;
    }
    // A negative, infinite or NaN delay becomes zero, making the call due at the next flush.
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    invokes_.push_back({&c, c.lifetime_token(), std::string(method), time_.time + delay, rate, ++invoke_seq_});
}

void Scheduler::cancel_invokes(Component& c, std::string_view method) {
    // Cleared, not erased: flush_invokes may be in the middle of its list of indices, which an
    // erase would shift.
    for (auto& i : invokes_)
        if (i.component == &c && (method.empty() || i.method == method)) i.component = nullptr;
}

bool Scheduler::is_invoking(const Component& c, std::string_view method) const {
    // The token is checked as well, since a new component could sit at the address of a dead one.
    for (auto& i : invokes_)
        if (i.component == &c && !i.token.expired() && (method.empty() || i.method == method)) return true;
    return false;
}

void Scheduler::flush_invokes() {
    if (invokes_.empty()) return;
    // Only the calls there are now: one scheduled by a call below waits for the next flush.
    const std::size_t n = invokes_.size();
    std::vector<std::size_t> due;
    // The small tolerance keeps rounding in the summed time from delaying a call by a frame.
    for (std::size_t i = 0; i < n; ++i)
        if (invokes_[i].component && invokes_[i].due <= time_.time + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        // Earliest due time first; equal times run in the order they were scheduled.
        if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
        return invokes_[a].seq < invokes_[b].seq;
    });
    for (std::size_t idx : due) {
        Invoke& inv = invokes_[idx];
        Component* c = inv.component;
        // Checked again here because an earlier call in this batch may have cancelled this one or
        // destroyed its component.
        if (!c || inv.token.expired() || c->destroyed()) {
            inv.component = nullptr;
            continue;
        }
        // Copied: the call may schedule more and move the vector.
        const std::string method = inv.method;
        // Updated before the call, as inv may dangle after it and a cancel made inside the call
        // must stick. A repeat runs at most once per flush: due 1.0 with rate 0.5 at time 2.2 runs
        // now, and the missed 1.5 and 2.0 follow in the next two flushes.
        if (inv.rate >= 0)
            inv.due += inv.rate;
        else
            inv.component = nullptr;
        if (const MethodInfo* m = c->type()->method(method)) call(c, m->name.c_str(), [&] { m->call(*c, json()); });
    }
    std::erase_if(invokes_, [](const Invoke& i) { return !i.component || i.token.expired(); });
}

// ---- routines ------------------------------------------------------------------------

std::uint64_t Scheduler::start_routine(Component& c, Routine r) {
    // Zero means "not started"; real ids begin at 1.
    if (!r.valid()) return 0;
    if (!c.attached() || !c.object().active_in_hierarchy() || c.destroyed()) {
        log_warning(who(c) + ": routine not started, object inactive");
        return 0;
    }
    routines_.push_back({&c, c.lifetime_token(), std::move(r), ++routine_seq_, time_.frame_count});
    // The reference survives routines started from within this one, because push_back on a deque
    // does not move existing elements.
    RoutineEntry& e = routines_.back();
    const std::uint64_t id = e.id;
    // Runs to the first wait right away, so the routine may already be finished when its id is
    // returned.
    advance(e);
    return id;
}

void Scheduler::advance(RoutineEntry& e) {
    Component* c = e.component;
    call(c, "routine", [&] { e.routine.resume(); });
    if (e.routine.done()) {
        if (auto err = e.routine.promise().error) {
            e.routine.promise().error = nullptr;
            // The exception kept in the promise is rethrown inside call, so it is handled there
            // with the component known, and not in the resume loop.
            call(c, "routine", [&] { std::rethrow_exception(err); });
        }
        e.dead = true;
        return;
    }
    auto& p = e.routine.promise();
    e.frame_started = time_.frame_count;
    // At time 2.0, a wait of 0.5 gives until = 2.5. A non-finite wait counts as zero and ends in
    // the next frame.
    if (p.wait == Routine::Wait::Seconds) e.until = time_.time + (std::isfinite(p.seconds) ? p.seconds : 0);
}

void Scheduler::resume_routines(Routine::Wait phase) {
    // Routines started during this pass have already run to their first wait, so they are left for
    // a later pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead) continue;
        // An inactive object ends its routines for good; they do not continue when it is shown
        // again. Disabling just the component does not stop them.
        if (e.token.expired() || e.component->destroyed() || !e.component->object().active_in_hierarchy()) {
            e.dead = true;
            continue;
        }
        const auto w = e.routine.promise().wait;
        bool go = false;
        if (phase == Routine::Wait::EndOfFrame) {
            // No frame check is needed: the loop visits each entry once, so a routine that waits
            // for the end of frame again resumes in the next such pass.
            go = (w == Routine::Wait::EndOfFrame);
        } else {
            // Never twice in the frame it last waited in.
            const bool later_frame = time_.frame_count > e.frame_started;
            if (w == Routine::Wait::NextFrame)
                go = later_frame;
            else if (w == Routine::Wait::Seconds)
                go = later_frame && time_.time >= e.until - 1e-9;
        }
        if (go) advance(e);
    }
    if (phase == Routine::Wait::EndOfFrame) {
        while (!routines_.empty() && routines_.front().dead) routines_.pop_front();
        // Popping from the front stops at the first live routine, so one long-lived entry can hold
        // many dead ones behind it. Past 256 entries the live ones are moved to a new deque, in
        // order.
        if (routines_.size() > 256) {
            std::deque<RoutineEntry> live;
            for (auto& e : routines_)
                if (!e.dead) live.push_back(std::move(e));
            routines_.swap(live);
        }
    }
}

void Scheduler::stop_routine(Component& c, std::uint64_t id) {
    // Both must match, so a component cannot stop another's routine by its id. A routine that
    // stops itself still runs on to its next wait.
    for (auto& e : routines_)
        if (e.component == &c && e.id == id) e.dead = true;
}

void Scheduler::stop_routines(Component& c) {
    for (auto& e : routines_)
        if (e.component == &c) e.dead = true;
}

void Scheduler::stop_routines_of(SceneObject& o) {
    for (auto& e : routines_)
        if (!e.dead && !e.token.expired() && &e.component->object() == &o) e.dead = true;
}

void Scheduler::clear() {
    // The id counters are not reset, so ids from before a clear are not handed out again.
    routines_.clear();
    invokes_.clear();
}

}  // namespace engine
