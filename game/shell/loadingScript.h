#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/slider.h"

namespace game {

// The loading veil: a bar that fills at a fixed pace whatever the real load
// does, and that hides itself 2 s after its first start.
class loadingScript : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::ui::Slider> handler;
    float Value = 0;
    bool SlidervalueStart = false;

    void on_enable() override;
    void start() override;
    void update() override;
    void loading();

private:
    bool started_once_ = false;
};

}  // namespace game
