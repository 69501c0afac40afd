#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Component;
class SceneObject;

// Timed calls and delayed routines of components, on the scaled clock it is
// given. It knows nothing of the frame: the frame loop calls flush_invokes()
// and resume_routines() at their places (steps 6 and 9), and a test can do
// the same with a clock of its own.
//
// A timed call runs a registered method by name when its due time has come;
// calls due in the same flush run in due-time order, then in the order they
// were made, and a call made during a flush runs at the next one. Timed calls
// die with their component. A routine is resumed once its wait is over: a
// number of seconds, the next frame, or the end of this frame; it stops when
// its object is deactivated or destroyed. Exceptions from either are logged
// through the callback boundary and end only that call or routine.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- timed calls -------------------------------------------------------------
    // rate < 0: once; else repeated every `rate` seconds after the first.
    void schedule_invoke(Component& c, std::string_view method, double delay, double rate);
    void cancel_invokes(Component& c, std::string_view method);  // "" = all of them
    bool is_invoking(const Component& c, std::string_view method) const;
    void flush_invokes();

    // ---- routines ------------------------------------------------------------------
    // Runs the routine up to its first wait at once; 0 when it did not start
    // (invalid, or the component's object is inactive).
    std::uint64_t start_routine(Component& c, Routine r);
    void stop_routine(Component& c, std::uint64_t id);
    void stop_routines(Component& c);
    void stop_routines_of(SceneObject& o);
    // Seconds: routines waiting for time or the next frame; EndOfFrame: those
    // waiting for the end of this frame.
    void resume_routines(Routine::Wait phase);

    // Everything pending dropped (engine teardown).
    void clear();

private:
    struct Invoke {
        Component* component;  // null: cancelled or done
        std::weak_ptr<void> token;
        std::string method;
        double due;
        double rate;  // < 0: once
        std::uint64_t seq;
    };
    struct RoutineEntry {
        Component* component;
        std::weak_ptr<void> token;
        Routine routine;
        std::uint64_t id;
        std::uint64_t frame_started;
        double until = 0;
        bool dead = false;
    };
    void advance(RoutineEntry& e);

    const Time& time_;
    std::vector<Invoke> invokes_;
    std::uint64_t invoke_seq_ = 0;
    std::deque<RoutineEntry> routines_;  // grows only during a frame, so entries stay put
    std::uint64_t routine_seq_ = 0;
};

}  // namespace engine
