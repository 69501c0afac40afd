#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/replay.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
class Engine;
}

namespace app {

// Keeps the input of the level attempt under way, in the replay format, from
// the frame its scene came up (every level start, restarts included). The
// input layer's state at that moment (held keys, pads, screen size) opens the
// attempt as events, so playing it in a fresh engine starts where the player
// was; the saved state of that moment is kept beside it for the same reason.
class AttemptRecorder {
public:
    // Before the frame's events are handed to the engine, and after the frame
    // with those events and its delta.
    void before_frame(engine::Engine& engine);
    void after_frame(engine::Engine& engine, const std::vector<ReplayEvent>& events, double dt);

    bool has_attempt() const { return !attempt_.frames.empty(); }
    const Replay& attempt() const { return attempt_; }
    const std::vector<engine::PrefsStore::Entry>& saved_state() const { return saved_state_; }

    // The attempt as a replay file (what --record writes).
    std::string text() const;
    bool save(const std::filesystem::path& file, std::string& error) const;

private:
    Replay attempt_;
    int switches_ = -1;
    std::vector<ReplayEvent> seed_;
    std::vector<engine::PrefsStore::Entry> state_now_, saved_state_;
};

// Writes any replay as its file text.
std::string format_replay(const Replay& replay);

}  // namespace app
