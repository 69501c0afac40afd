#include "platform/ads_sdk/house_ads.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/json_read.h"
#include "engine/core/links.h"
#include "engine/core/log.h"

namespace platform::ads {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parse_colour(std::string_view text, Colour& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float v[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hex_digit(text[1 + i * 2]), lo = hex_digit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool is_safe_https_link(std::string_view url) {
    // The game's one link rule, narrowed: an ad's link is https only, shorter,
    // and without quotes of either kind.
    if (engine::link_scheme(url) != engine::LinkScheme::Https || url.size() > 2000) return false;
    if (url.find('\'') != std::string_view::npos) return false;
    return engine::openable_link(url).has_value();
}

bool parse_house_ad(const std::string& json_text, const std::string& id, HouseAd& out, std::string& err) {
    std::string why;
    auto parsed = engine::json_read::parse(json_text, why);
    if (!parsed) {
        err = "not valid JSON: " + why;
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        err = "expected a JSON object";
        return false;
    }
    HouseAd ad;
    ad.id = id;
    auto text_field = [&](const char* key, std::string& dst, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) err = std::string("field \"") + key + "\" is missing";
            return !required;
        }
        if (!it->is_string()) {
            err = std::string("field \"") + key + "\" must be a string";
            return false;
        }
        dst = it->get<std::string>();
        return true;
    };
    if (!text_field("title", ad.title, true) || !text_field("tagline", ad.tagline, false) ||
        !text_field("link", ad.link, true))
        return false;
    if (ad.title.empty()) {
        err = "field \"title\" is empty";
        return false;
    }
    if (!is_safe_https_link(ad.link)) {
        err = "field \"link\" must be a plain https:// link, got \"" + ad.link + "\"";
        return false;
    }
    for (auto [key, dst] : {std::pair{"background", &ad.background}, std::pair{"foreground", &ad.foreground},
                            std::pair{"accent", &ad.accent}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string() || !parse_colour(it->get<std::string>(), *dst)) {
            err = std::string("field \"") + key + "\" must be a colour \"#RRGGBB\"";
            return false;
        }
    }
    out = std::move(ad);
    return true;
}

std::vector<HouseAd> load_house_ads(const std::filesystem::path& dir) {
    std::vector<HouseAd> ads;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return ads;
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string text;
        std::string err = engine::read_file_capped(f, engine::file_caps::kContentJson, text);
        HouseAd ad;
        if (!err.empty() || !parse_house_ad(text, f.stem().string(), ad, err)) {
            engine::log_warning("ads: " + f.string() + ": " + err + "; this house ad is skipped");
            continue;
        }
        ads.push_back(std::move(ad));
    }
    return ads;
}

}  // namespace platform::ads
