#include "tests/engine/ui/ui_fixture.h"

using namespace engine::ui;
using ui_test::Receiver;
using ui_test::UiWorld;

namespace {

using Journal = std::vector<std::string>;

struct Buttons : UiWorld {
    // A and B overlap in x 0..100 (reference units); B is the later sibling.
    Button& a = button("A", nullptr, {-50, 0}, {200, 100});
    Button& b = button("B", nullptr, {100, 0}, {200, 100});

    void tap(glm::vec2 ref) {
        press(1, screen(ref));
        frame();
        release(1, screen(ref));
        frame();
    }
};

TEST_F(Buttons, TheFrontmostControlTakesThePress) {
    struct Case {
        const char* what;
        glm::vec2 at;
        Journal want;
    };
    const Case cases[] = {
        {"overlap goes to the later sibling", {50, 0}, {"B:click"}},
        {"only A there", {-120, 0}, {"A:click"}},
        {"only B there", {180, 0}, {"B:click"}},
        {"empty canvas", {-400, 300}, {}},
    };
    for (auto& c : cases) {
        Receiver::journal().clear();
        tap(c.at);
        EXPECT_EQ(Receiver::journal(), c.want) << c.what;
    }
}

TEST_F(Buttons, ChildrenOfAButtonPressItButALaterSiblingStillCoversThem) {
    auto& label = box("Label", &a.object(), {60, 0}, {60, 40});  // spans A-only and overlap parts
    (void)label;
    tap({-20, 0});  // on the label, outside B
    EXPECT_EQ(Receiver::journal(), Journal{"A:click"});
    Receiver::journal().clear();
    tap({20, 0});  // on the label, inside B: B is on top of all of A
    EXPECT_EQ(Receiver::journal(), Journal{"B:click"});
}

TEST_F(Buttons, PanelsInFrontBlockUnlessHiddenOrNotRaycastTargets) {
    auto& panel = box("Panel", nullptr, {0, 0}, {1280, 720});  // a pause screen over everything
    tap({-120, 0});
    EXPECT_TRUE(Receiver::journal().empty());

    panel.get_component<Image>()->raycast_target = false;
    tap({-120, 0});
    EXPECT_EQ(Receiver::journal(), Journal{"A:click"});

    Receiver::journal().clear();
    panel.get_component<Image>()->raycast_target = true;
    panel.get_component<Image>()->set_enabled(false);
    tap({-120, 0});
    EXPECT_EQ(Receiver::journal(), Journal{"A:click"});

    Receiver::journal().clear();
    panel.get_component<Image>()->set_enabled(true);
    panel.set_active(false);
    tap({-120, 0});
    EXPECT_EQ(Receiver::journal(), Journal{"A:click"});
}

TEST_F(Buttons, APressThatLeavesItsButtonBeforeReleaseDoesNotClick) {
    press(1, screen({-120, 0}));
    frame();
    EXPECT_TRUE(a.pressed());
    move(1, screen({-500, 200}));
    frame();
    EXPECT_FALSE(a.pressed());  // tint back to normal while off it
    release(1, screen({-500, 200}));
    frame();
    EXPECT_TRUE(Receiver::journal().empty());

    // Off and back on before letting go: it clicks.
    press(1, screen({-120, 0}));
    frame();
    move(1, screen({-500, 200}));
    frame();
    move(1, screen({-110, 10}));
    frame();
    release(1, screen({-110, 10}));
    frame();
    EXPECT_EQ(Receiver::journal(), Journal{"A:click"});

    // A press that started on B and ends on A clicks neither.
    Receiver::journal().clear();
    press(1, screen({180, 0}));
    frame();
    move(1, screen({-120, 0}));
    frame();
    release(1, screen({-120, 0}));
    frame();
    EXPECT_TRUE(Receiver::journal().empty());
}

TEST_F(Buttons, DisabledButtonsNeitherClickNorLetPressesThrough) {
    b.interactable = false;
    tap({50, 0});
    EXPECT_TRUE(Receiver::journal().empty());
    frame();
    EXPECT_EQ(b.object().get_component<Image>()->tint, b.disabled_color);
}

TEST_F(Buttons, TwoFingersClickTwoButtonsAndAVanishedPressClicksNothing) {
    press(1, screen({-120, 0}));
    press(2, screen({180, 0}));
    frame();
    release(2, screen({180, 0}));
    frame();
    release(1, screen({-120, 0}));
    frame();
    EXPECT_EQ(Receiver::journal(), (Journal{"B:click", "A:click"}));

    Receiver::journal().clear();
    press(1, screen({-120, 0}));
    frame();
    in.pointer_cancel_all();  // the mouse left the window
    frame();
    EXPECT_FALSE(a.pressed());
    release(1, screen({-120, 0}));
    frame();

    press(1, screen({-120, 0}));
    frame();
    a.object().set_active(false);  // hidden under the finger
    frame();
    release(1, screen({-120, 0}));
    frame();
    EXPECT_TRUE(Receiver::journal().empty());
}

TEST_F(Buttons, AButtonThatDestroysItselfWhileTwoFingersHoldItIsSafe) {
    a.onClick.insert(a.onClick.begin(), ui_test::bind(a.object(), "Vanish"));
    press(1, screen({-120, 0}));
    press(2, screen({-110, 0}));
    frame();
    release(1, screen({-120, 0}));
    frame();  // clicked: the button is gone at the end of this frame
    release(2, screen({-110, 0}));
    frame();
    tap({-120, 0});
    EXPECT_EQ(Receiver::journal(), Journal{"A:vanish"});  // once, and nothing after it is gone
}

}  // namespace
