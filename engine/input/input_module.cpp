/*
 * Collects device events in a locked queue and turns them, once per frame, into the state that the
 * key, axis, pedal, pointer and tilt queries read. begin_frame first records what was held, then
 * applies the queued events, and finally derives the gamepad's key codes and the tilt. Queries
 * merge that state with on-screen controls, which may change in the middle of a frame. Keyboard
 * state is stored by physical key, while gamepad and on-screen keys are stored by game code, so
 * action lookups translate the code for the keyboard alone.
 */
#include "engine/input/input_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine::input {

InputModule::InputModule() {
    // The first list pulls the axis negative, the second positive. These are game codes, so axis()
    // follows the player's rebinding of them.
    axis_keys_["Horizontal"] = {{key::A, key::Left}, {key::D, key::Right}};
    axis_keys_["Vertical"] = {{key::S, key::Down}, {key::W, key::Up}};
    // This mapping sits beside the action map and holds in every group: Back produces the Escape
    // code whatever button the pause action is bound to.
    pad_key_map_ = {{pad::ButtonBack, key::Escape}};
}

InputModule::~InputModule() = default;

void InputModule::attach(Engine& e) { engine_ = &e; }

// Events wait here until begin_frame takes them, so the state that queries read doesn't change
// when an event arrives.
void InputModule::push(Event e) {
    std::lock_guard lock(queue_mutex_);
    queue_.push_back(e);
}

void InputModule::key_event(int code, bool down) { push({Event::Key, code, 0, 0, 0, down}); }

void InputModule::pointer_event(int id, float x, float y, PointerPhase phase) {
    auto kind = phase == PointerPhase::Down   ? Event::PointerDown
                : phase == PointerPhase::Move ? Event::PointerMove
                                              : Event::PointerUp;
    // A NaN or infinite coordinate drops the event, because the positions are later used in
    // arithmetic such as the mouse tilt.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    push({kind, id, 0, x, y, false});
}

void InputModule::pointer_cancel_all() { push({Event::CancelAll}); }
void InputModule::release_all() { push({Event::ReleaseAll}); }

void InputModule::gamepad_connected(int p, bool connected) { push({Event::PadConnected, p, 0, 0, 0, connected}); }

void InputModule::gamepad_axis(int p, int axis, float value) {
    if (!std::isfinite(value)) return;
    push({Event::PadAxis, p, axis, value, 0, false});
}

void InputModule::gamepad_button(int p, int button, bool down) { push({Event::PadButton, p, button, 0, 0, down}); }

// The two *_down_now sets hold what went down in this batch. A release that finds its key or
// pointer there goes to `deferred` and is applied first in the next frame, when the sets start
// empty.
void InputModule::apply(const Event& e, std::unordered_set<int>& keys_down_now,
                        std::unordered_set<int>& pointers_down_now, std::vector<Event>& deferred) {
    switch (e.kind) {
        case Event::Key:
            if (e.down) {
                // A repeated down event for a key already held fails this insert and so does not
                // count as a new press.
                if (keys_.insert(e.a).second) {
                    keys_down_.insert(e.a);
                    keys_pressed_order_.push_back(e.a);
                }
                keys_down_now.insert(e.a);
            } else if (keys_down_now.count(e.a)) {
                // Pressed and released between two frames: it still counts as held for one frame.
                deferred.push_back(e);
            } else if (keys_.erase(e.a)) {
                keys_up_.insert(e.a);
            }
            break;
        case Event::PointerDown: {
            auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.id == e.a; });
            if (it == pointers_.end()) {
                pointers_.push_back({});
                // push_back may move the storage, so the iterator is taken again.
                it = pointers_.end() - 1;
            }
            it->id = e.a;
            // Moves change position alone, so press_position keeps the point where the press
            // began.
            it->position = it->press_position = {e.x, e.y};
            it->held = true;
            it->pressed_this_frame = true;
            pointers_down_now.insert(e.a);
            if (e.a == kMousePointer) mouse_position_ = {e.x, e.y};
            break;
        }
        case Event::PointerMove: {
            if (e.a == kMousePointer) mouse_position_ = {e.x, e.y};
            for (auto& p : pointers_)
                if (p.id == e.a) p.position = {e.x, e.y};
            break;
        }
        case Event::PointerUp: {
            if (pointers_down_now.count(e.a)) {
                deferred.push_back(e);
                break;
            }
            if (e.a == kMousePointer) mouse_position_ = {e.x, e.y};
            for (auto& p : pointers_)
                if (p.id == e.a && p.held) {
                    p.position = {e.x, e.y};
                    // The entry stays in the list with held = false so this frame can see the
                    // release; the next begin_frame removes it.
                    p.held = false;
                    p.released_this_frame = true;
                }
            break;
        }
        case Event::CancelAll:
            // Held pointers disappear without a release: the UI layer sees them
            // vanish and cancels whatever they were holding.
            pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](auto& p) { return p.held; }),
                            pointers_.end());
            // The pointers these releases belong to are gone. Deferred key releases stay, as
            // cancelling pointers does not touch the keyboard.
            deferred.erase(
                std::remove_if(deferred.begin(), deferred.end(), [](auto& d) { return d.kind == Event::PointerUp; }),
                deferred.end());
            break;
        case Event::ReleaseAll:
            // Keys are reported as released before the set is emptied, so key_up still fires for
            // them. Pointers, by contrast, vanish without a release, and pads go neutral but stay
            // connected.
            for (int k : keys_) keys_up_.insert(k);
            keys_.clear();
            for (auto& p : pads_) {
                p.buttons.fill(false);
                p.axes.fill(0);
            }
            deferred.clear();
            pointers_.clear();
            break;
        case Event::PadConnected:
            if (e.a >= 0 && e.a < int(pads_.size())) {
                pads_[std::size_t(e.a)].connected = e.down;
                // A fresh Pad drops the buttons and axes of the unplugged device, so nothing stays
                // held after it leaves.
                if (!e.down) pads_[std::size_t(e.a)] = Pad{};
            }
            break;
        case Event::PadAxis:
            if (e.a >= 0 && e.a < int(pads_.size()) && e.b >= 0 && e.b < pad::AxisCount)
                pads_[std::size_t(e.a)].axes[std::size_t(e.b)] = std::clamp(e.x, -1.0f, 1.0f);
            break;
        case Event::PadButton:
            if (e.a >= 0 && e.a < int(pads_.size()) && e.b >= 0 && e.b < pad::ButtonCount)
                pads_[std::size_t(e.a)].buttons[std::size_t(e.b)] = e.down;
            break;
    }
}

void InputModule::begin_frame(float unscaled_delta) {
    ++frame_;
    // Must run before any event is applied and before pad_keys_ is rebuilt, since key_down and
    // key_up compare against this snapshot.
    snapshot_held();
    keys_down_.clear();
    keys_up_.clear();
    keys_pressed_order_.clear();
    if (auto* p = active_pad())
        buttons_last_frame_ = p->buttons;
    else
        buttons_last_frame_.fill(false);
    // Pointers released last frame leave now; the rest start a fresh frame.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](auto& p) { return !p.held; }),
                    pointers_.end());
    // A pointer tapped within one frame shows as pressed in frame 1, is released by the deferred
    // event in frame 2, and leaves the list in frame 3.
    for (auto& p : pointers_) p.pressed_this_frame = p.released_this_frame = false;

    std::vector<Event> events;
    {
        // The lock covers just the swap, so threads that push events don't wait while the batch is
        // applied.
        std::lock_guard lock(queue_mutex_);
        events.swap(queue_);
    }
    std::vector<Event> batch;
    // deferred_ is emptied into the batch because apply appends to it during the loop. Last
    // frame's releases go ahead of the new events to keep the order in which they happened.
    batch.swap(deferred_);
    batch.insert(batch.end(), events.begin(), events.end());
    std::unordered_set<int> keys_down_now, pointers_down_now;
    for (auto& e : batch) apply(e, keys_down_now, pointers_down_now, deferred_);

    // Rebuilt from the buttons held now, through the direct mapping and then the action map for
    // the current group. ButtonA with default bindings adds Space; ButtonB adds C in the
    // helicopter and nothing at the wheel.
    pad_keys_.clear();
    if (auto* p = active_pad()) {
        for (auto [button, code] : pad_key_map_)
            if (button >= 0 && button < pad::ButtonCount && p->buttons[std::size_t(button)]) pad_keys_.insert(code);
        for (int b = 0; b < pad::ButtonCount; ++b)
            if (p->buttons[std::size_t(b)])
                for (int code : action_map_.codes_for_button(b, group_)) pad_keys_.insert(code);
    }

    // Runs last because it reads the keys and mouse position the batch has just updated.
    update_tilt(unscaled_delta);
}

void InputModule::end_frame() {}

void InputModule::snapshot_held() {
    // On-screen keys change at any point of a frame (UI pass, game code), so
    // "went down this frame" compares with how things stood when it began.
    keyboard_last_frame_ = keys_;
    // Kept apart from keyboard_last_frame_ because these are game codes, while the keyboard set
    // holds physical keys. pad_keys_ still has the previous frame's contents at this point.
    held_last_frame_.clear();
    for (int k : pad_keys_) held_last_frame_.insert(k);
    prune_virtual();
    for (auto& [o, v] : virtual_)
        for (int k : v.input.keys) held_last_frame_.insert(k);
}

void InputModule::scene_unloading() {
    // The outgoing scene's controls let go in their disable callbacks;
    // controls kept across the load keep what they hold.
}

// ---- keys ---------------------------------------------------------------------

void InputModule::prune_virtual() const {
    // Drops controls whose owner no longer exists, so a destroyed control can't hold a key down.
    // The readers of virtual_ call this first, and erase returns the next entry, so the loop
    // neither skips nor reuses one.
    for (auto it = virtual_.begin(); it != virtual_.end();)
        it = it->second.token.expired() ? virtual_.erase(it) : std::next(it);
}

bool InputModule::virtual_key(int code) const {
    prune_virtual();
    for (auto& [o, v] : virtual_)
        if (std::find(v.input.keys.begin(), v.input.keys.end(), code) != v.input.keys.end()) return true;
    return false;
}

int InputModule::physical(int code) const { return action_map_.physical_key(code, group_); }

// With heli.forward moved from W to Up, asking for W in the helicopter looks for Up on the
// keyboard but still for W among gamepad and on-screen keys.
bool InputModule::combined_held(int code) const {
    return keys_.count(physical(code)) || pad_keys_.count(code) || virtual_key(code);
}

bool InputModule::held_at_frame_start(int code) const {
    return keyboard_last_frame_.count(physical(code)) || held_last_frame_.count(code);
}

bool InputModule::key_held(int code) const { return combined_held(code); }
// Takes a physical key and bypasses the action map, the gamepad and the on-screen controls.
bool InputModule::keyboard_held(int code) const { return keys_.count(code) > 0; }

// A keyboard press counts even if another source already held the code. The comparison with the
// frame's start covers gamepad and on-screen keys, so a control that sets its key mid-frame reads
// as down until the next begin_frame.
bool InputModule::key_down(int code) const {
    if (keys_down_.count(physical(code))) return true;
    return combined_held(code) && !held_at_frame_start(code);
}

// Fires once no source holds the code any more: letting go of the keyboard key while a gamepad
// button still holds it reports nothing.
bool InputModule::key_up(int code) const {
    const bool held = combined_held(code);
    if (keys_up_.count(physical(code)) && !held) return true;
    return !held && held_at_frame_start(code);
}

// ---- axes ---------------------------------------------------------------------

namespace {
// Compares size and keeps the sign, so -0.8 replaces 0.5. On a tie the earlier value stays.
void stronger(float& best, float v) {
    if (std::abs(v) > std::abs(best)) best = v;
}
}  // namespace

// Sources compete rather than add up: with A held and the stick at 0.4, the result is -1. An
// unknown name that no source supplies gives 0.
float InputModule::axis(std::string_view name) const {
    float best = 0;
    if (auto it = axis_keys_.find(name); it != axis_keys_.end()) {
        bool neg = std::any_of(it->second.negative.begin(), it->second.negative.end(),
                               [&](int k) { return keys_.count(physical(k)) > 0; });
        bool pos = std::any_of(it->second.positive.begin(), it->second.positive.end(),
                               [&](int k) { return keys_.count(physical(k)) > 0; });
        // Opposite keys held together cancel to 0, which leaves the axis to the other sources.
        stronger(best, float(pos) - float(neg));
    }
    if (auto* p = active_pad()) {
        float v = 0;
        if (name == "Horizontal") v = p->axes[pad::LeftX];
        // The stick's Y sign is flipped so that positive matches the W and Up side of the keyboard
        // axis.
        if (name == "Vertical") v = -p->axes[pad::LeftY];
        // The dead zone cuts but does not rescale: a value just above it passes through unchanged.
        if (std::abs(v) > stick_dead_zone) stronger(best, v);
    }
    prune_virtual();
    for (auto& [o, v] : virtual_)
        for (auto& [n, val] : v.input.axes)
            if (n == name) stronger(best, val);
    // An override takes part like any other source: 0.3 loses to a held D, which gives 1.
    if (auto it = axis_overrides_.find(name); it != axis_overrides_.end()) stronger(best, it->second);
    return std::clamp(best, -1.0f, 1.0f);
}

void InputModule::set_axis_override(std::string_view name, float value) {
    if (!std::isfinite(value)) value = 0;
    axis_overrides_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void InputModule::clear_axis_overrides() { axis_overrides_.clear(); }

void InputModule::set_keyboard_axis(std::string_view name, std::vector<int> negative, std::vector<int> positive) {
    axis_keys_[std::string(name)] = {std::move(negative), std::move(positive)};
}

// ---- pedals -------------------------------------------------------------------

float InputModule::pedal(std::string_view name) const {
    // Starting at 0 and taking the maximum means negative values have no effect. Keyboard keys are
    // not consulted here; triggers, on-screen pedals and overrides are.
    float best = 0;
    if (auto* p = active_pad()) {
        if (name == "Throttle") best = std::max(best, p->axes[pad::TriggerRight]);
        if (name == "Brake") best = std::max(best, p->axes[pad::TriggerLeft]);
    }
    prune_virtual();
    for (auto& [o, v] : virtual_)
        for (auto& [n, val] : v.input.pedals)
            if (n == name) best = std::max(best, val);
    if (auto it = pedal_overrides_.find(name); it != pedal_overrides_.end()) best = std::max(best, it->second);
    return std::clamp(best, 0.0f, 1.0f);
}

void InputModule::set_pedal_override(std::string_view name, float value) {
    if (!std::isfinite(value)) value = 0;
    pedal_overrides_[std::string(name)] = std::clamp(value, 0.0f, 1.0f);
}

// ---- pointers, gamepad --------------------------------------------------------------

const Pointer* InputModule::pointer(int id) const {
    // The result points into pointers_, which begin_frame edits, so it must not be kept across
    // frames.
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// The lowest connected slot wins, and the merged queries ignore pads in later slots.
const InputModule::Pad* InputModule::active_pad() const {
    for (auto& p : pads_)
        if (p.connected) return &p;
    return nullptr;
}

bool InputModule::gamepad_present() const { return active_pad() != nullptr; }

float InputModule::gamepad_axis_value(int a) const {
    const Pad* p = active_pad();
    // Axis events are stored even for a slot not marked connected, so slot 0 is still readable
    // when no pad is present.
    if (!p) p = &pads_[0];
    return (a >= 0 && a < pad::AxisCount) ? p->axes[std::size_t(a)] : 0.0f;
}

bool InputModule::gamepad_button_held(int b) const {
    const Pad* p = active_pad();
    if (!p) p = &pads_[0];
    return (b >= 0 && b < pad::ButtonCount) && p->buttons[std::size_t(b)];
}

bool InputModule::gamepad_button_down(int b) const {
    const Pad* p = active_pad();
    // Unlike gamepad_button_held, this has no fallback to slot 0: the edge test needs a connected
    // pad.
    if (!p || b < 0 || b >= pad::ButtonCount) return false;
    return p->buttons[std::size_t(b)] && !buttons_last_frame_[std::size_t(b)];
}

std::vector<int> InputModule::gamepad_buttons_pressed() const {
    std::vector<int> out;
    for (int b = 0; b < pad::ButtonCount; ++b)
        if (gamepad_button_down(b)) out.push_back(b);
    return out;
}

void InputModule::map_gamepad_button(int button, int key_code) {
    // Key code 0 removes the mapping. Either change shows in the key queries after the next
    // begin_frame, where pad_keys_ is rebuilt.
    if (key_code == 0)
        pad_key_map_.erase(button);
    else
        pad_key_map_[button] = key_code;
}

InputModule::PadState InputModule::pad_state(int slot) const {
    if (slot < 0 || slot >= kPadSlots) return {};
    const Pad& p = pads_[std::size_t(slot)];
    return {p.connected, p.axes, p.buttons};
}

std::vector<int> InputModule::keys_held_now() const {
    std::vector<int> out(keys_.begin(), keys_.end());
    // Sorting gives callers a stable order that doesn't depend on how the set stores its keys.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- tilt ---------------------------------------------------------------------

void InputModule::set_accelerometer_source(std::function<std::optional<glm::vec3>()> source) {
    accelerometer_ = std::move(source);
}

void InputModule::set_tilt_override(std::optional<float> x) {
    // A non-finite value becomes level, while nullopt removes the override and hands control back
    // to the device or the emulation.
    if (x && !std::isfinite(*x)) x = 0.0f;
    tilt_override_ = x;
}

void InputModule::update_tilt(float dt) {
    // A bad or negative frame time counts as zero, so the emulated lean stays put instead of
    // jumping.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Leaning the emulated device: toward the held side, back to level when none.
    bool left = keys_.count(key::Left) || keys_.count(key::A);
    bool right = keys_.count(key::Right) || keys_.count(key::D);
    float target = float(right) - float(left);
    // The lean moves by at most this much per frame, and min/max stop it exactly on the target. If
    // the rate were 2 per second, a 0.1 s frame would move it from 0 to 0.2. It advances even
    // while another tilt source is in use.
    float stepv = tilt_keys_rate * dt;
    if (tilt_keys_ < target)
        tilt_keys_ = std::min(target, tilt_keys_ + stepv);
    else
        tilt_keys_ = std::max(target, tilt_keys_ - stepv);

    // Sideways lean from -1 to 1, taken from the override first, then the device, then the
    // emulation. A lean of 0.6 ends as (0.6, 0, -0.8), which has length 1.
    float x = 0;
    if (tilt_override_) {
        x = std::clamp(*tilt_override_, -1.0f, 1.0f);
    } else {
        std::optional<glm::vec3> device;
        if (accelerometer_) device = accelerometer_();
        if (device && std::isfinite(device->x) && std::isfinite(device->y) && std::isfinite(device->z)) {
            // A finite device reading is stored as it came, skipping the emulation and the
            // unit-length step below.
            acceleration_ = *device;
            return;
        }
        switch (tilt_mode_) {
            case TiltEmulation::Keys:
                x = tilt_keys_;
                break;
            case TiltEmulation::Mouse:
                // Maps the screen's width to -1..1: on a screen 800 wide, x = 600 gives 0.5. A
                // width of 0 would divide by zero, so the tilt stays level instead.
                if (screen_size_.x > 0) x = std::clamp(mouse_position_.x / screen_size_.x * 2.0f - 1.0f, -1.0f, 1.0f);
                break;
            case TiltEmulation::Off:
                break;
        }
    }
    // Keep the vector about 1 g long, as a real device held in the hands.
    acceleration_ = {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}

// ---- on-screen controls -------------------------------------------------------------

void InputModule::set_virtual(const Object& owner, VirtualInput in) {
    // Each call replaces everything this owner held before. The key is just an address, so the
    // token is renewed too; otherwise an entry left by an earlier object at that address could
    // expire under its new owner.
    auto& e = virtual_[&owner];
    e.token = owner.lifetime_token();
    e.input = std::move(in);
}

void InputModule::clear_virtual(const Object& owner) { virtual_.erase(&owner); }

// ---- free functions -----------------------------------------------------------------

InputModule* input() {
    // Gives null when there is no current engine, and the wrappers below then answer with a
    // neutral value, so callers need no check of their own.
    Engine* e = Engine::current_or_null();
    return e ? e->module<InputModule>() : nullptr;
}

float axis(std::string_view name) {
    auto* m = input();
    return m ? m->axis(name) : 0.0f;
}

bool key_held(int code) {
    auto* m = input();
    return m && m->key_held(code);
}

bool key_down(int code) {
    auto* m = input();
    return m && m->key_down(code);
}

float pedal(std::string_view name) {
    auto* m = input();
    return m ? m->pedal(name) : 0.0f;
}

}  // namespace engine::input
