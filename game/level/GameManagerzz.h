#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::physics {
class Rigidbody;
}
namespace engine::ui {
class Slider;
}

namespace game {

// A secondary level manager: prepares a level when it starts and offers a
// rewind reset of its own for a slider that runs up to 498.
class GameManagerzz : public engine::Component {
public:
    static void describe(engine::Describer& d);

    std::vector<engine::Ref<engine::physics::Rigidbody>> RewindRigidBody;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::SceneObject> RewindSliderBtn;
    engine::Ref<engine::SceneObject> RewindPlayBtn;
    engine::Ref<engine::SceneObject> CamBtn;

    void awake() override;
    void start() override;

    void RewindPlayClick();
    void DElayPlay();
};

}  // namespace game
