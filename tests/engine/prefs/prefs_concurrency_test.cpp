// Several games (or the prefs command and a game) starting on the same new
// data directory at once: each writes its own keys, every write that returns
// has landed, nothing is mistaken for damage, and a process that dies holding
// the lock stops nobody.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/prefs_test_util.h"

using engine::PrefsStore;
using prefs_test::TempDir;

namespace {

constexpr int kWrites = 40;

std::string key_of(int process, int write) { return "p" + std::to_string(process) + "-" + std::to_string(write); }

// Exit status of a writer: 0 when every commit returned true and nothing
// worse than an information line was logged.
enum WriterExit { kAllLanded = 0, kCommitFailed = 1, kWarned = 2 };

// Waits on `go` so that every writer starts its first open at the same moment.
[[noreturn]] void writer(const std::filesystem::path& dir, int process, int go_fd, bool store_per_write) {
    engine::set_log_echo(false);
    engine::clear_log();  // the lines of earlier tests came along with the fork
    char c;
    (void)!::read(go_fd, &c, 1);
    int status = kAllLanded;
    {
        PrefsStore kept;
        if (!store_per_write) kept.open(dir);
        for (int w = 0; w < kWrites && status == kAllLanded; ++w) {
            // A new store per write is what `velmora prefs set` does each time.
            PrefsStore fresh;
            PrefsStore& s = store_per_write ? fresh : kept;
            if (store_per_write) s.open(dir);
            s.set_busy_timeout_ms(30000);
            s.set_int(key_of(process, w), w);
            if (!s.commit()) status = kCommitFailed;
        }
    }
    for (const auto& line : engine::log_lines()) {
        if (line.level == engine::LogLevel::Info) continue;
        std::fprintf(stderr, "writer %d: %s\n", process, line.text.c_str());
        if (status == kAllLanded) status = kWarned;
    }
    ::_exit(status);
}

struct Outcome {
    std::vector<int> exits;
    std::vector<std::string> missing;
    std::vector<std::filesystem::path> set_aside, leftovers;
};

Outcome start_together(const std::filesystem::path& dir, int processes, bool store_per_write,
                       const std::function<void()>& meanwhile = {}) {
    int go[2];
    EXPECT_EQ(::pipe(go), 0);
    std::vector<pid_t> pids;
    for (int p = 0; p < processes; ++p) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            writer(dir, p, go[0], store_per_write);
        }
        pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);  // every writer's read returns at once
    if (meanwhile) meanwhile();
    Outcome r;
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.exits.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    PrefsStore after(dir);
    for (int p = 0; p < processes; ++p)
        for (int w = 0; w < kWrites; ++w)
            if (after.get_int(key_of(p, w), -1) != w) r.missing.push_back(key_of(p, w));
    r.set_aside = prefs_test::files_starting_with(dir, "prefs.db.corrupt-");
    r.leftovers = prefs_test::files_starting_with(dir, "prefs.db.new");
    return r;
}

void expect_everything_landed(const Outcome& r, int processes) {
    EXPECT_EQ(r.exits, std::vector<int>(std::size_t(processes), kAllLanded))
        << "1: a commit failed, 2: a warning was logged";
    EXPECT_TRUE(r.missing.empty()) << r.missing.size() << " keys missing, first " << r.missing.front();
    EXPECT_TRUE(r.set_aside.empty()) << "set aside: " << r.set_aside.front();
    EXPECT_TRUE(r.leftovers.empty()) << "left behind: " << r.leftovers.front();
}

TEST(PrefsConcurrency, StartersOnANewDirectoryAllLandTheirWrites) {
    struct Case {
        int processes;
        bool store_per_write;
        int rounds;
    };
    // Memory-backed files: the race is in the names, not the device, and the
    // many fsyncs stay cheap.
    for (const Case& c : {Case{4, true, 3}, Case{8, true, 2}, Case{8, false, 6}}) {
        SCOPED_TRACE(std::to_string(c.processes) +
                     (c.store_per_write ? " processes, a store per write" : " processes, one store each"));
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            TempDir dir("/dev/shm");
            const auto data = dir / "new";  // not even the directory exists yet
            expect_everything_landed(start_together(data, c.processes, c.store_per_write), c.processes);
        }
    }
}

// Holds the write lock with a transaction whose pages already reached the
// database file (a tiny cache spills them), then waits to be killed: the
// next process finds a hot journal to roll back, not a damaged database.
pid_t hold_lock_until_killed(const std::filesystem::path& db) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        sqlite3* raw = nullptr;
        bool ok = sqlite3_open(db.c_str(), &raw) == SQLITE_OK &&
                  sqlite3_exec(raw,
                               "PRAGMA journal_mode=TRUNCATE; PRAGMA cache_size=1; BEGIN IMMEDIATE;"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                               " INSERT INTO prefs(key, value) SELECT 'doomed' || i, zeroblob(200) FROM n;",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
        char c = ok ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 'n';
    const bool locked = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
    if (!locked) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(PrefsConcurrency, AProcessKilledHoldingTheLockStopsNobody) {
    TempDir dir("/dev/shm");
    {
        PrefsStore s(dir.path());
        s.set_int("before", 1);
        ASSERT_TRUE(s.commit());
    }
    const pid_t holder = hold_lock_until_killed(dir / "prefs.db");
    ASSERT_GT(holder, 0);
    ASSERT_GT(std::filesystem::file_size(dir / "prefs.db-journal"), 0u) << "the holder's journal is hot";
    // The writers start meeting the lock; it goes away with its holder.
    Outcome r = start_together(dir.path(), 4, true, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    });
    expect_everything_landed(r, 4);
    PrefsStore after(dir.path());
    EXPECT_EQ(after.get_int("before"), 1);
    EXPECT_FALSE(after.has_key("doomed1")) << "the killed transaction was rolled back";
}

TEST(PrefsConcurrency, WhatADeadBuilderLeftIsSweptAndNotTakenForDamage) {
    // A builder killed half-way leaves its own half-made database, an older
    // version its fixed-name one, and a save deleted by hand its empty journal.
    TempDir dir("/dev/shm");
    prefs_test::write_file(dir / "prefs.db.new-999999-0", "half a database");
    prefs_test::write_file(dir / "prefs.db.new", "");
    prefs_test::write_file(dir / "prefs.db-journal", "");
    engine::clear_log();
    {
        PrefsStore s(dir.path());
        ASSERT_TRUE(s.is_connected());
        s.set_int("x", 1);
        EXPECT_TRUE(s.commit());
    }
    EXPECT_EQ(PrefsStore(dir.path()).get_int("x"), 1);
    EXPECT_TRUE(prefs_test::files_starting_with(dir.path(), "prefs.db.new").empty());
    EXPECT_TRUE(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").empty());
    for (const auto& line : engine::log_lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

}  // namespace
