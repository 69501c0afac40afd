#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// Spins its object about one local axis at RotarSpeed degrees per second,
// keeping the other two angles where the designer put them.
class HeliRotorController : public engine::Component {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    static void describe(engine::Describer& d);

    Axis RotateAxis = Axis::X;

    float RotarSpeed() const { return _rotarSpeed; }
    void RotarSpeed(float degrees_per_second);

    void start() override;
    void update() override;

private:
    float _rotarSpeed = 0;
    float rotateDegree = 0;
    glm::vec3 OriginalRotate{0.0f};
};

}  // namespace game
