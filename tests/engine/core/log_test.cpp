/*
 * Checks the two places log lines go: a bounded list in memory and a file that is rotated by size.
 * Both belong to the whole process, so the tests clear the list or name their own file first, and
 * switch the echo off.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> file_lines(const std::filesystem::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(Log, MemoryKeepsTheNewestLinesInOrder) {
    engine::set_log_echo(false);
    engine::clear_log();
    // With N lines kept, 2N + 17 are written, so the oldest one left is number N + 17.
    const std::size_t total = engine::kLogLinesKept * 2 + 17;  // wraps more than once
    for (std::size_t i = 0; i < total; ++i) engine::log_info("line " + std::to_string(i));
    const auto texts = engine::log_texts();
    ASSERT_EQ(texts.size(), engine::kLogLinesKept);
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(texts[i], "line " + std::to_string(total - engine::kLogLinesKept + i)) << i;
    EXPECT_TRUE(engine::log_contains("line " + std::to_string(total - 1)));
    EXPECT_FALSE(engine::log_contains("line " + std::to_string(total - engine::kLogLinesKept - 1)));
    // Clearing must also reset the wrapped position, or the next line would not be the single one
    // at index 0.
    engine::clear_log();
    engine::log_warning("after");
    ASSERT_EQ(engine::log_lines().size(), 1u);
    EXPECT_EQ(engine::log_lines()[0].level, engine::LogLevel::Warning);
}

TEST(Log, TheFileIsRotatedAtItsSizeLimitKeepingOnePreviousFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora_log_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "game.log";
    engine::set_log_echo(false);
    // An earlier run's lines count towards the limit.
    std::ofstream(file) << std::string(900, 'x') << '\n';
    ASSERT_TRUE(engine::set_log_file(file.string(), 1000));
    // These lines take 10 * 14 + 90 * 15 = 1490 bytes. With the 901 already there that is more
    // than two files of 1000 can hold, so the file rotates at least twice and the row of x is
    // pushed out.
    for (int i = 0; i < 100; ++i) engine::log_info("line " + std::to_string(i));
    engine::set_log_file("");

    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    EXPECT_LE(std::filesystem::file_size(dir / "game.log.1"), 1000u);
    EXPECT_FALSE(std::filesystem::exists(dir / "game.log.2"));
    // The previous file holds the older lines, so it comes first.
    auto lines = file_lines(dir / "game.log.1");
    for (auto& l : file_lines(file)) lines.push_back(l);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "[info] line 99");
    // Consecutive lines across the two files.
    const int first = std::stoi(lines.front().substr(std::string("[info] line ").size()));
    // A line lost or written twice at a rotation would break the count here.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], "[info] line " + std::to_string(first + int(i)));
    std::filesystem::remove_all(dir);
}

}  // namespace
