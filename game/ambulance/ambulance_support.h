#pragma once
#include "engine/core/engine.h"

namespace engine::physics {
class Rigidbody;
}

namespace game {

class GamePlayUI;

// The level controller on "Canvas", looked up at each use because sequences
// outlive nothing but their scene. Throws MissingReference when the level has none.
GamePlayUI& level_controller(engine::Engine& e);

// The driving camera, the scene object named "Camera". The HUD's camera
// button carries the same name, so an object that really is a camera wins.
engine::SceneObject* find_main_camera(engine::Engine& e);

// Freezes or releases a body at once, so a stop holds from this very frame.
// A missing body is a missing reference.
void set_kinematic(engine::physics::Rigidbody* body, bool kinematic);

}  // namespace game
