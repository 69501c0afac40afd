/*
 * Checks how command-line options become an AdsConfig: the return value says whether the option
 * belongs to the ads parser, and the error string says whether its value was accepted. One test
 * walks a table of good and bad inputs, the other checks which field each option sets.
 */
#include "platform/ads_sdk/ads_config.h"

#include <gtest/gtest.h>

namespace ads = platform::ads;

TEST(AdsOptions, ParsesValuesAndNamesBadOnes) {
    struct Case {
        const char* opt;
        const char* value;
        bool ours;
        bool ok;
    };
    // Fill must lie within 0 to 1, and latency has an upper limit, so 1e9 is refused although it
    // is a number. "nan" needs its own row because every ordered comparison with it is false, so a
    // plain range test could let it through. The misspelt "--ads-fil" is still claimed and
    // reported, while "--offline" is declined without an error, leaving it to another parser.
    const Case cases[] = {
        {"--ads-fill", "0.25", true, true},
        {"--ads-fill", "1.5", true, false},
        {"--ads-fill", "-0.1", true, false},
        {"--ads-fill", "half", true, false},
        {"--ads-fill", "", true, false},
        {"--ads-fill", "nan", true, false},
        {"--ads-latency", "2", true, true},
        {"--ads-latency", "1e9", true, false},
        {"--ads-seed", "42", true, true},
        {"--ads-seed", "-1", true, false},
        {"--ads-close-early", "", true, true},
        {"--ads-auto-close", "off", true, true},
        {"--ads-auto-close", "maybe", true, false},
        {"--ads-overlay", "on", true, true},
        {"--ads-fil", "1", true, false},
        {"--offline", "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opt) + " " + c.value);
        ads::AdsConfig cfg;
        std::string err;
        EXPECT_EQ(ads::parse_ads_option(c.opt, c.value, cfg, err), c.ours);
        EXPECT_EQ(err.empty(), c.ok) << err;
        if (!c.ok) {
            EXPECT_NE(err.find(c.opt), std::string::npos) << err;
        }
    }
}

TEST(AdsOptions, SetTheirFields) {
    ads::AdsConfig cfg;
    std::string err;
    // All six calls share one err, so the single emptiness check after them covers each.
    ads::parse_ads_option("--ads-fill", "0.25", cfg, err);
    ads::parse_ads_option("--ads-latency", "2", cfg, err);
    ads::parse_ads_option("--ads-seed", "42", cfg, err);
    ads::parse_ads_option("--ads-close-early", "", cfg, err);
    ads::parse_ads_option("--ads-video-seconds", "3", cfg, err);
    ads::parse_ads_option("--ads-auto-close", "off", cfg, err);
    EXPECT_TRUE(err.empty());
    EXPECT_DOUBLE_EQ(cfg.fill_rate, 0.25);
    EXPECT_DOUBLE_EQ(cfg.latency, 2);
    EXPECT_EQ(cfg.seed, 42u);
    EXPECT_TRUE(cfg.close_early);
    EXPECT_DOUBLE_EQ(cfg.video_seconds, 3);
    EXPECT_FALSE(cfg.auto_close);
    // A bad value leaves the field as it was.
    ads::parse_ads_option("--ads-fill", "2", cfg, err);
    EXPECT_DOUBLE_EQ(cfg.fill_rate, 0.25);
    // --ads-close-early is a bare flag, so a caller must not consume the next argument as its
    // value.
    EXPECT_FALSE(ads::ads_option_takes_value("--ads-close-early"));
    EXPECT_TRUE(ads::ads_option_takes_value("--ads-fill"));
}
