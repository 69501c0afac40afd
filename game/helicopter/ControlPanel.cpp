/*
 * Samples the bound keys each physics step and raises the held ones as one list through
 * KeyPressed, which HelicopterController subscribes to in its start.
 */
#include "game/helicopter/ControlPanel.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/input/input_module.h"

namespace game {

void ControlPanel::describe(engine::Describer& d) {
    d.field("MusicSound", &ControlPanel::MusicSound);
    d.field("SpeedUp", &ControlPanel::SpeedUp);
    d.field("SpeedDown", &ControlPanel::SpeedDown);
    d.field("Forward", &ControlPanel::Forward);
    d.field("Back", &ControlPanel::Back);
    d.field("Left", &ControlPanel::Left);
    d.field("Right", &ControlPanel::Right);
    d.field("TurnLeft", &ControlPanel::TurnLeft);
    d.field("TurnRight", &ControlPanel::TurnRight);
    d.field("MusicOffOn", &ControlPanel::MusicOffOn);
}

// The position in this table is the command: fixed_update casts the index to PressedKeyCode, so
// the order must match that enum's values. With only Forward held, index 2 is sent.
void ControlPanel::awake() { keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight}; }

void ControlPanel::fixed_update() {
    std::vector<PressedKeyCode> held;
    for (std::size_t i = 0; i < keyCodes.size() && i < std::size_t(kPressedKeyCodeCount); ++i)
        if (engine::input::key_held(keyCodes[i])) held.push_back(static_cast<PressedKeyCode>(i));
    // Subscribers rely on the beat of this event, so it goes out empty too.
    if (KeyPressed.size() > 0) KeyPressed.raise(held);

    // Volume 1 also marks the music as on, so a key held over many steps starts it only once.
    if (engine::input::key_held(MusicOffOn) && MusicSound->volume != 1.0f) {
        MusicSound->volume = 1;
        MusicSound->play();
    }
}

VELMORA_COMPONENT(ControlPanel)

}  // namespace game
