/*
 * Keeps one level attempt in memory as frames of events and times, and writes it out as replay
 * text on request. Whether a frame starts a level is known only once it has run, so before_frame
 * takes a snapshot of input and saved state each time, and after_frame uses it if the scene has
 * switched. The two must be called in that order around the same frame, the first before the
 * frame's events are applied.
 */
#include "app/attempt_recorder.h"

#include <cstdio>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/ui/ui_module.h"
#include "game/common/Catalogue.h"

namespace app {

void AttemptRecorder::before_frame(engine::Engine& engine) {
    seed_.clear();
    if (auto* ui = engine.module<engine::ui::UiModule>()) {
        const glm::vec2 s = ui->screen_size();
        seed_.push_back({ReplayEvent::Kind::Screen, int(s.x), int(s.y)});
    }
    if (auto* in = engine.module<engine::input::InputModule>()) {
        for (int k : in->keys_held_now()) seed_.push_back({ReplayEvent::Kind::Key, k, 0, 0, 0, true});
        for (int slot = 0; slot < engine::input::InputModule::kPadSlots; ++slot) {
            const auto p = in->pad_state(slot);
            if (!p.connected) continue;
            // The connection comes before the pad's axes and buttons, so playback knows the pad by
            // the time their values arrive.
            seed_.push_back({ReplayEvent::Kind::PadConnected, slot, 0, 0, 0, true});
            for (int a = 0; a < engine::input::pad::AxisCount; ++a)
                if (p.axes[std::size_t(a)] != 0)
                    seed_.push_back({ReplayEvent::Kind::PadAxis, slot, a, p.axes[std::size_t(a)], 0, false});
            for (int b = 0; b < engine::input::pad::ButtonCount; ++b)
                if (p.buttons[std::size_t(b)]) seed_.push_back({ReplayEvent::Kind::PadButton, slot, b, 0, 0, true});
        }
    }
    if (auto* prefs = engine.module<engine::PrefsStore>()) state_now_ = prefs->entries();
}

void AttemptRecorder::after_frame(engine::Engine& engine, const std::vector<ReplayEvent>& events, double dt) {
    auto& scenes = engine.scenes();
    const int switches = scenes.switch_count();
    // switches_ starts at -1, so the first call counts as a switch too. A restart raises the count
    // even though the scene's name stays the same.
    if (switches != switches_) {
        switches_ = switches;
        attempt_ = {};
        // The old attempt is already dropped here. Its empty scene name makes the later frames of
        // a menu be ignored.
        if (!game::catalogue::is_level(scenes.active_index())) return;
        attempt_.scene = scenes.active_name();
        saved_state_ = state_now_;
        ReplayFrame first{dt, seed_};
        // Snapshot first, then the frame's own events: a key held before and released in this
        // frame must end up released.
        first.events.insert(first.events.end(), events.begin(), events.end());
        attempt_.frames.push_back(std::move(first));
        return;
    }
    if (attempt_.scene.empty()) return;
    attempt_.frames.push_back({dt, events});
}

std::string format_replay(const Replay& replay) {
    std::string out = "velmora-replay 1\n";
    if (!replay.scene.empty()) out += "scene " + replay.scene + "\n";
    char buf[64];
    for (auto& f : replay.frames) {
        // A frame's events come first and its "frame" line closes them. A dt of 1/60 is written as
        // 0.016666666666666666, which reads back as the same double.
        for (auto& e : f.events) out += format_event(e) + "\n";
        // The same round-trip precision as the live recorder's.
        std::snprintf(buf, sizeof buf, "frame %.17g\n", f.dt);
        out += buf;
    }
    return out;
}

std::string AttemptRecorder::text() const { return format_replay(attempt_); }

bool AttemptRecorder::save(const std::filesystem::path& file, std::string& error) const {
    if (!has_attempt()) {
        error = "no attempt has been recorded yet";
        return false;
    }
    std::error_code ec;
    // A failure here isn't reported separately, since opening the file then fails as well.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flush is part of the test because a full disk may show only when buffered bytes are
    // written out.
    if (!out || !(out << text()) || !out.flush()) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace app
