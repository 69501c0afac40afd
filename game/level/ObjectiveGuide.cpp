#include "game/level/ObjectiveGuide.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

void ObjectiveGuide::describe(engine::Describer& d) {
    d.field("line", &ObjectiveGuide::line).describe("the text that shows the current stage");
    d.field("stage_lines", &ObjectiveGuide::stage_lines);
    d.field("advance_when", &ObjectiveGuide::advance_when).describe("stage k ends when this k-th object is shown");
    d.field("banner", &ObjectiveGuide::banner).describe("hidden while a screen is up");
    d.field("screens", &ObjectiveGuide::screens).describe("pause and result screens");
}

void ObjectiveGuide::start() { show_stage(); }

bool ObjectiveGuide::any_screen_up() const {
    for (const auto& s : screens)
        if (const auto* o = s.get(); o && o->active_in_hierarchy()) return true;
    return false;
}

void ObjectiveGuide::update() {
    // Several stages may pass in one frame (a hand-over that shows two things at once).
    const int last = int(stage_lines.size()) - 1;
    bool moved = false;
    while (stage_ < last && stage_ < int(advance_when.size())) {
        const auto* o = advance_when[std::size_t(stage_)].get();
        if (!o || !o->active_in_hierarchy()) break;
        ++stage_;
        moved = true;
    }
    if (moved) show_stage();

    const bool up = any_screen_up();
    if (up && !hidden_) {
        hid_.clear();
        for (std::size_t i = 0; i < banner.size(); ++i)
            if (auto* o = banner[i].get(); o && o->active_self()) {
                o->set_active(false);
                hid_.push_back(i);
            }
        hidden_ = true;
    } else if (!up && hidden_) {
        for (std::size_t i : hid_)
            if (auto* o = i < banner.size() ? banner[i].get() : nullptr) o->set_active(true);
        hid_.clear();
        hidden_ = false;
    }
}

void ObjectiveGuide::show_stage() {
    if (stage_ >= int(stage_lines.size())) return;
    const std::string& text = stage_lines[std::size_t(stage_)];
    if (text.empty()) {
        // Nothing more to say (a lesson once its last step is done): the
        // banner goes for good; a screen coming and going does not bring it back.
        for (auto& b : banner)
            if (auto* o = b.get()) o->set_active(false);
        hid_.clear();
    }
    if (auto* t = line.get()) t->text = text;
}

VELMORA_COMPONENT(ObjectiveGuide)

}  // namespace game
