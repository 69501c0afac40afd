#pragma once
#include <grp.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace prefs_test {

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string templ = (base / "velmora-prefs-XXXXXX").string();
        const char* made = ::mkdtemp(templ.data());
        if (!made && base != std::filesystem::temp_directory_path()) {
            templ = (std::filesystem::temp_directory_path() / "velmora-prefs-XXXXXX").string();
            made = ::mkdtemp(templ.data());
        }
        path_ = made ? made : templ;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Permission bits do not stop root, and CI runs as root. Tests of them run in
// a child process (a death test) that calls this first: as root it hands
// `dir` to "nobody" and becomes that user.
inline bool become_unprivileged(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (::lchown(e.path().c_str(), kNobody, kNobody) != 0) return false;
    return ::lchown(dir.c_str(), kNobody, kNobody) == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
           ::setuid(kNobody) == 0;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Files in `dir` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> files_starting_with(const std::filesystem::path& dir,
                                                              const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

inline int count_log_lines_containing(const std::string& part) {
    int n = 0;
    for (const auto& t : engine::log_texts())
        if (t.find(part) != std::string::npos) ++n;
    return n;
}

// SQLite's file change counter (header bytes 24..27): one step per committed transaction.
inline std::uint32_t change_counter(const std::filesystem::path& db) {
    std::string b = read_file(db);
    if (b.size() < 28) return 0;
    auto u = [&](int i) { return std::uint32_t(static_cast<unsigned char>(b[i])); };
    return u(24) << 24 | u(25) << 16 | u(26) << 8 | u(27);
}

}  // namespace prefs_test
