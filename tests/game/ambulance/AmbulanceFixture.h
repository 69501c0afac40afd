#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class Rigidbody;
}

namespace amb_test {

// The project's scene list, in build-index order.
const std::vector<std::string>& build_names();

// A fresh headless engine with the modules a level uses, a scene name and
// build index of the test's choosing, and a private content folder whose
// scenes are empty stand-ins (so a test can see where the game went).
class AmbulanceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng() { return *engine_; }
    void name_scene(const std::string& name);  // its build index from the list
    void name_scene(int build_index);

    engine::SceneObject& obj(const std::string& name, engine::SceneObject* parent = nullptr, bool active = true);
    // A body that neither falls nor sleeps: only the kinematic flag matters here.
    engine::physics::Rigidbody& body(engine::SceneObject& o);
    // An animator with the given boolean parameters, all false.
    engine::anim::Animator& animator(engine::SceneObject& o, const std::vector<std::string>& params);
    // The level controller on "Canvas".
    engine::SceneObject& canvas();

    static constexpr double kDt = 1.0 / 60;
    void frames(int n, double dt = kDt);
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // Frames until `done` holds (or `limit` frames); the frame count it took.
    template <class F>
    int frames_until(F done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }

    int pref(const std::string& key);
    void set_pref(const std::string& key, int value);
    bool audio_paused();
    bool logged(const std::string& line);
    // The engine's error lines (a callback that threw).
    std::vector<std::string> errors();

    std::filesystem::path content_;

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::SceneObject* canvas_ = nullptr;
};

}  // namespace amb_test
