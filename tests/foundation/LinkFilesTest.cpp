/*
 * Exercises address parsing and joining, shortcut files written as desktop entries, and reading
 * the address out of internet shortcut text. Narrow turns UTF-16 test text into std::string for
 * gtest messages, and ReadAll and WriteAll move whole files as binary. The shortcut tests use the
 * ProgramEnvironmentTest fixture: its folder root gives scratch paths, and UsePortableDrive sets
 * the mount point that stored paths are encoded against. A link made with a stored path is
 * expected to resolve through that path, so the link follows the drive when its mount point
 * changes.
 */
#include "ProgramEnvironment.h"
#include "foundation/Links.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Narrow(std::u16string_view text)
{
    // Copies each UTF-16 unit into one char, so only ASCII text comes through intact, and every
    // case here is ASCII.
    return std::string(text.begin(), text.end());
}

std::string ReadAll(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    // The default-constructed iterator marks the end of the stream, so the whole file is read.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteAll(const std::string& fileName, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line reads it.
    std::ofstream(fileName, std::ios::binary) << text;
}

} // namespace

TEST(Addresses, ParseURLTakesAddressesApart)
{
    struct Case
    {
        std::u16string_view Text;
        TURLComponents Expected;
    };
    // Expected parts follow the input's order: scheme, host, path, params, query, fragment, then
    // AbsolutePath and IsFileScheme. Surrounding spaces are trimmed and backslashes become
    // slashes. The scheme is lower-cased, a one-letter "c:" parses as a scheme, and a path is kept
    // without its leading slash.
    const Case cases[] = {
        { u" http://www.example.com/a/b;p?q#f ",
          { u"http", u"www.example.com", u"a/b", u"p", u"q", u"f", true, false } },
        // A file address keeps its empty host; the first folder is no host.
        { u"file:///home/u/a.rtf", { u"file", u"", u"home/u/a.rtf", {}, {}, {}, true, true } },
        { u"FILE:\\\\server\\share\\a.rtf",
          { u"file", u"server", u"share/a.rtf", {}, {}, {}, true, true } },
        { u"http:///x/y", { u"http", u"x", u"y", {}, {}, {}, true, false } },
        { u"c:/docs/a.htm", { u"c", {}, u"docs/a.htm", {}, {}, {}, true, false } },
        { u"../g?x#top", { {}, {}, u"../g", {}, u"x", u"top", false, false } },
        { u"//other/y", { {}, u"other", u"y", {}, {}, {}, true, false } },
        { u"", {} },
    };
    for (const Case& c : cases) {
        const TURLComponents url = ParseURL(c.Text);
        // SCOPED_TRACE names the input on every failed field below.
        SCOPED_TRACE(Narrow(c.Text));
        EXPECT_EQ(Narrow(url.Scheme), Narrow(c.Expected.Scheme));
        EXPECT_EQ(Narrow(url.Host), Narrow(c.Expected.Host));
        EXPECT_EQ(Narrow(url.Path), Narrow(c.Expected.Path));
        EXPECT_EQ(Narrow(url.Params), Narrow(c.Expected.Params));
        EXPECT_EQ(Narrow(url.Query), Narrow(c.Expected.Query));
        EXPECT_EQ(Narrow(url.Fragment), Narrow(c.Expected.Fragment));
        EXPECT_EQ(url.AbsolutePath, c.Expected.AbsolutePath);
        EXPECT_EQ(url.IsFileScheme, c.Expected.IsFileScheme);
    }
}

TEST(Addresses, CombineURLResolvesRelativeTargets)
{
    const std::u16string_view base = u"http://a.example/b/c/d;p?q#frag";
    // Each target is resolved against the same base. A ".." removes the segment before it, and a
    // fragment or query alone keeps the rest of the base. A scheme makes the target absolute, and
    // an empty target gives the base back.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        { u"../g", u"http://a.example/b/g" },
        { u"g", u"http://a.example/b/c/g" },
        { u"./g/.", u"http://a.example/b/c/g/" },
        { u"g/./h/../i", u"http://a.example/b/c/g/i" },
        { u"..", u"http://a.example/b/" },
        { u"//other.example/y", u"http://other.example/y" },
        { u"#s", u"http://a.example/b/c/d;p?q#s" },
        { u"?y", u"http://a.example/b/c/d;p?y" },
        { u"/abs/x", u"http://a.example/abs/x" },
        // ".." above the root is dropped rather than looping or climbing further.
        { u"../../../../g", u"http://a.example/g" },
        { u"../../..", u"http://a.example/" },
        { u"mailto:x@y.example", u"mailto:x@y.example" },
        { u"", base },
    };
    for (const auto& [relative, expected] : cases) {
        TURLComponents url;
        EXPECT_EQ(Narrow(CombineURL(base, relative, url)), Narrow(expected)) << Narrow(relative);
    }

    TURLComponents url;
    // With an empty base, the trimmed target comes back unchanged.
    EXPECT_EQ(Narrow(CombineURL(u"", u"  g ", url)), "g");
    EXPECT_EQ(Narrow(CombineURL(u"file:///home/u/page.htm", u"pics/a.png", url)),
              "file:///home/u/pics/a.png");
    // CombineURL also fills url with the parts of its result. A file address keeps an empty host
    // and a path without its leading slash.
    EXPECT_TRUE(url.Host.empty());
    EXPECT_EQ(Narrow(url.Path), "home/u/pics/a.png");
    // A ".." right at the start of the joined path has no segment before it.
    EXPECT_EQ(Narrow(CombineURL(u"http://h//a", u"../../g", url)), "http://h/g");
}

TEST_F(ProgramEnvironmentTest, ShortcutRoundTripKeepsAStoredPathInPortableMode)
{
    // A folder under the scratch root serves as the portable drive's mount point.
    const std::string drive = m_folders.Root().File("E");
    UsePortableDrive(drive);
    // The expected link text below takes GetProgramFolder(4) to be the Pelorind folder on that
    // drive.
    const std::string document = GetProgramFolder(4) + "Letters/Tom & Jerry 100%.rtf";
    const std::string stored = EncodeStoredPath(document);
    // A path under the drive is encoded as stored text starting with '%'. Resolution below shows
    // it is then tied to the drive, not to the mount point.
    ASSERT_TRUE(stored.starts_with('%'));

    const std::string link = m_folders.Root().File("Letter.desktop");
    ASSERT_TRUE(IsShortcutFile(link));
    // The comment holds a newline, which the entry is expected to write as an escaped \n. The URL
    // line percent-encodes the space, '&' and '%' of the file name.
    ASSERT_TRUE(CreateShellLink(link, document, stored, "A letter\nto Tom", drive));
    const std::string text = ReadAll(link);
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Link\nName=Letter\n")) << text;
    EXPECT_NE(text.find("Comment=A letter\\nto Tom\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("URL=file://" + drive + "/Pelorind/Letters/Tom%20%26%20Jerry%20100%25.rtf\n"),
        std::string::npos)
        << text;
    // Resolving reads the link back to the document path with its characters decoded.
    EXPECT_EQ(ResolveShellLink(link), document);

    // The drive comes back at another mount point: the stored path follows it.
    const std::string movedDrive = m_folders.Root().File("F");
    UsePortableDrive(movedDrive);
    // The stored path takes precedence over the URL line, which still names drive E.
    EXPECT_EQ(ResolveShellLink(link), movedDrive + "/Pelorind/Letters/Tom & Jerry 100%.rtf");

    // Without a stored path the address names the target.
    ASSERT_TRUE(CreateShellLink(link, document, "", "", ""));
    EXPECT_EQ(ResolveShellLink(link), document);
}

TEST_F(ProgramEnvironmentTest, UnreadableShortcutsResolveToThemselves)
{
    const std::string root = m_folders.Root().File("links") + "/";
    std::filesystem::create_directories(root);
    // Each file looks like a shortcut by its extension but cannot be resolved. The four are binary
    // .lnk content, a desktop entry of another Type, an entry over 70000 bytes, and an entry with
    // no URL line.
    const std::pair<std::string, std::string> files[] = {
        { "copied.lnk", std::string("L\0\0\0\x01\x14\x02\0", 8) },
        { "app.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n" },
        { "huge.desktop", "[Desktop Entry]\nType=Link\nURL=file:///x\n" + std::string(70000, '#') },
        { "empty.desktop", "[Desktop Entry]\nType=Link\n" },
    };
    for (const auto& [name, content] : files) {
        WriteAll(root + name, content);
        EXPECT_TRUE(IsShortcutFile(root + name)) << name;
        // A link that cannot be read resolves to its own path rather than failing.
        EXPECT_EQ(ResolveShellLink(root + name), root + name) << name;
    }
    EXPECT_EQ(ResolveShellLink(root + "missing.desktop"), root + "missing.desktop");
    // Only the last extension counts, in any case, so ".desktop.txt" and a ".lnk" folder in the
    // middle of a path are not shortcuts.
    EXPECT_FALSE(IsShortcutFile("notes.desktop.txt"));
    EXPECT_FALSE(IsShortcutFile("folder.lnk/notes"));
    EXPECT_TRUE(IsShortcutFile("OLD.LNK"));
}

TEST_F(ProgramEnvironmentTest, InternetShortcutAddressIsItsFirstUrlLine)
{
    // Lines end in CRLF, and a second URL line follows the first.
    const std::string text = "[InternetShortcut]\r\nIDList=\r\nURL=http://a.example/\r\n"
                             "URL=http://second.example/\r\n";
    EXPECT_EQ(GetInternetShortcutURL("", text), "http://a.example/");
    // Text whose only key is a lower-case "url=" under another section gives an empty address.
    EXPECT_EQ(GetInternetShortcutURL("", std::string_view("[x]\nurl=nothing")), "");

    const std::string file = m_folders.Root().File("a.url");
    WriteAll(file, text);
    EXPECT_EQ(GetInternetShortcutURL(file), "http://a.example/");
    // A file far beyond any shortcut's size is not read at all.
    WriteAll(file, text + std::string(100000, 'x'));
    // A missing file gives an empty address as well.
    EXPECT_EQ(GetInternetShortcutURL(file), "");
    EXPECT_EQ(GetInternetShortcutURL(m_folders.Root().File("none.url")), "");
}
