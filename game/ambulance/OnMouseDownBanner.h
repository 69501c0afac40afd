#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

class patientIN;

// A tap target beside the ambulance: pressing it opens the rear doors at once.
class OnMouseDownBanner : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<patientIN> patObj;
    void on_pointer_down() override;
};

}  // namespace game
