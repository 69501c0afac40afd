/*
 * Checks that writes through a Transform raise its version and its child's, and that rotating by a
 * Turn agrees with quaternion arithmetic. The kWrites table feeds one parameterised test, so a new
 * kind of write is covered by adding a row. Copies made by instantiate are checked separately,
 * because they have no earlier version to compare with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace {

using engine::SceneObject;
using engine::Transform;

// Physics notices game code moving a body by the transform's version, so a
// write that forgets to bump it leaves the body where it was.
struct Write {
    // Shown on failure and turned into the test's name, so two rows must still differ once their
    // spaces have become underscores.
    const char* path;
    // The last argument is a second object for the rows that change the parent; the others ignore
    // it.
    std::function<void(engine::Engine&, Transform&, Transform& other)> apply;
};

// The row that moves to the root is a real change only because the test first puts the object
// under a parent.
const Write kWrites[] = {
    {"set_local_position",
     [](auto&, Transform& t, auto&) {
         t.set_local_position({1, 2, 3});
     }},
    {"set_local_rotation", [](auto&, Transform& t, auto&) { t.set_local_rotation(glm::quat(0.9f, 0.1f, 0.3f, 0)); }},
    {"set_local_scale",
     [](auto&, Transform& t, auto&) {
         t.set_local_scale({2, 2, 2});
     }},
    {"set_local_euler_angles",
     [](auto&, Transform& t, auto&) {
         t.set_local_euler_angles({0, 90, 0});
     }},
    {"set_position",
     [](auto&, Transform& t, auto&) {
         t.set_position({4, 5, 6});
     }},
    {"set_rotation", [](auto&, Transform& t, auto&) { t.set_rotation(glm::quat(0.7f, 0, 0.7f, 0)); }},
    {"set_euler_angles",
     [](auto&, Transform& t, auto&) {
         t.set_euler_angles({10, 0, 0});
     }},
    {"set_position_and_rotation",
     [](auto&, Transform& t, auto&) {
         t.set_position_and_rotation({1, 0, 0}, glm::quat(1, 0, 0, 0));
     }},
    {"translate local",
     [](auto&, Transform& t, auto&) {
         t.translate({0, 0, 1});
     }},
    {"translate world",
     [](auto&, Transform& t, auto&) {
         t.translate({0, 0, 1}, true);
     }},
    {"rotate local",
     [](auto&, Transform& t, auto&) {
         t.rotate({0, 15, 0});
     }},
    {"rotate world",
     [](auto&, Transform& t, auto&) {
         t.rotate({0, 15, 0}, true);
     }},
    {"rotate_around",
     [](auto&, Transform& t, auto&) {
         t.rotate_around({0, 0, 0}, {0, 1, 0}, 30);
     }},
    {"look_at",
     [](auto&, Transform& t, auto&) {
         t.look_at({10, 0, 10});
     }},
    {"rotate_local quat", [](auto&, Transform& t, auto&) { t.rotate_local(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
    {"rotate_local turn",
     [](auto&, Transform& t, auto&) {
         t.rotate_local(engine::Turn::degrees({1, 0, 0}, 12));
     }},
    {"set_parent keeping world", [](auto&, Transform& t, Transform& other) { t.set_parent(&other); }},
    {"set_parent keeping local", [](auto&, Transform& t, Transform& other) { t.set_parent(&other, false); }},
    {"set_parent to the root", [](auto&, Transform& t, auto&) { t.set_parent(nullptr); }},
};

class TransformVersion : public ::testing::TestWithParam<Write> {};

TEST_P(TransformVersion, EveryPublicWriteBumpsTheObjectAndEverythingBelowIt) {
    engine::Engine e;
    auto& parent = e.create_object("Parent");
    parent.transform().set_position({0, 1, 0});
    auto& o = e.create_object("O", &parent);
    auto& child = e.create_object("Child", &o);
    auto& other = e.create_object("Other");
    // Placed away from the first parent, so the two set_parent rows do different work: one has to
    // find new local values, the other moves the object in the world.
    other.transform().set_position({3, 0, 0});
    // Read after the set-up writes, which may raise the versions themselves; read earlier, a row
    // that bumps nothing could still pass.
    const auto own = o.transform().version(), below = child.transform().version();
    GetParam().apply(e, o.transform(), other.transform());
    EXPECT_GT(o.transform().version(), own) << GetParam().path;
    EXPECT_GT(child.transform().version(), below) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, TransformVersion, ::testing::ValuesIn(kWrites), [](const auto& info) {
    std::string n = info.param.path;
    // Test names allow only letters, digits and underscores, so "translate local" becomes
    // translate_local. The cast matters because isalnum is undefined for negative char values.
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(TransformVersion, CopiesAreWrittenThroughTheSamePath) {
    engine::Engine e;
    auto& o = e.create_object("O");
    e.create_object("Child", &o).transform().set_local_position({0, 1, 0});
    o.transform().set_position({1, 2, 3});
    // Covers both forms of instantiate, the plain copy and the one placed at a given pose. The
    // child is checked too, since its local position must survive the copy.
    for (SceneObject* copy : {e.instantiate(o), e.instantiate(o, {5, 0, 0}, glm::quat(1, 0, 0, 0))}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_GT(copy->transform().version(), 0u);
        ASSERT_EQ(copy->transform().child_count(), 1);
        EXPECT_GT(copy->transform().child(0)->version(), 0u);
        EXPECT_EQ(copy->transform().child(0)->local_position(), glm::vec3(0, 1, 0));
    }
}

// The turn's lane table against the plain product, about each axis and a
// slanted one, from rotations that are not the identity.
TEST(TransformTurn, MatchesTheQuaternionProductAndStaysUnit) {
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -0.5f, 0.8f}};
    const glm::quat starts[] = {glm::quat(1, 0, 0, 0), glm::normalize(glm::quat(0.6f, -0.2f, 0.5f, 0.4f)),
                                glm::normalize(glm::quat(-0.1f, 0.9f, 0.2f, -0.3f))};
    for (const auto& axis : axes)
        for (const auto& start : starts) {
            engine::Engine e;
            Transform& t = e.create_object("Spinner").transform();
            t.set_local_rotation(start);
            // The slanted axis has length of about 0.99 and is passed as it is, so Turn has to
            // normalise it; angleAxis does not, hence the explicit normalize below.
            const auto turn = engine::Turn::degrees(axis, 37);
            const glm::quat by = glm::angleAxis(glm::radians(37.0f), glm::normalize(axis));
            glm::quat expected = start;
            for (int i = 0; i < 1000; ++i) {
                t.rotate_local(turn);
                // Multiplying on the right turns about the object's own axis. Normalising each
                // step keeps rounding from building up in the reference over 1000 turns.
                expected = glm::normalize(expected * by);
            }
            const glm::quat got = t.local_rotation();
            // q and -q are the same rotation.
            EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-5f);
            // The dot product alone could hide a small drift in length, so the length is checked
            // more tightly.
            EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
        }
}

// A zero axis has no direction, and normalising it would divide by zero. The turn must act as the
// identity; a NaN would fail the comparison.
TEST(TransformTurn, ADegenerateAxisTurnsNothing) {
    engine::Engine e;
    Transform& t = e.create_object("O").transform();
    t.set_local_rotation(glm::quat(0.7f, 0.7f, 0, 0));
    // Read back instead of reusing the input: (0.7, 0.7, 0, 0) has a squared length of 0.98, and a
    // dot product of 1 needs the stored rotation to be unit.
    const glm::quat before = t.local_rotation();
    t.rotate_local(engine::Turn::degrees({0, 0, 0}, 45));
    EXPECT_NEAR(std::abs(glm::dot(t.local_rotation(), before)), 1.0f, 1e-6f);
}

}  // namespace
