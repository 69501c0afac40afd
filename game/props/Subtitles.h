#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {
class Text;
}

namespace game {

// A caption line for the sounds that tell the player something (the siren,
// a crash, the blast of a rotor strike, the patient's voice), shown for a
// few seconds when one starts, if the player switched captions on.
class Subtitles : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> panel;  // shown while a caption is up
    engine::Ref<engine::ui::Text> line;
    float seconds = 3;

    // The caption of a clip, or "" for sounds that carry no meaning (music, engines).
    static std::string_view caption_for(std::string_view clip);

    void start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void heard(const std::string& clip);
    std::uint64_t token_ = 0;
    bool subscribed_ = false;
    float left_ = 0;
};

}  // namespace game
