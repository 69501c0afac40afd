#pragma once
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::analytics {

// Raised by log_event when the event cannot be sent.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Result of the dependency check: "Available" or the name of what is missing.
struct DependencyStatus {
    std::string name = "Available";
    bool available() const { return name == "Available"; }
};

struct AnalyticsConfig {
    // Where analytics.jsonl goes; empty keeps events in memory only.
    std::filesystem::path data_dir;
    // `--analytics fail`: every send raises AnalyticsError.
    bool fail_sending = false;
    // `--analytics-deps NAME`: the dependency check completes with NAME.
    std::string dependency_failure;
    // Past this size analytics.jsonl becomes analytics.jsonl.1 (replacing the
    // one before) and a new file is started.
    std::uintmax_t max_file_bytes = 8u << 20;
};

// Handles `--analytics fail|ok` and `--analytics-deps NAME`. Returns false when
// `opt` is not an analytics option; `err` is set when the value is bad.
bool parse_analytics_option(std::string_view opt, std::string_view value, AnalyticsConfig& config, std::string& err);

struct SentEvent {
    std::string time;  // ISO 8601, UTC
    std::string name;
};

// A local analytics service: events are appended, one JSON object a line
// ({"time", "session", "name"}), to analytics.jsonl by a background writer so
// that sending never waits for the disk. The session id is random per run and
// is not derived from the device.
class Analytics {
public:
    explicit Analytics(AnalyticsConfig config = {});
    ~Analytics();  // writes what is queued
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Sends an event by name. Throws AnalyticsError when sending is failing or
    // the name is empty or holds control characters.
    void log_event(std::string_view name);

    // Completes on a checker thread with the status; `done` runs there too.
    std::shared_future<DependencyStatus> check_and_fix_dependencies_async(
        std::function<void(const DependencyStatus&)> done = {});
    // Waits until every started dependency check has completed.
    void wait_for_checks();

    // Blocks until everything sent so far is on disk.
    void flush();

    const std::string& session_id() const { return session_; }
    const AnalyticsConfig& config() const { return config_; }
    std::filesystem::path log_path() const;
    // The most recent events sent (for tools and tests).
    std::vector<SentEvent> sent_events() const;

private:
    void writer_loop();
    void rotate_if_full(const std::deque<std::string>& batch) const;

    AnalyticsConfig config_;
    std::string session_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::deque<std::string> queue_;  // JSON lines not yet written
    std::uint64_t queued_ = 0;
    std::uint64_t written_count_ = 0;
    bool stop_ = false;
    bool open_failed_reported_ = false;
    std::deque<SentEvent> recent_;

    std::mutex checks_mutex_;
    std::vector<std::thread> checks_;

    std::thread writer_;
};

}  // namespace platform::analytics
