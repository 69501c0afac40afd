// Plays every level from its start with the plan bot (tests/playthrough/*.json),
// headless, each in a fresh data directory, and checks that the level was
// cleared the way a player's clear is recorded: the level-clear key of its
// build index reads 1 and the analytics log holds its "clear_..._overall"
// event. A plan named <Scene>.<variant>.json plays <Scene> (for example a
// crash into a crash volume and a rewind before the normal route); its
// "expect_log" lines must appear in the game's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/playthrough/playthrough_support.h"

namespace {

using namespace playthrough;
using nlohmann::json;

struct Result {
    int status = -1;
    std::string log;
    std::string analytics;
    std::string clear_key;
    int clear_key_status = -1;
};

Result play(const std::string& scene, const fs::path& plan, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Result r;
    const std::string bin = VELMORA_BINARY;
    r.status = run({bin, "--headless", "--content", (kSource / "content").string(), "--scene", scene, "--bot",
                    "plan:" + plan.string(), "--data-dir", dir.string(), "--seconds", "420"},
                   dir / "game.log");
    r.log = read_file(dir / "game.log");
    r.analytics = read_file(dir / "analytics.jsonl");
    return r;
}

class Playthrough : public ::testing::TestWithParam<fs::path> {};

TEST_P(Playthrough, ClearsTheLevel) {
    const fs::path plan = GetParam();
    const std::string stem = plan.stem().string();
    const std::string scene = stem.substr(0, stem.find('.'));
    const auto scenes = build_list();
    const auto it = std::find(scenes.begin(), scenes.end(), scene);
    ASSERT_NE(it, scenes.end()) << scene << " is not in content/build.json";
    const int index = int(it - scenes.begin());
    ASSERT_GE(index, 2) << scene << " is not a level";

    const fs::path dir = fs::temp_directory_path() / ("velmora_playthrough_" + stem + "_" + std::to_string(getpid()));
    Result r = play(scene, plan, dir);
    EXPECT_EQ(r.status, 0) << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
    EXPECT_NE(r.log.find("plan finished"), std::string::npos)
        << "the plan did not reach its end:\n"
        << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
    EXPECT_EQ(r.log.find("timed out"), std::string::npos);

    // The clear as the game records it.
    const fs::path key_out = dir / "key.txt";
    const int key_status =
        run({VELMORA_BINARY, "prefs", "get", std::to_string(index - 1), "--data-dir", dir.string()}, key_out);
    EXPECT_EQ(key_status, 0);
    std::string key = read_file(key_out);
    key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == '\n' || c == '\r'; }), key.end());
    EXPECT_EQ(key, "1") << "level-clear key " << index - 1;
    const std::string event = index < 12 ? "\"clear_career" + std::to_string(index - 1) + "_overall\""
                                         : "\"clear_Challenge" + std::to_string(index - 11) + "_overall\"";
    EXPECT_NE(r.analytics.find(event), std::string::npos) << "no " << event << " in\n" << r.analytics;

    std::ifstream in(plan);
    const json j = json::parse(in);
    for (const auto& line : j.value("expect_log", std::vector<std::string>{}))
        EXPECT_NE(r.log.find(line), std::string::npos) << "log lacks \"" << line << "\"";

    if (!HasFailure()) fs::remove_all(dir);
}

std::string plan_name(const ::testing::TestParamInfo<fs::path>& info) {
    std::string n = info.param.stem().string();
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
}

INSTANTIATE_TEST_SUITE_P(Levels, Playthrough, ::testing::ValuesIn(plan_files()), plan_name);

// ---- keyboard playthroughs ------------------------------------------------------
//
// tests/playthrough/keys/<Scene>[.variant].txt: input scripts of keys and
// button clicks alone, played without a bot as a person at a desktop plays
// (written by tools/make_key_scripts.py). Header lines "# start: SCENE" (the
// scene the run starts in) and "# expect: LINE" (a line the log must hold).

std::vector<fs::path> key_scripts() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(kSource / "tests" / "playthrough" / "keys"))
        if (e.path().extension() == ".txt") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class KeyboardPlaythrough : public ::testing::TestWithParam<fs::path> {};

TEST_P(KeyboardPlaythrough, ClearsTheLevel) {
    const fs::path script = GetParam();
    const std::string stem = script.stem().string();
    const std::string scene = stem.substr(0, stem.find('.'));
    const auto scenes = build_list();
    const auto it = std::find(scenes.begin(), scenes.end(), scene);
    ASSERT_NE(it, scenes.end()) << scene << " is not in content/build.json";
    const int index = int(it - scenes.begin());

    std::string start = scene;
    std::vector<std::string> expect;
    {
        std::ifstream in(script);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("# start: ", 0) == 0) start = line.substr(9);
            if (line.rfind("# expect: ", 0) == 0) expect.push_back(line.substr(10));
            if (line.empty() || line[0] == '#') continue;
            // Nothing a bot or a test harness would do in a person's place.
            std::istringstream words(line);
            std::string at, t, cmd;
            words >> at >> t >> cmd;
            EXPECT_TRUE(cmd == "key" || cmd == "click" || cmd == "prefs" || cmd == "quit")
                << "not a keyboard playthrough: " << line;
        }
    }

    const fs::path dir = fs::temp_directory_path() / ("velmora_keys_" + stem + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int status = run({VELMORA_BINARY, "--headless", "--content", (kSource / "content").string(), "--scene", start,
                            "--input", script.string(), "--data-dir", dir.string(), "--seconds", "600"},
                           dir / "game.log");
    const std::string log = read_file(dir / "game.log");
    const std::string analytics = read_file(dir / "analytics.jsonl");
    const std::string tail = log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(status, 0) << tail;

    const fs::path key_out = dir / "key.txt";
    EXPECT_EQ(run({VELMORA_BINARY, "prefs", "get", std::to_string(index - 1), "--data-dir", dir.string()}, key_out), 0);
    std::string key = read_file(key_out);
    key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == '\n' || c == '\r'; }), key.end());
    EXPECT_EQ(key, "1") << "level-clear key " << index - 1 << "\n" << tail;
    const std::string event = index < 12 ? "\"clear_career" + std::to_string(index - 1) + "_overall\""
                                         : "\"clear_Challenge" + std::to_string(index - 11) + "_overall\"";
    EXPECT_NE(analytics.find(event), std::string::npos) << "no " << event << " in\n" << analytics;
    for (const auto& line : expect) EXPECT_NE(log.find(line), std::string::npos) << "log lacks \"" << line << "\"";

    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyboardPlaythrough, ::testing::ValuesIn(key_scripts()), plan_name);

// Every level in the build list has a playthrough, and at least one plan
// goes through a crash and a rewind.
TEST(PlaythroughSet, CoversEveryLevelAndARewind) {
    const auto scenes = build_list();
    const auto plans = plan_files();
    bool rewind = false;
    for (std::size_t i = 2; i < scenes.size(); ++i)
        EXPECT_TRUE(fs::exists(kSource / "tests" / "playthrough" / (scenes[i] + ".json")))
            << "no playthrough for " << scenes[i];
    for (auto& p : plans) {
        std::ifstream in(p);
        const json j = json::parse(in);
        for (const auto& line : j.value("expect_log", std::vector<std::string>{}))
            if (line == "Rewind Clicked") rewind = true;
    }
    EXPECT_TRUE(rewind);
}

}  // namespace
