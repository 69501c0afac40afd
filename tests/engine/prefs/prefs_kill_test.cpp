// A game killed at any moment (SIGKILL: no destructor, no flush) never loses
// a committed write, never leaves a half-written commit, and the next start
// always opens its save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/prefs_test_util.h"

using engine::PrefsStore;

namespace {

constexpr int kRounds = 220;
constexpr int kSlots = 7;

// Long enough to span several pages, so one commit is many separate writes.
std::string text_for(int counter) {
    return std::string(counter % 7 * 3000, char('a' + counter % 26)) + std::to_string(counter);
}

// The child: commits counter, counter % kSlots and a text of varying length
// together, forever, reporting each counter whose commit returned. It commits
// either directly or the way the frame loop does (worker thread).
[[noreturn]] void writer(const std::filesystem::path& dir, int report_fd, bool like_frames) {
    engine::set_log_echo(false);
    PrefsStore s(dir);
    int c = s.get_int("counter");
    for (;;) {
        ++c;
        s.set_int("counter", c);
        s.set_int("slot" + std::to_string(c % kSlots), c);
        s.set_string("text", text_for(c));
        bool ok = false;
        if (like_frames) {
            s.end_frame();
            s.wait_for_writes();
            ok = !s.has_uncommitted_changes();
        } else {
            ok = s.commit();
        }
        if (ok) (void)!::write(report_fd, &c, sizeof c);
    }
}

TEST(PrefsKill, CommittedWritesSurviveSigkillAtRandomMoments) {
    // A kill keeps everything the process wrote to the page cache, so the
    // device does not matter here; memory-backed files keep the many fsyncs
    // of 200+ rounds from making the test slow on a busy disk.
    prefs_test::TempDir dir("/dev/shm");
    std::mt19937 rng(20261229);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    std::uniform_int_distribution<int> commits(1, 5);
    int last_seen = 0;
    int rounds_with_commits = 0;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(dir.path(), fds[1], round % 2 == 1);
        }
        ::close(fds[1]);
        // Most kills come after some commits whatever the machine's speed;
        // every fifth may land anywhere from start-up on.
        int reported = 0, c = 0;
        int wait_for = round % 5 == 0 ? 0 : commits(rng);
        for (int seen = 0; seen < wait_for && ::read(fds[0], &c, sizeof c) == sizeof c; ++seen) reported = c;
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        while (::read(fds[0], &c, sizeof c) == sizeof c) reported = c;
        ::close(fds[0]);
        if (reported > 0) ++rounds_with_commits;

        engine::clear_log();
        PrefsStore s;
        ASSERT_TRUE(s.open(dir.path())) << "round " << round;
        const int counter = s.get_int("counter");
        // The commit of `reported` returned; the next one may have landed too.
        ASSERT_GE(counter, reported) << "round " << round << ": a committed write was lost";
        ASSERT_GE(counter, last_seen) << "round " << round << ": the save went back in time";
        if (counter > 0) {
            // All keys of one commit arrive together.
            ASSERT_EQ(s.get_string("text"), text_for(counter)) << "round " << round;
            for (int slot = 0; slot < kSlots; ++slot) {
                int expected = counter - ((counter - slot) % kSlots + kSlots) % kSlots;
                if (expected > 0) {
                    ASSERT_EQ(s.get_int("slot" + std::to_string(slot)), expected) << "round " << round;
                }
            }
        }
        for (const auto& line : engine::log_lines())
            ASSERT_EQ(line.level, engine::LogLevel::Info) << "round " << round << ": " << line.text;
        last_seen = counter;
    }
    EXPECT_TRUE(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").empty());
    // Kills must land in the middle of real work, not only before the first commit.
    EXPECT_GT(rounds_with_commits, kRounds / 2);
    EXPECT_GT(last_seen, kRounds);
}

}  // namespace
