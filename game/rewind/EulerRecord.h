#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "game/rewind/RingDeque.h"

namespace game {

// A record of rotations read as Euler angles in degrees. It keeps the
// rotations themselves and converts an entry when it is read, with the same
// conversion the transform uses, so every entry reads exactly as if it had
// been converted when recorded; recording, which happens every frame for
// every keeper, skips the trigonometry that only the rare rewind needs.
class EulerRecord {
public:
    std::size_t size() const { return rotations_.size(); }
    bool empty() const { return rotations_.empty(); }
    glm::vec3 operator[](std::size_t i) const { return engine::euler_degrees_from_quat(rotations_[i]); }
    glm::vec3 front() const { return (*this)[0]; }
    glm::vec3 back() const { return (*this)[size() - 1]; }

    void push_back(const glm::quat& rotation) { rotations_.push_back(rotation); }
    void pop_front() { rotations_.pop_front(); }
    void clear() { rotations_.clear(); }
    void reserve(std::size_t n) { rotations_.reserve(n); }
    std::size_t capacity() const { return rotations_.capacity(); }

private:
    RingDeque<glm::quat> rotations_;
};

}  // namespace game
