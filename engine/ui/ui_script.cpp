#include "engine/ui/ui_script.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine::ui {

namespace {

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::nullptr_t refuse(const char* what, std::string_view path, std::string_view why) {
    log_warning(std::string(what) + " " + in_quotes(path) + " ignored: " + std::string(why));
    return nullptr;
}

SceneObject* resolve(Engine& engine, std::string_view path, const char* what) {
    if (SceneObject* o = engine.find(path)) return o;
    return refuse(what, path, engine.find_any(path) ? "the object is not active" : "no such object");
}

// The control of type C on the object when it can take an action now;
// otherwise null, with a line saying why. `type` and `noun` name the control
// in that line ("no Button on it", "the button is not interactable").
template <class C>
C* ready_control(SceneObject& o, const char* what, const char* type, const char* noun) {
    const std::string path = o.path();
    if (o.destroyed() || !o.active_in_hierarchy()) return refuse(what, path, "the object is not active");
    auto* c = o.get_component<C>();
    if (!c) return refuse(what, path, std::string("no ") + type + " on it");
    if (!c->enabled() || !c->interactable)
        return refuse(what, path, std::string("the ") + noun + " is not interactable");
    return c;
}

}  // namespace

bool click(SceneObject& o) {
    auto* b = ready_control<Button>(o, "click", "Button", "button");
    if (!b) return false;
    b->click();
    return true;
}

bool click(Engine& engine, std::string_view path) {
    SceneObject* o = resolve(engine, path, "click");
    return o && click(*o);
}

bool set_slider(SceneObject& o, float value) {
    auto* s = ready_control<Slider>(o, "slider", "Slider", "slider");
    if (!s) return false;
    if (!std::isfinite(value)) {
        refuse("slider", o.path(), "the value is not a number");
        return false;
    }
    s->drag_to(value);
    return true;
}

bool set_slider(Engine& engine, std::string_view path, float value) {
    SceneObject* o = resolve(engine, path, "slider");
    return o && set_slider(*o, value);
}

}  // namespace engine::ui
