/*
 * Lets the engine run game code as coroutines it resumes itself. Routine owns the coroutine frame,
 * and the small awaitables only write a wait request into its promise before suspending. After
 * each resume() the caller reads promise() to learn what the routine waits for, and calls resume()
 * again when that has come about; no timing is done here.
 */
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// A delayed routine: a C++20 coroutine that the engine resumes. It runs
// synchronously until its first co_await, like a start-up call would.
//
//   engine::Routine Blink() { co_await engine::wait_seconds(1); show(); }
//   start_routine(Blink());
class Routine {
public:
    enum class Wait { None, Seconds, NextFrame, EndOfFrame, Done };
    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;      // scaled time to resume at (Seconds)
        double seconds = 0;    // requested duration, converted by the scheduler
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Creating a routine runs none of its body; the first resume() starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() and the stored error can
        // still be read. The frame goes only when destroy() runs.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { wait = Wait::Done; }
        // An exception never leaves resume(); it waits in `error`, to be looked at once resume()
        // returns false.
        void unhandled_exception() { error = std::current_exception(); wait = Wait::Done; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    promise_type& promise() { return h_.promise(); }
    // Resumes once; returns false when the routine has finished.
    bool resume() {
        if (!h_ || h_.done()) return false;
        // Cleared first, so a request from the previous suspension can't be taken for a new one.
        h_.promise().wait = Wait::None;
        h_.resume();
        return !h_.done();
    }
    // The caller now owns the frame and must destroy the handle itself.
    Handle release() { return std::exchange(h_, {}); }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::NextFrame; }
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double s) { return {s}; }
inline WaitNextFrame next_frame() { return {}; }
inline WaitEndOfFrame end_of_frame() { return {}; }

}  // namespace engine
