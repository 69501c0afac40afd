#pragma once
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/input/action_map.h"
#include "engine/input/key_codes.h"

namespace engine {
class Engine;
}

namespace engine::input {

enum class PointerPhase { Down, Move, Up };

// Mouse (id kMousePointer) or one finger of a touch screen.
inline constexpr int kMousePointer = 0;
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin top-left
    glm::vec2 press_position{0.0f};
    bool held = false;
    bool pressed_this_frame = false;
    bool released_this_frame = false;
};

// How tilt is produced when no accelerometer is present.
enum class TiltEmulation {
    Keys,   // Left/Right arrows (and A/D) lean the device while held, springing back
    Mouse,  // mouse x across the window: left edge -1, centre 0, right edge +1
    Off
};

// What one on-screen control contributes while it is held. Controls call
// InputModule::set_virtual() when their state changes and clear_virtual()
// when released or disabled; a destroyed control stops counting by itself.
struct VirtualInput {
    std::vector<int> keys;                              // key codes held
    std::vector<std::pair<std::string, float>> axes;    // axis name -> value in -1..1
    std::vector<std::pair<std::string, float>> pedals;  // pedal name -> value in 0..1
};

// The touch-input layer. Drivers feed events (any thread); begin_frame()
// turns the queue into this frame's state. Queries combine the keyboard,
// the gamepad, the input script and the on-screen controls.
//
// Axes "Horizontal" and "Vertical" are in -1..1 (right and up positive);
// of all sources the one with the largest magnitude wins.
class InputModule : public EngineModule {
public:
    InputModule();
    ~InputModule() override;

    void attach(Engine& e) override;
    void begin_frame(float unscaled_delta) override;
    void end_frame() override;
    void scene_unloading() override;

    // ---- events (drivers) -------------------------------------------------------
    void key_event(int code, bool down);
    void pointer_event(int id, float x, float y, PointerPhase phase);
    // The pointer left the window or focus was lost: every press ends.
    void pointer_cancel_all();
    void gamepad_connected(int pad, bool connected);
    // value: sticks -1..1 (SDL orientation, y down), triggers 0..1.
    void gamepad_axis(int pad, int axis, float value);
    void gamepad_button(int pad, int button, bool down);
    // Drops all held keys, buttons and pointers (focus lost).
    void release_all();

    // ---- keys -------------------------------------------------------------------
    bool key_held(int code) const;       // a keyboard key, or an on-screen control emulating it
    bool key_down(int code) const;       // went down this frame
    bool key_up(int code) const;         // went up this frame
    bool keyboard_held(int code) const;  // the physical keyboard only, no action map
    // Physical keys that went down this frame, in the order they arrived
    // (the key page listens for the player's new key with it).
    const std::vector<int>& keys_pressed_this_frame() const { return keys_pressed_order_; }

    // ---- actions --------------------------------------------------------------------
    // Game code asks for key codes; the map turns each code that names an
    // action into the key and button the player chose for it.
    ActionMap& action_map() { return action_map_; }
    const ActionMap& action_map() const { return action_map_; }
    void set_action_group(ActionGroup g) { group_ = g; }
    // On-screen buttons that allow it latch on a press instead of acting
    // while held (the player's choice).
    bool toggle_controls = false;
    // Set while a screen listens for a key of its own (the key page), so
    // menu navigation leaves that key alone.
    bool ui_navigation_blocked = false;
    ActionGroup action_group() const { return group_; }

    // ---- axes -------------------------------------------------------------------
    float axis(std::string_view name) const;
    // The input script's value for an axis, held until changed (0 = no effect).
    void set_axis_override(std::string_view name, float value);
    void clear_axis_overrides();
    // Keyboard keys that push an axis to -1 / +1 (defaults: Horizontal A/Left
    // and D/Right, Vertical S/Down and W/Up).
    void set_keyboard_axis(std::string_view name, std::vector<int> negative, std::vector<int> positive);
    float stick_dead_zone = 0.15f;

    // ---- pedals (on-screen pedals, gamepad triggers) ---------------------------------
    // 0..1. Gamepad triggers feed "Throttle" (right) and "Brake" (left).
    float pedal(std::string_view name) const;
    void set_pedal_override(std::string_view name, float value);

    // ---- pointers -----------------------------------------------------------------
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;
    glm::vec2 mouse_position() const { return mouse_position_; }
    // Pointers released last frame stay in the list for one frame with held = false.

    // ---- gamepad ------------------------------------------------------------------
    bool gamepad_present() const;
    // First connected pad (or pad index 0 when none is flagged connected).
    float gamepad_axis_value(int axis) const;
    bool gamepad_button_held(int button) const;
    bool gamepad_button_down(int button) const;  // went down this frame, on any pad
    // Pad buttons that went down this frame, lowest first.
    std::vector<int> gamepad_buttons_pressed() const;
    // Extra gamepad buttons that emulate keys, besides the action map's
    // (default: Back is Escape).
    void map_gamepad_button(int button, int key_code);

    // ---- state as it stands, for a recording that starts mid-session ------------------
    static constexpr int kPadSlots = 4;
    struct PadState {
        bool connected = false;
        std::array<float, pad::AxisCount> axes{};
        std::array<bool, pad::ButtonCount> buttons{};
    };
    PadState pad_state(int slot) const;
    std::vector<int> keys_held_now() const;  // physical keys, ascending

    // ---- tilt ---------------------------------------------------------------------
    // Acceleration in g, device frame (x right, y up the screen, z out of it);
    // lying flat gives (0, 0, -1). Steering reads x: -1 full left .. +1 full right.
    glm::vec3 acceleration() const { return acceleration_; }
    float tilt() const { return acceleration_.x; }
    // The device's accelerometer, installed by the driver when it has one;
    // returning nothing falls back to the emulation.
    void set_accelerometer_source(std::function<std::optional<glm::vec3>()> source);
    void set_tilt_emulation(TiltEmulation mode) { tilt_mode_ = mode; }
    TiltEmulation tilt_emulation() const { return tilt_mode_; }
    void set_tilt_override(std::optional<float> x);  // input scripts and tests
    float tilt_keys_rate = 3.0f;                     // per second toward the held side, and back
    // Window size for the mouse emulation.
    void set_screen_size(glm::vec2 size) { screen_size_ = size; }

    // ---- on-screen controls -----------------------------------------------------
    void set_virtual(const Object& owner, VirtualInput in);
    void clear_virtual(const Object& owner);

    std::uint64_t frame() const { return frame_; }

private:
    struct Event {
        enum Kind {
            Key,
            PointerDown,
            PointerMove,
            PointerUp,
            CancelAll,
            PadConnected,
            PadAxis,
            PadButton,
            ReleaseAll
        } kind;
        int a = 0, b = 0;
        float x = 0, y = 0;
        bool down = false;
    };
    struct Pad {
        bool connected = false;
        std::array<float, pad::AxisCount> axes{};
        std::array<bool, pad::ButtonCount> buttons{};
    };
    struct VirtualEntry {
        std::weak_ptr<void> token;
        VirtualInput input;
    };
    struct AxisKeys {
        std::vector<int> negative, positive;
    };

    void push(Event e);
    void apply(const Event& e, std::unordered_set<int>& keys_down_now, std::unordered_set<int>& pointers_down_now,
               std::vector<Event>& deferred);
    void prune_virtual() const;
    void snapshot_held();
    const Pad* active_pad() const;
    bool virtual_key(int code) const;
    bool combined_held(int code) const;
    int physical(int code) const;
    bool held_at_frame_start(int code) const;
    void update_tilt(float dt);

    Engine* engine_ = nullptr;
    std::mutex queue_mutex_;
    std::vector<Event> queue_;
    std::vector<Event> deferred_;  // releases that arrived in the same frame as their press

    std::unordered_set<int> keys_;
    std::unordered_set<int> keys_down_;
    std::unordered_set<int> keys_up_;
    std::vector<int> keys_pressed_order_;
    std::unordered_set<int> keyboard_last_frame_;  // physical keys, snapshot when the frame began
    std::unordered_set<int> held_last_frame_;      // game codes held through pads and on-screen controls
    std::array<bool, pad::ButtonCount> buttons_last_frame_{};
    ActionMap action_map_;
    ActionGroup group_ = ActionGroup::Ambulance;
    std::vector<Pointer> pointers_;
    glm::vec2 mouse_position_{0.0f};
    std::array<Pad, kPadSlots> pads_{};
    std::map<int, int> pad_key_map_;
    std::unordered_set<int> pad_keys_;  // key codes held through the pad

    std::map<std::string, float, std::less<>> axis_overrides_;
    std::map<std::string, float, std::less<>> pedal_overrides_;
    std::map<std::string, AxisKeys, std::less<>> axis_keys_;
    mutable std::map<const Object*, VirtualEntry> virtual_;

    std::function<std::optional<glm::vec3>()> accelerometer_;
    TiltEmulation tilt_mode_ = TiltEmulation::Keys;
    std::optional<float> tilt_override_;
    float tilt_keys_ = 0;
    glm::vec3 acceleration_{0, 0, -1};
    glm::vec2 screen_size_{1280, 720};
    std::uint64_t frame_ = 0;
};

// The current engine's input module, or null (no engine, or none added).
InputModule* input();
// 0 / false when there is no input module.
float axis(std::string_view name);
bool key_held(int code);
bool key_down(int code);
float pedal(std::string_view name);

}  // namespace engine::input
