#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ads {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// A cross-promotion of another of the maker's games, from content/ads/<id>.json:
// { "title": "...", "tagline": "...", "background": "#RRGGBB",
//   "foreground": "#RRGGBB", "accent": "#RRGGBB", "link": "https://..." }
struct HouseAd {
    std::string id;  // the file's stem
    std::string title;
    std::string tagline;
    Colour background{0.1f, 0.1f, 0.2f, 1};
    Colour foreground{1, 1, 1, 1};
    Colour accent{1, 0.8f, 0.1f, 1};
    std::string link;
};

// Parses "#RRGGBB" or "#RRGGBBAA".
bool parse_colour(std::string_view text, Colour& out);
// Only plain https links without spaces, quotes or control characters are
// opened: the link leaves the game for the system's URL handler.
bool is_safe_https_link(std::string_view url);

// Reads one definition; on error returns false and says what is wrong where.
bool parse_house_ad(const std::string& json_text, const std::string& id, HouseAd& out, std::string& err);
// Every *.json in `dir`, sorted by file name. Broken files are skipped, each
// with a warning in the log naming the file.
std::vector<HouseAd> load_house_ads(const std::filesystem::path& dir);

}  // namespace platform::ads
