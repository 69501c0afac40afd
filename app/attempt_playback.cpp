/*
 * Shows a recorded attempt in a second engine that borrows the caller's window, while the caller's
 * own engine stands still until play_attempt returns. The second engine is built from the recorded
 * saved state and scene, then stepped with the recorded events and frame times. Live input never
 * reaches it: key presses are read by the loop alone, to leave, to switch cameras and to fly the
 * free one. The private data folder is cleared before the run and removed after it.
 */
#include "app/attempt_playback.h"

#include <chrono>
#include <set>
#include <thread>
#include <variant>

#include "app/attempt_recorder.h"
#include "app/desktop_window.h"
#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/key_codes.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/components.h"
#include "engine/render/render_module.h"
#include "game/common/player_options.h"

namespace app {

namespace {

namespace key = engine::input::key;

// The setter follows the type an entry holds, so an integer goes back as an integer and not as its
// text.
void seed(engine::PrefsStore& prefs, const std::vector<engine::PrefsStore::Entry>& entries) {
    for (auto& entry : entries) {
        if (auto* i = std::get_if<std::int32_t>(&entry.value))
            prefs.set_int(entry.key, *i);
        else if (auto* s = std::get_if<std::string>(&entry.value))
            prefs.set_string(entry.key, *s);
    }
}

// The level's main camera: the widest view with the highest depth.
engine::render::Camera* main_camera(engine::Engine& e, const engine::SceneObject* except) {
    // A camera qualifies when viewport.z * viewport.w is at least 0.5, so a 0.3 by 0.3 inset
    // (0.09) is passed over. Among equal depths the later one wins. The excluded object is the
    // free camera, whose depth of 1000 could otherwise win. Null when no camera qualifies.
    engine::render::Camera* best = nullptr;
    for (auto* c : e.all<engine::render::Camera>())
        if (&c->object() != except && c->viewport.z * c->viewport.w >= 0.5f && (!best || c->depth >= best->depth))
            best = c;
    return best;
}

// Steps are scaled by the frame's time: at dt 1/60 one key moves the camera 0.3 units. W, S, A and
// D follow the camera's own axes, R and F the world's vertical. Opposite keys cancel out, E and Q
// included.
void fly(engine::SceneObject& cam, const std::set<int>& held, float dt) {
    auto& t = cam.transform();
    const float speed = 18.0f * dt;
    glm::vec3 move{0.0f};
    if (held.count(key::W) || held.count(key::Up)) move += t.forward();
    if (held.count(key::S) || held.count(key::Down)) move -= t.forward();
    if (held.count(key::D) || held.count(key::Right)) move += t.right();
    if (held.count(key::A) || held.count(key::Left)) move -= t.right();
    if (held.count(key::R)) move.y += 1;
    if (held.count(key::F)) move.y -= 1;
    t.set_position(t.position() + move * speed);
    const float yaw = float(held.count(key::E)) - float(held.count(key::Q));
    if (yaw != 0) t.rotate({0, yaw * 70.0f * dt, 0}, true);
}

}  // namespace

std::unique_ptr<engine::Engine> make_playback_engine(const AppOptions& o, const AttemptRecorder& attempt,
                                                     std::string& error) {
    auto e = make_engine(o, true, error);
    if (!e) return nullptr;
    // The saved state has to be in place before the options are applied and the scene starts,
    // since both may read it.
    seed(*e->module<engine::PrefsStore>(), attempt.saved_state());
    // The recording holds the keys pressed: they must mean what they meant.
    game::options::apply(*e);
    std::string started;
    if (start_scene(*e, attempt.attempt().scene, "", started) != 0) {
        error = "scene \"" + attempt.attempt().scene + "\" did not start";
        return nullptr;
    }
    return e;
}

bool play_attempt(DesktopWindow& window, const AppOptions& live, const AttemptRecorder& attempt) {
    if (!attempt.has_attempt()) return true;
    AppOptions o = live;
    // Changed in a copy of the options, so the running game keeps its own folder.
    o.data_dir = data_dir_for(live) / "replays" / ".watching";
    std::error_code ec;
    std::filesystem::remove_all(o.data_dir, ec);
    std::string error;
    auto e = make_playback_engine(o, attempt, error);
    if (!e) {
        engine::log_warning("replay: " + error);
        std::filesystem::remove_all(o.data_dir, ec);
        // True tells the caller to carry on with the game; a replay that can't be built is logged
        // and doesn't end the session.
        return true;
    }
    auto& render = e->add_module<engine::render::RenderModule>();
    glm::ivec2 d = window.drawable_size();
    render.set_drawable_size(d.x, d.y);
    engine::log_info("replay: watching " + attempt.attempt().scene + " (C: chase / free camera, Esc: back)");

    auto& free_cam = e->create_object("ReplayCamera");
    auto& cam = free_cam.add_component<engine::render::Camera>();
    cam.depth = 1000;  // over every camera of the level while it is on
    free_cam.set_active(false);

    ReplayPlayer player(attempt.attempt());
    // Kept up to date while the level's camera is showing too, so a key already down when C is
    // pressed moves the free camera at once.
    std::set<int> held;
    bool open = true, leave = false;
    using Clock = std::chrono::steady_clock;
    while (!leave && !e->quit_requested()) {
        open = window.poll([&](const ReplayEvent& ev) {
            if (ev.kind == ReplayEvent::Kind::Screen) render.set_drawable_size(ev.a, ev.b);
            if (ev.kind != ReplayEvent::Kind::Key) return;
            if (ev.down) {
                held.insert(ev.a);
                if (ev.a == key::Escape) leave = true;
                if (ev.a == key::C) {
                    const bool to_free = !free_cam.active_self();
                    // The pose is copied just when switching to the free camera, so the view
                    // starts where the level's camera was. Without a main camera it keeps its
                    // previous pose.
                    if (to_free)
                        if (auto* m = main_camera(*e, &free_cam))
                            free_cam.transform().set_position_and_rotation(m->transform().position(),
                                                                           m->transform().rotation());
                    free_cam.set_active(to_free);
                }
            } else {
                held.erase(ev.a);
            }
        });
        if (!open) break;
        // Taken before the frame's work, so that work counts towards the frame's time: with a dt
        // of 16 ms and 5 ms of work, the sleep lasts about 11 ms. A frame that overran doesn't
        // sleep.
        const auto begun = Clock::now();
        double dt = 0;
        if (!player.apply_next(*e, dt)) break;
        if (free_cam.active_self()) fly(free_cam, held, float(dt));
        // Set again after the recorded events, which may carry the screen size of the recording;
        // drawing has to fit the window as it is now.
        d = window.drawable_size();
        render.set_drawable_size(d.x, d.y);
        e->frame(dt);
        run_gui_pass(*e, render.gui(), float(d.x), float(d.y));
        render.finish_frame();
        window.swap();
        // As fast as it was played, not as fast as it can be drawn.
        std::this_thread::sleep_until(begun + std::chrono::duration<double>(dt));
    }
    // The engine goes first: its shutdown commits the saved state into the folder that the next
    // line deletes.
    e.reset();
    std::filesystem::remove_all(o.data_dir, ec);
    return open;
}

}  // namespace app
