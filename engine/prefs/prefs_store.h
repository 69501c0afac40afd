#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"

struct sqlite3;

namespace engine {

// Hash that accepts std::string, string_view and const char* alike, so that
// per-frame reads look keys up without building a std::string.
struct PrefsKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The saved state: 32-bit integers and strings by key, answered from memory.
// Writes are visible at once and reach the database (prefs.db in the data
// directory) in one transaction per commit, which the engine runs at the end
// of every frame. A store built without a data directory keeps everything in
// memory only (tests, tools).
//
// Storage faults never stop the game: a damaged database is set aside and the
// store starts empty; a full disk, a read-only directory or a database locked
// by another process leave the values in memory and the next commit retries.
class PrefsStore : public EngineModule {
public:
    using Value = std::variant<std::int32_t, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    PrefsStore();
    explicit PrefsStore(const std::filesystem::path& data_dir);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // $XDG_DATA_HOME/velmora, else ~/.local/share/velmora (./velmora-data
    // when neither variable is usable).
    static std::filesystem::path default_data_dir();

    // Loads <data_dir>/prefs.db, creating the directory and the database when
    // missing. Values written before open() are kept and win over stored ones.
    // False when the database could not be read (locked, unreadable
    // directory): the store then runs from memory and retries at each commit.
    bool open(const std::filesystem::path& data_dir);
    bool is_persistent() const { return !data_dir_.empty(); }
    // True while the database is open and its contents are loaded.
    bool is_connected() const { return db_ != nullptr; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    std::filesystem::path db_path() const;

    // ---- reads (memory only) -------------------------------------------------
    // Absent keys and string keys read as 0 / the default.
    int get_int(std::string_view key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return 0;
        const auto* v = std::get_if<std::int32_t>(&it->second);
        return v ? *v : 0;
    }
    int get_int(std::string_view key, int def) const {
        auto it = values_.find(key);
        if (it == values_.end()) return def;
        const auto* v = std::get_if<std::int32_t>(&it->second);
        return v ? *v : def;
    }
    // Absent keys and integer keys read as the default.
    std::string get_string(std::string_view key, std::string def = "") const;
    bool has_key(std::string_view key) const { return values_.find(key) != values_.end(); }
    const Value* find(std::string_view key) const;
    // Every key, sorted by key.
    std::vector<Entry> entries() const;
    std::size_t size() const { return values_.size(); }

    // ---- writes (memory now, disk at the next commit) ---------------------
    void set_int(std::string_view key, int value);
    void set_string(std::string_view key, std::string value);
    void delete_key(std::string_view key);
    void delete_all();

    // Writes everything changed since the last successful commit in one
    // transaction and waits for it. True when the database holds the current
    // values (or the store is memory-only); false when a fault kept them in
    // memory only.
    bool commit();
    bool has_uncommitted_changes() const { return clear_all_ || !dirty_.empty() || pending_.valid(); }
    // Waits for the write that end_frame() started, if any.
    void wait_for_writes();

    // How long a commit waits for another process's lock. The frame loop
    // keeps it short; quit and the command line wait longer.
    void set_busy_timeout_ms(int ms);

    // Starts the transaction of this frame's changes on a worker thread (one
    // at a time: changes made meanwhile go with the next frame's).
    void end_frame() override;
    void shutdown() override;

private:
    enum class Fault { Full, ReadOnly, Locked, Corrupt, Io };
    using KeySet = std::unordered_set<std::string, PrefsKeyHash, std::equal_to<>>;

    bool connect(bool retry = true);
    void disconnect();
    bool load_rows(bool retry);
    bool set_aside(const std::string& reason);
    enum class Created { New, AlreadyThere, Failed };
    Created create_fresh();
    void sweep_leftovers(bool builders_too);
    struct Batch {
        std::vector<std::pair<std::string, std::optional<Value>>> rows;  // nullopt: delete
        bool clear_all = false;
    };
    Batch take_batch();
    int write_batch(const Batch& b);  // SQLite result code; may run on the worker
    void settle(const Batch& b, int rc);
    bool prepare_write(bool& result);
    bool patiently(const std::function<bool()>& attempt);
    void finish_pending_write();
    void report_fault(int sqlite_code, const std::string& what);
    void warn_once(Fault kind, const std::string& text);
    void mark_dirty(std::string_view key);

    std::filesystem::path data_dir_;
    sqlite3* db_ = nullptr;
    int busy_timeout_ms_ = 0;
    std::unordered_map<std::string, Value, PrefsKeyHash, std::equal_to<>> values_;
    KeySet dirty_;                     // keys whose stored row must be written or deleted
    bool clear_all_ = false;           // every stored row must go first
    unsigned logged_faults_ = 0;       // one bit per Fault kind reported since the last good commit
    std::optional<Fault> last_fault_;  // of the latest failed attempt, to tell a lock from the rest
    // A write started by end_frame(); while valid, only the worker touches db_.
    std::future<int> pending_;
    Batch pending_batch_;
    std::chrono::steady_clock::time_point next_frame_write_{};  // back-off after a failed frame write
    std::chrono::milliseconds frame_retry_delay_{0};
};

// The running engine's saved state. Throws MissingReference when there is no
// engine or it has no PrefsStore module.
inline PrefsStore& prefs() {
    Engine* e = Engine::current_or_null();
    if (!e) throw MissingReference("saved state requested but no engine is running");
    auto* p = e->module<PrefsStore>();
    if (!p) throw MissingReference("saved state requested but the engine has no PrefsStore module");
    return *p;
}

}  // namespace engine
