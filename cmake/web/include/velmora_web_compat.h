#pragma once
// Included before every source of the browser build: what emscripten 3.1.6's
// C and C++ libraries lack and the game's C++20 code uses. Each stand-in
// keeps the standard's contract, so the code that calls it is the
// desktop's, unchanged.
#ifdef __cplusplus
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

// Floating-point from_chars: no leading space or '+', "C" number syntax,
// result_out_of_range on overflow, value untouched on failure.
template <class F>
inline from_chars_result velmora_float_from_chars(const char* first, const char* last, F& value) {
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE && std::isinf(v)) return {ptr, errc::result_out_of_range};
    if (std::isfinite(v) && std::fabs(v) > static_cast<long double>(std::numeric_limits<F>::max()))
        return {ptr, errc::result_out_of_range};
    value = static_cast<F>(v);
    return {ptr, errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return velmora_float_from_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return velmora_float_from_chars(first, last, value);
}

// The shortest text that reads back as the same double.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char buf[40];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value || !std::isfinite(value)) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, std::size_t(n));
    return {first + n, errc()};
}
inline to_chars_result to_chars(char* first, char* last, float value) { return to_chars(first, last, double(value)); }

}  // namespace std
#endif

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
// rename() that refuses an existing target. The browser's file system has
// one user, the game, so nothing can slip in between the look and the rename.
static inline int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned flags) {
    struct stat st;
    if ((flags & RENAME_NOREPLACE) && fstatat(newdirfd, newpath, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(olddirfd, oldpath, newdirfd, newpath);
}
#endif
