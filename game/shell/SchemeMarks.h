#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Marks the chosen control scheme on the options screen: of `marks`
// (steering wheel, tilt, buttons) the one whose saved scheme key is set
// shows. The options' own handlers only resize the buttons, which alone is
// easy to miss.
class SchemeMarks : public engine::Component {
public:
    static void describe(engine::Describer& d);

    std::vector<engine::Ref<engine::SceneObject>> marks;

    void update() override;
};

}  // namespace game
