#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the game hands to the system's link opener, checked in one place for
// the menu, the house ads and the desktop opener alike.
enum class LinkScheme { Other, Https, Mailto };

// The scheme of `url`, compared without regard to case as URL schemes are
// ("HTTPS://" is https, "MailTo:" is mailto).
LinkScheme link_scheme(std::string_view url);

// The form of `url` that may be opened, or nullopt when it must not be:
//  - https: with a host and no user information ("user@host" misleads);
//  - mailto: with an address, keeping only its subject and body fields; the
//    others (attach, cc, bcc, to, ...) could make the mail program send what
//    the player never chose, so they are dropped;
//  - nothing else, and nothing longer than 4096 bytes or holding a character
//    that a URL must carry encoded (spaces, controls, quotes, <>, \, `).
std::optional<std::string> openable_link(std::string_view url);

}  // namespace engine
