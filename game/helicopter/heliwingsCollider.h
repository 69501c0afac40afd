#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::audio {
struct AudioClip;
}

namespace game {

class GamePlayUI;

// The rotor strike: when the rotor collider hits a building or water, the
// helicopter is swapped for a wreck, the camera shakes on the wreck, the
// explosion plays, and the level fails two seconds later.
class heliwingsCollider : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> Heli;
    engine::Ref<engine::SceneObject> DestroyedHeli;

private:
    bool showUI = false;

public:
    engine::Ref<GamePlayUI> obj;

private:
    float timer = 0;

public:
    std::shared_ptr<const engine::audio::AudioClip> Blast;

    bool fail_pending() const { return showUI; }
    float fail_timer() const { return timer; }

    void start() override;
    void update() override;
    void on_collision_enter(const engine::Collision& c) override;

private:
    void armDelayedFail(engine::SceneObject& wreck);
};

}  // namespace game
