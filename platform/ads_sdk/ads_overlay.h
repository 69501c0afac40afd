#pragma once
#include <cstdint>
#include <map>

#include "engine/core/ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace platform::ads {

class AdsRuntime;
struct AdDrawItem;

// Draws the ads that are on screen with engine UI objects on a canvas of its
// own, above every other canvas and kept across scene loads: the banner strip,
// the rectangle, the full-screen interstitial with its close button and the
// rewarded video card with its countdown. A click on an ad opens its link.
class AdsOverlay {
public:
    static constexpr int kSortOrder = 10000;

    AdsOverlay(engine::Engine& engine, AdsRuntime& runtime);
    ~AdsOverlay();
    AdsOverlay(const AdsOverlay&) = delete;
    AdsOverlay& operator=(const AdsOverlay&) = delete;

    // Brings the UI objects in line with what the service has on screen.
    void sync();
    engine::SceneObject* root() const { return root_.get(); }

private:
    void build(engine::SceneObject& parent, const AdDrawItem& item);
    void refresh(engine::SceneObject& obj, const AdDrawItem& item);

    engine::Engine& engine_;
    AdsRuntime& runtime_;
    engine::Ref<engine::SceneObject> root_;
    struct Shown {
        engine::Ref<engine::SceneObject> object;
        bool finished = false;
    };
    std::map<std::uint64_t, Shown> shown_;
};

}  // namespace platform::ads
