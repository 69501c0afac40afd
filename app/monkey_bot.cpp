// The soak monkey: plays whatever is on screen with random input — presses on
// visible buttons, keys, axes, sliders, app pause — and now and then jumps to
// another scene of the build list, so that a long run visits all of them.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "app/bots.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_script.h"

namespace app {
namespace {

class MonkeyBot : public Bot {
public:
    explicit MonkeyBot(std::uint64_t seed) : rng_(seed) {
        if (const char* p = std::getenv("VELMORA_MONKEY_SCENE_SECONDS")) period_ = std::max(0.5, std::atof(p));
        next_scene_at_ = period_;
        scene_ = 1;
    }

    bool step(engine::Engine& e, double now) override {
        auto* input = e.module<engine::input::InputModule>();
        std::uniform_real_distribution<float> unit(0, 1);
        const float roll = unit(rng_);
        if (paused_ && now >= resume_at_) {
            e.send_app_pause(false);
            paused_ = false;
        }
        if (roll < 0.04f) {
            auto buttons = e.all<engine::ui::Button>();
            if (!buttons.empty()) {
                auto* b = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng_)];
                if (b->interactable) engine::ui::click(b->object());
            }
        } else if (roll < 0.06f) {
            auto sliders = e.all<engine::ui::Slider>();
            if (!sliders.empty()) {
                auto* s = sliders[std::uniform_int_distribution<std::size_t>(0, sliders.size() - 1)(rng_)];
                engine::ui::set_slider(s->object(), s->min_value + unit(rng_) * (s->max_value - s->min_value));
            }
        } else if (roll < 0.10f && input) {
            static constexpr int keys[] = {'w', 'a', 's', 'd', 'q', 'e', 'c', ' ', 'g', 1073741906, 1073741905};
            const int k = keys[std::uniform_int_distribution<int>(0, 10)(rng_)];
            input->key_event(k, unit(rng_) < 0.6f);
        } else if (roll < 0.13f && input) {
            input->set_axis_override(unit(rng_) < 0.5f ? "Horizontal" : "Vertical", unit(rng_) * 2 - 1);
        } else if (roll < 0.1305f && !paused_) {
            e.send_app_pause(true);
            paused_ = true;
            resume_at_ = now + 0.5;
        }
        // Visit the build list in order, one scene per period, so a run of
        // 30 periods sees every scene whatever the buttons did.
        if (now >= next_scene_at_) {
            auto& list = e.scenes().build_list();
            if (!list.empty()) e.scenes().load_scene(int(scene_++ % list.size()));
            next_scene_at_ = now + period_;
        }
        return true;
    }

private:
    std::mt19937_64 rng_;
    bool paused_ = false;
    double resume_at_ = 0;
    double period_ = 10;
    double next_scene_at_ = 10;
    std::size_t scene_ = 1;
};

const bool registered = register_bot("monkey", [] { return std::make_unique<MonkeyBot>(std::random_device{}()); }) &&
                        register_bot("monkey-seeded", [] { return std::make_unique<MonkeyBot>(12345); });

}  // namespace
}  // namespace app
