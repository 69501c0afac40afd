#include "engine/ui/ui_script.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine::ui {

namespace {

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

SceneObject* resolve(Engine& engine, std::string_view path, const char* what) {
    if (SceneObject* o = engine.find(path)) return o;
    if (engine.find_any(path))
        log_warning(std::string(what) + " " + in_quotes(path) + " ignored: the object is not active");
    else
        log_warning(std::string(what) + " " + in_quotes(path) + " ignored: no such object");
    return nullptr;
}

}  // namespace

bool click(SceneObject& o) {
    const std::string path = o.path();
    if (o.destroyed() || !o.active_in_hierarchy()) {
        log_warning("click " + in_quotes(path) + " ignored: the object is not active");
        return false;
    }
    auto* b = o.get_component<Button>();
    if (!b) {
        log_warning("click " + in_quotes(path) + " ignored: no Button on it");
        return false;
    }
    if (!b->enabled() || !b->interactable) {
        log_warning("click " + in_quotes(path) + " ignored: the button is not interactable");
        return false;
    }
    b->click();
    return true;
}

bool click(Engine& engine, std::string_view path) {
    SceneObject* o = resolve(engine, path, "click");
    return o && click(*o);
}

bool set_slider(SceneObject& o, float value) {
    const std::string path = o.path();
    if (o.destroyed() || !o.active_in_hierarchy()) {
        log_warning("slider " + in_quotes(path) + " ignored: the object is not active");
        return false;
    }
    auto* s = o.get_component<Slider>();
    if (!s) {
        log_warning("slider " + in_quotes(path) + " ignored: no Slider on it");
        return false;
    }
    if (!s->enabled() || !s->interactable) {
        log_warning("slider " + in_quotes(path) + " ignored: the slider is not interactable");
        return false;
    }
    if (!std::isfinite(value)) {
        log_warning("slider " + in_quotes(path) + " ignored: the value is not a number");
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
