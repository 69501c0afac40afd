#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::ui {
class Text;
}

namespace game {

// The mission line at the top of the HUD. It tells the player the one thing
// to do now: stage k's line shows until the object `advance_when[k]`
// appears (the next marker, the doors' overlay, the helicopter's controls),
// then the next line takes over; stages never go back, so an object that
// comes and goes later does not rewind the guidance. While a pause or
// result screen is up the whole banner steps aside, and comes back as it was.
// An empty line is a last stage that takes the banner away for good.
class ObjectiveGuide : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::ui::Text> line;
    std::vector<std::string> stage_lines;
    std::vector<engine::Ref<engine::SceneObject>> advance_when;  // one fewer than stage_lines
    std::vector<engine::Ref<engine::SceneObject>> banner;
    std::vector<engine::Ref<engine::SceneObject>> screens;

    void start() override;
    void update() override;

    int stage() const { return stage_; }

private:
    bool any_screen_up() const;
    void show_stage();

    int stage_ = 0;
    bool hidden_ = false;
    std::vector<std::size_t> hid_;  // the banner parts we hid, to bring back
};

}  // namespace game
