// The game started on a save whose every key holds an extreme value (0, -1,
// the largest and the smallest int): every level's plan and a walk through
// the menu's options still play to their end, and the sanitizer build finds
// no overflow or other undefined behaviour on the way. The value a key holds
// is whatever an old version, a hand edit or a damaged disk left there; the
// game has to read it, not trust it.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"
#include "tests/playthrough/playthrough_support.h"

namespace {

namespace fs = std::filesystem;
using namespace playthrough;

struct Extreme {
    const char* name;
    int value;
};
constexpr Extreme kExtremes[] = {{"zero", 0}, {"minus_one", -1}, {"int_max", INT_MAX}, {"int_min", INT_MIN}};

struct SavedRun {
    fs::path plan;
    std::string scene;  // where the game starts
    Extreme extreme;
};

// Names the run in failure messages instead of its bytes.
void PrintTo(const SavedRun& r, std::ostream* os) { *os << r.plan.filename().string() << " at " << r.extreme.name; }

std::vector<SavedRun> runs() {
    std::vector<SavedRun> out;
    for (const Extreme& x : kExtremes) {
        out.push_back({kSource / "tests" / "playthrough" / "menu" / "Menu.json", build_list().front(), x});
        // The plain route of every level; its variants add nothing the saved state feeds.
        for (const auto& plan : plan_files())
            if (plan.stem().string().find('.') == std::string::npos) out.push_back({plan, plan.stem().string(), x});
    }
    return out;
}

// Every key the game stores, the string one included, set to `value`.
void seed(const fs::path& dir, int value) {
    engine::PrefsStore s(dir);
    for (const auto& key : game::catalogue::every_key()) s.set_int(key, value);
    ASSERT_TRUE(s.commit());
}

class SavedExtremes : public ::testing::TestWithParam<SavedRun> {};

TEST_P(SavedExtremes, PlayToTheEndWithoutUndefinedBehaviour) {
    const SavedRun& r = GetParam();
    const bool menu = r.plan.parent_path().filename() == "menu";
    const fs::path dir = fs::temp_directory_path() / ("velmora_extremes_" + r.plan.stem().string() + "_" +
                                                      r.extreme.name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    seed(dir, r.extreme.value);

    const int status = play(r.scene, r.plan, dir);
    const std::string log = read_file(dir / "game.log");
    EXPECT_EQ(status, 0) << tail(log);
    for (const char* report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
        EXPECT_EQ(log.find(report), std::string::npos) << tail(log);
    EXPECT_NE(log.find("plan finished"), std::string::npos) << "the plan did not reach its end:\n" << tail(log);

    namespace keys = game::catalogue::keys;
    if (menu) {
        // The sensitivity presses store a step, or nothing when the stored
        // one was negative; sound and vibration are rewritten as on or off.
        const int sc = std::stoi(stored(dir, keys::SC));
        EXPECT_TRUE((sc >= 1 && sc <= 5) || sc == r.extreme.value) << "SC " << sc;
        for (const char* k : {keys::vol, keys::vib}) {
            const std::string v = stored(dir, k);
            EXPECT_TRUE(v == "0" || v == "1") << k << " " << v;
        }
    } else {
        const auto scenes = build_list();
        const int index = int(std::find(scenes.begin(), scenes.end(), r.scene) - scenes.begin());
        EXPECT_EQ(stored(dir, game::catalogue::level_clear_key(index)), "1") << "the clear is recorded";
    }
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedExtremes, ::testing::ValuesIn(runs()), [](const auto& info) {
    return info.param.plan.stem().string() + "_" + info.param.extreme.name;
});

}  // namespace
