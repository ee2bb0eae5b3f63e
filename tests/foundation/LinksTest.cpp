/*
 * Pins down the heuristics that decide whether a piece of text is treated as an address, and which
 * leading schemes are recognised.
 */
#include "foundation/Links.h"

#include <string>

#include <gtest/gtest.h>

TEST(Links, WhatLooksLikeAnAddress)
{
    const std::pair<std::u16string_view, bool> cases[] = {
        { u"www.example.com", true },
        { u"WWW.EXAMPLE.ORG", true },
        { u"http://example.org/a", true },
        { u"ftp://files.example.net", true },
        { u"mailto:someone@example.fr", true },
        { u"someone@example.xyz", true },
        { u"example.com", true },
        { u"example.COM", true },
        { u"news.bbc.co.uk", true },
        { u"shop.example.shop", false }, // no scheme, "@" nor known domain
        { u"Hello.World", false },       // a capitalised word, not a domain
        { u"notes.txt", false },
        { u"v1.2", false },
        { u"http://localhost", false }, // no dot before two letters or a digit
        { u"www", false },
        { u"", false },
    };
    for (const auto& [text, url] : cases)
        EXPECT_EQ(LooksLikeURL(text), url) << std::string(text.begin(), text.end());
}

TEST(Links, Schemes)
{
    EXPECT_TRUE(HasURLScheme(u"HTTPS://x"));
    EXPECT_TRUE(HasURLScheme(u"prospero:x"));
    // A bare "www" prefix counts even with nothing after it. A real scheme needs its ':' and must
    // be one the checker knows, so "mail:" and "http//" fail.
    EXPECT_TRUE(HasURLScheme(u"wwwx"));
    EXPECT_FALSE(HasURLScheme(u"http//x"));
    EXPECT_FALSE(HasURLScheme(u"mail:x"));
    EXPECT_FALSE(HasURLScheme(u"ww"));
}
