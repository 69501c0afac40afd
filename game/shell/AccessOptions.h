#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {
class Text;
}

namespace game {

// The options page of the game's own aids: UI scale (80 to 150 % in steps of
// 10), the three landing aids, hold-or-toggle for pedals and throttle
// buttons, and captions. Every change is saved and applied at once.
class AccessOptions : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::ui::Text> scaleText, altimeterText, markerText, warningText, toggleText, subtitlesText;

    void on_enable() override;

    void ScaleDown();
    void ScaleUp();
    void Altimeter();
    void Marker();
    void Warning();
    void HoldOrToggle();
    void Subtitles();

private:
    void flip(const char* key);
    void refresh();
};

}  // namespace game
