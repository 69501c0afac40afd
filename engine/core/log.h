#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Game log lines are exact strings that tests compare, so the sink keeps the
// text untouched; stderr and the optional file get a level prefix.
void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log(LogLevel level, std::string_view text);

// In-memory sink, thread-safe: SDK threads may log too. It keeps the most
// recent kLogLinesKept lines, so a long run stays the same size.
inline constexpr std::size_t kLogLinesKept = 4096;
std::vector<LogLine> log_lines();
std::vector<std::string> log_texts();
bool log_contains(std::string_view text);
void clear_log();

// Also append every line to this file ("" stops). Returns false when it can't be opened.
// Once the file would grow past `max_bytes` it becomes <path>.1 (replacing the
// one before) and a new file is started.
inline constexpr std::uintmax_t kLogFileMaxBytes = 8u << 20;
bool set_log_file(const std::string& path, std::uintmax_t max_bytes = kLogFileMaxBytes);
// Echo to stderr (on by default; VELMORA_QUIET=1 turns it off).
void set_log_echo(bool on);

const char* level_name(LogLevel level);

}  // namespace engine
