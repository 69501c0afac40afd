#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/gui.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"

namespace engine {
class Component;
class Engine;
class SceneObject;
}  // namespace engine

namespace engine::input {
class InputModule;
class PointerHandler;
}  // namespace engine::input

namespace engine::ui {

class Canvas;
class RectTransform;

// One laid-out UI element, in draw order (back to front).
struct UiElement {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for an object without one (it fills its parent)
    Canvas* canvas = nullptr;
    GuiRect screen;             // screen pixels, origin top-left
    float scale = 1;            // screen pixels per reference unit at this element
    float rotation = 0;         // degrees clockwise, accumulated
    std::weak_ptr<void> token;  // the object's: expired once it is destroyed
    bool alive() const { return !token.expired(); }
};

// The UI pass. In begin_frame (after the input module, so add it after
// InputModule) it lays out every active canvas for the screen size and
// routes pointer presses to the UI controls: hit-testing goes front to back
// (later canvases, later siblings and deeper children on top); only active
// raycast-target graphics are hit; the nearest PointerHandler on the hit
// object or its ancestors gets the press and keeps the pointer until
// release. A hit on a graphic with no handler swallows the press.
//
// The renderer calls layout_now() before drawing (so changes made during
// the frame show) and draws elements() in order. The element list holds raw
// pointers valid until the end of the frame (check alive() after that).
//
// Wiring (done by whoever builds the Engine): add InputModule first, then
// UiModule; give the UI the real screen size with set_screen_size_source()
// (the device's window size), else it lays out for 1280 x 720.
class UiModule : public EngineModule {
public:
    UiModule();
    ~UiModule() override;

    void attach(Engine& e) override;
    void begin_frame(float unscaled_delta) override;
    void scene_unloading() override;

    // Screen size in pixels: from the source when set (the device's screen),
    // else the fixed size (1280 x 720 by default).
    void set_screen_size(glm::vec2 size) { screen_size_ = size; }
    void set_screen_size_source(std::function<glm::vec2()> source) { screen_source_ = std::move(source); }
    glm::vec2 screen_size() const;

    // The player's UI scale (1 = as designed), clamped to 0.8..1.5; elements
    // with a UiScaled component follow it.
    static constexpr float kMinUiScale = 0.8f;
    static constexpr float kMaxUiScale = 1.5f;
    void set_ui_scale(float factor) {
        ui_scale_ = std::isfinite(factor) ? std::clamp(factor, kMinUiScale, kMaxUiScale) : 1.0f;
    }
    float ui_scale() const { return ui_scale_; }

    void layout_now();
    const std::vector<UiElement>& elements() const { return elements_; }

    // Frontmost raycast-target object under a screen point, or null.
    SceneObject* hit_test(glm::vec2 screen_point) const;
    // True while the pointer is owned by a UI control or over a raycast target.
    bool pointer_over_ui(int pointer_id) const;

    // Ends every press without acting (scene unloading, tests).
    void cancel_all_presses();

private:
    struct Owner {
        std::weak_ptr<void> token;  // the component's: expired once it is destroyed
        Component* component = nullptr;
        input::PointerHandler* handler = nullptr;
        SceneObject* object = nullptr;  // the handler's object
    };
    void layout_tree(SceneObject& o, Canvas& canvas, glm::vec2 parent_min, glm::vec2 parent_size, glm::vec2 to_canvas,
                     glm::vec2 origin, float rotation);
    bool route_pointers();  // true when any control was told something
    std::optional<Owner> find_handler(SceneObject* hit) const;

    Engine* engine_ = nullptr;
    glm::vec2 screen_size_{1280.0f, 720.0f};
    std::function<glm::vec2()> screen_source_;
    std::vector<UiElement> elements_;
    std::unordered_map<int, Owner> owners_;  // pointer id -> control
    std::uint64_t last_input_frame_ = 0;
    float ui_scale_ = 1.0f;
};

UiModule* ui();

}  // namespace engine::ui
