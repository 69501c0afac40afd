/*
 * Turns the helicopter's position into landing readouts, once per frame in the late update.
 * start() reads the option switches and hides the displays; late_update() then derives smoothed
 * speeds from successive positions, casts a ray down for the height and ground point, tests the
 * position against the cached landing circles and probes for buildings around the rotor. The
 * results go into members before the displays are touched, so the getters stay current even when
 * the player has switched a display off.
 */
#include "game/helicopter/LandingAids.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/components.h"
#include "engine/ui/text.h"
#include "game/common/Catalogue.h"
#include "game/common/player_options.h"
#include "game/helicopter/leCircTrigger.h"

namespace game {

void LandingAids::describe(engine::Describer& d) {
    d.field("heli", &LandingAids::heli);
    d.field("altimeter", &LandingAids::altimeter);
    d.field("altitudeText", &LandingAids::altitudeText);
    d.field("verticalSpeedText", &LandingAids::verticalSpeedText);
    d.field("groundMarker", &LandingAids::groundMarker);
    d.field("warning", &LandingAids::warning);
    d.field("flightControls", &LandingAids::flightControls);
    d.field("ray_length", &LandingAids::ray_length);
    d.field("ready_vertical_speed", &LandingAids::ready_vertical_speed);
    d.field("ready_horizontal_speed", &LandingAids::ready_horizontal_speed);
    d.field("rotor_radius", &LandingAids::rotor_radius);
    d.field("warning_distance", &LandingAids::warning_distance);
    d.field("away_color", &LandingAids::away_color);
    d.field("fast_color", &LandingAids::fast_color);
    d.field("ready_color", &LandingAids::ready_color);
}

// The tests run in order of priority: no ground beats everything, then being outside a circle,
// then speed. Speeds count by size, so climbing is judged like sinking. With limits 1.5 and 2.0,
// speeds of -1.0 and 1.5 give Ready, while -1.0 and 2.5 give TooFast.
LandingAids::Marker LandingAids::marker_for(bool over_ground, bool inside_circle, float vertical_speed,
                                            float horizontal_speed, float ready_vertical, float ready_horizontal) {
    if (!over_ground) return Marker::Hidden;
    if (!inside_circle) return Marker::Away;
    const bool slow = std::abs(vertical_speed) <= ready_vertical && std::abs(horizontal_speed) <= ready_horizontal;
    return slow ? Marker::Ready : Marker::TooFast;
}

namespace {
constexpr float kTeleportSpeed = 80;  // m/s; the helicopter never flies this fast

// An unset reference is skipped, and set_active runs only on a real change, so this can be called
// every frame.
void show_obj(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (auto* p = o.get(); p && p->active_self() != on) p->set_active(on);
}
}  // namespace

void LandingAids::start() {
    namespace k = catalogue::keys;
    auto& prefs = engine::prefs();
    show_altimeter_ = options::is_on(prefs, k::vm_aid_altimeter);
    show_marker_ = options::is_on(prefs, k::vm_aid_marker);
    show_warning_ = options::is_on(prefs, k::vm_aid_warning);
    // Remembered once, so that late_update() can tell a level without flight controls, where the
    // aids always run, from one whose controls are hidden or gone later.
    flight_controls_set_ = flightControls.get() != nullptr;
    find_circles();
    show_obj(altimeter, false);
    show_obj(groundMarker, false);
    show_obj(warning, false);
}

// Rebuilds the list from scratch, so repeated calls add no duplicates. A circle without a
// BoxCollider is left out.
void LandingAids::find_circles() {
    circles_.clear();
    for (auto* c : engine().all<leCircTrigger>())
        if (auto* box = c->object().get_component<engine::physics::BoxCollider>()) circles_.emplace_back().reset(box);
}

// Walks up from the hit object to the root, so a collider on any child part counts as the
// helicopter. A null object gives false.
bool LandingAids::owned_by_heli(const engine::SceneObject* o) const {
    const auto* h = heli.get();
    for (auto* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->object() == h) return true;
    return false;
}

// The distance is measured from the original start, not from the last restart. With a 250 m ray
// and an own collider hit at 0.5 m, the next cast starts 0.55 m lower with 249.45 m left, and a
// ground hit at 10 m reports 10.55. Both outputs are left untouched on false.
bool LandingAids::cast_down(glm::vec3 from, glm::vec3& hit_point, float& distance) const {
    auto* physics = engine().module<engine::physics::PhysicsModule>();
    if (!physics) return false;
    const glm::vec3 down{0, -1, 0};
    float travelled = 0;
    // The helicopter's own colliders sit on the ray's start: step past them.
    for (int tries = 0; tries < 6; ++tries) {
        engine::physics::RaycastHit hit;
        if (!physics->raycast(from, down, ray_length - travelled, hit)) return false;
        if (!owned_by_heli(hit.object)) {
            hit_point = hit.point;
            distance = travelled + hit.distance;
            return true;
        }
        // The extra 5 cm puts the next start beyond the surface just hit, so the same hit is not
        // found again.
        const float skip = hit.distance + 0.05f;
        travelled += skip;
        from += down * skip;
        if (travelled >= ray_length) return false;
    }
    return false;
}

bool LandingAids::inside_any_circle(glm::vec3 p) const {
    for (auto& ref : circles_) {
        auto* box = ref.get();
        if (!box || !box->object().active_in_hierarchy()) continue;
        // Testing in the box's own space lets a turned or scaled circle work with its plain centre
        // and size. The edges count as inside.
        const glm::vec3 local = box->transform().inverse_transform_point(p) - box->center;
        const glm::vec3 half = box->size * 0.5f;
        if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z && std::abs(local.y) <= half.y) return true;
    }
    return false;
}

bool LandingAids::building_near(glm::vec3 rotor) const {
    auto* physics = engine().module<engine::physics::PhysicsModule>();
    if (!physics) return false;
    const float reach = rotor_radius + warning_distance;
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn (pi/4) give eight level rays. With the default sizes each
        // reaches 5.5 + 3 = 8.5 m.
        const float a = float(i) * 0.7853982f;
        engine::physics::RaycastHit hit;
        if (!physics->raycast(rotor, {std::cos(a), 0, std::sin(a)}, reach, hit)) continue;
        // The tag may sit on a parent of the collider that was hit, so the whole chain is
        // searched.
        for (auto* t = hit.object ? &hit.object->transform() : nullptr; t; t = t->parent())
            if (t->object().tag() == "Buildings") return true;
    }
    return false;
}

void LandingAids::late_update() {
    auto* h = heli.get();
    const bool flying = !flight_controls_set_ || (flightControls && flightControls->active_in_hierarchy());
    if (!h || !h->active_in_hierarchy() || !flying) {
        marker_ = Marker::Hidden;
        show_obj(altimeter, false);
        show_obj(groundMarker, false);
        show_obj(warning, false);
        return;
    }
    // Circles appear as a level goes on: look again now and then, not every frame.
    refind_timer_ += engine().time().unscaled_delta;
    if (refind_timer_ >= 1.0f) {
        refind_timer_ = 0;
        find_circles();
    }
    const glm::vec3 p = h->transform().position();
    const float dt = engine().time().delta;
    // The first frame has no earlier position and a paused frame has no duration; either would
    // make the division below meaningless.
    if (have_last_ && dt > 0) {
        const glm::vec3 v = (p - last_pos_) / dt;
        if (glm::length(v) > kTeleportSpeed) {
            // A rewind or a scripted placement, not flight.
            vertical_speed_ = horizontal_speed_ = 0;
        } else {
            // A little smoothing: the climb moves in whole physics steps,
            // which do not line up with frames.
            const float k = std::min(1.0f, dt * 8.0f);
            // At 60 frames a second k is about 0.13, so each frame closes some 13% of the gap.
            // From 0.125 s upwards k is capped at 1 and the raw speed is taken without
            // overshooting.
            vertical_speed_ += (v.y - vertical_speed_) * k;
            horizontal_speed_ += (glm::length(glm::vec2(v.x, v.z)) - horizontal_speed_) * k;
        }
    }
    // While time stands still the old position is kept, so a move made during a pause is measured
    // in the next running frame.
    if (dt > 0 || !have_last_) last_pos_ = p;
    have_last_ = true;

    glm::vec3 ground{0.0f};
    float dist = 0;
    const bool over = cast_down(p, ground, dist);
    height_ = over ? dist : -1.0f;
    marker_ = marker_for(over, inside_any_circle(p), vertical_speed_, horizontal_speed_, ready_vertical_speed,
                         ready_horizontal_speed);
    // The probe starts 1.5 m along the helicopter's own up axis, so it shifts sideways when the
    // machine tilts, while the rays themselves stay level.
    near_building_ = building_near(p + h->transform().up() * 1.5f);

    show_obj(altimeter, show_altimeter_);
    if (show_altimeter_) {
        char buf[48];
        if (over)
            std::snprintf(buf, sizeof buf, "ALT %.1f m", double(height_));
        else
            std::snprintf(buf, sizeof buf, "ALT ---");
        if (auto* t = altitudeText.get()) t->set_text(buf);
        std::snprintf(buf, sizeof buf, "V/S %+.1f m/s", double(vertical_speed_));
        if (auto* t = verticalSpeedText.get()) t->set_text(buf);
    }
    const bool marker_on = show_marker_ && marker_ != Marker::Hidden;
    show_obj(groundMarker, marker_on);
    if (marker_on) {
        auto& m = *groundMarker;
        // Raised 8 cm so the marker does not coincide with the surface it lies on.
        m.transform().set_position(ground + glm::vec3(0, 0.08f, 0));
        if (auto* r = m.get_component<engine::render::MeshRenderer>())
            r->color = marker_ == Marker::Ready ? ready_color : marker_ == Marker::TooFast ? fast_color : away_color;
    }
    show_obj(warning, show_warning_ && near_building_);
}

VELMORA_COMPONENT(LandingAids)

}  // namespace game
