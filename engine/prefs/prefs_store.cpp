#include "engine/prefs/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>

#include "engine/core/log.h"

static_assert(sizeof(int) == sizeof(std::int32_t), "the store's integers are 32-bit");

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDbName = "prefs.db";
// Long enough to ride out another process's short transaction at start-up
// and quit; the frame loop uses its own (short) timeout.
constexpr int kPatientTimeoutMs = 2000;

// One untyped column keeps SQLite's own type of each value (INTEGER or TEXT),
// so the stored form needs no tag and stays readable with the sqlite3 tool.
// IMMEDIATE and IF NOT EXISTS: two processes adopting the same empty
// database take turns, and the second finds the table made.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version=1;"
    "COMMIT;";
// A database under construction, named per builder so that processes
// starting together on a new data directory never touch each other's.
constexpr std::string_view kBuildingSuffix = ".new-";

bool is_lock_fault(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Waits between attempts on a locked database: short at first, so a
// neighbour's quick commit costs little, longer while the lock persists,
// and spread out so that waiting processes do not retry in step.
std::chrono::milliseconds backoff(int attempt) {
    const int base = std::min(5 << std::min(attempt, 6), 250);
    thread_local std::uint32_t seed = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
    seed = seed * 1664525u + 1013904223u;
    return std::chrono::milliseconds(base / 2 + static_cast<int>(seed >> 16) % (base / 2 + 1));
}

std::string sqlite_message(sqlite3* db, int rc, int sys = 0) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sys == 0 && db) sys = sqlite3_system_errno(db);
    int primary = rc & 0xff;
    if (sys != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        msg += std::string(", ") + std::strerror(sys);
    return msg;
}

bool is_corruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// rename() that never replaces an existing file: the evidence of an earlier
// failure must survive a later one.
bool rename_no_replace(const fs::path& from, const fs::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// Makes renames and creations in the directory survive a power cut.
void sync_dir(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Moves `file` to `<file>.corrupt-<stamp>[-N]`; returns the new name or "" (err set).
fs::path move_aside(const fs::path& file, const std::string& stamp, int& err) {
    for (int n = 0; n < 1000; ++n) {
        std::string suffix = ".corrupt-" + stamp;
        if (n > 0) suffix += "-" + std::to_string(n);
        fs::path target = with_suffix(file, suffix);
        if (rename_no_replace(file, target, err)) return target;
        if (err != EEXIST) return {};
    }
    return {};
}

// An exclusive flock on the data directory itself, held while a process finds
// no database and builds one: starters take turns, the second one finds the
// first one's database, and leftovers swept meanwhile cannot belong to a live
// builder. Not every file system has flock; then the unique build names and
// the publish-only-if-absent rename still keep the starters apart.
class DirLock {
public:
    DirLock(const fs::path& dir, std::chrono::milliseconds patience) {
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const auto give_up = std::chrono::steady_clock::now() + patience;
        for (int attempt = 0;; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            if (std::chrono::steady_clock::now() >= give_up) return;
            std::this_thread::sleep_for(backoff(attempt));
        }
    }
    ~DirLock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// The frame loop's pause after a failed write: 250 ms, doubling while the
// fault lasts, at most a second, so a lock held for long costs no effort and
// its release is noticed soon.
std::chrono::milliseconds next_retry_delay(std::chrono::milliseconds last) {
    using std::chrono::milliseconds;
    return last.count() == 0 ? milliseconds(250) : std::min(last * 2, milliseconds(1000));
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(s); }
};

}  // namespace

// ---------------------------------------------------------------------------

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const fs::path& data_dir) { open(data_dir); }

PrefsStore::~PrefsStore() {
    finish_pending_write();
    if (is_persistent() && has_uncommitted_changes()) {
        set_busy_timeout_ms(kPatientTimeoutMs);
        commit();
    }
    disconnect();
}

fs::path PrefsStore::default_data_dir() {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "velmora";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "velmora";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return fs::path(pw->pw_dir) / ".local" / "share" / "velmora";
    return fs::path("velmora-data");
}

fs::path PrefsStore::db_path() const { return data_dir_.empty() ? fs::path() : data_dir_ / kDbName; }

bool PrefsStore::open(const fs::path& data_dir) {
    finish_pending_write();
    disconnect();
    data_dir_ = data_dir;
    if (data_dir_.empty()) return true;
    int saved = busy_timeout_ms_;
    busy_timeout_ms_ = std::max(saved, kPatientTimeoutMs);
    bool ok = patiently([this] { return connect(); });
    busy_timeout_ms_ = saved;
    if (db_) sqlite3_busy_timeout(db_, busy_timeout_ms_);
    return ok;
}

void PrefsStore::set_busy_timeout_ms(int ms) {
    finish_pending_write();
    busy_timeout_ms_ = std::max(0, ms);
    if (db_) sqlite3_busy_timeout(db_, busy_timeout_ms_);
}

void PrefsStore::shutdown() {
    set_busy_timeout_ms(kPatientTimeoutMs);  // collects a write in flight first
    commit();
}

// ---- reads ------------------------------------------------------------------

std::string PrefsStore::get_string(std::string_view key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

const PrefsStore::Value* PrefsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<PrefsStore::Entry> PrefsStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back({k, v});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

// ---- writes -----------------------------------------------------------------

void PrefsStore::mark_dirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

namespace {

// False when the key already held exactly this value: flags are rewritten
// with the same value every frame, and that must not cost a commit.
template <class Values, class T>
bool store(Values& values, std::string_view key, T value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
        return true;
    }
    if (const auto* p = std::get_if<T>(&it->second); p && *p == value) return false;
    it->second = std::move(value);
    return true;
}

}  // namespace

void PrefsStore::set_int(std::string_view key, int value) {
    if (store(values_, key, std::int32_t(value))) mark_dirty(key);
}

void PrefsStore::set_string(std::string_view key, std::string value) {
    if (store(values_, key, std::move(value))) mark_dirty(key);
}

void PrefsStore::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    mark_dirty(key);
}

void PrefsStore::delete_all() {
    // Rows not loaded yet (the database could not be read) must go as well.
    if (values_.empty() && dirty_.empty() && (db_ || !is_persistent())) return;
    values_.clear();
    dirty_.clear();
    clear_all_ = true;
}

// ---- storage ------------------------------------------------------------------

void PrefsStore::disconnect() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PrefsStore::warn_once(Fault kind, const std::string& text) {
    // A fault that lasts is met at every commit, sixty times a second; the
    // log hears of each kind once until a commit succeeds again.
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (logged_faults_ & bit) return;
    logged_faults_ |= bit;
    log_warning(text);
}

void PrefsStore::report_fault(int rc, const std::string& what) {
    // SQLite does not always keep the errno of a failed write; the call that
    // failed is the last one made, so errno still holds it.
    int sys = errno;
    if (db_ && sqlite3_system_errno(db_) != 0) sys = sqlite3_system_errno(db_);
    int primary = rc & 0xff;
    // EBADF: SQLite opened a write-protected journal read-only and a write failed.
    Fault kind = Fault::Io;
    const char* why = "input/output error";
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (sys == ENOSPC || sys == EFBIG || sys == EDQUOT))) {
        kind = Fault::Full;
        why = "the disk is full";
    } else if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
               primary == SQLITE_AUTH ||
               (primary == SQLITE_IOERR &&
                (sys == EROFS || sys == EACCES || sys == EPERM || sys == EISDIR || sys == EBADF))) {
        kind = Fault::ReadOnly;
        why = "the data directory or the database is not writable";
    } else if (is_lock_fault(rc)) {
        kind = Fault::Locked;
        why = "the database is locked by another process";
    } else if (is_corruption(rc)) {
        kind = Fault::Corrupt;
        why = "the database is damaged";
    }
    last_fault_ = kind;
    warn_once(kind, "saved state: " + what + " " + db_path().string() + ": " + why + " (" +
                        sqlite_message(db_, rc, sys) + "); values are kept in memory and saving is retried");
}

bool PrefsStore::set_aside(const std::string& reason) {
    disconnect();
    fs::path path = db_path();
    std::string stamp = timestamp();
    int err = 0;
    fs::path target = move_aside(path, stamp, err);
    if (target.empty()) {
        last_fault_ = Fault::Corrupt;
        warn_once(Fault::Corrupt, "saved state: " + path.string() + " " + reason + " and cannot be set aside (" +
                                      std::strerror(err) + "); running from memory, nothing is saved until it can be");
        return false;
    }
    // A journal belongs to its database: left behind, it would be replayed into the new one.
    for (const char* side : {"-journal", "-wal"}) {
        fs::path f = with_suffix(path, side);
        std::error_code ec;
        if (fs::exists(f, ec)) {
            int e2 = 0;
            if (move_aside(f, stamp, e2).empty()) fs::remove(f, ec);
        }
    }
    std::error_code ec;
    fs::remove(with_suffix(path, "-shm"), ec);
    sync_dir(data_dir_);
    log_warning("saved state: " + path.string() + " " + reason + "; set aside as " + target.string() +
                (values_.empty() && dirty_.empty() ? "; starting with an empty store"
                                                   : "; the values in memory go to a new database"));
    return true;
}

PrefsStore::Created PrefsStore::create_fresh() {
    const fs::path path = db_path();
    std::error_code ec;
    // Built under a name of its own and published only if no database exists
    // yet, so prefs.db is never seen half-made, and a process that started
    // at the same moment either wins or opens the winner's.
    fs::path tmp;
    for (int n = 0; n < 100 && tmp.empty(); ++n) {
        static std::atomic<unsigned> serial{0};
        fs::path candidate = with_suffix(
            path, std::string(kBuildingSuffix) + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            ::close(fd);
            tmp = candidate;
        } else if (errno != EEXIST) {
            report_fault(SQLITE_CANTOPEN, "cannot create");
            return Created::Failed;
        }
    }
    if (tmp.empty()) {
        report_fault(SQLITE_CANTOPEN, "cannot create");
        return Created::Failed;
    }
    auto discard = [&] {
        fs::remove(tmp, ec);
        fs::remove(with_suffix(tmp, "-journal"), ec);
    };

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::swap(db, db_);  // report with this connection's error text
        report_fault(rc, "cannot create");
        std::swap(db, db_);
        sqlite3_close_v2(db);
        discard();
        return Created::Failed;
    }
    sqlite3_close_v2(db);
    fs::remove(with_suffix(tmp, "-journal"), ec);
    int err = 0;
    if (!rename_no_replace(tmp, path, err)) {
        discard();
        if (err == EEXIST) return Created::AlreadyThere;
        errno = err;
        report_fault(SQLITE_CANTOPEN, "cannot create");
        return Created::Failed;
    }
    sync_dir(data_dir_);
    return Created::New;
}

void PrefsStore::sweep_leftovers(bool builders_too) {
    const fs::path path = db_path();
    std::error_code ec;
    // A journal without its database is left over from a file that is gone.
    fs::path journal = with_suffix(path, "-journal");
    if (fs::exists(journal, ec)) {
        if (fs::file_size(journal, ec) == 0) {
            fs::remove(journal, ec);
        } else {
            int err = 0;
            fs::path t = move_aside(journal, timestamp(), err);
            if (!t.empty())
                log_warning("saved state: " + journal.string() + " had no database; set aside as " + t.string());
        }
    }
    if (!builders_too) return;
    // Only a builder that died leaves its half-made database behind (the
    // living ones hold the directory lock); so does the fixed build name of
    // earlier versions.
    const std::string prefix = path.filename().string() + ".new";
    for (const auto& e : fs::directory_iterator(data_dir_, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) fs::remove(e.path(), ec);
    }
}

bool PrefsStore::connect(bool retry) {
    fs::path path = db_path();
    std::error_code ec;
    fs::create_directories(data_dir_, ec);
    if (ec && !fs::is_directory(data_dir_)) {
        last_fault_ = Fault::ReadOnly;
        warn_once(Fault::ReadOnly, "saved state: cannot create the data directory " + data_dir_.string() + " (" +
                                       ec.message() + "); values are kept in memory and saving is retried");
        return false;
    }

    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) {
        DirLock lock(data_dir_, std::chrono::milliseconds(std::max(busy_timeout_ms_, 100)));
        st = fs::symlink_status(path, ec);  // the process ahead of us may have made it
        if (!fs::exists(st)) {
            sweep_leftovers(lock.held());
            const Created made = create_fresh();
            if (made == Created::Failed) return false;
            if (made == Created::New)
                log_info("saved state: no save at " + path.string() + " yet; starting with an empty store");
        }
        st = fs::symlink_status(path, ec);
    }
    // Only what is not a file at all is set aside before SQLite has looked at
    // it. An empty file is an empty database to SQLite and is adopted as one:
    // it holds nothing to keep, and it may be another program's save in the
    // making.
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        if (!set_aside("is not a regular file")) return false;
        if (create_fresh() == Created::Failed) return false;
    } else if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); fd < 0) {
        int err = errno;
        if (err != EACCES && err != EPERM) {
            report_fault(SQLITE_CANTOPEN, "cannot open");
            return false;
        }
        // A save the game may not read is as good as none: keep it, start afresh.
        if (!set_aside(std::string("cannot be read (") + std::strerror(err) + ")")) return false;
        if (create_fresh() == Created::Failed) return false;
    } else {
        ::close(fd);
    }

    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        report_fault(rc, "cannot open");
        disconnect();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busy_timeout_ms_);

    // TRUNCATE keeps the journal file between commits (no directory change
    // per commit) and FULL syncs it: a commit that returned survives a kill
    // or a power cut.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    std::string damage;
    if (rc == SQLITE_OK) {
        Stmt check;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check.s);
            if (rc == SQLITE_ROW) {
                const char* first = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
                if (!first || std::strcmp(first, "ok") != 0) damage = first ? first : "integrity check failed";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
    }
    if (rc == SQLITE_OK && damage.empty()) {
        Stmt has_table;
        rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name='prefs'", -1,
                                &has_table.s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(has_table.s);
            bool exists = rc == SQLITE_ROW;
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
            if (rc == SQLITE_OK && !exists) {
                // A valid but empty database (made by hand or by an older tool).
                sqlite3_finalize(has_table.s);
                has_table.s = nullptr;
                rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
                if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
                    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
    }
    if (rc != SQLITE_OK && is_corruption(rc)) damage = sqlite_message(db_, rc);
    if (!damage.empty()) {
        if (!retry) {
            disconnect();
            return false;
        }
        if (!set_aside("is damaged (" + damage + ")")) return false;
        return connect(false);
    }
    if (rc != SQLITE_OK) {
        report_fault(rc, "cannot read");
        disconnect();
        return false;
    }
    return load_rows(retry);
}

bool PrefsStore::load_rows(bool retry) {
    Stmt sel;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &sel.s, nullptr);
    std::vector<std::pair<std::string, Value>> rows;
    int skipped = 0;
    std::string first_skipped;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(sel.s);
        if (rc != SQLITE_ROW) break;
        const auto* kp = reinterpret_cast<const char*>(sqlite3_column_text(sel.s, 0));
        std::string key(kp ? kp : "", static_cast<std::size_t>(sqlite3_column_bytes(sel.s, 0)));
        int type = sqlite3_column_type(sel.s, 1);
        sqlite3_int64 n = sqlite3_column_int64(sel.s, 1);
        if (type == SQLITE_INTEGER && n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::int32_t>::max()) {
            rows.emplace_back(std::move(key), static_cast<std::int32_t>(n));
        } else if (type == SQLITE_TEXT) {
            const auto* tp = reinterpret_cast<const char*>(sqlite3_column_text(sel.s, 1));
            rows.emplace_back(std::move(key),
                              std::string(tp ? tp : "", static_cast<std::size_t>(sqlite3_column_bytes(sel.s, 1))));
        } else {
            if (skipped++ == 0) first_skipped = key;
        }
    }
    if (rc != SQLITE_DONE) {
        std::string msg = sqlite_message(db_, rc);
        // SQLITE_ERROR here means a table of that name with other columns: not our save.
        bool foreign = (rc & 0xff) == SQLITE_ERROR && !sel.s;
        if (is_corruption(rc) || foreign) {
            sqlite3_finalize(sel.s);
            sel.s = nullptr;
            if (!retry) {
                disconnect();
                return false;
            }
            if (!set_aside((foreign ? "has an unexpected layout (" : "is damaged (") + msg + ")")) return false;
            return connect(false);
        }
        report_fault(rc, "cannot read");
        disconnect();
        return false;
    }
    if (skipped > 0)
        log_warning("saved state: " + db_path().string() + ": ignored " + std::to_string(skipped) +
                    " value(s) that are neither a 32-bit integer nor text (first key \"" + first_skipped + "\")");

    // Whatever is in memory already (written before the database could be
    // read, or the whole store on a reconnect) is newer: it is written again,
    // and rows the game deleted meanwhile stay deleted.
    for (const auto& [k, v] : values_) mark_dirty(k);
    if (!clear_all_) {
        for (auto& [k, v] : rows)
            if (dirty_.find(k) == dirty_.end()) values_.emplace(std::move(k), std::move(v));
    }
    return true;
}

PrefsStore::Batch PrefsStore::take_batch() {
    Batch b;
    b.clear_all = std::exchange(clear_all_, false);
    b.rows.reserve(dirty_.size());
    for (const auto& key : dirty_) {
        auto v = values_.find(key);
        b.rows.emplace_back(key, v == values_.end() ? std::nullopt : std::optional<Value>(v->second));
    }
    dirty_.clear();
    return b;
}

void PrefsStore::settle(const Batch& b, int rc) {
    if (rc == SQLITE_OK) {
        if (logged_faults_) {
            logged_faults_ = 0;
            log_info("saved state: " + db_path().string() + " is written again");
        }
        return;
    }
    // The memory holds these keys' current values (or their absence); they
    // go out with the next attempt, together with anything changed since.
    for (const auto& row : b.rows) mark_dirty(row.first);
    if (b.clear_all) clear_all_ = true;
    // A database that went bad under us is set aside at the next connect;
    // the values in memory then fill the new one.
    if (is_corruption(rc)) disconnect();
}

void PrefsStore::finish_pending_write() {
    if (!pending_.valid()) return;
    int rc = pending_.get();
    settle(pending_batch_, rc);
    // A fault rarely clears within a frame; retrying at frame rate would only
    // spin up a failing transaction sixty times a second.
    frame_retry_delay_ = rc == SQLITE_OK ? std::chrono::milliseconds(0) : next_retry_delay(frame_retry_delay_);
    next_frame_write_ = rc == SQLITE_OK ? std::chrono::steady_clock::time_point{}
                                        : std::chrono::steady_clock::now() + frame_retry_delay_;
    pending_batch_ = {};
}

void PrefsStore::wait_for_writes() { finish_pending_write(); }

int PrefsStore::write_batch(const Batch& b) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && b.clear_all) rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !b.rows.empty()) {
        Stmt upsert, remove;
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &upsert.s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove.s, nullptr);
        for (auto it = b.rows.begin(); rc == SQLITE_OK && it != b.rows.end(); ++it) {
            const auto& [key, value] = *it;
            sqlite3_stmt* s = value ? upsert.s : remove.s;
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            rc = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (rc == SQLITE_OK && value) {
                if (const auto* n = std::get_if<std::int32_t>(&*value)) {
                    rc = sqlite3_bind_int(s, 2, *n);
                } else {
                    const auto& str = std::get<std::string>(*value);
                    rc = sqlite3_bind_text(s, 2, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
                }
            }
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(s);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        int failed = rc;
        report_fault(failed, "cannot save to");
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }
    return SQLITE_OK;
}

// Shared first steps of both commit paths; false when there is nothing to
// write now (or the database cannot be reached), with `result` the answer.
bool PrefsStore::prepare_write(bool& result) {
    result = true;
    if (!has_uncommitted_changes() && (db_ || !is_persistent())) return false;
    if (!is_persistent()) {
        dirty_.clear();
        clear_all_ = false;
        return false;
    }
    if (!db_ && !connect()) {
        result = false;
        return false;
    }
    return has_uncommitted_changes();
}

bool PrefsStore::patiently(const std::function<bool()>& attempt) {
    // SQLite's own busy wait does not cover every way of meeting another
    // process's lock (a hot journal to roll back, a schema being made), so a
    // lock fault is tried again until the caller's patience runs out; any
    // other fault is answered at once.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms_);
    for (int n = 0;; ++n) {
        last_fault_.reset();
        if (attempt()) return true;
        if (last_fault_ != Fault::Locked || std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(backoff(n));
    }
}

bool PrefsStore::commit() {
    finish_pending_write();
    return patiently([this] {
        bool result = true;
        if (!prepare_write(result)) return result;
        Batch b = take_batch();
        int rc = write_batch(b);
        settle(b, rc);
        return rc == SQLITE_OK;
    });
}

void PrefsStore::end_frame() {
    if (pending_.valid()) {
        // Still syncing the previous frame's changes: these wait a frame.
        if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        finish_pending_write();
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < next_frame_write_) return;
    bool result = true;
    if (!prepare_write(result)) {
        if (!result) {  // database out of reach
            frame_retry_delay_ = next_retry_delay(frame_retry_delay_);
            next_frame_write_ = now + frame_retry_delay_;
        }
        return;
    }
    // The transaction and its fsyncs run off the main thread, so a frame
    // that changed a setting does not stall; the connection is only used
    // there until the write is collected.
    pending_batch_ = take_batch();
    pending_ = std::async(std::launch::async, [this] { return write_batch(pending_batch_); });
}

}  // namespace engine
