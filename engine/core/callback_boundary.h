#pragma once
#include <exception>

namespace engine {

class Component;

// Writes "<object path> (<type>) <what>: <message>" to the error log; a null
// component is reported as "engine".
void report_callback_error(const Component* c, const char* what, const char* message);

// The one boundary every engine callback runs behind: an exception thrown by
// game code (a missing reference, say) is logged with the object and
// component name and swallowed, so that the rest of the frame goes on. `what`
// names the callback in the log line.
template <class F>
void call(const Component* c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_callback_error(c, what, e.what());
    } catch (...) {
        report_callback_error(c, what, "unknown exception");
    }
}

}  // namespace engine
