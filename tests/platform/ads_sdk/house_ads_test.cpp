/*
 * Drives the house-ad code at three levels: one JSON definition, one colour string, and a whole
 * directory of files. Rejected definitions have to explain themselves through an error text, and a
 * rejected file through the engine log, since the directory loader returns just the ads it
 * accepted. The log is shared by the whole process, so the tests that read it clear it immediately
 * before loading.
 */
#include "platform/ads_sdk/house_ads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace ads = platform::ads;

TEST(HouseAds, DefinitionsAreCheckedFieldByField) {
    struct Case {
        const char* name;
        const char* json;
        const char* error_part;  // "" : valid
    };
    const Case cases[] = {
        {"valid", R"j({"title":"Ridge Runner","link":"https://games.example.com/ridge","background":"#102030"})j", ""},
        {"broken JSON", R"j({"title":)j", "not valid JSON"},
        {"not an object", R"j([1,2])j", "object"},
        {"no title", R"j({"link":"https://games.example.com/x"})j", "\"title\" is missing"},
        {"empty title", R"j({"title":"","link":"https://games.example.com/x"})j", "\"title\" is empty"},
        {"title not text", R"j({"title":5,"link":"https://games.example.com/x"})j", "\"title\" must be a string"},
        {"plain http", R"j({"title":"T","link":"http://games.example.com/x"})j", "\"link\""},
        {"script link", R"j({"title":"T","link":"javascript:alert(1)"})j", "\"link\""},
        {"space in link", R"j({"title":"T","link":"https://games.example.com/a b"})j", "\"link\""},
        {"quote in link", R"j({"title":"T","link":"https://games.example.com/a\"b"})j", "\"link\""},
        {"no host", R"j({"title":"T","link":"https:///x"})j", "\"link\""},
        {"bad colour", R"j({"title":"T","link":"https://games.example.com/x","accent":"red"})j", "\"accent\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads::HouseAd ad;
        std::string err;
        bool ok = ads::parse_house_ad(c.json, "x", ad, err);
        // Success is expected exactly when error_part is empty; the parser's own text is printed
        // if the two disagree.
        EXPECT_EQ(ok, std::string(c.error_part).empty()) << err;
        if (!ok) {
            // A substring match, so the wording may change as long as the message still names the
            // field at fault.
            EXPECT_NE(err.find(c.error_part), std::string::npos) << err;
        }
    }
}

TEST(HouseAds, ColoursParseWithAndWithoutAlpha) {
    ads::Colour c;
    ASSERT_TRUE(ads::parse_colour("#FF8000", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    // Two hex digits make one channel, divided by 255: 80 is 128, so about 0.502 and not exactly
    // one half.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
    ASSERT_TRUE(ads::parse_colour("#00000080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(ads::parse_colour("FF8000", c));
    EXPECT_FALSE(ads::parse_colour("#FF80G0", c));
    EXPECT_FALSE(ads::parse_colour("#FF80", c));
}

TEST(HouseAds, ABrokenFileIsSkippedWithItsNameInTheLog) {
    auto dir = std::filesystem::temp_directory_path() / ("velmora_house_ads_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "b_good.json") << R"j({"title":"Good","link":"https://games.example.com/good"})j";
    std::ofstream(dir / "a_bad.json") << R"j({"title":"Bad","link":"http://games.example.com/bad"})j";
    std::ofstream(dir / "notes.txt") << "not an ad";
    engine::clear_log();
    auto list = ads::load_house_ads(dir);
    ASSERT_EQ(list.size(), 1u);
    // The id is the file name without its extension.
    EXPECT_EQ(list[0].id, "b_good");
    bool named = false;
    for (auto& l : engine::log_texts()) named = named || l.find("a_bad.json") != std::string::npos;
    EXPECT_TRUE(named);
    std::filesystem::remove_all(dir);
}

TEST(HouseAds, TheShippedAdsAreAllValid) {
    auto dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "ads";
    std::size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json") ++files;
    engine::clear_log();
    auto list = ads::load_house_ads(dir);
    EXPECT_GE(files, 1u);
    // A count below the number of files means at least one was refused; the last log line is
    // printed to help find it.
    EXPECT_EQ(list.size(), files) << (engine::log_texts().empty() ? "" : engine::log_texts().back());
}
