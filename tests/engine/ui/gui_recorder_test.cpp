/*
 * Scripts clicks by label on an immediate-mode GUI: click() names a button, the next run() drives
 * on_gui with it, and the component's counter shows which button answered.
 */
#include "engine/ui/gui_recorder.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

class DebugButtons : public engine::Component {
public:
    int shows = 0;
    void on_gui(engine::Gui& g) override {
        g.label({0, 0, 200, 30}, "Ads");
        if (g.button({0, 40, 200, 30}, "Show Banner")) ++shows;
        // Adding 100 tells the two apart: a total of 1 means only the first was pressed, 101 would
        // mean both.
        if (g.button({0, 80, 200, 30}, "Show Banner")) shows += 100;  // same label, drawn later
    }
};

TEST(GuiRecorder, AScriptedClickPressesTheNextPassesButtonOnce) {
    engine::Engine e;
    auto& d = e.create_object("Debug").add_component<DebugButtons>();
    engine::ui::GuiRecorder gui;
    e.frame(1.0 / 60);
    gui.run(e);
    EXPECT_TRUE(gui.drew_button("Show Banner"));
    EXPECT_FALSE(gui.drew_button("Ads"));  // a label, not a button
    EXPECT_EQ(d.shows, 0);

    gui.click("Show Banner");
    gui.run(e);
    EXPECT_EQ(d.shows, 1);  // the first button with that label only
    gui.run(e);
    EXPECT_EQ(d.shows, 1);

    // Emptied so that the final check can only match a message logged from here on.
    engine::clear_log();
    gui.click("Hide Banner");
    gui.run(e);
    gui.click("Show Banner");  // the miss did not linger
    gui.run(e);
    EXPECT_EQ(d.shows, 2);
    EXPECT_TRUE(engine::log_contains("gui-click \"Hide Banner\" ignored: no such button was drawn"));
}

}  // namespace
