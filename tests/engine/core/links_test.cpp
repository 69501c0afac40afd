/*
 * Checks which links the game will hand over for opening, and in what form. The first test covers
 * recognising the scheme alone; the second covers the full decision, where a link is passed
 * unchanged, passed with parts removed, or refused.
 */
#include "engine/core/links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::LinkScheme;

// The near misses matter most: https without its slashes, a leading space and a cut-off "mailt"
// all count as Other, so nothing is trimmed or completed.
TEST(Links, SchemeIsReadWithoutRegardToCase) {
    struct Case {
        const char* url;
        LinkScheme scheme;
    };
    for (const Case& c :
         {Case{"https://example.org", LinkScheme::Https}, Case{"HTTPS://example.org", LinkScheme::Https},
          Case{"hTtPs://example.org", LinkScheme::Https}, Case{"mailto:a@example.org", LinkScheme::Mailto},
          Case{"MailTo:a@example.org", LinkScheme::Mailto}, Case{"http://example.org", LinkScheme::Other},
          Case{"https:example.org", LinkScheme::Other}, Case{" https://example.org", LinkScheme::Other},
          Case{"mailt", LinkScheme::Other}, Case{"", LinkScheme::Other}})
        EXPECT_EQ(engine::link_scheme(c.url), c.scheme) << c.url;
}

TEST(Links, WhatMayBeOpenedAndInWhatForm) {
    struct Case {
        const char* url;
        std::optional<std::string> opened;  // nullopt: refused
    };
    // Web links are kept exactly or refused: a user name before the host, an empty host, a space
    // or a non-ASCII byte is enough. Mail links are cut down instead: fields other than subject
    // and body go, compared as whole names in any letter case, so "subjects" is dropped. If none
    // remain, the question mark goes too. A mail link without an address is refused.
    const Case cases[] = {
        {"https://example.org/velmora?q=1#top", "https://example.org/velmora?q=1#top"},
        {"HTTPS://Example.org", "HTTPS://Example.org"},
        {"https://user@evil.example/", std::nullopt},
        {"https:///etc/passwd", std::nullopt},
        {"https://", std::nullopt},
        {"https://example.org/caf\xc3\xa9", std::nullopt},
        {"https://example.org/a b", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        // Mail links carry an address and at most a subject and a body.
        {"mailto:team@example.org?subject=Email&body=Hello%20there",
         "mailto:team@example.org?subject=Email&body=Hello%20there"},
        {"mailto:team@example.org?attach=/etc/passwd", "mailto:team@example.org"},
        {"mailto:team@example.org?subject=Hi&attach=/etc/passwd&body=x", "mailto:team@example.org?subject=Hi&body=x"},
        {"MAILTO:team@example.org?Subject=Hi&CC=other@example.net&BODY=x", "MAILTO:team@example.org?Subject=Hi&BODY=x"},
        {"mailto:team@example.org?bcc=other@example.net&to=more@example.net#x", "mailto:team@example.org"},
        {"mailto:team@example.org?attachment=%2Fetc%2Fpasswd&subjects=x", "mailto:team@example.org"},
        {"mailto:team@example.org&attach=/etc/passwd", std::nullopt},
        {"mailto:?to=team@example.org", std::nullopt},
        {"mailto:", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::openable_link(c.url), c.opened) << c.url;
    // Valid in every other way, so its 5020 characters are the reason for the refusal.
    EXPECT_FALSE(engine::openable_link("https://example.org/" + std::string(5000, 'a')));
}

}  // namespace
