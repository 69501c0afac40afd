/*
 * Plays the part of an ad network on a simulated clock. Loads, showings and clicks change a unit's
 * state under mutex_ and queue timed tasks; advance moves the clock, and one worker thread runs
 * the tasks that fall due and raises the events from there. Events are raised with the mutex
 * released, so handlers can call back into the runtime. Calling advance and then wait_idle gives a
 * repeatable frame step.
 */
#include "platform/ads_sdk/ads_runtime.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace platform::ads {
namespace {

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest task there. Equal due times fall back to seq, so tasks run in the order they were
// scheduled.
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

}  // namespace

void AdEvents::clear_all() {
    loaded.clear();
    failed_to_load.clear();
    opening.clear();
    started.clear();
    closed.clear();
    rewarded.clear();
    leaving_application.clear();
}

AdsRuntime::AdsRuntime(AdsConfig config) : config_(std::move(config)), rng_(config_.seed) {
    auto unit = create_unit(AdKind::RewardedVideo, "", AdSize{0, 0, false}, AdPosition::Center);
    video_ = std::make_unique<RewardBasedVideoAd>(*this, unit, RewardBasedVideoAd::Passkey{});
    // Started last, once the members its loop uses and the video unit exist.
    worker_ = std::thread([this] { worker_loop(); });
}

AdsRuntime::~AdsRuntime() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. Tasks still queued are dropped, not run.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AdsRuntime::set_content_dir(std::filesystem::path dir) {
    std::lock_guard lock(mutex_);
    content_dir_ = std::move(dir);
}

void AdsRuntime::set_house_ads(std::vector<HouseAd> ads) {
    std::lock_guard lock(mutex_);
    house_ = std::move(ads);
    // Keeps ensure_house_ads from replacing this list with the one on disk.
    house_loaded_ = true;
}

std::vector<HouseAd> AdsRuntime::house_ads() {
    ensure_house_ads();
    std::lock_guard lock(mutex_);
    return house_;
}

void AdsRuntime::ensure_house_ads() {
    std::filesystem::path dir;
    {
        std::lock_guard lock(mutex_);
        if (house_loaded_) return;
        dir = !config_.ads_dir.empty() ? config_.ads_dir
              : !content_dir_.empty()  ? content_dir_ / "ads"
                                       : std::filesystem::path("content/ads");
    }
    // Files are read without the mutex, so a slow disk does not block the worker or other callers.
    // That is why house_loaded_ is tested again below: a list set in the meantime wins.
    auto ads = load_house_ads(dir);
    if (ads.empty()) engine::log_warning("ads: no house ads in " + dir.string() + "; every load will go unfilled");
    std::lock_guard lock(mutex_);
    if (!house_loaded_) {
        house_ = std::move(ads);
        // An empty result counts as loaded too, so later calls do not read the directory again.
        house_loaded_ = true;
    }
}

void AdsRuntime::initialize(std::string app_id) {
    ensure_house_ads();
    std::lock_guard lock(mutex_);
    app_id_ = std::move(app_id);
    initialized_ = true;
}

bool AdsRuntime::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::string AdsRuntime::app_id() const {
    std::lock_guard lock(mutex_);
    return app_id_;
}

bool AdsRuntime::network_reachable() const { return config_.network_reachable ? config_.network_reachable() : true; }

void AdsRuntime::set_default_hooks(std::function<bool()> network_reachable,
                                   std::function<bool(const std::string&)> open_link) {
    std::lock_guard lock(mutex_);
    // Fills only the gaps: a hook already given in the config is kept.
    if (!config_.network_reachable) config_.network_reachable = std::move(network_reachable);
    if (!config_.open_link) config_.open_link = std::move(open_link);
}

double AdsRuntime::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void AdsRuntime::advance(double seconds) {
    {
        std::lock_guard lock(mutex_);
        // A zero or negative step leaves the clock alone but still starts a new epoch, so tasks
        // already due can run even while frame time stands still.
        if (seconds > 0) now_ += seconds;
        ++advances_;
    }
    wake_.notify_all();
}

void AdsRuntime::wait_idle() {
    std::unique_lock lock(mutex_);
    // Returns once no task is running and none is due. Called from an event handler on the SDK
    // thread it would wait for itself, because busy_ stays set until that handler returns.
    idle_.wait(lock, [&] { return stop_ || (!busy_ && !front_due()); });
}

void AdsRuntime::schedule(double delay, std::function<void()> fn) {
    // Called with mutex_ held.
    tasks_.push_back({now_ + std::max(0.0, delay), ++task_seq_, advances_, std::move(fn)});
    std::push_heap(tasks_.begin(), tasks_.end(), [](auto& a, auto& b) { return later(a, b); });
    wake_.notify_all();
}

// Called with mutex_ held. Within one epoch now_ stands still, so the
// earliest task is the one to look at.
bool AdsRuntime::front_due() const {
    // A task from the current epoch is due at now_ or later, and older tasks with the same due
    // time have a lower seq, so a front task that must wait does not hide an older one that could
    // run.
    return !tasks_.empty() && tasks_.front().epoch < advances_ && tasks_.front().due <= now_;
}

void AdsRuntime::worker_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || front_due(); });
        if (stop_) break;
        std::pop_heap(tasks_.begin(), tasks_.end(), [](auto& a, auto& b) { return later(a, b); });
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        // Set before unlocking; otherwise wait_idle could find nothing due and return while the
        // task is still running.
        busy_ = true;
        // Tasks lock mutex_ themselves, and it must not be locked twice by one thread.
        lock.unlock();
        task.fn();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    idle_.notify_all();
}

std::shared_ptr<AdUnit> AdsRuntime::create_unit(AdKind kind, std::string unit_id, AdSize size, AdPosition pos) {
    auto u = std::make_shared<AdUnit>();
    u->kind = kind;
    u->unit_id = std::move(unit_id);
    u->size = size;
    u->position = pos;
    std::lock_guard lock(mutex_);
    u->id = ++next_id_;
    units_.push_back(u);
    return u;
}

// Reads units_ without locking, so the caller must hold mutex_.
std::shared_ptr<AdUnit> AdsRuntime::find_unit(std::uint64_t id) const {
    for (auto& u : units_)
        if (u->id == id) return u;
    return nullptr;
}

// Fixes connectivity, the fill draw and the house ad at the time of the call, and delivers the
// answer after the latency. Drawing here rather than in the task ties the random sequence to the
// order of load calls, so a seed repeats its results.
void AdsRuntime::load(const std::shared_ptr<AdUnit>& u, const AdRequest& request, std::optional<std::string> unit_id) {
    ensure_house_ads();
    // Device services are asked here, on the caller's thread, never on ours.
    bool online = network_reachable();
    std::lock_guard lock(mutex_);
    if (u->destroyed) return;
    // A load while one is under way, or of a full-screen ad that is loaded or
    // on screen, is ignored as vendors do.
    if (u->state == AdUnit::State::Loading) return;
    if (u->kind != AdKind::Banner && (u->state == AdUnit::State::Loaded || u->state == AdUnit::State::Showing ||
                                      u->state == AdUnit::State::Finished))
        return;
    if (unit_id) u->unit_id = std::move(*unit_id);
    requests_.push_back(request);
    if (requests_.size() > kRequestsKept) requests_.pop_front();
    // The draw is at least 0 and below 1, so a rate of 1 fills every load and a rate of 0 fills
    // none.
    bool filled = std::uniform_real_distribution<double>(0, 1)(rng_) < config_.fill_rate;
    int house = -1;
    // Takes the ads in turn: with three of them, successive loads get neighbouring indexes and
    // wrap after the last. A load that ends up failing uses up its turn as well. With no ads the
    // index stays -1, which becomes a no-fill.
    if (!house_.empty()) house = int(next_house_++ % house_.size());
    u->state = AdUnit::State::Loading;
    auto serial = ++u->load_serial;
    schedule(config_.latency, [this, u, serial, online, filled, house] {
        std::string failure;
        {
            std::lock_guard lock(mutex_);
            // The unit may have been destroyed during the latency; then neither event is raised.
            if (u->destroyed || u->load_serial != serial) return;
            // The first matching cause is reported, so an offline load without a unit id gives the
            // network error.
            if (!online)
                failure = kNetworkError;
            else if (u->unit_id.empty())
                failure = kInvalidRequest;
            else if (!filled || house < 0)
                failure = kNoFill;
            if (failure.empty()) {
                u->state = AdUnit::State::Loaded;
                u->house = house;
            } else {
                // For a banner this also takes down an earlier ad: it stays drawn while a reload
                // is under way, but an idle banner is not drawn.
                u->state = AdUnit::State::Idle;
            }
        }
        if (failure.empty())
            u->events.loaded.raise();
        else
            u->events.failed_to_load.raise(AdFailedToLoadEventArgs{failure});
    });
}

bool AdsRuntime::is_loaded(const std::shared_ptr<AdUnit>& u) const {
    std::lock_guard lock(mutex_);
    return !u->destroyed && u->state == AdUnit::State::Loaded;
}

void AdsRuntime::show(const std::shared_ptr<AdUnit>& u) {
    std::lock_guard lock(mutex_);
    if (u->destroyed) return;
    if (u->kind == AdKind::Banner) {
        // Remembered whatever the load state, so a banner shown before its load completes appears
        // once it is filled.
        u->wants_visible = true;
        return;
    }
    if (u->state != AdUnit::State::Loaded) return;
    // One full-screen ad at a time.
    for (auto& o : units_)
        if (o->kind != AdKind::Banner && (o->state == AdUnit::State::Showing || o->state == AdUnit::State::Finished))
            return;
    u->state = AdUnit::State::Showing;
    u->shown_at = now_;
    // Identifies this showing. The end tasks below carry the number, and finish_show ignores them
    // if it has changed.
    auto serial = ++u->show_serial;
    // Queued before the end of the showing, so even with a duration of zero opening comes before
    // closed.
    schedule(0, [u] {
        u->events.opening.raise();
        if (u->kind == AdKind::RewardedVideo) u->events.started.raise();
    });
    if (u->kind == AdKind::Interstitial) {
        // Without auto_close nothing ends an interstitial but a call to close.
        if (config_.auto_close)
            schedule(config_.interstitial_seconds, [this, u, serial] { finish_show(u, serial, false); });
    } else if (config_.close_early) {
        // A 10 second video is cut off after 5, without a reward.
        schedule(config_.video_seconds / 2, [this, u, serial] { finish_show(u, serial, false); });
    } else {
        // Scheduled whatever auto_close says: reaching the end earns the reward, and auto_close
        // decides only whether the ad also closes then.
        schedule(config_.video_seconds, [this, u, serial] { finish_show(u, serial, true); });
    }
}

// SDK thread: the end of a showing, watched through (rewarded) or cut short.
void AdsRuntime::finish_show(const std::shared_ptr<AdUnit>& u, std::uint64_t serial, bool rewarded) {
    Reward reward{config_.reward_amount, config_.reward_type};
    bool close_now = false;
    {
        std::lock_guard lock(mutex_);
        // Fails if close ended the showing first, in which case a video closed before its end pays
        // nothing.
        if (u->show_serial != serial || u->state != AdUnit::State::Showing) return;
        if (rewarded) {
            u->state = AdUnit::State::Finished;
            close_now = config_.auto_close;
        } else {
            close_now = true;
        }
        // Done replaces Finished under the same lock, so with auto_close other threads do not see
        // the finished state in between.
        if (close_now) u->state = AdUnit::State::Done;
    }
    // The reward is raised before closed and before end_show, which may clear the handlers.
    if (rewarded) u->events.rewarded.raise(reward);
    if (close_now) {
        u->events.closed.raise();
        end_show(u);
    }
}

void AdsRuntime::end_show(const std::shared_ptr<AdUnit>& u) {
    bool detached = false;
    {
        std::lock_guard lock(mutex_);
        detached = u->detached;
    }
    // A unit destroyed while on screen was kept for its remaining events; closed was the last of
    // them, so it can go now.
    if (detached) release(u);
}

void AdsRuntime::release(const std::shared_ptr<AdUnit>& u) {
    {
        std::lock_guard lock(mutex_);
        // Drops only the runtime's own reference. Queued tasks hold theirs, so the unit stays
        // valid until they have run, though its handlers are cleared.
        std::erase(units_, u);
    }
    u->events.clear_all();
}

void AdsRuntime::hide(const std::shared_ptr<AdUnit>& u) {
    std::lock_guard lock(mutex_);
    if (u->kind == AdKind::Banner) u->wants_visible = false;
}

void AdsRuntime::destroy(const std::shared_ptr<AdUnit>& u) {
    bool keep_showing = false;
    {
        std::lock_guard lock(mutex_);
        if (u->destroyed) return;
        u->destroyed = true;
        // An ad on screen is not cut off: it keeps its place in units_ and its handlers until the
        // showing ends, so a reward can still arrive. Any other unit is released at once.
        keep_showing = u->state == AdUnit::State::Showing || u->state == AdUnit::State::Finished;
        u->detached = keep_showing;
    }
    if (!keep_showing) release(u);
}

void AdsRuntime::click(std::uint64_t id) {
    std::string link;
    AdKind kind{};
    std::shared_ptr<AdUnit> u;
    {
        std::lock_guard lock(mutex_);
        u = find_unit(id);
        if (!u || u->house < 0 || u->house >= int(house_.size())) return;
        // The banner condition matches the one in draw_items, so a banner can be clicked exactly
        // when it is listed for drawing.
        bool on_screen = u->kind == AdKind::Banner
                             ? (!u->destroyed && u->state != AdUnit::State::Idle && u->wants_visible)
                             : (u->state == AdUnit::State::Showing || u->state == AdUnit::State::Finished);
        if (!on_screen) return;
        link = house_[std::size_t(u->house)].link;
        kind = u->kind;
    }
    bool opened = false;
    // The hook runs without the mutex, since it is outside code that may take long or call back
    // into the runtime. The link was copied above for this reason.
    if (is_safe_https_link(link)) opened = config_.open_link ? config_.open_link(link) : false;
    if (!opened) engine::log_warning("ads: could not open " + link);
    std::lock_guard lock(mutex_);
    // A banner has no showing of its own, so a click brackets leaving_application with opening and
    // closed. For a full-screen ad those two belong to show and to the end of the showing.
    schedule(0, [u, kind] {
        if (kind == AdKind::Banner) u->events.opening.raise();
        u->events.leaving_application.raise();
        if (kind == AdKind::Banner) u->events.closed.raise();
    });
}

void AdsRuntime::close(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto u = find_unit(id);
    if (!u || u->kind == AdKind::Banner) return;
    if (u->state != AdUnit::State::Showing && u->state != AdUnit::State::Finished) return;
    // Takes effect at once, so the ad is gone from draw_items and full_screen_showing right away,
    // while the closed event waits for the next advance.
    u->state = AdUnit::State::Done;
    ++u->show_serial;  // the pending end of the showing no longer applies
    schedule(0, [this, u] {
        u->events.closed.raise();
        end_show(u);
    });
}

std::vector<AdDrawItem> AdsRuntime::draw_items(int screen_w, int screen_h) const {
    std::vector<AdDrawItem> banners, full;
    std::lock_guard lock(mutex_);
    for (auto& u : units_) {
        // Leaves out units that were never filled, and indexes that no longer fit after
        // set_house_ads put in a shorter list.
        if (u->house < 0 || u->house >= int(house_.size())) continue;
        AdDrawItem item;
        item.id = u->id;
        item.kind = u->kind;
        item.ad = house_[std::size_t(u->house)];
        if (u->kind == AdKind::Banner) {
            if (u->destroyed || !u->wants_visible || u->state == AdUnit::State::Idle) continue;
            auto s = u->size.resolved(screen_w, screen_h);
            item.rectangle = u->size.is_medium_rectangle();
            item.w = s.width;
            item.h = s.height;
            switch (u->position) {
                case AdPosition::Top:
                    item.x = (screen_w - s.width) / 2;
                    break;
                case AdPosition::Bottom:
                    // A banner of 320 x 50 on a 1280 x 720 screen lands at x 480, y 670.
                    item.x = (screen_w - s.width) / 2;
                    item.y = screen_h - s.height;
                    break;
                case AdPosition::TopLeft:
                    break;
                case AdPosition::TopRight:
                    item.x = screen_w - s.width;
                    break;
                case AdPosition::BottomLeft:
                    item.y = screen_h - s.height;
                    break;
                case AdPosition::BottomRight:
                    item.x = screen_w - s.width;
                    item.y = screen_h - s.height;
                    break;
                case AdPosition::Center:
                    item.x = (screen_w - s.width) / 2;
                    item.y = (screen_h - s.height) / 2;
                    break;
            }
            banners.push_back(std::move(item));
        } else if (u->state == AdUnit::State::Showing || u->state == AdUnit::State::Finished) {
            // A full-screen ad ignores the unit's size and takes the whole screen. A video of 10
            // seconds shown at 3.0 has 7.5 left when the clock reads 5.5; the clamp to zero covers
            // an interstitial left open past its duration.
            item.w = screen_w;
            item.h = screen_h;
            item.finished = u->state == AdUnit::State::Finished;
            if (u->kind == AdKind::RewardedVideo)
                item.seconds_left = item.finished ? 0 : std::max(0.0, u->shown_at + config_.video_seconds - now_);
            else
                item.seconds_left = std::max(0.0, u->shown_at + config_.interstitial_seconds - now_);
            full.push_back(std::move(item));
        }
    }
    // Full-screen ads go after the banners, so a caller drawing in list order paints them on top.
    banners.insert(banners.end(), full.begin(), full.end());
    return banners;
}

bool AdsRuntime::full_screen_showing() const {
    std::lock_guard lock(mutex_);
    return std::any_of(units_.begin(), units_.end(), [](const auto& u) {
        return u->kind != AdKind::Banner && (u->state == AdUnit::State::Showing || u->state == AdUnit::State::Finished);
    });
}

std::vector<AdRequest> AdsRuntime::requests() const {
    std::lock_guard lock(mutex_);
    // A copy, oldest first, of the latest kRequestsKept requests that were accepted; loads that
    // were ignored are not among them.
    return {requests_.begin(), requests_.end()};
}

}  // namespace platform::ads
