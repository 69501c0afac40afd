/*
 * Checks analytics through what it leaves behind: JSON lines on disk, the in-memory list of sent
 * events, exceptions and log lines. Events are queued by log_event and reach the file on flush or
 * when the object is destroyed, so a test flushes or closes a scope before it reads the file. Each
 * test that writes uses its own temporary directory, which keeps line counts exact. The rest
 * covers the background dependency check, the command-line options and file rotation.
 */
#include "platform/analytics_sdk/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/core/log.h"

namespace an = platform::analytics;

namespace {

// A directory path unique to this process and instance: the process id separates parallel runs,
// the counter separates tests in one run. The constructor clears leftovers but does not create the
// directory, so a test that puts its own file there has to create it first. Declare it before the
// Analytics object, so that it is destroyed last and the final write still has its place.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("velmora_analytics_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Parses each line on its own; a half-written line makes parse throw and fails the test. A file
// that cannot be opened gives an empty list, so callers check the size before indexing.
std::vector<nlohmann::json> read_lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(Analytics, EventsAreAppendedAsJsonLinesWithTimeSessionAndName) {
    TempDir dir;
    std::string session;
    {
        an::AnalyticsConfig cfg;
        cfg.data_dir = dir.path / "nested";
        an::Analytics a(cfg);
        session = a.session_id();
        a.log_event("start_career1");
        a.log_event("clear_\"quoted\"_1");
        a.flush();
        auto lines = read_lines(dir.path / "nested" / "analytics.jsonl");
        ASSERT_EQ(lines.size(), 2u);
        for (auto& l : lines) {
            // Exactly time, session and name; a newly added field fails here.
            EXPECT_EQ(l.size(), 3u) << l.dump();  // nothing that names the player or device
            EXPECT_EQ(l["session"], session);
            EXPECT_TRUE(l["time"].get<std::string>().ends_with("Z"));
        }
        EXPECT_EQ(lines[0]["name"], "start_career1");
        EXPECT_EQ(lines[1]["name"], "clear_\"quoted\"_1");
        // Deliberately not flushed: the 2 events already on disk plus these 200 must give 202 once
        // the scope ends.
        for (int i = 0; i < 200; ++i) a.log_event("restart_career" + std::to_string(i));
    }  // shutting down writes what is queued
    EXPECT_EQ(read_lines(dir.path / "nested" / "analytics.jsonl").size(), 202u);
    EXPECT_EQ(session.size(), 32u);

    // A second run appends under a new session.
    an::AnalyticsConfig cfg;
    cfg.data_dir = dir.path / "nested";
    an::Analytics again(cfg);
    again.log_event("next_career1");
    again.flush();
    auto lines = read_lines(dir.path / "nested" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 203u);
    // The file now mixes two runs, and the session value is what tells them apart.
    EXPECT_NE(lines.back()["session"], session);
}

TEST(Analytics, SendingFailsWhenToldOrWhenTheNameIsUnusable) {
    TempDir dir;
    an::AnalyticsConfig cfg;
    cfg.data_dir = dir.path;
    cfg.fail_sending = true;
    an::Analytics failing(cfg);
    EXPECT_THROW(failing.log_event("start_career1"), an::AnalyticsError);
    failing.flush();
    // A refused event must not be queued either: even after a flush no file exists.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "analytics.jsonl"));

    an::Analytics ok;
    EXPECT_THROW(ok.log_event(""), an::AnalyticsError);
    EXPECT_THROW(ok.log_event("line\nbreak"), an::AnalyticsError);
    EXPECT_NO_THROW(ok.log_event("start_Challenge0"));
    // The two rejected names left no trace in the list; one entry remains from three calls.
    ASSERT_EQ(ok.sent_events().size(), 1u);
    EXPECT_EQ(ok.sent_events()[0].name, "start_Challenge0");
}

TEST(Analytics, AnUnwritableDataDirectoryIsReportedOnceAndNothingStops) {
    TempDir dir;
    std::filesystem::create_directories(dir.path);
    std::ofstream(dir.path / "file") << "x";
    engine::clear_log();
    an::AnalyticsConfig cfg;
    cfg.data_dir = dir.path / "file";  // a file where the directory should be
    an::Analytics a(cfg);
    for (int i = 0; i < 5; ++i) {
        a.log_event("start_career1");
        a.flush();
    }
    int warnings = 0;
    // The comparison adds 1 for a matching line and 0 otherwise, so five failed writes must still
    // total 1.
    for (auto& l : engine::log_texts()) warnings += l.find("analytics: cannot write") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(Analytics, DependencyCheckCompletesOnAnotherThread) {
    struct Case {
        const char* failure;
        const char* expected;
    };
    for (auto c : {Case{"", "Available"}, Case{"UnavailableMissing", "UnavailableMissing"}}) {
        SCOPED_TRACE(c.expected);
        an::AnalyticsConfig cfg;
        cfg.dependency_failure = c.failure;
        an::Analytics a(cfg);
        // Starts as the id that belongs to no thread, which is how the test recognises a callback
        // that never ran.
        std::thread::id seen;
        auto fut =
            a.check_and_fix_dependencies_async([&](const an::DependencyStatus&) { seen = std::this_thread::get_id(); });
        auto status = fut.get();
        // The callback writes to seen, a local of this loop pass, so the check must be finished
        // before seen is read or goes out of scope.
        a.wait_for_checks();
        EXPECT_EQ(status.name, c.expected);
        EXPECT_EQ(status.available(), std::string(c.failure).empty());
        EXPECT_NE(seen, std::thread::id());
        EXPECT_NE(seen, std::this_thread::get_id());
    }
}

TEST(AnalyticsOptions, ParseAndNameBadValues) {
    struct Case {
        const char* opt;
        const char* value;
        // The parser's return value: whether the option belongs to analytics at all. A bad value
        // is still ours and sets the error, while a foreign option such as --ads-fill returns
        // false with no error.
        bool ours;
        bool ok;
        bool fail_sending;
        const char* deps;
    };
    const Case cases[] = {
        {"--analytics", "fail", true, true, true, ""},
        {"--analytics", "ok", true, true, false, ""},
        {"--analytics", "sometimes", true, false, false, ""},
        {"--analytics-deps", "UnavailableMissing", true, true, false, "UnavailableMissing"},
        {"--analytics-deps", "Available", true, true, false, ""},
        {"--analytics-deps", "", true, false, false, ""},
        {"--analytics-deps", "bad name; rm", true, false, false, ""},
        {"--ads-fill", "1", false, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opt) + " " + c.value);
        an::AnalyticsConfig cfg;
        std::string err;
        EXPECT_EQ(an::parse_analytics_option(c.opt, c.value, cfg, err), c.ours);
        EXPECT_EQ(err.empty(), c.ok) << err;
        EXPECT_EQ(cfg.fail_sending, c.fail_sending);
        EXPECT_EQ(cfg.dependency_failure, c.deps);
    }
}

TEST(Analytics, TheFileIsRotatedAtItsSizeLimitKeepingOnePreviousFile) {
    TempDir dir;
    an::AnalyticsConfig cfg;
    cfg.data_dir = dir.path;
    cfg.max_file_bytes = 1000;  // about ten events
    an::Analytics a(cfg);
    constexpr int kEvents = 45;
    for (int i = 0; i < kEvents; ++i) {
        a.log_event("start_career" + std::to_string(i));
        a.flush();  // one write each, as a level start would make
    }
    const auto current = dir.path / "analytics.jsonl";
    const auto previous = dir.path / "analytics.jsonl.1";
    // The limit holds for the finished file, so rotation has to happen before the write that would
    // exceed it.
    EXPECT_LE(std::filesystem::file_size(current), cfg.max_file_bytes);
    EXPECT_LE(std::filesystem::file_size(previous), cfg.max_file_bytes);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "analytics.jsonl.2"));
    // The two files hold the newest events, in order, without a gap.
    auto lines = read_lines(previous);
    for (auto& l : read_lines(current)) lines.push_back(l);
    ASSERT_GE(lines.size(), 10u);
    // With n lines kept, the first must be event 45 - n: 20 lines would run from start_career25 to
    // start_career44. A lost, repeated or swapped event at the rotation point breaks the sequence.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["name"], "start_career" + std::to_string(kEvents - lines.size() + i));
}
