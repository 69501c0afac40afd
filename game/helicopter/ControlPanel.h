#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/helicopter/PressedKeyCode.h"

namespace engine::audio {
class AudioSource;
}

namespace game {

// The helicopter's input panel: once per physics step it reports which of its
// eight bound keys are held, as key commands, through KeyPressed. The music
// key can only switch the music on.
class ControlPanel : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::audio::AudioSource> MusicSound;

    // Saved with the scene so a level may rebind them; read once at wake-up.
    int SpeedUp = 32;      // Space
    int SpeedDown = 99;    // C
    int Forward = 119;     // W
    int Back = 115;        // S
    int Left = 97;         // A
    int Right = 100;       // D
    int TurnLeft = 113;    // Q
    int TurnRight = 101;   // E
    int MusicOffOn = 109;  // M

    std::vector<int> keyCodes;
    engine::Event<const std::vector<PressedKeyCode>&> KeyPressed;

    void awake() override;
    void fixed_update() override;
};

}  // namespace game
