/*
 * Runs the ambulance's flashing lights and the gear and brake controls on screen, both governed by
 * the saved allowgears value: 1 for manual gears, 0 for automatic. start arranges the controls for
 * the saved mode, and Manual_Gears and Auto_Gears save a new mode and rearrange them during play.
 * update flashes two groups of lights in turn, but only in manual mode, and gear moves the lever
 * between drive and reverse. The mode is read from the preferences at each use, so a switch takes
 * effect without further signalling.
 */
#include "game/ambulance/AmbulanceLights.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/common/Catalogue.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

int allowgears() { return engine::prefs().get_int(catalogue::keys::allowgears); }

// Throws with the object's path when there is no Image, so a wrongly wired scene names the object
// at fault instead of crashing on a null pointer.
engine::ui::Image& image_of(engine::SceneObject& o) {
    auto* img = o.get_component<engine::ui::Image>();
    if (!img) throw engine::MissingReference("no Image on \"" + o.path() + "\"");
    return *img;
}

void show(const engine::Ref<engine::SceneObject>& o, bool on) { o->set_active(on); }

}  // namespace

// The references marked require are used below without null checks. The four gear sprites carry no
// such mark and are only handed on to set_sprite.
void AmbulanceLights::describe(engine::Describer& d) {
    d.field("timer", &AmbulanceLights::timer).describe("runtime: flash clock");
    d.field("light1", &AmbulanceLights::light1).require();
    d.field("light2", &AmbulanceLights::light2).require();
    d.field("light3", &AmbulanceLights::light3).require();
    d.field("light4", &AmbulanceLights::light4).require();
    d.field("light5", &AmbulanceLights::light5).require();
    d.field("light6", &AmbulanceLights::light6).require();
    d.field("oN", &AmbulanceLights::oN).describe("runtime: flash phase");
    d.field("carObj", &AmbulanceLights::carObj).require();
    d.field("gearValue", &AmbulanceLights::gearValue).describe("runtime: lever, 2 drive, 1 reverse");
    d.field("lever", &AmbulanceLights::lever).require();
    d.field("D", &AmbulanceLights::D).require();
    d.field("R", &AmbulanceLights::R).require();
    d.field("Ddim", &AmbulanceLights::Ddim);
    d.field("DHig", &AmbulanceLights::DHig);
    d.field("Rdim", &AmbulanceLights::Rdim);
    d.field("RHig", &AmbulanceLights::RHig);
    d.field("Gear_btns", &AmbulanceLights::Gear_btns).require();
    d.field("HandBrakeBtn", &AmbulanceLights::HandBrakeBtn).require();
    d.field("BrakeBtn", &AmbulanceLights::BrakeBtn).require();
    d.field("Autobtn", &AmbulanceLights::Autobtn).require();
    d.field("manualbtn", &AmbulanceLights::manualbtn).require();
    d.field("Handbrake_Side", &AmbulanceLights::Handbrake_Side).require();
    d.field("HandBrake_Mid", &AmbulanceLights::HandBrake_Mid).require();
    d.method("gear", &AmbulanceLights::gear);
    d.method("ChangeLights", &AmbulanceLights::ChangeLights);
    d.method("Manual_Gears", &AmbulanceLights::Manual_Gears);
    d.method("Auto_Gears", &AmbulanceLights::Auto_Gears);
}

// A saved value other than 0 or 1 matches neither branch and leaves the controls as the scene set
// them.
void AmbulanceLights::start() {
    const int mode = allowgears();
    if (mode == 1) {
        show(Gear_btns, true);
        image_of(*HandBrakeBtn).set_enabled(true);
        image_of(*BrakeBtn).set_enabled(false);
        // Begins in drive, so the first call of gear selects reverse.
        gearValue = 2;
        oN = false;
        show(Autobtn, false);
        show(manualbtn, true);
        place_handbrake(*Handbrake_Side);
    } else if (mode == 0) {
        show(Gear_btns, false);
        image_of(*HandBrakeBtn).set_enabled(true);
        image_of(*BrakeBtn).set_enabled(true);
        show(Autobtn, true);
        show(manualbtn, false);
        carObj->set_top_speed(50);
        place_handbrake(*HandBrake_Mid);
    }
}

void AmbulanceLights::update() {
    namespace in = engine::input;
    // The phone's back key leaves at once; Escape on a keyboard pauses instead
    // (PauseShortcut), so a stray key press costs no run.
    if (in::key_held(in::key::Back)) {
        // One request per press: the switch happens next frame anyway.
        if (!back_requested_) engine().scenes().load_scene("Menu");
        back_requested_ = true;
    } else {
        back_requested_ = false;
    }

    // The clock also runs in automatic mode, where nothing resets it, so after more than a second
    // there the lights change on the first update in manual mode.
    timer += engine().time().delta;
    if (allowgears() != 1 || !(timer > 1.0f)) return;

    // Lights 1 to 4 and lights 5 and 6 are always set to opposite states. With oN false, the first
    // group goes on and the second off, and oN becomes true for the next change.
    const bool was_on = oN;
    oN = !oN;
    show(light1, !was_on);
    show(light2, !was_on);
    show(light3, !was_on);
    show(light4, !was_on);
    show(light5, was_on);
    show(light6, was_on);
    // Restarts from zero and drops the excess: with frames of 0.3 s the change comes at 1.2 s, and
    // the next one another 1.2 s later.
    timer = 0;
}

void AmbulanceLights::gear() {
    if (allowgears() != 1) return;
    // Alternates between the two positions: from 2, the sum 3 exceeds the limit and wraps to 1;
    // from 1 it goes to 2.
    gearValue = gearValue + 1 > 2 ? 1 : gearValue + 1;
    if (gearValue == 2) {
        lever->set_bool("D", true);
        lever->set_bool("R", false);
        image_of(*D).set_sprite(DHig);
        image_of(*R).set_sprite(Rdim);
    } else if (gearValue == 1) {
        lever->set_bool("D", false);
        lever->set_bool("R", true);
        image_of(*D).set_sprite(Ddim);
        image_of(*R).set_sprite(RHig);
    }
    // This call flips the car's direction and isn't given gearValue, so lever and car agree only
    // as long as they started out in the same position.
    carObj->toggle_drive_reverse();
}

// Points the six light references at the lights of the object named in the paths, replacing those
// set in the scene. Does nothing in automatic mode.
void AmbulanceLights::ChangeLights() {
    if (allowgears() != 1) return;
    // Half of the lights are switched off at any moment of a flash, so the
    // lookup includes hidden objects.
    static constexpr const char* kPaths[] = {"AMBULANCE 06 (1)/Chassis/True",     "AMBULANCE 06 (1)/Chassis/True (1)",
                                             "AMBULANCE 06 (1)/Chassis/True (2)", "AMBULANCE 06 (1)/Chassis/True (3)",
                                             "AMBULANCE 06 (1)/Chassis/False",    "AMBULANCE 06 (1)/Chassis/False (1)"};
    // The order must match kPaths: the four "True" objects become light1 to light4 and the two
    // "False" ones light5 and light6, the same groups that update alternates.
    engine::Ref<engine::SceneObject>* lights[] = {&light1, &light2, &light3, &light4, &light5, &light6};
    for (int i = 0; i < 6; ++i) lights[i]->reset(engine().find_any(kPaths[i]));
}

// Saves the mode before touching the controls, so gear and the flashing respond from then on. The
// lever returns to 2, as in start.
void AmbulanceLights::Manual_Gears() {
    engine::prefs().set_int(catalogue::keys::allowgears, 1);
    show(Gear_btns, true);
    image_of(*HandBrakeBtn).set_enabled(true);
    image_of(*BrakeBtn).set_enabled(false);
    gearValue = 2;
    place_handbrake(*Handbrake_Side);
}

// With the mode saved as 0, gear returns at once and the flashing stops, leaving the lights in
// whatever phase they had reached.
void AmbulanceLights::Auto_Gears() {
    engine::prefs().set_int(catalogue::keys::allowgears, 0);
    show(Gear_btns, false);
    image_of(*HandBrakeBtn).set_enabled(true);
    image_of(*BrakeBtn).set_enabled(true);
    place_handbrake(*HandBrake_Mid);
}

// Moves the handbrake button to the anchor's place by one of three routes, depending on what the
// two objects have in common.
void AmbulanceLights::place_handbrake(engine::SceneObject& anchor) {
    auto* button = HandBrakeBtn->get_component<engine::ui::RectTransform>();
    auto* mark = anchor.get_component<engine::ui::RectTransform>();
    if (!button || !mark) {
        // Without a RectTransform on both objects there is no layout data to copy, so the plain
        // transform position is used.
        HandBrakeBtn->transform().set_position(anchor.transform().position());
        return;
    }
    // Siblings share a layout space, so the anchor's placement is exact even
    // before the first layout pass; elsewhere go through screen space.
    if (HandBrakeBtn->transform().parent() == anchor.transform().parent()) {
        // The anchored position is measured relative to the anchors and pivot, so all four values
        // have to be copied together.
        button->anchor_min = mark->anchor_min;
        button->anchor_max = mark->anchor_max;
        button->pivot = mark->pivot;
        button->anchored_position = mark->anchored_position;
    } else if (mark->laid_out()) {
        // Under different parents the anchor's screen position is needed, which exists only after
        // layout; until then the button stays where it is.
        button->set_screen_pivot(mark->screen_pivot());
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::AmbulanceLights, "AmbulanceLights")
