/*
 * Records each GUI pass as a list of items and feeds scripted clicks into it. A click moves from
 * queued_ to armed_ when a pass begins and is used up by a button drawn with that label. A pass
 * has to be closed by end_pass, which publishes its items; until then last_ holds the previous
 * pass.
 */
#include "engine/ui/gui_recorder.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::ui {

bool GuiRecorder::button(const GuiRect& r, std::string_view label) {
    bool pressed = false;
    // Only the first button drawn with the label takes the press.
    if (auto it = std::find(armed_.begin(), armed_.end(), label); it != armed_.end()) {
        // Each click is spent on one draw, so two clicks queued for one label press the first two
        // buttons drawn with it.
        armed_.erase(it);
        pressed = true;
    }
    current_.push_back({r, std::string(label), true, pressed});
    return pressed;
}

void GuiRecorder::label(const GuiRect& r, std::string_view text) {
    current_.push_back({r, std::string(text), false, false});
}

void GuiRecorder::click(std::string label) { queued_.push_back(std::move(label)); }

void GuiRecorder::begin_pass() {
    current_.clear();
    // A click queued while a pass is running waits in queued_ for the next one.
    armed_ = std::move(queued_);
    queued_.clear();
}

void GuiRecorder::end_pass() {
    for (auto& l : armed_) log_warning("gui-click \"" + l + "\" ignored: no such button was drawn");
    armed_.clear();
    last_ = std::move(current_);
    current_.clear();
}

void GuiRecorder::run(Engine& engine) {
    begin_pass();
    engine.run_gui(*this);
    end_pass();
}

bool GuiRecorder::drew_button(std::string_view label) const {
    return std::any_of(last_.begin(), last_.end(), [&](const Item& i) { return i.is_button && i.text == label; });
}

}  // namespace engine::ui
