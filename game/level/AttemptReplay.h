#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {
class Text;
}

namespace game {

// The completion screen's "Watch replay" and "Save replay": the app plays
// the attempt back from its recording, or writes it to the data folder's
// replays/ as a file that `velmora --replay FILE` plays again. Where the app
// keeps no recording the two buttons stay hidden.
class AttemptReplay : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> watchButton, saveButton;
    engine::Ref<engine::ui::Text> status;

    void update() override;
    void WatchReplay();
    void SaveReplay();
};

}  // namespace game
