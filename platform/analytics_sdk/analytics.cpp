#include "platform/analytics_sdk/analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/log.h"

namespace platform::analytics {
namespace {

constexpr std::size_t kRecentKept = 1000;

std::string random_session_id() {
    std::random_device rd;
    std::mt19937_64 gen((std::uint64_t(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    std::string s(32, '0');
    for (auto& c : s) c = hex[gen() & 15];
    return s;
}

std::string utc_now_iso() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, int(ms));
    return out;
}

bool valid_status_name(std::string_view v) {
    if (v.empty() || v.size() > 64) return false;
    for (char c : v)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

bool parse_analytics_option(std::string_view opt, std::string_view value, AnalyticsConfig& config, std::string& err) {
    if (opt == "--analytics") {
        if (value == "fail")
            config.fail_sending = true;
        else if (value == "ok")
            config.fail_sending = false;
        else
            err = "--analytics: expected \"fail\" or \"ok\", got \"" + std::string(value) + "\"";
        return true;
    }
    if (opt == "--analytics-deps") {
        if (value == "Available" || value == "ok")
            config.dependency_failure.clear();
        else if (valid_status_name(value))
            config.dependency_failure = std::string(value);
        else
            err = "--analytics-deps: expected a status name (letters, digits, '_' or '-'), got \"" +
                  std::string(value) + "\"";
        return true;
    }
    return false;
}

Analytics::Analytics(AnalyticsConfig config) : config_(std::move(config)), session_(random_session_id()) {
    writer_ = std::thread([this] { writer_loop(); });
}

Analytics::~Analytics() {
    wait_for_checks();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

std::filesystem::path Analytics::log_path() const {
    if (config_.data_dir.empty()) return {};
    return config_.data_dir / "analytics.jsonl";
}

void Analytics::log_event(std::string_view name) {
    if (config_.fail_sending) throw AnalyticsError("the analytics service is unreachable");
    if (name.empty()) throw AnalyticsError("event name is empty");
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw AnalyticsError("event name holds a control character");
    SentEvent ev{utc_now_iso(), std::string(name)};
    nlohmann::json line = {{"time", ev.time}, {"session", session_}, {"name", ev.name}};
    {
        std::lock_guard lock(mutex_);
        recent_.push_back(ev);
        if (recent_.size() > kRecentKept) recent_.pop_front();
        if (!config_.data_dir.empty()) {
            queue_.push_back(line.dump());
            ++queued_;
        }
    }
    wake_.notify_one();
}

std::vector<SentEvent> Analytics::sent_events() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

void Analytics::flush() {
    std::unique_lock lock(mutex_);
    auto target = queued_;
    wake_.notify_one();
    written_.wait(lock, [&] { return written_count_ >= target || stop_; });
}

void Analytics::writer_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty() && stop_) break;
        std::deque<std::string> batch;
        batch.swap(queue_);
        lock.unlock();
        std::error_code ec;
        std::filesystem::create_directories(config_.data_dir, ec);
        rotate_if_full(batch);
        std::ofstream out(log_path(), std::ios::app);
        bool ok = bool(out);
        for (auto& l : batch) out << l << '\n';
        out.flush();
        ok = ok && bool(out);
        lock.lock();
        if (!ok && !open_failed_reported_) {
            // Once: a read-only data directory must not flood the log every frame.
            open_failed_reported_ = true;
            engine::log_warning("analytics: cannot write " + log_path().string());
        }
        written_count_ += batch.size();
        written_.notify_all();
    }
}

void Analytics::rotate_if_full(const std::deque<std::string>& batch) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(log_path(), ec);
    if (ec || size == 0) return;
    std::uintmax_t adding = 0;
    for (const auto& l : batch) adding += l.size() + 1;
    if (size + adding <= config_.max_file_bytes) return;
    // One previous file is kept; should the rename fail, the file just grows.
    std::filesystem::path previous = log_path();
    previous += ".1";
    std::filesystem::rename(log_path(), previous, ec);
}

std::shared_future<DependencyStatus> Analytics::check_and_fix_dependencies_async(
    std::function<void(const DependencyStatus&)> done) {
    auto promise = std::make_shared<std::promise<DependencyStatus>>();
    std::shared_future<DependencyStatus> fut = promise->get_future().share();
    DependencyStatus status;
    if (!config_.dependency_failure.empty()) status.name = config_.dependency_failure;
    std::lock_guard lock(checks_mutex_);
    checks_.emplace_back([promise, status, done = std::move(done)] {
        if (done) done(status);
        promise->set_value(status);
    });
    return fut;
}

void Analytics::wait_for_checks() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(checks_mutex_);
        running.swap(checks_);
    }
    for (auto& t : running) t.join();
}

}  // namespace platform::analytics
