#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::ofstream file;
    bool echo = [] {
        const char* q = std::getenv("VELMORA_QUIET");
        return !(q && *q && *q != '0');
    }();
};

LogState& state() {
    static LogState s;
    return s;
}

// Keeps a long soak run from growing without bound; tests read recent lines.
constexpr std::size_t kMaxLines = 200000;

}  // namespace

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void log(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back({level, std::string(text)});
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(text.size()), text.data());
    if (s.file.is_open()) {
        s.file << '[' << level_name(level) << "] " << text << '\n';
        s.file.flush();
    }
}

void log_info(std::string_view text) { log(LogLevel::Info, text); }
void log_warning(std::string_view text) { log(LogLevel::Warning, text); }
void log_error(std::string_view text) { log(LogLevel::Error, text); }

std::vector<LogLine> log_lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

std::vector<std::string> log_texts() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.lines.size());
    for (auto& l : s.lines) out.push_back(l.text);
    return out;
}

bool log_contains(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& l : s.lines)
        if (l.text == text) return true;
    return false;
}

void clear_log() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

bool set_log_file(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void set_log_echo(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

}  // namespace engine
