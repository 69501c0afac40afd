/*
 * Checks the key bindings at two levels: saving and loading an action map through a prefs store,
 * and the keys page of the menu that edits the same bindings. The first three tests need no scene;
 * they pass a store and a map straight to the save and load functions. The others start from a
 * loaded menu with the keys page opened by clicks, then feed raw key or pad events and run frames
 * so the page can react. Results are read back from the labels, the store and the live action map,
 * which must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/action_map.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/player_options.h"
#include "tests/game/shell/ShellFixture.h"

namespace shell_test {
namespace {

namespace key = engine::input::key;
namespace pad = engine::input::pad;
using engine::input::ActionMap;

// One bind touches two actions here: Q belonged to turn left, so turn left receives W, and both
// entries have to reach the store. Saving only the action that was asked for would leave two
// actions on Q after a reload.
TEST(SavedKeyMap, OnlyChangesAreStoredAndTheyComeBackInAFreshMap) {
    engine::PrefsStore prefs;
    ActionMap map;
    map.bind_key("heli.forward", key::Q);  // swaps with turn left
    map.bind_button("amb.handbrake", pad::ButtonX);
    game::options::save_key_map(prefs, map);
    EXPECT_EQ(prefs.get_int("vm.key.heli.forward"), key::Q);
    EXPECT_EQ(prefs.get_int("vm.key.heli.turn_left"), key::W);
    EXPECT_EQ(prefs.get_int("vm.pad.amb.handbrake"), pad::ButtonX);
    EXPECT_FALSE(prefs.has_key("vm.key.heli.back")) << "defaults are not written";

    ActionMap again;
    // The returned list names the entries that were refused, so empty means each saved value was
    // accepted.
    EXPECT_TRUE(game::options::load_key_map(prefs, again).empty());
    EXPECT_EQ(again.find("heli.forward")->key, key::Q);
    EXPECT_EQ(again.find("heli.turn_left")->key, key::W);
    EXPECT_EQ(again.find("amb.handbrake")->button, pad::ButtonX);

    // Back to the defaults: the saved keys go.
    again.restore_defaults();
    // Saving an all-default map has to erase what the earlier save wrote, otherwise the old
    // bindings would come back on the next load.
    game::options::save_key_map(prefs, again);
    // rfind with position 0 matches only at the start, so this rejects any key beginning with
    // "vm.", pad entries included.
    for (auto& e : prefs.entries()) EXPECT_NE(e.key.rfind("vm.", 0), 0u) << e.key;
}

// Mixes three unusable values (negative, text, out of range) with one good one. A bad entry must
// cost only itself: its action keeps the default, and the entries around it still load.
TEST(SavedKeyMap, BrokenValuesAreNamedSkippedAndLeftInTheStore) {
    engine::PrefsStore prefs;
    prefs.set_int("vm.key.heli.forward", -5);
    prefs.set_string("vm.key.heli.back", "banana");  // a string reads as 0
    prefs.set_int("vm.pad.heli.turn_left", 99);
    prefs.set_int("vm.key.heli.climb", key::K);
    ActionMap map;
    const auto problems = game::options::load_key_map(prefs, map);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("vm.key.heli.forward"), std::string::npos) << problems[0];
    EXPECT_EQ(map.find("heli.forward")->key, key::W);
    EXPECT_EQ(map.find("heli.turn_left")->button, pad::LeftShoulder);
    EXPECT_EQ(map.find("heli.climb")->key, key::K) << "the good entries still load";
    EXPECT_EQ(prefs.get_int("vm.key.heli.forward"), -5) << "nothing saved is lost by reading";
}

// Which of the two actions keeps K is left open; the rule is only that loading never ends with
// both on the same key.
TEST(SavedKeyMap, TwoSavedActionsOnOneKeyEndWithOneEach) {
    engine::PrefsStore prefs;  // as an older or hand-edited store might hold
    prefs.set_int("vm.key.heli.forward", key::K);
    prefs.set_int("vm.key.heli.back", key::K);
    ActionMap map;
    game::options::load_key_map(prefs, map);
    EXPECT_NE(map.find("heli.forward")->key, map.find("heli.back")->key);
}

// Members are initialised in declaration order and `in` is bound through w.engine, so `w` has to
// stay above it.
struct KeysPageWorld : ::testing::Test {
    ShellWorld w;
    engine::input::InputModule& in = *w.engine->module<engine::input::InputModule>();
    // The order follows the player's path: the options screen first, then the keys button on it.
    // An ASSERT failing inside click() returns from click() only, so later steps still run.
    KeysPageWorld() {
        w.load("Menu");
        w.run(3);
        click("Canvas/Mmenu/OptionsButton");
        click("Canvas/Options/KeysButton");
    }
    void click(const std::string& path) {
        auto* o = w.engine->find(path);
        ASSERT_NE(o, nullptr) << path;
        o->get_component<engine::ui::Button>()->click();
        w.engine->frame(1.0 / 60);
    }
    // Press and release get a frame each; sent within one frame, the page might never see the key
    // down.
    void tap(int code) {
        in.key_event(code, true);
        w.engine->frame(1.0 / 60);
        in.key_event(code, false);
        w.engine->frame(1.0 / 60);
    }
    std::string text(const std::string& path) {
        return w.engine->find_any(path)->get_component<engine::ui::Text>()->text;
    }
    // row("heli.forward", "Key") reads Canvas/KeysPage/List/heli.forward/Key/Label.
    std::string row(const std::string& action, const char* part) {
        return text("Canvas/KeysPage/List/" + action + "/" + part + "/Label");
    }
};

// Walks the whole catalogue, so an action added there without a row on the page fails here.
TEST_F(KeysPageWorld, ListsEveryActionWithItsKeyAndButton) {
    for (auto& a : engine::input::action_catalogue())
        EXPECT_NE(w.engine->find_any("Canvas/KeysPage/List/" + a.id), nullptr) << a.id;
    EXPECT_EQ(row("heli.forward", "Key"), "W");
    EXPECT_EQ(row("heli.turn_left", "Pad"), "LB");
    EXPECT_EQ(row("general.pause", "Key"), "Esc");
}

TEST_F(KeysPageWorld, ANewKeySwapsWithItsHolderAndIsSavedAtOnce) {
    click("Canvas/KeysPage/List/heli.forward/Key");
    EXPECT_TRUE(in.ui_navigation_blocked);
    tap(key::Q);
    EXPECT_EQ(row("heli.forward", "Key"), "Q");
    EXPECT_EQ(row("heli.turn_left", "Key"), "W");
    EXPECT_EQ(text("Canvas/KeysPage/Message"), "Forward: Q - swapped: Turn left is now W");
    EXPECT_EQ(w.prefs->get_int("vm.key.heli.forward"), key::Q);
    EXPECT_EQ(in.action_map().find("heli.forward")->key, key::Q) << "in use at once";
    // The block is checked one frame after the tap has ended, not directly after it.
    w.engine->frame(1.0 / 60);
    EXPECT_FALSE(in.ui_navigation_blocked);
}

// J goes down before Y, so if keys counted, the wait would already be over when Y arrives. J is
// never released, so it is still held when the page later listens for a key, and brake must keep S
// all the same.
TEST_F(KeysPageWorld, AGamepadButtonIsTakenFromThePadAndEscapeGivesUp) {
    in.gamepad_connected(0, true);
    click("Canvas/KeysPage/List/amb.handbrake/Pad");
    in.key_event(key::J, true);  // keys do not count while a button is awaited
    w.engine->frame(1.0 / 60);
    in.gamepad_button(0, pad::ButtonY, true);
    w.engine->frame(1.0 / 60);
    EXPECT_EQ(row("amb.handbrake", "Pad"), "Y");
    EXPECT_EQ(w.prefs->get_int("vm.pad.amb.handbrake"), pad::ButtonY);

    click("Canvas/KeysPage/List/amb.brake/Key");
    tap(key::Escape);
    EXPECT_EQ(row("amb.brake", "Key"), "S");
    EXPECT_EQ(text("Canvas/KeysPage/Message"), "Brake / reverse: unchanged");
    EXPECT_TRUE(w.shown("Canvas/KeysPage")) << "Escape only stopped the listening";
}

TEST_F(KeysPageWorld, RestoringTheDefaultsForgetsTheSavedKeys) {
    click("Canvas/KeysPage/List/heli.music/Key");
    tap(key::K);
    ASSERT_TRUE(w.prefs->has_key("vm.key.heli.music"));
    click("Canvas/KeysPage/DefaultsButton");
    EXPECT_EQ(row("heli.music", "Key"), "M");
    EXPECT_FALSE(w.prefs->has_key("vm.key.heli.music"));
    EXPECT_TRUE(in.action_map().is_default());
}

}  // namespace
}  // namespace shell_test
