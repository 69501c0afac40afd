/*
 * Turns the scene into a finished frame. render() gathers mesh instances, blob shadows and
 * cameras, draws each camera's view and the UI, and leaves the frame open; finish_frame() adds the
 * GUI, notice and spinner to the same canvas, presents it and then serves queued screenshots.
 * frame_open_ ties the two halves together, while draw_frame() repeats the same layers in one go
 * for a picture of another size. The renderer is built on first need, and a failed set-up is not
 * tried again.
 */
#include "engine/render/render_module.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/ui/ui_module.h"

namespace engine::render {

RenderModule::RenderModule() = default;
RenderModule::~RenderModule() = default;

void RenderModule::attach(Engine& e) { engine_ = &e; }

// Clamped to one pixel each way so that a zero size never reaches the render target or the
// viewport arithmetic.
void RenderModule::set_drawable_size(int width, int height) { size_ = {std::max(width, 1), std::max(height, 1)}; }

void RenderModule::shutdown() {
    // GL objects must go while the driver's context is still current.
    renderer_.reset();
    // failed_ is left alone: a render after this would build a new renderer, unless the earlier
    // set-up had failed.
    ok_ = false;
}

// Returns whether a usable renderer exists, building it on the first call, when the GL context
// must already be current. After a failure renderer_ stays set with ok_ false, so later calls
// return false at once.
bool RenderModule::ensure_renderer() {
    if (renderer_) return ok_;
    if (failed_) return false;
    renderer_ = std::make_unique<Renderer>();
    ok_ = renderer_->init(engine_->content_dir());
    if (!ok_) {
        failed_ = true;
        return false;
    }
    // glGetString returns null on error, and a std::string must not be built from null.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string gpu = name ? name : "?";
    // 4x MSAA halves the frame rate of a software rasteriser; keep the frame
    // rate there and anti-alias where a GPU makes it cheap.
    const bool software = gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
                          gpu.find("swrast") != std::string::npos;
    msaa_samples_ = software ? 0 : 4;
    // The variable overrides the choice above unless it is empty. Text that is not a number reads
    // as 0, which turns anti-aliasing off, and 16 is cut to 8.
    if (const char* env = std::getenv("VELMORA_MSAA"); env && *env) msaa_samples_ = std::clamp(std::atoi(env), 0, 8);
    log_info("render: " + gpu + ", anti-aliasing " +
             (msaa_samples_ > 1 ? std::to_string(msaa_samples_) + "x" : std::string("off")));
    return true;
}

// Starts from the defaults of Environment and replaces them with values from the RenderSettings
// and the Light that first<>() finds; either may be absent.
Environment RenderModule::environment() const {
    Environment env;
    if (auto* s = engine_->first<RenderSettings>()) {
        env.ambient_sky = glm::vec3(s->ambient_sky);
        env.ambient_ground = glm::vec3(s->ambient_ground);
        env.fog_color = glm::vec3(s->fog_color);
        // Fog counts as present only when fog_end is greater than fog_start, here and in
        // draw_view, so two zeros switch it off.
        env.fog_start = s->fog ? s->fog_start : 0;
        env.fog_end = s->fog ? s->fog_end : 0;
        env.sky_top = glm::vec3(s->sky_top);
        env.sky_horizon = glm::vec3(s->sky_bottom);
        env.ground = glm::vec3(s->ground_color);
    }
    if (auto* l = engine_->first<Light>()) {
        env.light_color = glm::vec3(l->color);
        env.light_intensity = l->intensity;
        env.light_direction = l->transform().forward();
    }
    // The low tier pulls the fog in: a shorter view is cheaper to fill.
    if (quality_ <= 0 && env.fog_end > env.fog_start) {
        // Both ends shrink together, so 50 to 100 becomes 30 to 60.
        env.fog_start *= 0.6f;
        env.fog_end *= 0.6f;
    }
    return env;
}

namespace {

// Takes only the position and the z and y axes from the world matrix and normalises the axes, so
// an object's scale does not affect its view.
glm::mat4 view_of(const glm::mat4& world) {
    glm::vec3 eye = world[3];
    glm::vec3 fwd = glm::vec3(world * glm::vec4(0, 0, 1, 0));
    glm::vec3 up = glm::vec3(world * glm::vec4(0, 1, 0, 0));
    // An axis scaled to zero has no direction to normalise, and lookAt also needs an up vector
    // that is not parallel to the view direction.
    if (glm::length(fwd) < 1e-6f) fwd = {0, 0, 1};
    if (glm::length(up) < 1e-6f || glm::length(glm::cross(fwd, up)) < 1e-6f) up = {0, 1, 0};
    // Cameras look along their +z; GL looks along -z.
    return glm::lookAt(eye, eye + glm::normalize(fwd), glm::normalize(up));
}

// World-space box round the shadow-casting meshes of one rigidbody, so that a body made of several
// meshes gets a single blob.
struct BodyBounds {
    physics::Rigidbody* body;
    glm::vec3 min, max;
};

}  // namespace

// Works in three stages: collect from the component list, place the blob shadows, then draw the
// cameras. Objects and cameras both go through interpolated_matrix with the same alpha when there
// is a physics module, so they move in step.
void RenderModule::draw_world(int width, int height, float alpha) {
    instances_.clear();
    shadows_.clear();
    auto* physics = engine_->module<physics::PhysicsModule>();
    const bool want_shadows = quality_ >= 2;
    std::vector<BodyBounds> bodies;
    std::unordered_map<physics::Rigidbody*, std::size_t> body_index;
    std::vector<Camera*> cameras;

    for (Component* c : engine_->components()) {
        if (!c || c->destroyed() || !c->is_active_and_enabled()) continue;
        if (auto* cam = dynamic_cast<Camera*>(c)) {
            cameras.push_back(cam);
            continue;
        }
        auto* mr = dynamic_cast<MeshRenderer*>(c);
        if (!mr) continue;
        // The id is cached on the component and looked up again only when it is -2 or the mesh
        // name has changed. A mesh that could not be loaded is cached as -1 and skipped below
        // without another lookup.
        if (mr->mesh_id == -2 || mr->mesh_id_for != mr->mesh) {
            mr->mesh_id = renderer_->mesh_id(mr->mesh);
            mr->mesh_id_for = mr->mesh;
        }
        if (mr->mesh_id < 0) continue;
        const SceneObject& o = mr->object();
        glm::mat4 model = physics ? physics->interpolated_matrix(o, alpha) : o.transform().world_matrix();
        instances_.push_back({mr->mesh_id, model, mr->color, mr->emissive});
        // Only meshes more than half opaque that belong to an active rigidbody cast a blob;
        // scenery without a body casts none.
        if (want_shadows && mr->cast_shadow && physics && mr->color.w > 0.5f) {
            auto* body = o.get_component_in_parent<physics::Rigidbody>();
            if (!body || !body->is_active_and_enabled()) continue;
            const MeshData* b = renderer_->mesh_bounds(mr->mesh_id);
            // An inside-out box, so that the first corner sets both limits.
            glm::vec3 lo(1e9f), hi(-1e9f);
            // The three low bits of k choose max or min on x, y and z: k = 5 is max x, min y, max
            // z. All eight corners are needed because rotation can make any of them the extreme.
            for (int k = 0; k < 8; ++k) {
                glm::vec3 corner{(k & 1) ? b->max.x : b->min.x, (k & 2) ? b->max.y : b->min.y,
                                 (k & 4) ? b->max.z : b->min.z};
                glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            // For a known body emplace keeps the old index; for a new one it stores the index that
            // the push_back below is about to fill.
            auto [it, fresh] = body_index.emplace(body, bodies.size());
            if (fresh)
                bodies.push_back({body, lo, hi});
            else {
                bodies[it->second].min = glm::min(bodies[it->second].min, lo);
                bodies[it->second].max = glm::max(bodies[it->second].max, hi);
            }
        }
    }

    for (auto& b : bodies) {
        glm::vec3 centre = (b.min + b.max) * 0.5f;
        // Starts 5 cm above the lowest point, so that the ray of a body resting on the ground does
        // not begin at or under the surface.
        glm::vec3 origin{centre.x, b.min.y + 0.05f, centre.z};
        physics::RaycastHit hit;
        bool found = false;
        // Skip the body's own colliders on the way down.
        for (int tries = 0; tries < 4; ++tries) {
            if (!physics->raycast(origin, {0, -1, 0}, 200.0f, hit)) break;
            if (hit.rigidbody != b.body) {
                found = true;
                break;
            }
            // Goes on 2 cm below the hit so that the same surface is not found again. After four
            // hits on its own colliders the body goes without a shadow.
            origin = hit.point - glm::vec3(0, 0.02f, 0);
        }
        if (!found) continue;
        float height = b.min.y - hit.point.y;
        // Full strength at the ground and nothing from 25 units up: at height 10 the fade is 0.6
        // and the blob's strength 0.3.
        float fade = std::clamp(1.0f - height / 25.0f, 0.0f, 1.0f);
        if (fade <= 0) continue;
        // A factor of 0.5 would just reach the sides; 0.62 goes a little past them, and the blob
        // grows by 1% per unit of height. A body 1 wide at height 10 gets 0.682.
        float radius = std::max(b.max.x - b.min.x, b.max.z - b.min.z) * 0.62f * (1.0f + 0.01f * height);
        // Lifted 3 cm so that the blob does not share its depth with the ground.
        shadows_.push_back({hit.point + glm::vec3(0, 0.03f, 0), radius, 0.5f * fade});
    }

    // Cameras with a greater depth draw later, over the others. The sort is stable so that equal
    // depths keep the component order.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    const Environment env = environment();
    stats_.cameras = cameras.size();
    // Counts what was collected, before draw_view culls anything.
    stats_.instances = instances_.size();
    // With no camera the whole target is filled with the horizon colour and no mesh is drawn.
    if (cameras.empty()) {
        View v;
        v.viewport = {0, 0, width, height};
        v.clear = Clear::Color;
        v.background = {env.sky_horizon, 1};
        renderer_->draw_view(v, env, {}, {});
        return;
    }
    bool first = true;
    for (Camera* cam : cameras) {
        // The viewport comes as fractions of the target and is rounded to pixels below: 0.5 of
        // 1280 is 640.
        glm::vec4 vp = glm::clamp(cam->viewport_for(float(width), float(height)), glm::vec4(0), glm::vec4(1));
        View v;
        v.viewport = {int(std::lround(vp.x * float(width))), int(std::lround(vp.y * float(height))),
                      int(std::lround(vp.z * float(width))), int(std::lround(vp.w * float(height)))};
        // Must come before the aspect ratio divides by the height. first stays true, so the next
        // camera still gets the sky and the shadows.
        if (v.viewport.z <= 0 || v.viewport.w <= 0) continue;
        const glm::mat4 world =
            physics ? physics->interpolated_matrix(cam->object(), alpha) : cam->object().transform().world_matrix();
        v.view = view_of(world);
        v.eye = glm::vec3(world[3]);
        v.projection = cam->projection(float(v.viewport.z) / float(v.viewport.w));
        v.clear = cam->clear() == ClearFlags::Color   ? Clear::Color
                  : cam->clear() == ClearFlags::Depth ? Clear::Depth
                                                      : Clear::Sky;
        // Nothing is below the first camera, so "keep what is there" means sky.
        if (first && v.clear == Clear::Depth) v.clear = Clear::Sky;
        v.background = cam->background;
        Environment e = env;
        // Fog never reaches past the far clip: the horizon melts into it.
        if (e.fog_end > e.fog_start && e.fog_end > cam->far_clip) {
            // Scaling both ends keeps the fog's proportions: 50 to 200 with a far clip of 100
            // becomes 25 to 100. It works on the copy e, so other cameras are not affected.
            float k = cam->far_clip / e.fog_end;
            e.fog_start *= k;
            e.fog_end = cam->far_clip;
        }
        renderer_->draw_view(v, e, instances_,
                             first ? std::span<const BlobShadow>(shadows_) : std::span<const BlobShadow>());
        first = false;
    }
}

// Draws a complete frame in one call but does not present it. The layers must keep the order used
// by render() and finish_frame(), or a screenshot would differ from the window. scale is passed to
// the overlays so that they grow with the picture.
void RenderModule::draw_frame(int width, int height, float scale, float alpha) {
    renderer_->begin_frame(width, height, quality_ >= 2 ? msaa_samples_ : 0);
    draw_world(width, height, alpha);
    Canvas2D& canvas = renderer_->begin_canvas();
    draw_ui(canvas, scale);
    gui_.draw(canvas, scale);
    draw_notice(canvas, scale);
    draw_spinner(canvas, scale);
    renderer_->end_frame();
    stats_.draw_calls = renderer_->draw_calls() + canvas.last_draw_count();
}

void RenderModule::render(float alpha) {
    if (frame_open_) finish_frame();  // a driver that never finishes still sees its frames
    if (!engine_ || !ensure_renderer()) {
        requests_.clear();
        return;
    }
    last_alpha_ = alpha;
    // The clock of both the spinner and the notice. It advances only here, so a second drawing of
    // the same frame shows the same dots and the same fade.
    spinner_time_ += engine_->time().unscaled_delta;
    const int samples = quality_ >= 2 ? msaa_samples_ : 0;
    // A frame without multisampling needs no resolve and may be drawn straight into the window's
    // framebuffer.
    renderer_->begin_frame(size_.x, size_.y, samples, samples <= 1);
    draw_world(size_.x, size_.y, alpha);
    // The canvas stays open: finish_frame() goes on drawing through canvas(), and end_frame()
    // closes it.
    draw_ui(renderer_->begin_canvas(), 1.0f);
    frame_open_ = true;
}

void RenderModule::finish_frame() {
    if (!frame_open_ || !renderer_) return;
    // Cleared first, because write_screenshot() below tests it and would otherwise call back into
    // this function.
    frame_open_ = false;
    Canvas2D& canvas = renderer_->canvas();
    gui_.draw(canvas, 1.0f);
    draw_notice(canvas, 1.0f);
    draw_spinner(canvas, 1.0f);
    renderer_->end_frame();
    stats_.draw_calls = renderer_->draw_calls() + canvas.last_draw_count();
    renderer_->present(size_.x, size_.y);

    // Taken out before the loop, so that a done callback asking for another screenshot adds to the
    // next batch and not to the list being walked.
    auto pending = std::move(requests_);
    requests_.clear();
    for (auto& r : pending) {
        std::string message;
        bool ok = write_screenshot(r.file, r.scale, message);
        if (r.done) r.done(ok, message);
    }
}

void RenderModule::request_screenshot(std::filesystem::path file, int scale,
                                      std::function<void(bool, const std::string&)> done) {
    requests_.push_back({std::move(file), scale, std::move(done)});
}

bool RenderModule::write_screenshot(const std::filesystem::path& file, int scale, std::string& message) {
    if (!ensure_renderer()) {
        message = "screenshot " + file.string() + " not saved: no renderer";
        log_warning(message);
        return false;
    }
    GLint max_size = 4096;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_size);
    // Lowered further until both sides fit in a renderbuffer: 2560 x 1440 at scale 8 with a limit
    // of 16384 ends at 6, which is 15360 wide.
    scale = std::clamp(scale, 1, 8);
    while (scale > 1 && (size_.x * scale > max_size || size_.y * scale > max_size)) --scale;
    if (frame_open_) finish_frame();
    // The window's frame stays as it is: a larger picture is drawn offscreen.
    if (scale != 1 || renderer_->width() != size_.x || renderer_->height() != size_.y)
        draw_frame(size_.x * scale, size_.y * scale, float(scale), last_alpha_);
    Image img = renderer_->read_pixels();

    std::error_code ec;
    // ec is not checked, because without the directory the write below fails and reports the
    // reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string err;
    if (!write_png_exclusive(file, img, &err)) {
        message = "screenshot not saved: " + err;
        log_warning(message);
        return false;
    }
    message = "screenshot saved: " + file.string() + " (" + std::to_string(img.width) + "x" +
              std::to_string(img.height) + ")";
    log_info(message);
    return true;
}

// Replaces any notice still showing. The end time is measured on spinner_time_, so it passes only
// as frames are rendered.
void RenderModule::show_notice(std::string text, float seconds) {
    notice_ = std::move(text);
    notice_until_ = spinner_time_ + double(seconds);
}

void RenderModule::draw_notice(Canvas2D& canvas, float scale) {
    if (notice_.empty() || spinner_time_ >= notice_until_) return;
    TextStyle style;
    style.size = 20 * scale;
    style.h = HAlign::Center;
    style.v = VAlign::Middle;
    style.wrap = false;
    // The width is an estimate of 11 pixels per byte plus 60 for padding, capped to leave 10
    // pixels on either side: 19 bytes give 269 at scale 1.
    const float w = std::min(canvas.width() - 20 * scale, 60 * scale + float(notice_.size()) * 11 * scale);
    const glm::vec4 r{(canvas.width() - w) * 0.5f, canvas.height() - 90 * scale, w, 44 * scale};
    // Opaque until the last 0.4 seconds; with 0.1 left the fade is 0.25.
    const float fade = float(std::clamp((notice_until_ - spinner_time_) / 0.4, 0.0, 1.0));
    canvas.rect(r, {0.08f, 0.08f, 0.1f, 0.82f * fade});
    canvas.text(notice_, r, {1, 1, 1, fade}, style, "DejaVuSans");
}

void RenderModule::draw_spinner(Canvas2D& canvas, float scale) {
    if (!spinner_source_) return;
    SpinnerState s = spinner_source_();
    if (!s.shown) return;
    const bool small = s.small;
    // Sized for a 720-pixel short side and grown or shrunk with the window, as
    // a phone's own progress wheel keeps its size on the screen.
    const float fit = std::clamp(std::min(canvas.width(), canvas.height()) / 720.0f, 0.75f, 3.0f);
    // At scale 1 a short side of 1080 gives a fit of 1.5, so the large ring has a radius of 51
    // pixels.
    const float radius = (small ? 18.0f : 34.0f) * scale * fit;
    const float dot = (small ? 5.0f : 8.0f) * scale * fit;
    const glm::vec2 c{canvas.width() * 0.5f, canvas.height() * 0.5f};
    const glm::vec3 rgb = s.inverse ? glm::vec3(0.12f) : glm::vec3(1.0f);
    // White dots get a dark translucent disc behind them, so that they show on a bright picture.
    if (!s.inverse)
        canvas.rect({c.x - radius * 1.8f, c.y - radius * 1.8f, radius * 3.6f, radius * 3.6f}, {0, 0, 0, 0.35f},
                    &canvas.textures().disc());
    constexpr int kDots = 12;
    // Twelve steps a second over twelve dots make one turn a second.
    const int head = int(spinner_time_ * 12.0) % kDots;
    for (int i = 0; i < kDots; ++i) {
        float a = 2.0f * 3.14159265f * float(i) / float(kDots);
        // y grows downwards on the canvas, so the minus puts dot 0 at the top and the index runs
        // clockwise.
        glm::vec2 p = c + radius * glm::vec2(std::sin(a), -std::cos(a));
        // How many steps ago the head was at this dot; adding kDots keeps the remainder from going
        // negative. Head 2 and dot 5 give age 9 and alpha 0.25.
        int age = (head - i + kDots) % kDots;
        float alpha = 1.0f - float(age) / float(kDots);
        canvas.rect({p.x - dot * 0.5f, p.y - dot * 0.5f, dot, dot}, {rgb, 0.15f + 0.85f * alpha},
                    &canvas.textures().disc());
    }
}

}  // namespace engine::render
