// Frames per second of the desktop renderer at 1280 x 720 (vsync off):
//   world  - benchmark world W's city (ground, 400 buildings, 400 small cubes,
//            300 spinning and 100 blinking) seen from behind the vehicle
//   ui     - a UI-heavy screen: level grid, panels, bars and text
// Run under Xvfb with Mesa's software rasteriser (LIBGL_ALWAYS_SOFTWARE=1).
// Prints mean fps and the 99th-percentile frame time for each.
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/world_w_layout.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_module.h"
#include "engine/render/components.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace {

using engine::SceneObject;
using engine::render::MeshRenderer;

// Scaling by the frame's delta keeps the turning rate per second the same whatever step the engine
// runs at.
class Spin : public engine::Component {
public:
    void update() override { transform().rotate({0, world_w::kSpinDegreesPerSecond * engine().time().delta, 0}); }
};

class Blink : public engine::Component {
public:
    double acc = 0;
    SceneObject* target = nullptr;
    void update() override {
        acc += engine().time().delta;
        // Taking off one second, where a reset to zero would lose the remainder, keeps the blinks
        // from drifting: an acc of 1.01 leaves 0.01 for the next second. One update toggles at
        // most once.
        if (acc >= 1.0) {
            acc -= 1.0;
            target->set_active(!target->active_self());
        }
    }
};

// Drives slowly down the street so the view changes every frame.
class Drive : public engine::Component {
public:
    void update() override {
        auto p = transform().position();
        p.z += 8.0f * engine().time().delta;
        transform().set_position(p);
    }
};

// Place and size are relative to `parent`, or to the world when there is none. The size goes in as
// the local scale, so children inherit it; build_world() has to undo that for the camera.
SceneObject& box(engine::Engine& e, const std::string& name, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                 SceneObject* parent = nullptr) {
    SceneObject& o = e.create_object(name, parent);
    o.transform().set_local_position(pos);
    o.transform().set_local_scale(size);
    auto& mr = o.add_component<MeshRenderer>();
    mr.mesh = "box";
    mr.color = color;
    return o;
}

void build_world(engine::Engine& e) {
    world_w::Layout layout;
    auto& sun = e.create_object("Sun");
    sun.transform().set_local_euler_angles({50, -30, 0});
    sun.add_component<engine::render::Light>();
    e.create_object("Look").add_component<engine::render::RenderSettings>();
    auto g = layout.ground();
    box(e, "Ground", {g.centre.x, g.centre.y, g.centre.z}, {g.size.x, g.size.y, g.size.z}, {0.45f, 0.62f, 0.38f, 1});
    for (int b = 0; b < layout.building_count(); ++b) {
        auto bb = layout.building(b);
        // One of eleven tints from 0 to 1 that jump between neighbours: 37 b modulo 11 moves on by
        // 4, so buildings 0, 1, 2 and 3 get 0, 0.4, 0.8 and 0.1.
        float t = float((b * 37) % 11) / 10.0f;
        box(e, "Building", {bb.centre.x, bb.centre.y, bb.centre.z}, {bb.size.x, bb.size.y, bb.size.z},
            {0.80f - 0.12f * t, 0.74f - 0.05f * t, 0.66f + 0.1f * t, 1});
    }
    for (int m = 0; m < world_w::kSceneObjects; ++m) {
        // Twenty cubes to a row, 30 units apart, with columns from -285 to 285. Cube 21 is column
        // 1 of row 1 and lands at (-255, 12, -255).
        glm::vec3 p{float(((m % 20) - 10) * 30 + 15), 12, float(((m / 20) - 10) * 30 + 15)};
        auto& o = box(e, "Cube", p, {1, 1, 1}, {0.95f, 0.45f, 0.2f, 1});
        if (m < world_w::kRotatingObjects) {
            o.add_component<Spin>();
        } else {
            // The blinking script sits on a holder so that hiding the cube doesn't stop it.
            auto& holder = e.create_object("Blinker");
            holder.add_component<Blink>().target = &o;
        }
    }
    auto& car = box(e, "Vehicle", {15, 1.5f, -15}, {2, 1.5f, 5}, {0.95f, 0.95f, 0.97f, 1});
    car.add_component<Drive>();
    // The vehicle's scale of (2, 1.5, 5) would stretch its children. The camera's local scale is
    // the reciprocal, so the product is 1 on each axis; a new vehicle size needs a new scale here.
    auto& cam = e.create_object("Camera", &car);
    // Child of the vehicle: the camera rides along at (0, 12, -20) looking at it.
    cam.transform().set_local_scale({0.5f, 1 / 1.5f, 0.2f});
    // World space: taking away the vehicle's (15, 1.5, -15) leaves the offset (0, 12, -20).
    // look_at() follows because the direction depends on where the camera stands.
    cam.transform().set_position({15, 13.5f, -35});
    cam.transform().look_at({15, 1.5f, -15});
    cam.add_component<engine::render::Camera>();
}

SceneObject& ui_rect(engine::Engine& e, SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size) {
    SceneObject& o = e.create_object(name, parent);
    auto& rt = o.add_component<engine::ui::RectTransform>();
    rt.anchor_min = rt.anchor_max = anchor;
    rt.anchored_position = pos;
    rt.size_delta = size;
    return o;
}

void add_text(SceneObject& o, const std::string& text, int size) {
    auto& t = o.add_component<engine::ui::Text>();
    t.text = text;
    t.font_size = size;
}

void build_ui(engine::Engine& e) {
    e.create_object("Camera").add_component<engine::render::Camera>();
    auto& canvas = e.create_object("Canvas");
    canvas.add_component<engine::ui::Canvas>();
    auto& bg = ui_rect(e, &canvas, "Background", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    auto& bgi = bg.add_component<engine::ui::Image>();
    bgi.sprite = "sky_gradient";
    bgi.color = {1, 1, 1, 1};
    auto& top = ui_rect(e, &canvas, "TopBar", {0.5f, 1}, {0, -40}, {1280, 80});
    top.add_component<engine::ui::Image>().color = {0.05f, 0.05f, 0.1f, 0.8f};
    add_text(ui_rect(e, &top, "Title", {0.5f, 0.5f}, {0, 0}, {600, 70}), "SELECT LEVEL", 44);
    for (int i = 0; i < 4; ++i) {
        auto& coin = ui_rect(e, &top, "Coin", {1, 0.5f}, {-60.0f - 70 * float(i), 0}, {56, 56});
        coin.add_component<engine::ui::Image>().sprite = "icon_star";
    }
    for (int n = 0; n < 28; ++n) {
        // Seven buttons to a row. n / 7 is an integer division done before the cast, so it gives a
        // whole row number: n = 10 is column 3 of row 1, at x = 0, y = 60.
        float x = -480 + float(n % 7) * 160, y = 190 - float(n / 7) * 130;
        auto& b = ui_rect(e, &canvas, "Level", {0.5f, 0.5f}, {x, y}, {140, 110});
        auto& img = b.add_component<engine::ui::Image>();
        img.sprite = "button_rounded";
        img.color = n < 12 ? glm::vec4(0.3f, 0.7f, 0.35f, 1) : glm::vec4(0.5f, 0.5f, 0.55f, 1);
        add_text(ui_rect(e, &b, "Number", {0.5f, 0.6f}, {0, 0}, {120, 60}), std::to_string(n + 1), 40);
        for (int s = 0; s < 3; ++s) {
            auto& star = ui_rect(e, &b, "Star", {0.5f, 0.15f}, {-34.0f + 34 * float(s), 0}, {28, 28});
            auto& si = star.add_component<engine::ui::Image>();
            si.sprite = "star_gold";
            // Lights n % 3 + 1 stars: one, two, three, then one again. The unlit ones are drawn
            // too, in grey, so every button costs three star images.
            si.color = s <= n % 3 ? glm::vec4(1, 0.85f, 0.2f, 1) : glm::vec4(0.3f, 0.3f, 0.3f, 1);
        }
    }
    auto& bar = ui_rect(e, &canvas, "Progress", {0.5f, 0}, {0, 40}, {900, 24});
    bar.add_component<engine::ui::Image>().color = {0, 0, 0, 0.5f};
    auto& fill = ui_rect(e, &bar, "Fill", {0.5f, 0.5f}, {0, 0}, {900, 24});
    auto& fi = fill.add_component<engine::ui::Image>();
    fi.filled = true;
    fi.fill_amount = 0.43f;
    fi.color = {0.2f, 0.8f, 0.3f, 1};
    add_text(ui_rect(e, &canvas, "Hint", {0, 0}, {330, 110}, {600, 80}),
             "Land inside the circle, then drive the patient to the hospital before the timer ends.", 22);
}

struct Result {
    double mean_ms, p99_ms, fps;
    double cpu_ms;  // CPU time of all threads per frame: the work, whatever else the machine runs
};

// User plus system time of the whole process so far, all threads included. run() takes a reading
// on each side of the measured frames and uses the difference.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs `frames` + 30 frames and leaves the first 30 out of the figures, so one-time work at the
// start doesn't weigh on them. `frames` must be above zero, as the mean and the percentile need a
// sample; main() keeps it at 10 or more.
Result run(engine::Engine& e, engine::render::RenderModule& rm, SDL_Window* w, int frames) {
    std::vector<double> ms;
    double cpu0 = 0;
    for (int f = 0; f < frames + 30; ++f) {
        // Read just before the first frame that is also timed, so wall-clock and CPU figures cover
        // the same `frames` frames.
        if (f == 30) cpu0 = cpu_seconds();
        auto t0 = std::chrono::steady_clock::now();
        // The step is fixed however long the frame really took, so a slow machine is asked for the
        // same simulation as a fast one.
        e.frame(1.0 / 60);
        rm.finish_frame();
        SDL_GL_SwapWindow(w);
        // Waits until GL has carried out the commands given so far. Without it the clock could
        // stop with drawing still queued, and the cost would slip into a later frame.
        glFinish();
        auto t1 = std::chrono::steady_clock::now();
        if (f >= 30) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    double sum = 0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    Result r;
    r.mean_ms = sum / double(ms.size());
    // 600 samples give index 594, with five slower frames above it; 10 samples give index 9, the
    // slowest one.
    r.p99_ms = ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.99))];
    r.fps = 1000.0 / r.mean_ms;
    r.cpu_ms = (cpu_seconds() - cpu0) * 1000.0 / double(frames);
    return r;
}

}  // namespace

// Exit status: 0 when the scenes that ran meet the limits, 1 when one of them falls short, 2 for
// bad arguments or when there is no display, window or GL context.
int main(int argc, char** argv) {
    int frames = 600;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc)
            frames = std::max(10, std::atoi(argv[++i]));
        else if (a == "world" || a == "ui")
            only = a;
        else {
            std::fprintf(stderr, "usage: render_bench [world|ui] [--frames N]\n");
            return 2;
        }
    }
    engine::set_log_echo(false);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render_bench: no display (%s); run under Xvfb\n", SDL_GetError());
        return 2;
    }
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("render_bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!ctx) {
        std::fprintf(stderr, "render_bench: no GL 3.3 context (%s)\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetSwapInterval(0);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    int status = 0;
    for (std::string which : {"world", "ui"}) {
        if (!only.empty() && only != which) continue;
        engine::EngineConfig cfg;
        cfg.content_dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content";
        cfg.headless = false;
        // A fresh engine per scene keeps the first scene's objects out of the second one's
        // figures; only the window and GL context are shared.
        auto e = std::make_unique<engine::Engine>(cfg);
        e->add_module<engine::input::InputModule>();
        e->add_module<engine::ui::UiModule>();
        auto& rm = e->add_module<engine::render::RenderModule>();
        rm.set_drawable_size(1280, 720);
        rm.set_quality(2);
        if (which == "world")
            build_world(*e);
        else
            build_ui(*e);
        Result r = run(*e, rm, window, frames);
        std::printf(
            "%-5s 1280x720  %7.1f fps  mean %6.2f ms  p99 %6.2f ms  cpu %6.2f ms/frame  (%zu meshes, %zu UI elements, "
            "%zu draws)\n",
            which.c_str(), r.fps, r.mean_ms, r.p99_ms, r.cpu_ms, rm.stats().instances, rm.stats().ui_elements,
            rm.stats().draw_calls);
        if (r.fps < 60 || r.p99_ms > 25) status = 1;
        // Destroyed while the GL context still exists, so that whatever the modules free in GL on
        // their way out has a context to act on.
        e.reset();
    }
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
