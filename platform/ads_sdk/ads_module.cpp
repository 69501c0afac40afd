/*
 * Runs the ads runtime in step with the engine: at each frame's end the ad clock moves, the SDK
 * thread finishes what is due, the game is held or let go, and the overlay is redrawn. Until
 * attach has supplied the engine, end_frame does nothing.
 */
#include "platform/ads_sdk/ads_module.h"

#include <stdexcept>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "platform/ads_sdk/ads_overlay.h"

namespace platform::ads {

AdsModule::AdsModule(AdsConfig config) : runtime_(std::make_unique<AdsRuntime>(std::move(config))) {}

AdsModule::~AdsModule() = default;

void AdsModule::attach(engine::Engine& engine) {
    engine_ = &engine;
    runtime_->set_content_dir(engine.content_dir());
    if (runtime_->config().draw_overlay) overlay_ = std::make_unique<AdsOverlay>(engine, *runtime_);
}

void AdsModule::end_frame() {
    if (!engine_) return;
    runtime_->advance(engine_->time().unscaled_delta);
    // Waiting comes before the hold and the overlay, so both see the states this step's tasks have
    // left behind.
    runtime_->wait_idle();
    hold_under_ads();
    if (overlay_) overlay_->sync();
}

void AdsModule::hold_under_ads() {
    auto* audio = engine_->module<engine::audio::AudioModule>();
    const bool covered = runtime_->full_screen_showing();
    if (covered) {
        if (!holding_) {
            holding_ = true;
            kept_scale_ = engine_->time_scale();
            if (audio) audio->set_app_hold(true);
            engine_->send_app_pause(true);
        } else if (engine_->time_scale() != 0) {
            // Asked for during this frame (a reward granted, a scene started).
            kept_scale_ = engine_->time_scale();
        }
        // Written on every covered frame, since game code may have set another scale since the
        // last one.
        engine_->set_time_scale(0);
        return;
    }
    if (!holding_) return;
    holding_ = false;
    engine_->set_time_scale(kept_scale_);
    if (audio) audio->set_app_hold(false);
    engine_->send_app_pause(false);
}

// Destroying the overlay removes its objects through the engine, so this happens at shutdown
// rather than being left to the destructor.
void AdsModule::shutdown() { overlay_.reset(); }

AdsRuntime& runtime() {
    auto* engine = engine::Engine::current_or_null();
    if (!engine) throw std::logic_error("the ads service needs a running engine");
    if (auto* m = engine->module<AdsModule>()) return m->runtime();
    return engine->add_module<AdsModule>().runtime();
}

}  // namespace platform::ads
