#pragma once

#include <optional>
#include <string>
#include <string_view>

// Web and mail addresses in text.

// The known scheme that begins the text with its ":" ("http", "mailto", ... in lower
// case, without the ":"); empty when none does.
std::u16string_view URLScheme(std::u16string_view text);

// Whether the text begins with a known scheme and its ":" ("http:", "mailto:", ...,
// compared without regard to case) or with "www".
bool HasURLScheme(std::u16string_view text);

// Whether the text reads as a web or mail address: it needs a dot followed by two
// letters or by a digit, and a scheme, an "@", or an ending in a known top-level
// domain. "Hello.World" is none: a capitalised word after the dot is taken for the
// start of a sentence, not a domain.
bool LooksLikeURL(std::u16string_view text);

// The address with "http://" in front unless it already begins with a scheme and its
// ":". An address that begins with "www" gets it too: the desktop opens nothing
// without a scheme.
std::u16string AddHttpScheme(std::u16string_view text);

// The text without the blanks, tabs and line breaks around it.
std::u16string TrimmedURL(std::u16string_view text);

// The path a "file:" address names: "file:///home/a.txt" and "file:/home/a.txt" name
// /home/a.txt, "file://localhost/home/a.txt" the same.
std::u16string PathOfFileURL(std::u16string_view target);

// --- Addresses taken apart and put together ------------------------------------------

// The parts of an address.
struct TURLComponents
{
    std::u16string Scheme;       // a known scheme without ":", or a single drive letter
    std::u16string Host;         // after "//" up to the next "/"
    std::u16string Path;         // without its leading "/"
    std::u16string Params;       // after ";"
    std::u16string Query;        // after "?"
    std::u16string Fragment;     // after "#"
    bool AbsolutePath { false }; // the path began with "/"
    bool IsFileScheme { false };
};

// The parts of an address. "file:///home/a.rtf" keeps its empty host and the absolute
// path "home/a.rtf"; elsewhere "///" reads as "//".
TURLComponents ParseURL(std::u16string_view text);

// The relative address resolved against the base: fills the parts and returns the whole.
// "." and ".." segments are resolved; ".." never climbs above the root. The base's
// fragment is never used.
std::u16string CombineURL(std::u16string_view base, std::u16string_view relative,
                          TURLComponents& components);

// --- Link files --------------------------------------------------------------------

// Shortcuts are desktop entries of type Link (".desktop"). A ".lnk" file copied from
// elsewhere counts as a shortcut too, but cannot be read: it resolves to itself.
bool IsShortcutFile(std::string_view fileName);

// The target of a shortcut: its stored path when its arguments are one (they begin with
// "%", as in portable mode), else the file its address names. A file that is not a
// readable link entry gives its own name back.
std::string ResolveShellLink(const std::string& fileName);

// Writes a link entry to the target. False when the file could not be written.
bool CreateShellLink(const std::string& fileName, const std::string& target,
                     const std::string& arguments, const std::string& description,
                     const std::string& workingFolder);

// The address of an internet shortcut (INI text): the rest of its first line that begins
// with "URL=", from the text when one is given, else from the file; empty when none.
std::string GetInternetShortcutURL(const std::string& fileName,
                                   std::optional<std::string_view> text = std::nullopt);
