#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_module.h"

namespace ui_test {

// Receives UI bindings and writes what it got into a journal.
class Receiver : public engine::Component {
public:
    static void describe(engine::Describer& d);
    static std::vector<std::string>& journal();
    void Clicked() { journal().push_back(name() + ":click"); }
    void Value(float v);
    void Begin() { journal().push_back(name() + ":begin"); }
    void End() { journal().push_back(name() + ":end"); }
    void Vanish();  // destroys its own object, as a "close" button may
};

inline engine::MethodBinding bind(engine::SceneObject& target, const char* method) {
    engine::MethodBinding b;
    b.target.reset(&target);
    b.target_path = target.path();
    b.component = "UiTestReceiver";
    b.method = method;
    return b;
}

// An engine with input and UI at 1280 x 720 and one canvas.
struct UiWorld : ::testing::Test {
    engine::Engine e;
    engine::input::InputModule& in = e.add_module<engine::input::InputModule>();
    engine::ui::UiModule& ui = e.add_module<engine::ui::UiModule>();
    engine::SceneObject& canvas = make_canvas();

    UiWorld() { Receiver::journal().clear(); }

    engine::SceneObject& make_canvas() {
        auto& c = e.create_object("Canvas");
        c.add_component<engine::ui::Canvas>();
        c.add_component<engine::ui::RectTransform>();
        return c;
    }

    // A rectangle with an image; position and size in reference units, centre anchors.
    engine::SceneObject& box(const std::string& name, engine::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto& o = e.create_object(name, parent ? parent : &canvas);
        auto& rt = o.add_component<engine::ui::RectTransform>();
        rt.anchored_position = pos;
        rt.size_delta = size;
        o.add_component<engine::ui::Image>();
        return o;
    }

    engine::ui::Button& button(const std::string& name, engine::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
        auto& o = box(name, parent, pos, size);
        o.add_component<Receiver>();
        auto& b = o.add_component<engine::ui::Button>();
        b.onClick.push_back(bind(o, "Clicked"));
        return b;
    }

    // Centre anchors put reference (0, 0) at screen (640, 360); y flips.
    static glm::vec2 screen(glm::vec2 ref) { return {640 + ref.x, 360 - ref.y}; }

    void frame() { e.frame(1.0 / 60); }
    void press(int id, glm::vec2 p) { in.pointer_event(id, p.x, p.y, engine::input::PointerPhase::Down); }
    void move(int id, glm::vec2 p) { in.pointer_event(id, p.x, p.y, engine::input::PointerPhase::Move); }
    void release(int id, glm::vec2 p) { in.pointer_event(id, p.x, p.y, engine::input::PointerPhase::Up); }
};

}  // namespace ui_test
