// Saved state under storage faults: the game keeps running on the values in
// memory, retries at every commit, logs each kind of fault once, and loses
// nothing that was committed before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/prefs_test_util.h"

using engine::PrefsStore;
using prefs_test::count_log_lines_containing;
using prefs_test::TempDir;

namespace {

// Each test starts from a save holding committed=1 and name="before". The helpers share fixed
// values: during a fault, name becomes "during" and during=2 is added, so committed shows that old
// data survived and the other two show that new data arrived.
class PrefsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        engine::clear_log();
        PrefsStore s(dir.path());
        s.set_int("committed", 1);
        s.set_string("name", "before");
        ASSERT_TRUE(s.commit());
    }
    // Values committed before the fault and during it, all on disk.
    void expect_everything_on_disk() {
        // Reads through a new store, because the one under test would answer from memory even if
        // nothing had reached the file.
        PrefsStore s(dir.path());
        ASSERT_TRUE(s.is_connected());
        EXPECT_EQ(s.get_int("committed"), 1);
        EXPECT_EQ(s.get_string("name"), "during");
        EXPECT_EQ(s.get_int("during"), 2);
        EXPECT_TRUE(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").empty());
    }
    // The same fault on three commits: refused, values still readable, one log line.
    void expect_fault_held(PrefsStore& s, const std::string& log_part) {
        s.set_int("during", 2);
        s.set_string("name", "during");
        for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(s.commit());
        EXPECT_TRUE(s.has_uncommitted_changes());
        EXPECT_EQ(s.get_int("during"), 2);
        EXPECT_EQ(s.get_int("committed"), 1);
        EXPECT_EQ(count_log_lines_containing(log_part), 1) << testing::PrintToString(engine::log_texts());
    }
    // Call this on the same store after expect_fault_held, once the cause is removed: it relies on
    // the values set there still waiting as uncommitted changes.
    void expect_recovered(PrefsStore& s) {
        EXPECT_TRUE(s.commit());
        EXPECT_FALSE(s.has_uncommitted_changes());
        EXPECT_EQ(count_log_lines_containing("is written again"), 1);
        expect_everything_on_disk();
    }
    TempDir dir;
};

TEST_F(PrefsFaults, DiskFull) {
    PrefsStore s(dir.path());
    // A file-size limit makes writes fail the way a full disk does, as root too.
    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit drops, so the old value can be put back without privileges. The 1 MiB
    // text below is sixteen times these 64 KiB, so it cannot fit. With SIGXFSZ ignored, the write
    // returns an error instead of ending the process.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    s.set_string("big", std::string(1 << 20, 'b'));
    expect_fault_held(s, "the disk is full");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    ::signal(SIGXFSZ, old_handler);
    expect_recovered(s);
    EXPECT_EQ(PrefsStore(dir.path()).get_string("big").size(), std::size_t(1 << 20));
}

TEST_F(PrefsFaults, ReadOnlyDataDirectory) {
    namespace fs = std::filesystem;
    // Root is not held back by permission bits, so the body runs in a child process that gives up
    // its privileges while the parent keeps its own. Expectations that fail in the child are not
    // counted in the parent, which is why the exit code carries them.
    EXPECT_EXIT(
        {
            bool ok = prefs_test::become_unprivileged(dir.path());
            if (ok) {
                PrefsStore s(dir.path());
                const auto journal = dir / "prefs.db-journal";
                fs::permissions(dir / "prefs.db", fs::perms::owner_read);
                fs::permissions(journal, fs::perms::owner_read);
                // Read and search permission stay, so files can still be found by name, but none
                // can be created, renamed or removed here.
                fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
                expect_fault_held(s, "is not writable");
                {
                    // Another start of the game can still read what was committed.
                    PrefsStore reader(dir.path());
                    // The refused commits left the file as it was: a new store reads name as
                    // "before" while s still answers "during".
                    EXPECT_EQ(reader.get_int("committed"), 1);
                    EXPECT_EQ(reader.get_string("name"), "before");
                }
                fs::permissions(dir.path(), fs::perms::owner_all);
                fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
                fs::permissions(journal, fs::perms::owner_read | fs::perms::owner_write);
                expect_recovered(s);
            }
            ::_exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PrefsFaults, JournalPathBlocked) {
    PrefsStore s(dir.path());
    // Something in the journal's place: no transaction can start.
    const auto journal = dir / "prefs.db-journal";
    std::filesystem::remove(journal);
    std::filesystem::create_directory(journal);
    // A directory with something in it cannot be cleared by a plain unlink or rmdir, so the
    // obstacle lasts until remove_all below.
    prefs_test::write_file(journal / "keep", "x");
    expect_fault_held(s, "is not writable");
    std::filesystem::remove_all(journal);
    expect_recovered(s);
}

TEST_F(PrefsFaults, DataDirectoryThatCannotBeCreated) {
    // A regular file where a parent directory should be blocks root as well.
    prefs_test::write_file(dir / "blocker", "");
    const auto data = dir / "blocker" / "velmora";
    PrefsStore s;
    EXPECT_FALSE(s.open(data));
    s.set_int("during", 2);
    // Together with the failed open these make four attempts, all covered by the single log line
    // counted below.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(s.commit());
    EXPECT_EQ(s.get_int("during"), 2);
    EXPECT_EQ(count_log_lines_containing("cannot create the data directory " + data.string()), 1);

    std::filesystem::remove(dir / "blocker");
    // No second open is needed: commit itself tries the directory again, creates it and writes the
    // waiting value.
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(PrefsStore(data).get_int("during"), 2);
}

// Another process holds the database in an exclusive transaction until told to stop.
class LockHolder {
public:
    // Returns only once the child has reported over the ready pipe or has ended without doing so.
    // If a pipe or the fork fails, locked_ stays false, so tests check locked() before relying on
    // the lock.
    explicit LockHolder(const std::filesystem::path& db) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // Opened after the fork, since an SQLite connection must not be carried into a child
            // process.
            sqlite3* raw = nullptr;
            char ok = sqlite3_open(db.c_str(), &raw) == SQLITE_OK &&
                              sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK
                          ? 'y'
                          : 'n';
            (void)!::write(ready[1], &ok, 1);
            // Nothing is ever sent on this pipe. The read ends when the parent closes its end, in
            // release() or by dying, and the child sees that only because it closed its own copy
            // of the write end.
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);  // the lock goes with the process
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_fd_ = release[1];
        char ok = 'n';
        locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool locked() const { return locked_; }
    // Waiting for the child's exit means the lock is gone when this returns. Resetting pid_ makes
    // the destructor do nothing after an explicit call.
    void release() {
        if (pid_ <= 0) return;
        ::close(release_fd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;
    bool locked_ = false;
};

TEST_F(PrefsFaults, DatabaseLockedByAnotherProcess) {
    PrefsStore s(dir.path());
    LockHolder lock(dir / "prefs.db");
    ASSERT_TRUE(lock.locked());
    expect_fault_held(s, "is locked by another process");
    lock.release();
    expect_recovered(s);
}

TEST_F(PrefsFaults, FramesGoOnWhileLockedAndCatchUpAfterwards) {
    PrefsStore s(dir.path());
    LockHolder lock(dir / "prefs.db");
    ASSERT_TRUE(lock.locked());
    s.set_int("during", 2);
    s.set_string("name", "during");
    for (int frame = 0; frame < 30; ++frame) {
        s.end_frame();
        s.wait_for_writes();
    }
    EXPECT_TRUE(s.has_uncommitted_changes());
    EXPECT_EQ(count_log_lines_containing("is locked by another process"), 1);
    lock.release();
    // Frame retries back off a little after a fault; well within a second.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a store that never catches up into a failed expectation instead of a
    // hang.
    while (s.has_uncommitted_changes() && std::chrono::steady_clock::now() < give_up) {
        s.end_frame();
        s.wait_for_writes();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(s.has_uncommitted_changes());
    expect_everything_on_disk();
}

TEST_F(PrefsFaults, LockedAtStartTheStoredValuesArriveLaterAndNewWritesWin) {
    LockHolder lock(dir / "prefs.db");
    ASSERT_TRUE(lock.locked());
    PrefsStore s;
    EXPECT_FALSE(s.open(dir.path()));
    EXPECT_FALSE(s.is_connected());
    EXPECT_EQ(s.get_int("committed"), 0);  // not loaded yet
    s.set_int("during", 2);
    s.set_string("name", "during");
    EXPECT_FALSE(s.commit());
    EXPECT_EQ(count_log_lines_containing("is locked by another process"), 1);
    lock.release();

    // This commit first makes the connection that open could not, then merges: committed comes
    // from the file, while name keeps "during" over the stored "before".
    EXPECT_TRUE(s.commit());
    EXPECT_TRUE(s.is_connected());
    EXPECT_EQ(s.get_int("committed"), 1);
    EXPECT_EQ(s.get_string("name"), "during");
    expect_everything_on_disk();
}

TEST_F(PrefsFaults, DatabaseDamagedWhileRunningIsReplacedByTheValuesInMemory) {
    PrefsStore s(dir.path());
    s.set_int("during", 2);
    s.set_string("name", "during");
    // Someone overwrites the file under the running game.
    prefs_test::write_file(dir / "prefs.db", std::string(8192, 'z'));
    EXPECT_FALSE(s.commit());
    EXPECT_TRUE(s.commit());  // set aside, and everything in memory written afresh
    // committed was loaded when s opened, so it can be written back from memory although the file
    // it came from was overwritten.
    PrefsStore reader(dir.path());
    EXPECT_EQ(reader.get_int("committed"), 1);
    EXPECT_EQ(reader.get_int("during"), 2);
    EXPECT_EQ(reader.get_string("name"), "during");
    EXPECT_EQ(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").size(), 1u);
}

}  // namespace
