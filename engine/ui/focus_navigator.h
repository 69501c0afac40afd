#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gui.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class Button;

// Drives the buttons of its canvas without a pointer: arrows, the d-pad or
// the left stick move a visible focus to the nearest button that way, Enter
// or pad A presses it, Escape or pad B presses the first shown of the back
// buttons. Only buttons the player could click count: interactable, shown,
// and frontmost at their centre (a panel over the HUD hides the HUD's).
// The focus ring appears with the first key or pad press, so mouse players
// never see it.
class FocusNavigator : public Component {
public:
    static void describe(Describer& d);

    std::vector<Ref<SceneObject>> back_buttons;
    Ref<SceneObject> ring;  // an element under the canvas root, laid over the focused button
    // Levels: move the focus only while a screen has the game frozen, so the
    // same keys fly and drive in play. The first frozen frame is skipped:
    // the key that froze the game must not also press a button.
    bool only_when_frozen = false;
    // A screen gets its first focus on its first button that is not a way
    // back (a close cross), unless its way back is its main button (Resume).
    bool start_on_back = false;

    void update() override;
    void on_disable() override;

    SceneObject* focused() const { return focused_.get(); }
    // Focus a button directly (tests, screens that open with a default).
    void focus(SceneObject* button);

    enum class Move { None, Up, Down, Left, Right };
    // The nearest rect in a direction from `from` (screen pixels, y down),
    // favouring ones in line with it; nullopt when none lies that way.
    static std::optional<std::size_t> pick(const std::vector<GuiRect>& rects, std::size_t from, Move move);

private:
    struct Candidate {
        SceneObject* object;
        Button* button;
        GuiRect rect;
    };
    std::vector<Candidate> candidates() const;
    Move read_move();
    bool is_back(const SceneObject* o) const;
    void place_ring(const Candidate* c);

    Ref<SceneObject> focused_;
    bool in_use_ = false;  // the player has navigated with keys or a pad
    bool was_frozen_ = false;
    int stick_dir_ = 0;  // 0 centred, else the Move the stick last gave
};

}  // namespace engine::ui
