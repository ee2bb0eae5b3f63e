/*
 * Validates names typed into the bookmark and clip prompts, showing a message for most rejections
 * before returning false. Bookmark names are 8-bit text in the default code page: they are checked
 * byte by byte, then looked up in the command-target document. An existing bookmark of that name
 * gets highlighted. Clip names arrive as UTF-8 and are checked as UTF-16 for length and forbidden
 * characters. They are then compared, with the selected clip's extension added, against the files
 * of the current clip folder.
 */
#include "commands/NameChecks.h"

#include "commands/PanelServices.h"
#include "commands/ReservedBookmarkNames.h"
#include "documents/CommandTarget.h"
#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <string_view>

namespace {

// The characters file names of documents may not have, the typographic quotes included,
// which are looked up by their code-page 1252 codes.
bool IsForbiddenInClipNames(char16_t c)
{
    // ASCII is tested directly. Other characters count only if code page 1252 turns them into one
    // byte at or above 0x80, and that byte is one the file-name test rejects.
    if (c < 0x80)
        return IsFileNameInvalidChar(static_cast<uint8_t>(c));
    const std::string ansi = WideToAnsi(std::u16string_view(&c, 1), 1252);
    return ansi.size() == 1 && static_cast<uint8_t>(ansi[0]) >= 0x80 &&
           IsFileNameInvalidChar(static_cast<uint8_t>(ansi[0]));
}

std::string AnsiToUtf8(std::string_view text)
{
    return WideToUtf8(AnsiToWide(text, GetDefaultCodePage()));
}

// The highlight of the bookmark the name clashed with is shown again.
void HighlightBookmark(TDoc& doc, TField* bookmark)
{
    doc.HighlightedBookmark = bookmark;
    // A negative count is turned back into its non-negative complement, so -3 becomes 2; a count
    // already at zero or above is left as it is.
    if (doc.BookmarkHighlightCount < 0)
        doc.BookmarkHighlightCount = ~doc.BookmarkHighlightCount;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

std::string ExtensionOf(std::string_view fileName)
{
    const size_t dot = fileName.rfind('.');
    // A dot followed later by a '/' belongs to a folder name, so "a.b/c" has no extension;
    // "clip.png" gives ".png", dot included.
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos)
        return {};
    return std::string(fileName.substr(dot));
}

} // namespace

bool CheckBookmarkName(const std::string& name)
{
    if (name.empty()) {
        ShowInformation("Please specify a name for the bookmark.");
        return false;
    }
    if (IsReservedBookmarkName(name))
        return false;
    std::string tested = name;
    // Spaces count as underscores for both the character test and the duplicate lookup, so "my
    // mark" is checked and searched as "my_mark".
    std::replace(tested.begin(), tested.end(), ' ', '_');
    for (const char ch : tested) {
        const auto c = static_cast<uint8_t>(ch);
        if (c == '_')
            continue;
        if (IsInCharClass(c, TCharClass::WordSeparators) || IsQuotationMark(c)) {
            ShowWarning(FormatMessageText(
                "Sorry but bookmark names cannot contain the following character:\r\r%s",
                { AnsiToUtf8(std::string_view(&ch, 1)) }));
            return false;
        }
    }
    // The name is non-empty here, so front() is valid; digits are tested after the space
    // replacement.
    if (tested.front() >= '0' && tested.front() <= '9') {
        ShowWarning("Sorry but bookmark names must begin with a letter.");
        return false;
    }
    TDoc* doc = GetCommandTargetDocument();
    // Without a command-target document there is nothing to clash with, so the name passes.
    if (!doc)
        return true;
    // The field list is refreshed first so FindBookmark sees the document's current bookmarks.
    doc->UpdateFieldList();
    TField* existing = doc->FindBookmark(AnsiToWide(tested, GetDefaultCodePage()));
    if (!existing)
        return true;
    HighlightBookmark(*doc, existing);
    ShowWarning(FormatMessageText("Bookmark \"%s\" already exists. Please choose another name.",
                                  { AnsiToUtf8(tested) }));
    return false;
}

bool CheckClipName(const std::string& name)
{
    if (name.empty()) {
        ShowInformation("Please specify a non-blank clip name.");
        return false;
    }
    const std::u16string wide = Utf8ToWide(name);
    size_t characters = 0;
    // Low surrogates are skipped, so a character outside the Basic Multilingual Plane counts once;
    // at most 128 characters pass.
    for (const char16_t unit : wide)
        if (unit < 0xDC00 || unit > 0xDFFF)
            ++characters;
    if (characters >= 129) {
        ShowWarning("The clip name is too long.");
        return false;
    }
    const auto invalid = std::find_if(wide.begin(), wide.end(), IsForbiddenInClipNames);
    if (invalid != wide.end()) {
        ShowWarning(FormatMessageText("The clip name contains invalid character: \"%s\"",
                                      { WideToUtf8(std::u16string(1, *invalid)) }));
        return false;
    }
    const TPanelServices& panels = GetPanelServices();
    const std::string selected = panels.SelectedClipFileName();
    const std::string fileName = name + ExtensionOf(selected);
    const std::vector<std::string> files = panels.ClipFolderFileNames();
    // The selected clip's own file is skipped, so keeping its name passes.
    const bool taken = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
        return file != selected && SameTextLocale(file, fileName);
    });
    if (taken) {
        ShowWarning(FormatMessageText("A clip with same name (\"%s\") is already present in the "
                                      "current clip folder. Please choose a different name.",
                                      { name }));
        return false;
    }
    return true;
}
