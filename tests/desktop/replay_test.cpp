// Replay files and the desktop's device backends that need no window.
#include "app/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/gui.h"
#include "engine/core/scene_object.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/ui/ui_module.h"

namespace {

namespace fs = std::filesystem;
using app::ReplayEvent;

// Returns an empty folder that exists. The tag keeps tests apart and the process id keeps runs
// apart; callers delete it when they are done.
fs::path temp_dir(const std::string& tag) {
    fs::path d = fs::temp_directory_path() / ("velmora_desktop_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Sums what it sees each frame, so two runs agree only if every event reached
// the same frame: key state, pointer position and GUI presses.
class Witness : public engine::Component {
public:
    double sum = 0;
    int gui_presses = 0;
    void update() override {
        auto* in = engine().module<engine::input::InputModule>();
        // The factor makes order count: the same amounts added in other frames give another sum.
        // The frame number weights the w key, so holding it in frame 5 instead of 4 adds 5 instead
        // of 4.
        sum = sum * 1.000001 + (in->key_held('w') ? 1.0 : 0.0) * double(engine().time().frame_count) +
              double(in->mouse_position().x) * 0.001 + double(in->axis("Horizontal")) + engine().time().unscaled_delta;
        auto* device = engine().module<engine::DeviceServices>();
        // Both network states add something, and different amounts, so a switch that arrives a
        // frame late changes the sum.
        sum += (device->internet_reachable() ? 0.5 : 0.25) + (device->back_key_held() ? 7 : 0);
    }
    void on_gui(engine::Gui& gui) override {
        // Covers x from 100 to 300 and y from 100 to 150, so the recorded press at 150.25, 120.5
        // lands on it.
        if (gui.button({100, 100, 200, 50}, "Add Coins")) ++gui_presses;
    }
    // The two amounts differ in size so that a pause and its resume do not cancel out.
    void on_app_pause(bool paused) override { sum += paused ? 1000 : -999; }
};

// Builds a bare engine with the modules that events act on and a single Witness, without content
// or scenes. The engine owns the component, so w is valid only while the returned engine lives.
std::unique_ptr<engine::Engine> make_engine(Witness*& w) {
    auto e = std::make_unique<engine::Engine>();
    e->add_module<engine::DeviceServices>();
    e->add_module<engine::input::InputModule>();
    e->add_module<engine::ui::UiModule>();
    w = &e->create_object("Witness").add_component<Witness>();
    return e;
}

// Feeds the same events to a recorder and to a first engine, then plays the written file in a
// second engine. Both start from the same bare state, so any difference in the result comes from
// recording, reading or playing.
TEST(Replay, ARecordedSessionPlaysBackToTheSameState) {
    const fs::path dir = temp_dir("replay");
    // A "live" session: uneven frame times, keys, a drag, a GUI click, a pause.
    std::vector<std::pair<double, std::vector<ReplayEvent>>> live = {
        {0.016, {{ReplayEvent::Kind::Screen, 1280, 720}}},
        {0.021, {{ReplayEvent::Kind::Key, 'w', 0, 0, 0, true}}},
        {0.0166666, {{ReplayEvent::Kind::Pointer, 0, 0, 150.25f, 120.5f}}},  // press on the GUI button
        {0.013, {{ReplayEvent::Kind::Pointer, 0, 1, 400.125f, 300.0f}, {ReplayEvent::Kind::Key, 'd', 0, 0, 0, true}}},
        {0.05, {{ReplayEvent::Kind::Pointer, 0, 2, 410.0f, 310.0f}, {ReplayEvent::Kind::Key, 'w', 0, 0, 0, false}}},
        {0.02, {{ReplayEvent::Kind::Network, 0}, {ReplayEvent::Kind::Key, 27, 0, 0, 0, true}}},
        {0.3, {{ReplayEvent::Kind::ReleaseAll}, {ReplayEvent::Kind::Pause, 0, 0, 0, 0, true}}},
        {0.016, {{ReplayEvent::Kind::Pause, 0, 0, 0, 0, false}}},
    };
    Witness* first = nullptr;
    auto e1 = make_engine(first);
    app::ReplayRecorder rec;
    std::string err;
    ASSERT_TRUE(rec.open(dir / "s.replay", "Menu", err)) << err;
    engine::render::ImmediateGui gui;
    for (auto& [dt, events] : live) {
        for (auto& ev : events) {
            // Events are written ahead of the frame they belong to: in the file, a frame line
            // closes the group of events above it.
            rec.event(ev);
            app::apply_event(*e1, ev);
        }
        rec.frame(dt);
        e1->frame(dt);
        // Runs after the frame and with the size set by the first Screen event. The playback has
        // to make the same pass by itself, or the second Witness would count no press.
        app::run_gui_pass(*e1, gui, 1280, 720);
    }
    // Finishes the file before it is read back.
    rec.close();
    // Without a press in the live session, the later comparison would prove nothing about GUI
    // input.
    ASSERT_EQ(first->gui_presses, 1);

    auto replay = app::load_replay(dir / "s.replay", err);
    ASSERT_TRUE(replay) << err;
    EXPECT_EQ(replay->scene, "Menu");
    ASSERT_EQ(replay->frames.size(), live.size());
    Witness* second = nullptr;
    auto e2 = make_engine(second);
    app::ReplayPlayer player(std::move(*replay));
    // Each call plays one recorded frame, until there is none left and it returns false.
    while (player.run_frame(*e2)) {
    }
    EXPECT_EQ(second->gui_presses, 1);
    EXPECT_FALSE(e2->module<engine::DeviceServices>()->internet_reachable());
    // Exact equality holds only if frame times and pointer positions survive the trip through text
    // unchanged.
    EXPECT_EQ(second->sum, first->sum);  // bit for bit
    EXPECT_EQ(e2->time().unscaled_time, e1->time().unscaled_time);
    fs::remove_all(dir);
}

TEST(Replay, BrokenFilesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "not a replay"},
        {"hello\n", "not a replay"},
        {"velmora-replay 2\n", "version 2"},
        {"velmora-replay 1\nframe -1\n", "line 2"},
        {"velmora-replay 1\nframe 0.1\npointer 0 1 2 sideways\n", "line 3: pointer phase"},
        {"velmora-replay 1\nkey w 1\n", "line 2: bad values"},
        {"velmora-replay 1\nscreen 0 720\n", "line 2"},
        {"velmora-replay 1\njump 3\n", "unknown item \"jump\""},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(app::parse_replay(c.text, err)) << c.text;
        EXPECT_NE(err.find(c.error), std::string::npos) << "\"" << c.text << "\" gave: " << err;
    }
    std::string err;
    // The comment after the header and the blank line must both be skipped. The first key event
    // belongs to the frame below it.
    auto ok = app::parse_replay("velmora-replay 1 # comment\n\nkey 32 1\nframe 0.5\nkey 32 0\n", err);
    ASSERT_TRUE(ok) << err;
    ASSERT_EQ(ok->frames.size(), 1u);  // the trailing key-up never reached a frame
    EXPECT_EQ(ok->frames[0].events.size(), 1u);
    EXPECT_FALSE(app::load_replay("/nonexistent/x.replay", err));
    EXPECT_NE(err.find("cannot be read"), std::string::npos);
}

// Schemes match in upper or lower case, but a scheme with nothing after it is refused, as is a
// link with a space or a line break in it.
TEST(DesktopServices, OnlyHttpsAndMailtoLinksOpen) {
    for (const char* ok : {"https://example.org/velmora", "HTTPS://example.org/velmora", "MailTo:support@example.org",
                           "mailto:support@example.org?subject=Velmora"})
        EXPECT_TRUE(app::is_openable_link(ok)) << ok;
    for (const char* bad : {"http://example.org", "file:///etc/passwd", "javascript:alert(1)", "https://", "mailto:",
                            "https://example.org/a b", "https://example.org/\n--flag", "xdg-open https://a", ""})
        EXPECT_FALSE(app::is_openable_link(bad)) << bad;
}

// Only the last part of the name is kept, so folders in front of it, absolute or climbing, have no
// effect. A name without a usable last part, such as \"..\" or one ending in a slash, gives no
// path.
TEST(DesktopServices, ScreenshotNamesStayInTheScreenshotFolder) {
    const fs::path data = "/data";
    EXPECT_EQ(*app::screenshot_path(data, "ScreenShot-1280x720-0.png"), "/data/screenshots/ScreenShot-1280x720-0.png");
    EXPECT_EQ(*app::screenshot_path(data, "../../etc/ScreenShot.png"), "/data/screenshots/ScreenShot.png");
    EXPECT_EQ(*app::screenshot_path(data, "/tmp/x.png"), "/data/screenshots/x.png");
    EXPECT_FALSE(app::screenshot_path(data, ".."));
    EXPECT_FALSE(app::screenshot_path(data, "dir/"));
}

TEST(DesktopServices, ReachabilityFollowsTheDefaultRoute) {
    const fs::path dir = temp_dir("routes");
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    // Each file is a temporary stream, closed at the end of its statement, so its text is on disk
    // before the checks read it. The tables follow Linux's own layout, where a destination and
    // mask of zeros mark the default route.
    std::ofstream(dir / "none") << header << "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n";
    std::ofstream(dir / "default") << header << "eth0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\n";
    // The same default route as above, but without the lowest flag bit, which marks a route as up.
    std::ofstream(dir / "down") << header << "eth0\t00000000\t0100A8C0\t0002\t0\t0\t0\t00000000\n";
    std::ofstream(dir / "v6none") << "";
    std::ofstream(dir / "v6default")
        << "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
           "00000400 00000001 00000000 00000003 eth0\n";
    EXPECT_FALSE(app::has_default_route(dir / "none", dir / "v6none"));
    EXPECT_TRUE(app::has_default_route(dir / "default", dir / "v6none"));
    EXPECT_FALSE(app::has_default_route(dir / "down", dir / "v6none"));
    // Either table is enough: here the IPv4 one has no default route and the IPv6 one has.
    EXPECT_TRUE(app::has_default_route(dir / "none", dir / "v6default"));
    // Files that do not exist count as no route, not as an error.
    EXPECT_FALSE(app::has_default_route(dir / "missing", dir / "missing"));
    fs::remove_all(dir);
}

}  // namespace
