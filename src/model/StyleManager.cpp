/*
 * Builds the built-in style set and maps style names to built-in types through one table of
 * standard names, whose index is the type. The constructor fills the set in a fixed order and then
 * identifies it. IdentifyBuiltInStyles gives any list's styles their type, the table's spelling
 * and, for headings, an outline level. EnsureNormalStyle imports the built-in "Normal" into
 * another list. Name lookups compare ASCII letters case-insensitively.
 */
#include "model/StyleManager.h"

#include "foundation/CodePages.h"
#include "model/FontManager.h"

#include <array>
#include <string>

namespace {

// Stored and display names are the same texts.
constexpr std::array<const char*, BuiltInStyleTypeCount> BuiltInNames { {
    "Normal",
    "Heading 1",
    "Heading 2",
    "Heading 3",
    "Heading 4",
    "Heading 5",
    "Heading 6",
    "Heading 7",
    "Heading 8",
    "Heading 9",
    "Index 1",
    "Index 2",
    "Index 3",
    "Index 4",
    "Index 5",
    "Index 6",
    "Index 7",
    "Index 8",
    "Index 9",
    "TOC 1",
    "TOC 2",
    "TOC 3",
    "TOC 4",
    "TOC 5",
    "TOC 6",
    "TOC 7",
    "TOC 8",
    "TOC 9",
    "Normal Indent",
    "Footnote Text",
    "Annotation Text",
    "Header",
    "Footer",
    "Index Heading",
    "Caption",
    "Table of Figures",
    "Envelope Address",
    "Envelope Return",
    "Footnote Reference",
    "Annotation Reference",
    "Line Number",
    "Page Number",
    "Endnote Reference",
    "Endnote Text",
    "Table of Authorities",
    "Macro Text",
    "TOA Heading",
    "List",
    "List 2",
    "List 3",
    "List 4",
    "List 5",
    "List Bullet",
    "List Bullet 2",
    "List Bullet 3",
    "List Bullet 4",
    "List Bullet 5",
    "List Number",
    "List Number 2",
    "List Number 3",
    "List Number 4",
    "List Number 5",
    "Title",
    "Closing",
    "Signature",
    "Default Paragraph Font",
    "Body Text",
    "Body Text Indent",
    "List Continue",
    "List Continue 2",
    "List Continue 3",
    "List Continue 4",
    "List Continue 5",
    "Message Header",
    "Subtitle",
    "Salutation",
    "Date",
    "Body Text First Indent",
    "Body Text First Indent 2",
    "Note Heading",
    "Body Text 2",
    "Body Text 3",
    "Body Text Indent 2",
    "Body Text Indent 3",
    "Block Text",
    "Hyperlink",
    "Followed Hyperlink",
    "Strong",
    "Emphasis",
    "Document Map",
    "Plain Text",
    "TOC Title",
} };

// Folds only A-Z; any other byte, including bytes of non-ASCII text, stays as it is and must match
// exactly.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths are compared first, so "Heading 1" never matches "Heading 10"; then byte by byte with
// ASCII case folded, so "heading 1" and "HEADING 1" both match.
bool SameAsciiText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// Valid only because BuildBuiltInSet adds "Normal" first, so its position in the set is 0.
constexpr int32_t NormalIndex = 0;
constexpr int32_t Itself = -2; // a next style that names the style itself

std::unique_ptr<TStyle> MakeStyle(const char* name, int32_t basedOn, int32_t nextStyle)
{
    auto style = std::make_unique<TStyle>();
    style->Name = name;
    style->BasedOn = basedOn;
    style->NextStyle = nextStyle;
    return style;
}

// Itself cannot be stored as it stands, because the style's index is known only once Add returns
// it. The flag is read before the move, and NextStyle is patched afterwards through that index.
void AddStyle(TStyleList& list, std::unique_ptr<TStyle> style)
{
    const bool nextIsItself = style->NextStyle == Itself;
    const int32_t index = list.Add(std::move(style));
    if (nextIsItself)
        list[index].NextStyle = index;
}

// Order matters: "Normal" goes first so that NormalIndex names it. Positions in this list are not
// built-in types: Header sits at index 10 here but has type 31, and IdentifyBuiltInStyles sets the
// types afterwards.
void BuildBuiltInSet(TStyleList& list)
{
    auto normal = MakeStyle("Normal", -1, Itself);
    normal->CharDiffs[TCharAttr::Font] =
        GetFontManager().FindFont("Arial", GetDefaultCharset(), false);
    normal->CharDiffs[TCharAttr::Size] = 20;
    AddStyle(list, std::move(normal));

    for (int32_t n = 1; n <= 9; ++n) {
        // Heading n takes its name from the table at index n, so its built-in type equals n;
        // Heading 3 gets outline and list level 2.
        auto heading = MakeStyle(BuiltInNames[static_cast<size_t>(n)], NormalIndex, NormalIndex);
        heading->ParDiffs[TParAttr::OutlineLevel] = n - 1;
        heading->ParDiffs[TParAttr::ListLevel] = n - 1;
        AddStyle(list, std::move(heading));
    }
    AddStyle(list, MakeStyle("Header", NormalIndex, Itself));
    AddStyle(list, MakeStyle("Footer", NormalIndex, Itself));

    auto tocTitle = MakeStyle("TOC Title", -1, -1);
    tocTitle->CharDiffs[TCharAttr::Size] = 24;
    tocTitle->CharDiffs[TCharAttr::Bold] = 1;
    tocTitle->ParDiffs[TParAttr::Alignment] = 1;
    tocTitle->ParDiffs[TParAttr::KeepWithNext] = 1;
    tocTitle->ParDiffs[TParAttr::SpaceBefore] = 120;
    AddStyle(list, std::move(tocTitle));

    for (int32_t n = 1; n <= 9; ++n) {
        auto toc = MakeStyle(("TOC " + std::to_string(n)).c_str(), -1, -1);
        // Each TOC level indents 240 more than the one before: TOC 1 gets 0 and TOC 3 gets 480.
        toc->ParDiffs[TParAttr::LeftIndent] = (n - 1) * 240;
        AddStyle(list, std::move(toc));
    }
    for (int32_t n = 1; n <= 9; ++n) {
        auto index = MakeStyle(("Index " + std::to_string(n)).c_str(), NormalIndex, Itself);
        // Index 1 gets 480 and Index 2 gets 720; every index level has the same FirstIndent of
        // -240.
        index->ParDiffs[TParAttr::LeftIndent] = (n + 1) * 240;
        index->ParDiffs[TParAttr::FirstIndent] = -240;
        index->ParDiffs[TParAttr::WidowControl] = 1;
        AddStyle(list, std::move(index));
    }

    auto indexHeading = MakeStyle("Index Heading", NormalIndex, Itself);
    indexHeading->CharDiffs[TCharAttr::Bold] = 1;
    indexHeading->ParDiffs[TParAttr::Alignment] = 1;
    indexHeading->ParDiffs[TParAttr::KeepWithNext] = 1;
    indexHeading->ParDiffs[TParAttr::SpaceBefore] = 144;
    indexHeading->ParDiffs[TParAttr::SpaceAfter] = 72;
    AddStyle(list, std::move(indexHeading));

    for (const char* noteText : { "Footnote Text", "Endnote Text" }) {
        auto text = MakeStyle(noteText, NormalIndex, Itself);
        text->CharDiffs[TCharAttr::Size] = 20;
        AddStyle(list, std::move(text));
    }
}

} // namespace

// The bounds check comes first, so -1 (the "none" type) and 92 or more give an empty view instead
// of reading past the table.
std::string_view BuiltInStyleName(int32_t type)
{
    if (type < 0 || type >= BuiltInStyleTypeCount)
        return {};
    return BuiltInNames[static_cast<size_t>(type)];
}

std::string_view BuiltInStyleDisplayName(int32_t type)
{
    return BuiltInStyleName(type);
}

// A linear scan in which the first match wins: "toc 1" yields 19, and "Heading 10" yields -1.
int32_t FindBuiltInStyleType(std::string_view name)
{
    // Display names first, then stored names: one pass while the two are the same.
    for (int32_t type = 0; type < BuiltInStyleTypeCount; ++type) {
        if (SameAsciiText(BuiltInStyleDisplayName(type), name) ||
            SameAsciiText(BuiltInStyleName(type), name))
            return type;
    }
    return -1;
}

TStyleManager::TStyleManager() : m_builtIn(std::make_unique<TStyleList>())
{
    // SuspendIdentification is still 0 here, so identification always runs on the new set.
    // BuildBuiltInSet must come first, because identification reads the names it sets.
    BuildBuiltInSet(*m_builtIn);
    IdentifyBuiltInStyles(*m_builtIn);
}

TStyleManager::~TStyleManager() = default;

void TStyleManager::IdentifyBuiltInStyles(TStyleList& list) const
{
    // While identification is suspended, the list keeps whatever types, names and display names it
    // already had.
    if (SuspendIdentification)
        return;
    for (int32_t i = 0; i < list.Count(); ++i) {
        TStyle& style = list[i];
        // Every style is identified again on each call, so a renamed style loses or gains its type
        // the next time.
        style.BuiltInType = FindBuiltInStyleType(style.Name);
        if (style.BuiltInType < 0) {
            style.DisplayName = style.Name;
            continue;
        }
        // Recognised names are respelled from the table: "heading 2" becomes "Heading 2", type 2.
        style.Name = BuiltInStyleName(style.BuiltInType);
        style.DisplayName = BuiltInStyleDisplayName(style.BuiltInType);
        // For styles that IsHeadingStyleType accepts, the outline level is derived from the type
        // and overrides any stored value. Heading 2 (type 2) gets level 1, matching what
        // BuildBuiltInSet sets.
        if (IsHeadingStyleType(style))
            style.ParDiffs[TParAttr::OutlineLevel] = style.BuiltInType - 1;
    }
}

void TStyleManager::EnsureNormalStyle(TStyleList& list) const
{
    // Goes through the list's general import: the built-in set is the source, only NormalIndex is
    // requested, and the user is not asked.
    TImportStylesInfo info;
    info.Mode = imAddMissing;
    info.Source = m_builtIn.get();
    info.Requested = { NormalIndex };
    list.Import(info, TAskUser::No);
}
