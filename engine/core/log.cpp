/*
 * Sends each line to a ring in memory, to stderr when echo is on, and to a file when one is open.
 * All of it lives in one LogState, and the public functions that touch it hold its mutex
 * throughout. LineRing and rotate take no lock themselves and rely on the caller's. The mutex is
 * not recursive, so nothing run under it may log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// The newest lines, oldest first from `head`, in a buffer that never grows
// past its capacity once full.
class LineRing {
public:
    void push(LogLine line) {
        if (lines_.size() < kLogLinesKept) {
            lines_.push_back(std::move(line));
            return;
        }
        // When full, the oldest slot is overwritten and head_ moves on. With three slots holding a
        // b c and head_ 0, pushing d gives d b c with head_ 1, and for_each then visits b, c, d.
        lines_[head_] = std::move(line);
        head_ = (head_ + 1) % lines_.size();
    }
    template <class F>
    void for_each(F&& f) const {
        for (std::size_t i = 0; i < lines_.size(); ++i) f(lines_[(head_ + i) % lines_.size()]);
    }
    std::size_t size() const { return lines_.size(); }
    void clear() {
        lines_.clear();
        lines_.shrink_to_fit();
        // Must go back to 0: while the ring refills, push appends and for_each expects the oldest
        // line at index 0.
        head_ = 0;
    }

private:
    std::vector<LogLine> lines_;
    std::size_t head_ = 0;
};

struct LogState {
    std::mutex mutex;
    LineRing lines;
    std::ofstream file;
    std::string file_path;
    std::uintmax_t file_bytes = 0;
    std::uintmax_t file_max_bytes = kLogFileMaxBytes;
    bool echo = [] {
        const char* q = std::getenv("VELMORA_QUIET");
        // Unset, empty or starting with '0' leaves the echo on.
        return !(q && *q && *q != '0');
    }();
};

LogState& state() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}

// Keeps one previous file, so what led up to the switch is still there.
void rotate(LogState& s) {
    // Closed before the rename, since some platforms refuse to rename an open file.
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.file_path, s.file_path + ".1", ec);
    s.file.open(s.file_path, std::ios::trunc);
    s.file_bytes = 0;
}

}  // namespace

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void log(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push({level, std::string(text)});
    // The precision is needed because a string_view need not end in a null character.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(text.size()), text.data());
    if (s.file.is_open()) {
        const char* name = level_name(level);
        // Three for the brackets and the space, one for the newline: "[info] hello" counts 4 + 3 +
        // 5 + 1 = 13.
        const std::uintmax_t bytes = std::char_traits<char>::length(name) + 3 + text.size() + 1;
        // An empty file is never rotated, so a single line longer than the limit is still written.
        if (s.file_bytes > 0 && s.file_bytes + bytes > s.file_max_bytes) rotate(s);
        s.file << '[' << name << "] " << text << '\n';
        s.file.flush();
        s.file_bytes += bytes;
    }
}

void log_info(std::string_view text) { log(LogLevel::Info, text); }
void log_warning(std::string_view text) { log(LogLevel::Warning, text); }
void log_error(std::string_view text) { log(LogLevel::Error, text); }

std::vector<LogLine> log_lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    out.reserve(s.lines.size());
    s.lines.for_each([&](const LogLine& l) { out.push_back(l); });
    return out;
}

std::vector<std::string> log_texts() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.lines.size());
    s.lines.for_each([&](const LogLine& l) { out.push_back(l.text); });
    return out;
}

// Matches a whole line exactly, not a part of one.
bool log_contains(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    bool found = false;
    s.lines.for_each([&](const LogLine& l) { found = found || l.text == text; });
    return found;
}

void clear_log() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

bool set_log_file(const std::string& path, std::uintmax_t max_bytes) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file_path = path;
    s.file_max_bytes = max_bytes;
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    std::error_code ec;
    // A terminal or a pipe given as the log is never renamed.
    if (!std::filesystem::is_regular_file(path, ec)) s.file_max_bytes = UINTMAX_MAX;
    const auto size = std::filesystem::file_size(path, ec);
    // What an existing file already holds counts towards its limit, because the file is opened for
    // appending.
    s.file_bytes = ec ? 0 : size;
    return s.file.is_open();
}

void set_log_echo(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

}  // namespace engine
