/*
 * Loads scenes from JSON text and checks what the engine makes of them: component fields must show
 * up in how the bodies behave, and a badly typed field must come back as an error. Each test
 * writes its scene into a temporary directory, points an engine at that directory, adds the
 * physics module and then loads the file.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene_manager.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

namespace fs = std::filesystem;

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running at the same time out of each
        // other's directories.
        dir = fs::temp_directory_path() / ("velmora-physics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& text) {
        auto p = dir / "scenes/S.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed to the loader.
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(PhysicsScene, ComponentsAndFieldsLoadByTheirSceneNames) {
    // The ground is a flat 40 by 40 mesh at y = 0: two triangles sharing vertices 1 and 2, both
    // wound so that their right-hand normal points up.
    auto file = write(R"({"objects": [
      {"name": "Ground", "components": [{"type": "MeshCollider", "fields": {
          "vertices": [[-20, 0, -20], [20, 0, -20], [-20, 0, 20], [20, 0, 20]],
          "triangles": [0, 2, 1, 1, 2, 3], "friction": 1}}]},
      {"name": "Crate", "tag": "Cargo", "position": [3, 4, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
          {"type": "Rigidbody", "fields": {"mass": 2, "constraints": 10, "angular_drag": 0.5}}]},
      {"name": "Pill", "position": [-3, 4, 0], "components": [
          {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 2}},
          {"type": "Rigidbody", "fields": {"constraints": 112}}]},
      {"name": "Zone", "position": [3, 1, 0], "components": [
          {"type": "SphereCollider", "fields": {"radius": 1.5, "is_trigger": true}}]}
    ]})");
    engine::Engine e(engine::EngineConfig{dir});
    auto& physics = e.add_module<PhysicsModule>();
    auto errors = e.scenes().load_file_now(file);
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* crate = e.find("Crate");
    // Attached before the first frame, so the crate's entry cannot be missed.
    auto* zone_log = &e.find("Zone")->add_component<Recorder>();
    crate->get_component<Rigidbody>()->set_velocity({5, 0, 5});  // x and z are frozen
    // 2.4 seconds: unfrozen, 5 m/s could carry the crate some 12 m along x and z.
    for (int i = 0; i < 120; ++i) e.frame(0.02);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(crate->get_component<Rigidbody>()->mass, 2.0f);
    // The capsule lies along z, radius 0.5: it rests with its axis 0.5 up.
    EXPECT_NEAR(e.find("Pill")->transform().position().y, 0.5f, 0.03f);
    // The zone also reaches below the ground plane, yet the first event must be the falling crate.
    EXPECT_EQ(zone_log->story().front(), "trigger_enter:Crate:Cargo");
    // One per scene object, the static ground and the trigger included.
    EXPECT_EQ(physics.bullet_object_count(), 4);
}

TEST_F(PhysicsScene, AWrongFieldTypeIsALoadErrorNamingTheField) {
    auto file = write(R"({"objects": [
      {"name": "Crate", "components": [{"type": "Rigidbody", "fields": {"mass": "heavy"}}]}]})");
    engine::Engine e(engine::EngineConfig{dir});
    e.add_module<PhysicsModule>();
    auto errors = e.scenes().load_file_now(file);
    // Asserted, not expected, because the lines below read the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().text().find("Rigidbody"), std::string::npos);
    EXPECT_NE(errors.front().text().find("mass"), std::string::npos);
    // The failed component keeps its whole object out of the scene.
    EXPECT_EQ(e.find("Crate"), nullptr);
}

}  // namespace
}  // namespace physics_test
