/*
 * Decides whether a link may be opened and in what form. openable_link checks length and
 * characters over the whole text first, so the per-scheme checks only meet printable ASCII. An
 * accepted https link comes back unchanged, while a mailto link is rebuilt from the parts that are
 * kept.
 */
#include "engine/core/links.h"

#include <cctype>

namespace engine {
namespace {

constexpr std::size_t kMaxLinkLength = 4096;
constexpr std::string_view kHttps = "https://";
constexpr std::string_view kMailto = "mailto:";

// `prefix` must be lower case, since only `s` is lowered. The cast matters because tolower is
// undefined for negative char values.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool equals_nocase(std::string_view a, std::string_view b) { return a.size() == b.size() && starts_with_nocase(a, b); }

bool needs_encoding(char c) {
    auto u = static_cast<unsigned char>(c);
    // The upper bound also catches every non-ASCII byte, so a raw UTF-8 letter is refused.
    return u <= 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`';
}

std::optional<std::string> checked_https(std::string_view url) {
    std::string_view rest = url.substr(kHttps.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    return std::string(url);
}

// Traced: "mailto:a@b?cc=x&Subject=Hi&body=Yo#z" loses its fragment, then its cc field, and
// becomes "mailto:a@b?Subject=Hi&body=Yo".
std::optional<std::string> checked_mailto(std::string_view url) {
    std::string_view rest = url.substr(kMailto.size());
    rest = rest.substr(0, rest.find('#'));
    const std::size_t q = rest.find('?');
    const std::string_view to = rest.substr(0, q);
    // '&' and '=' have no place in an address; there they would only smuggle fields in.
    if (to.empty() || to.find_first_of("&=") != std::string_view::npos) return std::nullopt;
    std::string out = std::string(url.substr(0, kMailto.size())) + std::string(to);
    char sep = '?';
    std::string_view fields = q == std::string_view::npos ? std::string_view() : rest.substr(q + 1);
    while (!fields.empty()) {
        const std::size_t amp = fields.find('&');
        const std::string_view field = fields.substr(0, amp);
        fields = amp == std::string_view::npos ? std::string_view() : fields.substr(amp + 1);
        const std::string_view name = field.substr(0, field.find('='));
        // Names are compared without decoding, so one spelled with percent escapes is dropped.
        if (!equals_nocase(name, "subject") && !equals_nocase(name, "body")) continue;
        out += sep;
        out += field;
        // Changes only after a field is kept, so the first kept field gets '?' even when earlier
        // ones were dropped.
        sep = '&';
    }
    return out;
}

}  // namespace

LinkScheme link_scheme(std::string_view url) {
    if (starts_with_nocase(url, kHttps)) return LinkScheme::Https;
    if (starts_with_nocase(url, kMailto)) return LinkScheme::Mailto;
    return LinkScheme::Other;
}

std::optional<std::string> openable_link(std::string_view url) {
    if (url.empty() || url.size() > kMaxLinkLength) return std::nullopt;
    for (char c : url)
        if (needs_encoding(c)) return std::nullopt;
    switch (link_scheme(url)) {
        case LinkScheme::Https:
            return checked_https(url);
        case LinkScheme::Mailto:
            return checked_mailto(url);
        case LinkScheme::Other:
            break;
    }
    return std::nullopt;
}

}  // namespace engine
