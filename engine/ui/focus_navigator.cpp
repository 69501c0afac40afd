/*
 * Gives a canvas's buttons a focus that keys or a pad can move and press. Each active update
 * gathers the reachable buttons afresh, reads one move, finds the focused button in that list,
 * shifts the focus through pick, places the ring and clicks last. The list holds raw pointers and
 * lives for a single update; between updates focused_ remembers the button. in_use_ keeps the ring
 * hidden until keys or a pad are used, or focus() is called.
 */
#include "engine/ui/focus_navigator.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

namespace key = input::key;
namespace pad = input::pad;

void FocusNavigator::describe(Describer& d) {
    d.field("back_buttons", &FocusNavigator::back_buttons);
    d.field("ring", &FocusNavigator::ring);
    d.field("only_when_frozen", &FocusNavigator::only_when_frozen);
    d.field("start_on_back", &FocusNavigator::start_on_back);
}

// Scores each rect by its centre: distance along the move plus twice the distance across it.
// Moving right from (0, 0), a centre at (100, 0) scores 100 and beats one at (60, 30), which
// scores 60 + 60 = 120. On a tie the lower index wins.
std::optional<std::size_t> FocusNavigator::pick(const std::vector<GuiRect>& rects, std::size_t from, Move move) {
    if (from >= rects.size() || move == Move::None) return std::nullopt;
    auto centre = [](const GuiRect& r) { return glm::vec2(r.x + r.w / 2, r.y + r.h / 2); };
    const glm::vec2 c0 = centre(rects[from]);
    const glm::vec2 dir = move == Move::Up     ? glm::vec2(0, -1)
                          : move == Move::Down ? glm::vec2(0, 1)
                          : move == Move::Left ? glm::vec2(-1, 0)
                                               : glm::vec2(1, 0);
    std::optional<std::size_t> best;
    float best_score = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (i == from) continue;
        const glm::vec2 d = centre(rects[i]) - c0;
        const float along = d.x * dir.x + d.y * dir.y;
        // Rects behind the start, or no more than a pixel ahead, don't count, so buttons level
        // with it can't be reached by moving up or down.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double, so a row or column is followed
        // before a nearer button off to the side.
        const float score = along + 2.0f * across;
        if (score < best_score) best_score = score, best = i;
    }
    return best;
}

std::vector<FocusNavigator::Candidate> FocusNavigator::candidates() const {
    std::vector<Candidate> out;
    auto* m = ui();
    auto* canvas = object().get_component<Canvas>();
    if (!m || !canvas) return out;
    for (auto& el : m->elements()) {
        if (!el.alive() || el.canvas != canvas || !el.object->active_in_hierarchy()) continue;
        auto* b = el.object->get_component<Button>();
        if (!b || !b->enabled() || !b->interactable || el.screen.w <= 0 || el.screen.h <= 0) continue;
        // The hit may be a child of the button, so the walk goes up the parents until it meets the
        // button or runs out.
        SceneObject* hit = m->hit_test({el.screen.x + el.screen.w / 2, el.screen.y + el.screen.h / 2});
        bool reachable = false;
        for (auto* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (&t->object() == el.object) {
                reachable = true;
                break;
            }
        if (reachable) out.push_back({el.object, b, el.screen});
    }
    return out;
}

bool FocusNavigator::is_back(const SceneObject* o) const {
    for (auto& b : back_buttons)
        if (b.get() == o) return true;
    return false;
}

FocusNavigator::Move FocusNavigator::read_move() {
    auto* in = input::input();
    if (!in) return Move::None;
    // At most one move comes out of a frame: later checks overwrite earlier ones, so the d-pad
    // wins over the arrows and a new stick push over both.
    Move m = Move::None;
    // Raw keys: the arrows always move the focus, whatever the player bound them to in flight.
    for (int k : in->keys_pressed_this_frame()) {
        if (k == key::Up) m = Move::Up;
        if (k == key::Down) m = Move::Down;
        if (k == key::Left) m = Move::Left;
        if (k == key::Right) m = Move::Right;
    }
    if (in->gamepad_button_down(pad::DpadUp)) m = Move::Up;
    if (in->gamepad_button_down(pad::DpadDown)) m = Move::Down;
    if (in->gamepad_button_down(pad::DpadLeft)) m = Move::Left;
    if (in->gamepad_button_down(pad::DpadRight)) m = Move::Right;
    // The stick moves one step per push: it has to come back to the centre.
    const float x = in->gamepad_axis_value(pad::LeftX), y = in->gamepad_axis_value(pad::LeftY);
    // Pushing right to 0.7 gives a move; easing to 0.5 keeps the stored direction and gives none;
    // at 0.2 it resets to 0, so the next push counts. Zero can mean centred because Move::None is
    // the first enumerator.
    int dir = 0;
    if (in->gamepad_present() && std::max(std::abs(x), std::abs(y)) > 0.6f)
        dir = std::abs(x) > std::abs(y) ? int(x > 0 ? Move::Right : Move::Left) : int(y > 0 ? Move::Down : Move::Up);
    else if (std::max(std::abs(x), std::abs(y)) > 0.3f)
        dir = stick_dir_;  // between the two thresholds nothing changes
    if (dir != 0 && dir != stick_dir_) m = Move(dir);
    stick_dir_ = dir;
    return m;
}

void FocusNavigator::focus(SceneObject* button) {
    focused_.reset(button);
    in_use_ = true;
}

void FocusNavigator::place_ring(const Candidate* c) {
    SceneObject* r = ring.get();
    if (!r) return;
    if (!c || !in_use_) {
        if (r->active_self()) r->set_active(false);
        return;
    }
    auto* rt = r->get_component<RectTransform>();
    auto* target = c->object->get_component<RectTransform>();
    if (rt && target) {
        const float pad_units = 6.0f;
        // With anchors and pivot at the bottom-left, the target's canvas corner serves directly as
        // position, provided the ring's parent sits unscaled at the canvas origin. A target at
        // (100, 50) sized 200 x 40 gets a ring at (94, 44) sized 212 x 52.
        rt->set_anchors({0, 0}, {0, 0});
        rt->pivot = {0, 0};
        rt->anchored_position = target->canvas_min() - glm::vec2(pad_units);
        rt->size_delta = target->canvas_size() + glm::vec2(2 * pad_units);
    }
    if (!r->active_self()) r->set_active(true);
}

void FocusNavigator::update() {
    auto* in = input::input();
    const bool frozen = engine().time().time_scale == 0.0f;
    const bool was_frozen = was_frozen_;
    was_frozen_ = frozen;
    // Runs before the early return below, so it also notes the key that opens a screen, in a frame
    // where navigation is still off.
    if (in && only_when_frozen && (!in->keys_pressed_this_frame().empty() || !in->gamepad_buttons_pressed().empty()))
        in_use_ = true;  // a screen opened from the keys or a pad shows its focus at once
    if (!in || in->ui_navigation_blocked || (only_when_frozen && !(frozen && was_frozen))) {
        stick_dir_ = 0;
        place_ring(nullptr);
        return;
    }
    auto list = candidates();
    const Move move = read_move();
    bool press = false, back = false;
    for (int k : in->keys_pressed_this_frame()) {
        if (k == key::Return) press = true;
        if (k == key::Escape) back = true;
    }
    press = press || in->gamepad_button_down(pad::ButtonA);
    back = back || in->gamepad_button_down(pad::ButtonB);
    if (move != Move::None || press || back) in_use_ = true;

    // list.size() stands for no focused candidate, as when the focused button has been hidden or
    // covered.
    std::size_t at = list.size();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].object == focused_.get()) at = i;
    if (at == list.size() && !list.empty() && in_use_) {
        // A new screen (or none focused yet): start at its first button in
        // the screen's own order that is not a way back, and let this press
        // only show where the focus is.
        at = 0;
        // If all of them are back buttons, the first one stays chosen.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (start_on_back || !is_back(list[i].object)) {
                at = i;
                break;
            }
        focused_.reset(list[at].object);
        press = false;
    } else if (at < list.size() && move != Move::None) {
        std::vector<GuiRect> rects;
        for (auto& c : list) rects.push_back(c.rect);
        if (auto next = pick(rects, at, move)) {
            at = *next;
            focused_.reset(list[at].object);
        }
    }
    place_ring(at < list.size() ? &list[at] : nullptr);

    // Back comes before press and returns after one click, so a usable back button wins a frame
    // that has both. It has to be active and interactable here, but not frontmost or in the list.
    if (back) {
        for (auto& b : back_buttons)
            if (auto* o = b.get(); o && o->active_in_hierarchy())
                if (auto* button = o->get_component<Button>(); button && button->interactable) {
                    button->click();
                    return;
                }
    }
    if (press && at < list.size()) list[at].button->click();
}

// The focus and in_use_ are kept, so the ring can come back on the same button once updates
// resume.
void FocusNavigator::on_disable() { place_ring(nullptr); }

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::FocusNavigator, "FocusNavigator")
