// Writes the program's help pages: one HTML page for each page that the help index names,
// holding the page's title and the hints of the commands it covers, an index page for
// Help | Contents, and the style sheet they share.
//
//   helpgen INDEX PAGES HINTS EXTHINTS HOTKEYS FOLDER
//
// INDEX is the help index (identifier, tab, page name with an optional "#anchor"), PAGES
// the table of the pages (page name with an optional "#anchor", tab, title, tab, command
// identifiers, or "@hotkeys" for the list of every default hot key), HINTS and EXTHINTS
// the commands' short hints and long descriptions, HOTKEYS the default hot-key table.
// Anything the index names that the table does not describe, and any command without a
// hint, stops the build with a message naming the line.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TLine
{
    std::string File;
    int Number { 0 };
    std::vector<std::string> Fields;
};

[[noreturn]] void Fail(const TLine& line, const std::string& message)
{
    throw std::runtime_error(line.File + ":" + std::to_string(line.Number) + ": " + message);
}

// The lines of a table file that are neither blank nor comments, split at the separator
// (kept whole when it is 0).
std::vector<TLine> ReadTable(const std::string& file, char separator = '\t')
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file + ": cannot be read");
    std::vector<TLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text.front() == '#')
            continue;
        TLine line { file, number, {} };
        size_t start = 0;
        for (;;) {
            const size_t tab = separator ? text.find(separator, start) : std::string::npos;
            line.Fields.push_back(text.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

int ParseId(const TLine& line, std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        Fail(line, "\"" + std::string(text) + "\" is not a command or help identifier");
    return value;
}

// A page's file name: letters, digits, "_" and "-", then ".htm"; nothing that could leave
// the folder or need escaping in an address.
bool IsPageFileName(std::string_view name)
{
    if (name.size() <= 4 || name.substr(name.size() - 4) != ".htm")
        return false;
    return std::ranges::all_of(name.substr(0, name.size() - 4), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool IsAnchor(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// A long description in the tooltips' markup: "^p" starts a paragraph, "^b" bold, "^d"
// back to plain; a trailing "#" and a help identifier are the tooltip's, not the page's.
std::string DescriptionHtml(std::string_view text)
{
    if (const size_t hash = text.rfind('#'); hash != std::string_view::npos) {
        const std::string_view tail = text.substr(hash + 1);
        if (!tail.empty() && std::ranges::all_of(tail, [](char c) { return c >= '0' && c <= '9'; }))
            text = text.substr(0, hash);
    }
    std::string out = "<p>";
    bool bold = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            const char code = text[i + 1];
            if (code == 'p' || code == 'b' || code == 'd') {
                ++i;
                if (code == 'b' && !bold) {
                    out += "<b>";
                    bold = true;
                } else if (code == 'd' && bold) {
                    out += "</b>";
                    bold = false;
                } else if (code == 'p' && !(i + 2 < text.size() && text.substr(i + 1, 2) == "^p")) {
                    if (bold)
                        out += "</b>";
                    out += "</p>\n<p>";
                    if (bold)
                        out += "<b>";
                }
                continue;
            }
        }
        out += Escaped(text.substr(i, 1));
    }
    if (bold)
        out += "</b>";
    out += "</p>";
    return out;
}

// The default hot keys: "<command>: <key>; <key>..."; the first key of each command, as
// the menus show it, with the punctuation keys that the table names by number written as
// their characters.
std::map<int, std::string> ReadHotKeys(const std::string& file)
{
    static const std::map<std::string, std::string> Punctuation = {
        { "VK 61", "=" },  { "VK 186", ";" }, { "VK 187", "=" }, { "VK 188", "," },
        { "VK 189", "-" }, { "VK 190", "." }, { "VK 191", "/" }, { "VK 192", "`" },
        { "VK 219", "[" }, { "VK 220", "\\" }, { "VK 221", "]" }, { "VK 222", "'" },
    };
    std::map<int, std::string> keys;
    for (const TLine& line : ReadTable(file, 0)) {
        const std::string& text = line.Fields.front();
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
            Fail(line, "expected a command, a colon and its keys");
        int command = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + colon, command);
        if (error != std::errc() || end != text.data() + colon)
            Fail(line, "expected a command number before the colon");
        std::string key = text.substr(colon + 1, text.find(';') - colon - 1);
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        for (const auto& [name, character] : Punctuation) {
            const size_t at = key.find(name);
            if (at != std::string::npos && at + name.size() == key.size())
                key.replace(at, name.size(), character);
        }
        // Command 0 holds the prefix keys of the two-stroke keys, no command of its own.
        if (command > 0 && !key.empty())
            keys[command] = key;
    }
    return keys;
}

struct TSection
{
    std::string Anchor; // empty for the page's own part
    std::string Title;
    std::vector<int> Commands;
    bool HotKeyList { false };
};

struct TPage
{
    std::string Name;
    std::vector<TSection> Sections; // the page's own first, then its anchored places
};

void WriteFile(const fs::path& path, const std::string& text)
{
    // A page that did not change keeps its time, so that nothing downstream runs again.
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error(path.string() + ": cannot be written");
}

const char* const StyleSheet = R"(body {
  font-family: sans-serif;
  max-width: 46em;
  margin: 1.5em auto;
  padding: 0 1em;
  line-height: 1.45;
  color: #1f1f1f;
  background: #ffffff;
}
h1 { font-size: 1.6em; border-bottom: 1px solid #c0c0c0; padding-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; }
dl.commands dt { font-weight: bold; margin-top: 0.8em; }
dl.commands dd { margin-left: 1.5em; }
dl.commands dd p { margin: 0.3em 0; }
nav { font-size: 0.9em; margin-bottom: 1em; }
ul.pages { column-width: 18em; }
kbd {
  font-family: monospace;
  font-size: 0.9em;
  padding: 0 0.3em;
  border: 1px solid #c0c0c0;
  border-radius: 3px;
  background: #f4f4f4;
}
table.hotkeys { border-collapse: collapse; }
table.hotkeys th, table.hotkeys td {
  text-align: left;
  padding: 0.25em 0.8em 0.25em 0;
  border-bottom: 1px solid #e4e4e4;
}
footer { margin-top: 2.5em; font-size: 0.85em; color: #5a5a5a; }
)";

std::string PageStart(const std::string& title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           Escaped(title) +
           " - Pelorind Help</title>\n<link rel=\"stylesheet\" href=\"help.css\">\n</head>\n"
           "<body>\n<nav><a href=\"index.html\">Pelorind Help: Contents</a></nav>\n";
}

const char* const PageEnd = "<footer>Pelorind Word Processor help</footer>\n</body>\n</html>\n";

struct TTexts
{
    std::map<int, std::string> Hints;
    std::map<int, std::string> Descriptions;
    std::map<int, std::string> HotKeys;
};

std::string CommandList(const std::vector<int>& commands, const TTexts& texts)
{
    if (commands.empty())
        return {};
    const auto& descriptions = texts.Descriptions;
    std::string out = "<dl class=\"commands\">\n";
    for (const int id : commands) {
        out += "<dt>" + Escaped(texts.Hints.at(id));
        if (const auto key = texts.HotKeys.find(id); key != texts.HotKeys.end())
            out += " <kbd>" + Escaped(key->second) + "</kbd>";
        out += "</dt>\n";
        if (const auto found = descriptions.find(id); found != descriptions.end())
            out += "<dd>" + DescriptionHtml(found->second) + "</dd>\n";
    }
    return out + "</dl>\n";
}

// Every default hot key with the hint of its command, in the order of the commands.
std::string HotKeyTable(const TTexts& texts)
{
    std::string out = "<table class=\"hotkeys\">\n<tr><th>Hot key</th><th>Command</th></tr>\n";
    for (const auto& [command, key] : texts.HotKeys) {
        const auto hint = texts.Hints.find(command);
        if (hint == texts.Hints.end())
            continue;
        out += "<tr><td><kbd>" + Escaped(key) + "</kbd></td><td>" + Escaped(hint->second) +
               "</td></tr>\n";
    }
    return out + "</table>\n";
}

std::string SectionBody(const TSection& section, const TTexts& texts)
{
    return CommandList(section.Commands, texts) + (section.HotKeyList ? HotKeyTable(texts) : "");
}

int Run(const std::string& indexFile, const std::string& pagesFile, const std::string& hintsFile,
        const std::string& descriptionsFile, const std::string& hotKeysFile, const fs::path& folder)
{
    TTexts texts;
    std::map<int, std::string>& hints = texts.Hints;
    for (const TLine& line : ReadTable(hintsFile)) {
        if (line.Fields.size() != 2)
            Fail(line, "expected an identifier and a hint");
        hints[ParseId(line, line.Fields[0])] = line.Fields[1];
    }
    std::map<int, std::string>& descriptions = texts.Descriptions;
    for (const TLine& line : ReadTable(descriptionsFile)) {
        if (line.Fields.size() != 2)
            Fail(line, "expected an identifier and a description");
        descriptions[ParseId(line, line.Fields[0])] = line.Fields[1];
    }

    std::vector<TPage> pages;
    std::map<std::string, size_t> pageIndex;
    std::set<std::string> described; // "page" and "page#anchor"
    for (const TLine& line : ReadTable(pagesFile)) {
        if (line.Fields.size() < 2 || line.Fields.size() > 3 || line.Fields[1].empty())
            Fail(line, "expected a page, a title and optionally command identifiers");
        const std::string& target = line.Fields[0];
        const size_t hash = target.find('#');
        const std::string name = target.substr(0, hash);
        const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
        if (!IsPageFileName(name) || (hash != std::string::npos && !IsAnchor(anchor)))
            Fail(line, "\"" + target + "\" is not a page name");
        if (!described.insert(target).second)
            Fail(line, "\"" + target + "\" is described twice");
        TSection section { anchor, line.Fields[1], {} };
        if (line.Fields.size() == 3) {
            std::istringstream ids(line.Fields[2]);
            std::string id;
            while (ids >> id) {
                if (id == "@hotkeys") {
                    section.HotKeyList = true;
                    continue;
                }
                const int command = ParseId(line, id);
                if (!hints.contains(command))
                    Fail(line, "command " + id + " has no hint");
                section.Commands.push_back(command);
            }
        }
        if (anchor.empty()) {
            if (pageIndex.contains(name))
                Fail(line, "the page \"" + name + "\" must come before its places");
            pageIndex[name] = pages.size();
            pages.push_back({ name, { std::move(section) } });
        } else {
            const auto found = pageIndex.find(name);
            if (found == pageIndex.end())
                Fail(line, "the place \"" + target + "\" comes before its page");
            pages[found->second].Sections.push_back(std::move(section));
        }
    }

    texts.HotKeys = ReadHotKeys(hotKeysFile);

    for (const TLine& line : ReadTable(indexFile)) {
        if (line.Fields.size() != 2)
            Fail(line, "expected a help identifier and a page");
        ParseId(line, line.Fields[0]);
        if (!described.contains(line.Fields[1]))
            Fail(line, "the page \"" + line.Fields[1] + "\" is not described in " + pagesFile);
    }

    fs::create_directories(folder);
    std::set<std::string> written;
    for (const TPage& page : pages) {
        const TSection& main = page.Sections.front();
        std::string html = PageStart(main.Title) + "<h1>" + Escaped(main.Title) + "</h1>\n" +
                           SectionBody(main, texts);
        for (size_t i = 1; i < page.Sections.size(); ++i) {
            const TSection& place = page.Sections[i];
            html += "<h2 id=\"" + place.Anchor + "\">" + Escaped(place.Title) + "</h2>\n" +
                    SectionBody(place, texts);
        }
        html += PageEnd;
        WriteFile(folder / page.Name, html);
        written.insert(page.Name);
    }

    // The contents: the topics first, then the dialogs (whose pages' names begin with "_").
    std::vector<const TPage*> sorted;
    for (const TPage& page : pages)
        sorted.push_back(&page);
    std::ranges::sort(sorted, [](const TPage* a, const TPage* b) {
        return a->Sections.front().Title < b->Sections.front().Title;
    });
    std::string contents = PageStart("Contents") + "<h1>Pelorind Help</h1>\n";
    for (const bool dialogs : { false, true }) {
        contents += dialogs ? "<h2>Dialogs</h2>\n<ul class=\"pages\">\n"
                            : "<h2>Topics</h2>\n<ul class=\"pages\">\n";
        for (const TPage* page : sorted) {
            if ((page->Name.front() == '_') != dialogs)
                continue;
            contents += "<li><a href=\"" + page->Name + "\">" +
                        Escaped(page->Sections.front().Title) + "</a></li>\n";
        }
        contents += "</ul>\n";
    }
    contents += PageEnd;
    WriteFile(folder / "index.html", contents);
    WriteFile(folder / "help.css", StyleSheet);

    // Pages of an earlier table that this one no longer names.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".htm" && !written.contains(name))
            fs::remove(entry.path());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: helpgen INDEX PAGES HINTS EXTHINTS HOTKEYS FOLDER\n");
        return 2;
    }
    try {
        return Run(argv[1], argv[2], argv[3], argv[4], argv[5], argv[6]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "helpgen: %s\n", error.what());
        return 1;
    }
}
