/*
 * Exercises PrefsStore through its public calls and checks what reached the disk from a second
 * store on the same directory, since the first would answer from memory. The usual path is to set
 * values, commit, let the store go out of scope, then reopen and compare. The damage tests first
 * put bad bytes in the place of prefs.db and expect an empty, working store, with the old file
 * kept under a "prefs.db.corrupt-" name. The last group drives the store by frames, where a write
 * finishes later, so wait_for_writes comes before a frame's result is read back.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/prefs/prefs_test_util.h"

using engine::PrefsStore;
using prefs_test::TempDir;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::clear_log(); }
    TempDir dir;
    std::filesystem::path db() const { return dir / "prefs.db"; }
};

TEST_F(PrefsStoreTest, ValuesSurviveReopenExactly) {
    // Longer than the largest page SQLite allows (65536 bytes), so this value has to be spread
    // over several pages.
    const std::string long_text(200000, 'q');
    // The nul is appended as a char because a literal with one inside would be cut there when
    // turned into a std::string. The value comes back whole only if its length, not a terminator,
    // decides what is stored.
    const std::string odd_text = std::string("tab\tnew\nline nul") + '\0' + "end \xc3\xa9";
    {
        PrefsStore s;
        ASSERT_TRUE(s.open(dir.path()));
        s.set_int("min", INT_MIN);
        s.set_int("max", INT_MAX);
        s.set_int("zero", 0);
        s.set_string("empty", "");
        s.set_string("long", long_text);
        s.set_string("odd", odd_text);
        s.set_string("It's \"quoted\"; DROP TABLE prefs; --", "x");
        ASSERT_TRUE(s.commit());
    }
    PrefsStore s(dir.path());
    ASSERT_TRUE(s.is_connected());
    EXPECT_EQ(s.get_int("min"), INT_MIN);
    EXPECT_EQ(s.get_int("max"), INT_MAX);
    EXPECT_TRUE(s.has_key("zero"));
    // The default of 7 tells a stored zero from an absent key, which would return 7.
    EXPECT_EQ(s.get_int("zero", 7), 0);
    EXPECT_TRUE(s.has_key("empty"));
    EXPECT_EQ(s.get_string("empty", "default"), "");
    EXPECT_EQ(s.get_string("long"), long_text);
    EXPECT_EQ(s.get_string("odd"), odd_text);
    EXPECT_EQ(s.get_string("It's \"quoted\"; DROP TABLE prefs; --"), "x");
    EXPECT_EQ(s.size(), 7u);
}

TEST_F(PrefsStoreTest, AbsentAndMistypedKeysReadAsDefaults) {
    PrefsStore s;  // memory only
    s.set_string("name", "Robin");
    s.set_int("count", 3);
    EXPECT_EQ(s.get_int("never"), 0);
    EXPECT_EQ(s.get_int("never", -5), -5);
    EXPECT_EQ(s.get_string("never"), "");
    EXPECT_EQ(s.get_string("never", "d"), "d");
    EXPECT_FALSE(s.has_key("never"));
    // A key holds one type at a time; reading it as the other gives the default.
    EXPECT_EQ(s.get_int("name"), 0);
    EXPECT_EQ(s.get_int("name", 9), 9);
    EXPECT_EQ(s.get_string("count", "d"), "d");
    s.set_int("name", 4);  // retyped
    EXPECT_EQ(s.get_int("name"), 4);
    EXPECT_EQ(s.get_string("name", "d"), "d");
}

TEST_F(PrefsStoreTest, DeletesAndResetReachTheDatabase) {
    {
        PrefsStore s(dir.path());
        for (auto k : {"a", "b", "c"}) s.set_int(k, 1);
        ASSERT_TRUE(s.commit());
        s.delete_key("b");
        // The second commit carries a deletion and a changed value for rows that the first has
        // already written.
        s.set_int("c", 2);
        ASSERT_TRUE(s.commit());
    }
    {
        PrefsStore s(dir.path());
        EXPECT_TRUE(s.has_key("a"));
        EXPECT_FALSE(s.has_key("b"));
        EXPECT_EQ(s.get_int("c"), 2);
        s.delete_all();
        s.set_int("after", 5);  // written after the reset, kept
        ASSERT_TRUE(s.commit());
    }
    PrefsStore s(dir.path());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s.get_int("after"), 5);
}

// Every commit is one transaction, and a frame that changed nothing (or only
// rewrote equal values) does not touch the disk.
TEST_F(PrefsStoreTest, CommitIsOneTransactionAndOnlyWhenSomethingChanged) {
    PrefsStore s(dir.path());
    s.set_int("seed", 1);
    ASSERT_TRUE(s.commit());
    const auto before = prefs_test::change_counter(db());

    for (int i = 0; i < 10; ++i) s.set_int("k" + std::to_string(i), i);
    s.set_string("s", "text");
    EXPECT_TRUE(s.has_uncommitted_changes());
    ASSERT_TRUE(s.commit());
    // Eleven keys changed, k0 to k9 and s, yet the counter moved by one, so they went out
    // together.
    EXPECT_EQ(prefs_test::change_counter(db()), before + 1);

    EXPECT_FALSE(s.has_uncommitted_changes());
    ASSERT_TRUE(s.commit());
    s.set_int("k3", 3);         // same value
    s.set_string("s", "text");  // same text
    s.delete_key("missing");
    EXPECT_FALSE(s.has_uncommitted_changes());
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(prefs_test::change_counter(db()), before + 1);
}

TEST_F(PrefsStoreTest, WritesBeforeOpenWinOverStoredValues) {
    {
        PrefsStore s(dir.path());
        s.set_int("a", 1);
        s.set_int("b", 1);
        ASSERT_TRUE(s.commit());
    }
    PrefsStore s;
    s.set_int("b", 2);
    // Opening merges instead of replacing: a is loaded as 1, while b keeps the 2 set above over
    // the stored 1 and is still written by the next commit.
    ASSERT_TRUE(s.open(dir.path()));
    EXPECT_EQ(s.get_int("a"), 1);
    EXPECT_EQ(s.get_int("b"), 2);
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(PrefsStore(dir.path()).get_int("b"), 2);
}

TEST_F(PrefsStoreTest, DestructorAndShutdownCommit) {
    {
        PrefsStore s(dir.path());
        s.set_int("by_destructor", 1);
    }
    {
        PrefsStore s(dir.path());
        EXPECT_EQ(s.get_int("by_destructor"), 1);
        s.set_int("by_shutdown", 1);
        s.shutdown();
        // s still exists here, so the value on disk can only come from shutdown and not from the
        // destructor.
        EXPECT_EQ(PrefsStore(dir.path()).get_int("by_shutdown"), 1);
    }
}

TEST_F(PrefsStoreTest, DataDirectoryIsCreatedAndDefaultFollowsXdg) {
    auto nested = dir / "a" / "b";
    PrefsStore s(nested);
    s.set_int("x", 1);
    ASSERT_TRUE(s.commit());
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.db"));

    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // The pointers from getenv may become invalid once setenv runs, so the text is copied first.
    std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(PrefsStore::default_data_dir(), std::filesystem::path("/x/data/velmora"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is passed over as if it were unset, and the path is built from HOME
    // instead.
    EXPECT_EQ(PrefsStore::default_data_dir(), std::filesystem::path("/home/p/.local/share/velmora"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefsStore::default_data_dir(), std::filesystem::path("/home/p/.local/share/velmora"));
    // If the variable was not set before, the unsetenv above has already brought that state back.
    if (old_xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (old_home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// ---- damaged databases ------------------------------------------------------

// A real save with enough data to span many pages.
std::string make_real_db(const std::filesystem::path& dir) {
    {
        // 400 values of 100 bytes make at least 40,000 bytes of content. The inner scope closes
        // the store before the file is read, so no connection is open on it by then.
        PrefsStore s(dir);
        for (int i = 0; i < 400; ++i) s.set_string("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
        s.commit();
    }
    return prefs_test::read_file(dir / "prefs.db");
}

std::string garbage(std::size_t n) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get the directory
    // as an argument; the bytes are made when a test runs, not when the table is built.
    std::string (*make)(const std::filesystem::path& dir);  // returns the damaged bytes it wrote
    const char* reason;                                     // part of the log line
};

const Damage kDamages[] = {
    {"garbage", [](const std::filesystem::path&) { return garbage(8192); }, "is damaged"},
    {"truncated_half",
     [](const std::filesystem::path& d) {
         auto b = make_real_db(d);
         return b.substr(0, b.size() / 2);
     },
     "is damaged"},
    {"header_only", [](const std::filesystem::path& d) { return make_real_db(d).substr(0, 100); }, "is damaged"},
    {"pages_overwritten",
     [](const std::filesystem::path& d) {
         // The first 4096 bytes stay as they were and the total length does not change, so neither
         // the file header nor the size gives the damage away; it shows only in the later content.
         auto b = make_real_db(d);
         auto g = garbage(b.size() - 4096);
         return b.substr(0, 4096) + g;
     },
     "is damaged"},
    {"text_file", [](const std::filesystem::path&) { return std::string("vol=1\nvib=1\n"); }, "is damaged"},
};

class DamagedDatabase : public PrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDatabase, IsSetAsideAndTheStoreStartsClean) {
    const Damage& d = GetParam();
    std::string bytes = d.make(dir.path());
    // Some cases build a real save in this same directory first. A journal left from it does not
    // belong to the damaged bytes, so it must not be there when they are opened. Where there is
    // none, remove does nothing.
    std::filesystem::remove(dir / "prefs.db-journal");
    prefs_test::write_file(db(), bytes);
    // Cleared after the damage is made, because making it may open a store of its own, whose lines
    // would mix with those counted below.
    engine::clear_log();

    PrefsStore s;
    EXPECT_TRUE(s.open(dir.path()));
    EXPECT_TRUE(s.is_connected());
    EXPECT_EQ(s.size(), 0u);

    auto aside = prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(prefs_test::read_file(aside[0]), bytes) << "the evidence is kept byte for byte";
    EXPECT_EQ(prefs_test::count_log_lines_containing(db().string() + " " + d.reason), 1)
        << "log lines were:\n"
        << testing::PrintToString(engine::log_texts());
    EXPECT_EQ(prefs_test::count_log_lines_containing("set aside as " + aside[0].string()), 1);

    s.set_int("after", 1);
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(PrefsStore(dir.path()).get_int("after"), 1);
}

// Uses the name field instead of an index in the test name, as in
// Files/DamagedDatabase.IsSetAsideAndTheStoreStartsClean/garbage. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Files, DamagedDatabase, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, UnreadableDatabaseIsSetAside) {
    {
        PrefsStore s(dir.path());
        s.set_int("x", 1);
        ASSERT_TRUE(s.commit());
    }
    EXPECT_EXIT(
        {
            bool ok = prefs_test::become_unprivileged(dir.path());
            if (ok) {
                // Has an effect only because the privileges were dropped: root could open the file
                // even with no permission bits set.
                std::filesystem::permissions(db(), std::filesystem::perms::none);
                engine::clear_log();
                PrefsStore s;
                EXPECT_TRUE(s.open(dir.path()));
                EXPECT_EQ(s.size(), 0u);
                EXPECT_EQ(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").size(), 1u);
                EXPECT_EQ(prefs_test::count_log_lines_containing(db().string() + " cannot be read (Permission denied)"),
                          1);
                s.set_int("y", 2);
                EXPECT_TRUE(s.commit());
            }
            ::_exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PrefsStoreTest, SettingAsideNeverOverwritesEarlierEvidence) {
    std::vector<std::string> versions = {"first damage", "second damage", "third damage"};
    for (const auto& v : versions) {
        prefs_test::write_file(db(), v);
        PrefsStore s(dir.path());
        EXPECT_TRUE(s.is_connected());
    }
    auto aside = prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> kept;
    for (const auto& p : aside) kept.push_back(prefs_test::read_file(p));
    // Sorted on both sides, since the order of the set-aside files need not be the order in which
    // they were damaged.
    std::sort(kept.begin(), kept.end());
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(kept, versions);
}

TEST_F(PrefsStoreTest, ForeignDatabaseLayoutIsSetAsideButEmptyDatabaseIsAdopted) {
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &raw), SQLITE_OK);
        // The table has the expected name but other columns, so a check for the name alone would
        // take it for a save.
        sqlite3_exec(raw, "CREATE TABLE prefs(name TEXT, n INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    {
        PrefsStore s(dir.path());
        EXPECT_TRUE(s.is_connected());
        EXPECT_EQ(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").size(), 1u);
    }
    // A valid database without the table is not damage: one made by hand,
    // or an empty file, which SQLite reads as an empty database (and which
    // may be another program's database in the making).
    for (bool zero_bytes : {false, true}) {
        SCOPED_TRACE(zero_bytes ? "empty file" : "made by hand");
        TempDir other;
        if (zero_bytes) {
            prefs_test::write_file(other / "prefs.db", "");
        } else {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open((other / "prefs.db").c_str(), &raw), SQLITE_OK);
            // SQLite writes nothing to a new file until something changes. Setting user_version
            // forces a real header out, which makes this case differ from the empty file above.
            sqlite3_exec(raw, "PRAGMA user_version=3", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        }
        engine::clear_log();
        PrefsStore s(other.path());
        EXPECT_TRUE(s.is_connected());
        s.set_int("x", 1);
        EXPECT_TRUE(s.commit());
        EXPECT_EQ(PrefsStore(other.path()).get_int("x"), 1);
        EXPECT_TRUE(prefs_test::files_starting_with(other.path(), "prefs.db.corrupt-").empty());
        for (const auto& line : engine::log_lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

TEST_F(PrefsStoreTest, RowsOfAnUnknownTypeAreSkippedNotFatal) {
    {
        PrefsStore s(dir.path());
        s.set_int("good", 1);
        s.commit();
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
    // Written past the store, whose setters take only int and text. 1.5, the blob and NULL have
    // the wrong type; 5000000000 is an integer but exceeds INT_MAX (2147483647). That makes the
    // four ignored values counted below, and only "good" is left.
    sqlite3_exec(raw, "INSERT INTO prefs VALUES('real', 1.5), ('huge', 5000000000), ('blob', x'00'), ('null', NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    engine::clear_log();

    PrefsStore s(dir.path());
    EXPECT_EQ(s.get_int("good"), 1);
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(prefs_test::count_log_lines_containing("ignored 4 value(s)"), 1);
    EXPECT_TRUE(prefs_test::files_starting_with(dir.path(), "prefs.db.corrupt-").empty());
}

TEST_F(PrefsStoreTest, LinkInPlaceOfTheDatabaseIsNotFollowed) {
    TempDir elsewhere;
    prefs_test::write_file(elsewhere / "target", "precious");
    // If the store opened or replaced the file through the link, the text in the other directory
    // would change.
    std::filesystem::create_symlink(elsewhere / "target", db());
    PrefsStore s(dir.path());
    s.set_int("x", 1);
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(prefs_test::read_file(elsewhere / "target"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(db()));
}

// ---- as an engine module --------------------------------------------------

TEST_F(PrefsStoreTest, EngineCommitsAtTheEndOfEachFrame) {
    engine::Engine e;
    auto& p = e.add_module<PrefsStore>(dir.path());
    EXPECT_EQ(&engine::prefs(), &p);
    engine::prefs().set_int("level", 3);
    EXPECT_EQ(PrefsStore(dir.path()).get_int("level"), 0) << "not before the frame ends";
    e.frame(1.0 / 60);
    p.wait_for_writes();
    EXPECT_EQ(PrefsStore(dir.path()).get_int("level"), 3);
    EXPECT_FALSE(p.has_uncommitted_changes());
}

// Changes made while the previous frame's write is still syncing go out with
// a later frame; none is dropped, and the last value wins.
TEST_F(PrefsStoreTest, FramesThatOverlapTheirWritesLoseNothing) {
    PrefsStore s(dir.path());
    for (int frame = 1; frame <= 50; ++frame) {
        s.set_int("frame", frame);
        s.set_int("k" + std::to_string(frame % 5), frame);
        if (frame == 20) s.delete_key("k0");
        if (frame == 30) s.delete_all();
        s.end_frame();
    }
    s.wait_for_writes();
    // One wait is not enough: changes made while a write was running are still pending when it
    // ends, so frames go on until nothing is left.
    while (s.has_uncommitted_changes()) {
        s.end_frame();
        s.wait_for_writes();
    }
    PrefsStore reader(dir.path());
    EXPECT_EQ(reader.get_int("frame"), 50);
    // The expected value is the last frame that wrote the key. For k = 3 that is 50 - 47 % 5 = 48,
    // and for k = 0 it is 50. The deletions at frames 20 and 30 leave no trace, as later frames
    // set each key again.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(reader.get_int("k" + std::to_string(k)), 50 - (50 - k) % 5);
    EXPECT_EQ(reader.size(), 6u);
}

TEST_F(PrefsStoreTest, MemoryOnlyModuleForTestsAndMissingModuleIsReported) {
    {
        engine::Engine e;
        e.add_module<PrefsStore>();
        engine::prefs().set_int("x", 1);
        e.frame(1.0 / 60);
        EXPECT_EQ(engine::prefs().get_int("x"), 1);
        EXPECT_FALSE(engine::prefs().is_persistent());
    }
    // The engine above ended with its scope and took its store along; this one has no modules, so
    // prefs() has nothing to return.
    engine::Engine e;
    // Caught by hand instead of with EXPECT_THROW, so that the message can be checked for the name
    // of the module that is needed.
    try {
        engine::prefs();
        FAIL() << "expected MissingReference";
    } catch (const engine::MissingReference& ex) {
        EXPECT_NE(std::string(ex.what()).find("PrefsStore"), std::string::npos);
    }
}

}  // namespace
