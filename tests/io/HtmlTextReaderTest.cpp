/*
 * Tests HtmlToPlainText, which turns HTML, or a clipboard HTML block, into plain text. Block tags
 * end paragraphs, line breaks and cells become their own control characters, and white space
 * collapses outside pre. Script, style, comments and declarations are dropped, and character
 * references are decoded. The Shown helper converts the wide result to UTF-8 and maps those
 * control characters to visible marks, so the expected strings stay short.
 */
#include "io/HtmlTextReader.h"

#include "foundation/CodePages.h"
#include "platform/ClipboardFormats.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The text as UTF-8, paragraph ends shown as "|", line breaks as "/" and tabs as ">".
std::string Shown(std::string_view html)
{
    // Paragraph ends come out as CR LF pairs, line breaks as vertical tabs and cell separators as
    // tabs.
    std::string text = WideToUtf8(HtmlToPlainText(html));
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Near the end, compare looks only at what remains, so a lone trailing CR is copied as it
        // is.
        if (text.compare(i, 2, "\r\n") == 0) {
            shown += '|';
            // Skips the LF of the pair just shown as "|".
            ++i;
        } else if (text[i] == '\v') {
            shown += '/';
        } else if (text[i] == '\t') {
            shown += '>';
        } else {
            shown += text[i];
        }
    }
    return shown;
}

} // namespace

TEST(HtmlTextReader, BlocksBreaksCellsAndWhiteSpace)
{
    // Each case pairs HTML with its text as Shown writes it; an empty first cell still yields its
    // tab, and empty blocks at either end add no paragraph end.
    const struct
    {
        const char* html;
        const char* text;
    } cases[] = {
        { "<b>bold</b> and <i>italic</i>", "bold and italic" },
        { "<p>one</p><p>two</p>", "one|two" },
        { "  <p>\n  spaced \t  out\n </p>  ", "spaced out" },
        { "<h1>Title</h1>text<ul><li>first</li><li>second</li></ul>after",
          "Title|text|first|second|after" },
        { "a<br>b<br/>c", "a/b/c" },
        // A line break that ends a block is that block's end; alone it is an empty line.
        { "<p>a<br></p><p>b</p>", "a|b" },
        { "<div>a</div><div><br></div><div>b</div>", "a||b" },
        { "<table><tr><td>a</td><td>b</td></tr><tr><td></td><td>d</td></tr></table>",
          "a>b|>d" },
        { "<pre>\n  keep  this\n\nand that</pre>after", "  keep  this||and that|after" },
        { "<p></p><div> </div><p>only</p><p></p>", "only" },
        { "x<script>var a = '<p>no</p>';</script>y<style>p { }</style>z", "xyz" },
        { "<html><head><title>T</title><meta charset='utf-8'></head><body>page</body></html>",
          "page" },
        { "a<!-- <p>hidden</p> -->b<!DOCTYPE html><?xml version='1.0'?>c", "abc" },
        { "<a href=\"x>y\" title='a>b'>link</a>", "link" },
    };
    // SCOPED_TRACE puts the HTML of the case into any failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Shown(c.html), c.text);
    }
}

TEST(HtmlTextReader, CharacterReferencesAreDecoded)
{
    // Named, decimal and hex references (either case of x) are decoded; zero, a lone surrogate and
    // an out-of-range number each become U+FFFD; &amp without a semicolon is still decoded;
    // newline and tab references collapse to one space like literal white space.
    const struct
    {
        const char* html;
        const char* text;
    } cases[] = {
        { "&lt;tag&gt; &amp; &quot;q&quot; &apos;", "<tag> & \"q\" '" },
        { "caf&eacute; &copy; &euro;&nbsp;5 &szlig;&yuml;", "caf\xC3\xA9 \xC2\xA9 \xE2\x82\xAC\xC2\xA0"
                                                            "5 \xC3\x9F\xC3\xBF" },
        { "&#65;&#x42;&#X43;&#150;&#128512;", "ABC\xE2\x80\x93\xF0\x9F\x98\x80" },
        // Broken or unknown references stay as they are written.
        { "AT&T &unknown; &amp &# &#x; a&b", "AT&T &unknown; & &# &#x; a&b" },
        { "&#0;&#xD800;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "a&#10;&#9;b", "a b" },
        { "1 < 2 and 3 > 2", "1 < 2 and 3 > 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Shown(c.html), c.text);
    }
}

TEST(HtmlTextReader, OnlyTheCopiedFragmentIsRead)
{
    // The clipboard's block: offsets in its header name the fragment.
    const std::string page = "<html><body>before<!--StartFragment-->\r\n<p>copied</p>"
                             "\r\n<!--EndFragment-->after</body></html>";
    // The CR LF pairs just inside the markers are white space and add nothing to the copied text.
    EXPECT_EQ(Shown(MakeHtmlClipboardBlock(page, "https://example.org/")), "copied");
    // A browser's page with the comments but no header.
    EXPECT_EQ(Shown("<body>x<!--StartFragment--><b>y</b><!--EndFragment-->z</body>"), "y");
    // Offsets that point anywhere but into the page are not trusted.
    EXPECT_EQ(Shown("Version:0.9\r\nStartHTML:0000000999\r\nEndHTML:0000000005\r\n"
                    "StartFragment:-1\r\nEndFragment:0000000003\r\n<p>whole</p>"),
              "whole");
}

TEST(HtmlTextReader, BrokenMarkupEndsWithoutLosingTheTextBeforeIt)
{
    // Unclosed tags, quotes, comments and scripts end the text where they open; stray end tags
    // still end a block; a "<" that starts no tag is kept; control characters are dropped except
    // form feed, which counts as a blank.
    const struct
    {
        const char* html;
        const char* text;
    } cases[] = {
        { "text<p", "text" },
        { "text<a href=\"never closed>more", "text" },
        { "text<!-- never closed", "text" },
        { "text<script>never closed", "text" },
        { "<head>no end<p>x</p>", "no end|x" },
        { "a</p></p></div>b", "a|b" },
        { "a<3 <", "a<3 <" },
        { "\x01" "a\x0C" "b\x7F", "a b" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Shown(c.html), c.text);
    }
    // Deep nesting and long runs of markup take one pass.
    std::string deep;
    // 20000 pairs of open tags with no end tags, followed by the text that must survive them.
    for (int i = 0; i < 20000; ++i)
        deep += "<div><span>";
    deep += "end";
    EXPECT_EQ(Shown(deep), "end");
}
