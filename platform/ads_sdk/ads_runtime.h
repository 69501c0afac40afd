#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads_sdk/ad_request.h"
#include "platform/ads_sdk/ad_types.h"
#include "platform/ads_sdk/ads_config.h"
#include "platform/ads_sdk/house_ads.h"
#include "platform/ads_sdk/sdk_event.h"

namespace platform::ads {

class RewardBasedVideoAd;

enum class AdKind { Banner, Interstitial, RewardedVideo };

// Every event an ad object can raise; each kind uses its own subset.
struct AdEvents {
    SdkEvent<> loaded;
    SdkEvent<const AdFailedToLoadEventArgs&> failed_to_load;
    SdkEvent<> opening;
    SdkEvent<> started;
    SdkEvent<> closed;
    SdkEvent<const Reward&> rewarded;
    SdkEvent<> leaving_application;
    void clear_all();
};

// One ad object as the service sees it. The game's handle and the SDK thread
// share it, so state below is only touched under the runtime's lock.
struct AdUnit {
    enum class State { Idle, Loading, Loaded, Showing, Finished, Done };
    std::uint64_t id = 0;
    AdKind kind = AdKind::Banner;
    std::string unit_id;
    AdSize size;
    AdPosition position = AdPosition::Top;

    State state = State::Idle;
    bool wants_visible = true;  // banners show themselves on load unless hidden
    bool destroyed = false;
    bool detached = false;  // destroyed while on screen: finishes its showing
    int house = -1;         // the house ad loaded into it
    double shown_at = 0;
    std::uint64_t load_serial = 0;
    std::uint64_t show_serial = 0;
    AdEvents events;
};

// What the overlay draws for one ad that is on screen, in canvas units with
// the origin at the top left.
struct AdDrawItem {
    std::uint64_t id = 0;
    AdKind kind = AdKind::Banner;
    bool rectangle = false;
    int x = 0, y = 0, w = 0, h = 0;
    HouseAd ad;
    double seconds_left = 0;  // videos: countdown to the reward
    bool finished = false;    // videos: watched to the end, waiting to be closed
};

// The local ads service. Loads answer after a latency and shown ads end after
// their duration on the SDK's clock, which the engine advances by the frame
// time; events are delivered on the SDK's own thread. After each advance the
// engine waits until the events that fell due have been delivered, so a
// headless run sees them in the same frames every time.
class AdsRuntime {
public:
    explicit AdsRuntime(AdsConfig config = {});
    ~AdsRuntime();
    AdsRuntime(const AdsRuntime&) = delete;
    AdsRuntime& operator=(const AdsRuntime&) = delete;

    const AdsConfig& config() const { return config_; }
    void set_content_dir(std::filesystem::path dir);
    void set_house_ads(std::vector<HouseAd> ads);
    std::vector<HouseAd> house_ads();

    void initialize(std::string app_id);
    bool initialized() const;
    std::string app_id() const;
    bool network_reachable() const;
    // Fills in the device hooks the driver left unset (main thread, before loads).
    void set_default_hooks(std::function<bool()> network_reachable, std::function<bool(const std::string&)> open_link);

    // SDK clock (seconds).
    double now() const;
    void advance(double seconds);
    // Blocks until every event due by now() has been delivered. Work asked for
    // since the last advance waits for the next one, even with no latency, so
    // when an answer comes never depends on how the threads were scheduled.
    void wait_idle();
    std::thread::id sdk_thread() const { return worker_.get_id(); }

    std::shared_ptr<AdUnit> create_unit(AdKind kind, std::string unit_id, AdSize size, AdPosition pos);
    // `unit_id` replaces the unit's identifier first (the rewarded video's load).
    void load(const std::shared_ptr<AdUnit>& unit, const AdRequest& request,
              std::optional<std::string> unit_id = std::nullopt);
    void show(const std::shared_ptr<AdUnit>& unit);
    void hide(const std::shared_ptr<AdUnit>& unit);
    void destroy(const std::shared_ptr<AdUnit>& unit);
    bool is_loaded(const std::shared_ptr<AdUnit>& unit) const;
    RewardBasedVideoAd& reward_based_video() { return *video_; }

    // The player's actions on the overlay (main thread).
    void click(std::uint64_t id);
    void close(std::uint64_t id);

    std::vector<AdDrawItem> draw_items(int screen_w, int screen_h) const;
    // An interstitial or a rewarded video is on screen (until it is closed).
    bool full_screen_showing() const;
    // The most recent requests sent with a load (up to kRequestsKept), oldest
    // first: a long session sends one with every banner it shows.
    static constexpr std::size_t kRequestsKept = 256;
    std::vector<AdRequest> requests() const;

private:
    struct Task {
        double due;
        std::uint64_t seq;
        std::uint64_t epoch;  // advances made before it was scheduled
        std::function<void()> fn;
    };
    void schedule(double delay, std::function<void()> fn);
    bool front_due() const;
    void worker_loop();
    void ensure_house_ads();
    void finish_show(const std::shared_ptr<AdUnit>& u, std::uint64_t serial, bool rewarded);
    void end_show(const std::shared_ptr<AdUnit>& u);
    void release(const std::shared_ptr<AdUnit>& u);
    std::shared_ptr<AdUnit> find_unit(std::uint64_t id) const;

    AdsConfig config_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;  // heap, earliest first
    std::uint64_t task_seq_ = 0;
    double now_ = 0;
    std::uint64_t advances_ = 0;
    bool busy_ = false;
    bool stop_ = false;

    std::string app_id_;
    bool initialized_ = false;
    std::filesystem::path content_dir_;
    bool house_loaded_ = false;
    std::vector<HouseAd> house_;
    std::size_t next_house_ = 0;
    std::mt19937_64 rng_;
    std::uint64_t next_id_ = 0;
    std::vector<std::shared_ptr<AdUnit>> units_;
    std::deque<AdRequest> requests_;

    std::unique_ptr<RewardBasedVideoAd> video_;
    std::thread worker_;
};

}  // namespace platform::ads
