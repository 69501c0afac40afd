#pragma once
// The analytics names a level run reports, by build index: what the
// catalogue computes and what a played level sends must be the same table.

namespace level_test {

struct Numbering {
    int index;
    const char* start;
    const char* restart;
    const char* next;
    const char* fail;
    const char* clear;
};

// Career counts from 1; the Challenge range (Rescue included) counts from 0,
// except that clears count from 1.
inline constexpr Numbering kNumbering[] = {
    {2, "start_career1", "restart_career1", "next_career1", "fail_career1", "clear_career1"},
    {5, "start_career4", "restart_career4", "next_career4", "fail_career4", "clear_career4"},
    {11, "start_career10", "restart_career10", "next_career10", "fail_career10", "clear_career10"},
    {12, "start_Challenge0", "restart_Challenge0", "next_Challenge0", "fail_Challenge0", "clear_Challenge1"},
    {19, "start_Challenge7", "restart_Challenge7", "next_Challenge7", "fail_Challenge7", "clear_Challenge8"},
    {20, "start_Challenge8", "restart_Challenge8", "next_Challenge8", "fail_Challenge8", "clear_Challenge9"},
    {29, "start_Challenge17", "restart_Challenge17", "next_Challenge17", "fail_Challenge17", "clear_Challenge18"},
};

}  // namespace level_test
