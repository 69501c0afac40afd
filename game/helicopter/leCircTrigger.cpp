/*
 * Locks the helicopter over a landing circle when an object tagged "Heli" enters the trigger. The
 * lock applies on every level; the active scene index then decides whether the finger hint appears
 * at once, whether the helicopter is also centred and given a timed hint, or whether nothing more
 * happens.
 */
#include "game/helicopter/leCircTrigger.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "game/helicopter/HelicopterController.h"
#include "game/helicopter/require_component.h"
#include "game/common/Catalogue.h"

namespace game {

namespace {
// Freeze position X (2) + Z (8): only height and yaw stay free.
constexpr int kHoldOverCircle = engine::physics::FreezePositionX | engine::physics::FreezePositionZ;
constexpr int kFingerLevelA = 4;
constexpr int kFingerLevelB = 5;
constexpr int kFirstCentringLevel = catalogue::kFirstRescueIndex;  // rescue flights
constexpr double kHintOn = 1;
constexpr double kHintOff = 3;
constexpr float kAnimatFall = 2;
}  // namespace

void leCircTrigger::describe(engine::Describer& d) {
    d.field("Heli", &leCircTrigger::Heli);
    d.field("Helipos", &leCircTrigger::Helipos);
    d.field("Throtle", &leCircTrigger::Throtle);
    d.field("throtleDwn", &leCircTrigger::throtleDwn);
    d.field("downFinger", &leCircTrigger::downFinger);
    // These names match the strings passed to invoke() below, so a renamed method has to change in
    // both places.
    d.method("delayfreez", &leCircTrigger::delayfreez);
    d.method("fingerOn", &leCircTrigger::fingerOn);
    d.method("OffFinger", &leCircTrigger::OffFinger);
}

void leCircTrigger::update() { AnimatValue -= kAnimatFall * engine().time().delta; }

void leCircTrigger::on_trigger_enter(const engine::Collision& c) {
    if (!c.other || !c.other->compare_tag("Heli")) return;
    delayfreez();
    const int index = engine().scenes().active_index();
    if (index == kFingerLevelA || index == kFingerLevelB) {
        // On these two levels the finger shows at every entry, and no OffFinger is scheduled on
        // this path.
        if (downFinger) downFinger->set_active(true);
        return;
    }
    if (index < kFirstCentringLevel) return;
    if (Helipos) {
        engine::Transform& heli = Heli->transform();
        const glm::vec3 centre = Helipos->transform().position();
        // Only x and z move to the centre; the current height is kept, so the helicopter does not
        // jump up or down.
        heli.set_position({centre.x, heli.position().y, centre.z});
    }
    // Scheduled on the first entry only. The finger appears after 1 second and goes after 3, so it
    // shows for about 2 seconds.
    if (!OnceanimONEnter) {
        invoke("fingerOn", kHintOn);
        invoke("OffFinger", kHintOff);
        OnceanimONEnter = true;
    }
}

void leCircTrigger::delayfreez() {
    heli::require_component<HelicopterController>(*Heli).ifnotinCircle = true;
    // Replaces every earlier freeze, rotation ones included.
    heli::require_component<engine::physics::Rigidbody>(*Heli).constraints = kHoldOverCircle;
}

// Also reached through the timed call, so the reference is tested again here rather than when the
// hint is scheduled.
void leCircTrigger::fingerOn() {
    if (downFinger) downFinger->set_active(true);
}

void leCircTrigger::OffFinger() {
    if (downFinger) downFinger->set_active(false);
}

VELMORA_COMPONENT(leCircTrigger)

}  // namespace game
