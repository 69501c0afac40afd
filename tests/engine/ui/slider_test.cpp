/*
 * Checks how a slider turns pointer positions, direct calls and scripted drags into a value, and
 * which callbacks fire on the way. The pointer tests send events through the fixture and run a
 * frame after each, then look at the slider's value or at the shared journal filled by the
 * Receiver on the same object. The journal starts empty for each test and is cleared by hand where
 * one test has two parts. The last test applies the same checks to scripted button clicks.
 */
#include "engine/core/log.h"
#include "engine/ui/ui_script.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine::ui;
using ui_test::Receiver;
using ui_test::UiWorld;

namespace {

using Journal = std::vector<std::string>;

// A 400 x 20 slider in the middle of the screen: screen x 440..840.
struct Sliders : UiWorld {
    engine::SceneObject& obj = box("Throttle", nullptr, {0, 0}, {400, 20});
    // Has to be declared after obj: members are initialised in order, and make() adds its
    // components to obj.
    Slider& s = make();

    Slider& make() {
        obj.add_component<Receiver>();
        auto& sl = obj.add_component<Slider>();
        // Over a 400-wide track, 40 pixels are worth one unit of value: x 540 is 100 from the left
        // end, which gives 2.5.
        sl.max_value = 10;
        sl.onValueChanged.push_back(ui_test::bind(obj, "Value"));
        sl.onDragBegin.push_back(ui_test::bind(obj, "Begin"));
        sl.onDragEnd.push_back(ui_test::bind(obj, "End"));
        return sl;
    }
    // Presses at the first x, moves through the others and releases at the last one, with a frame
    // after each event so that every position is handled on its own. xs must not be empty, because
    // its first element is read straight away.
    void drag(std::initializer_list<float> xs, float y = 360) {
        auto it = xs.begin();
        press(1, {*it, y});
        frame();
        for (++it; it != xs.end(); ++it) {
            move(1, {*it, y});
            frame();
        }
        release(1, {*(xs.end() - 1), y});
        frame();
    }
};

TEST_F(Sliders, DraggingPastEitherEndStopsAtThatEnd) {
    drag({640, 2000, -500, 540});
    // The release happens at 540, where the last move already was, so it adds no value line of its
    // own before the end.
    EXPECT_EQ(Receiver::journal(), (Journal{"Throttle:begin", "Throttle:value 5", "Throttle:value 10",
                                            "Throttle:value 0", "Throttle:value 2.5", "Throttle:end"}));
    EXPECT_FLOAT_EQ(s.value, 2.5f);
    EXPECT_FALSE(s.dragging());
}

TEST_F(Sliders, DirectionsAndWholeNumbers) {
    struct Case {
        const char* what;
        SliderDirection dir;
        bool whole;
        glm::vec2 at;  // screen point where the drag from the centre ends
        float want;
    };
    // x 540 is a quarter of the way from the left and so three quarters from the right, hence 2.5
    // and 7.5. x 588 is 148 / 400 of the track, or 3.7, which rounds to 4. The vertical cases use
    // the 20-high side, y 350 to 370, so 350 is its top edge.
    const Case cases[] = {
        {"left to right, a quarter", SliderDirection::LeftToRight, false, {540, 360}, 2.5f},
        {"right to left, a quarter", SliderDirection::RightToLeft, false, {540, 360}, 7.5f},
        {"whole numbers round", SliderDirection::LeftToRight, true, {588, 360}, 4.0f},
        {"bottom to top, top edge", SliderDirection::BottomToTop, false, {640, 350}, 10.0f},
        {"bottom to top, below it", SliderDirection::BottomToTop, false, {640, 900}, 0.0f},
        {"top to bottom, top edge", SliderDirection::TopToBottom, false, {640, 350}, 0.0f},
    };
    for (auto& c : cases) {
        s.direction = c.dir;
        s.whole_numbers = c.whole;
        // Puts the value back to 0 so that a case can't pass on what the previous one left behind.
        s.set_value_without_notify(0);
        press(1, {640, 360});
        frame();
        move(1, c.at);
        frame();
        release(1, c.at);
        frame();
        EXPECT_FLOAT_EQ(s.value, c.want) << c.what;
    }
}

TEST_F(Sliders, FillAndHandleFollowTheValue) {
    auto& fill_area = e.create_object("Fill Area", &obj);
    auto& far = fill_area.add_component<RectTransform>();
    far.anchor_min = {0, 0};
    far.anchor_max = {1, 1};
    far.size_delta = {-40, 0};  // the track is inset by 20 on each side: screen x 460..820
    auto& fill = box("Fill", &fill_area, {0, 0}, {0, 0});
    s.fill_rect.reset(&fill);
    auto& handle = box("Handle", &fill_area, {0, 0}, {20, 20});
    s.handle_rect.reset(&handle);

    // At 2.5 of 10 the fill covers a quarter of the 360-wide track: 90 pixels from x 460, with the
    // handle's pivot at 460 + 90 = 550.
    s.set_value(2.5f);
    frame();
    auto fr = fill.get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(fr.x, 460, 0.01f);
    EXPECT_NEAR(fr.w, 90, 0.01f);
    EXPECT_NEAR(handle.get_component<RectTransform>()->screen_pivot().x, 550, 0.01f);

    // Presses measure along the inset track, not the whole slider.
    press(1, {820, 360});
    frame();
    release(1, {820, 360});
    frame();
    // Measured along the whole slider, x 820 would give 380 / 400 of the range, or 9.5.
    EXPECT_FLOAT_EQ(s.value, 10.0f);
}

TEST_F(Sliders, CodeSetsValuesClampedAndNotifiesOnlyOnChange) {
    s.set_value(3);
    s.set_value(3);
    // Clamped to the maximum of 10 before it is reported; the repeated 3 above is no change and
    // fires nothing.
    s.set_value(99);
    s.set_value_without_notify(1);
    // NaN is ignored: it adds no journal line and leaves the 1 that was set silently.
    s.set_value(std::nanf(""));
    EXPECT_EQ(Receiver::journal(), (Journal{"Throttle:value 3", "Throttle:value 10"}));
    EXPECT_FLOAT_EQ(s.value, 1.0f);

    Receiver::journal().clear();
    s.set_min_value(4);  // the value is pulled into the new range
    // 4 still lies in the range 0 to 10, so this fires nothing; the new maximum of 2.2 then pulls
    // the value down.
    s.set_min_value(0);
    s.set_max_value(2.2f);
    EXPECT_EQ(Receiver::journal(), (Journal{"Throttle:value 4", "Throttle:value 2.2"}));
}

TEST_F(Sliders, AScriptedDragFiresBeginValueAndEnd) {
    EXPECT_TRUE(set_slider(e, "Canvas/Throttle", 1.0f));
    EXPECT_EQ(Receiver::journal(), (Journal{"Throttle:begin", "Throttle:value 1", "Throttle:end"}));

    Receiver::journal().clear();
    // Cleared so that the log checks below can match only messages logged from here on.
    engine::clear_log();
    s.interactable = false;
    // The overload that takes the object logs its full path as well, just like the one that looks
    // it up by path.
    EXPECT_FALSE(set_slider(obj, 3.0f));
    EXPECT_TRUE(engine::log_contains("slider \"Canvas/Throttle\" ignored: the slider is not interactable"));
    s.interactable = true;
    obj.set_active(false);
    EXPECT_FALSE(set_slider(e, "Canvas/Throttle", 3.0f));
    EXPECT_TRUE(engine::log_contains("slider \"Canvas/Throttle\" ignored: the object is not active"));
    EXPECT_FALSE(set_slider(e, "Canvas/Nothing", 3.0f));
    EXPECT_TRUE(engine::log_contains("slider \"Canvas/Nothing\" ignored: no such object"));
    EXPECT_TRUE(Receiver::journal().empty());
}

TEST_F(UiWorld, ScriptedClicksRespectActiveAndInteractable) {
    auto& b = button("Pause", nullptr, {0, 0}, {100, 100});
    EXPECT_TRUE(click(e, "Canvas/Pause"));
    EXPECT_EQ(Receiver::journal(), Journal{"Pause:click"});

    engine::clear_log();
    b.interactable = false;
    EXPECT_FALSE(click(b.object()));
    EXPECT_TRUE(engine::log_contains("click \"Canvas/Pause\" ignored: the button is not interactable"));
    b.interactable = true;
    canvas.set_active(false);  // an ancestor hidden hides the button too
    EXPECT_FALSE(click(b.object()));
    EXPECT_TRUE(engine::log_contains("click \"Canvas/Pause\" ignored: the object is not active"));
    // Shown again, so that the next click is refused for the missing Button and not for being
    // inactive.
    canvas.set_active(true);
    EXPECT_FALSE(click(canvas));
    EXPECT_TRUE(engine::log_contains("click \"Canvas\" ignored: no Button on it"));
    EXPECT_EQ(Receiver::journal(), Journal{"Pause:click"});
}

}  // namespace
