#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine::ui {
class Text;
}

namespace game {

// What the result screens say beyond "complete" or "failed": on completion
// the level's title, the time taken, the time left when a countdown runs and
// whether that is a new best (kept under our own saved-state keys); on
// failure why, in a few words. It reads the level as it ends and changes
// nothing the level controller decides.
class ResultSummary : public engine::Component {
public:
    static void describe(engine::Describer& d);

    std::string title;
    engine::Ref<engine::SceneObject> complete_panel;
    engine::Ref<engine::ui::Text> complete_text;
    engine::Ref<engine::SceneObject> fail_panel;
    engine::Ref<engine::ui::Text> fail_text;

    void update() override;

    float elapsed() const { return elapsed_; }

private:
    void completed();
    void failed();

    float elapsed_ = 0;
    bool complete_seen_ = false;
    bool fail_seen_ = false;
};

namespace result {

// "1:05" for 65.4 s; negative and non-finite times read 0:00.
std::string clock(float seconds);

// A finished run against what is saved. Times are whole seconds; a stored 0
// means "no run yet". With a countdown the most time left wins, else the
// shortest time taken.
struct Best {
    bool is_new = false;
    int stored = 0;  // what to store now
};
Best best_time_left(int stored, float left);
Best fastest_time(int stored, float taken);

enum class FailReason { TimeUp, RotorStrike, Crash };
FailReason fail_reason(bool countdown_ran_out, bool rotor_struck);
const char* describe(FailReason r);

}  // namespace result

}  // namespace game
