/*
 * Holds the Find and Replace window's state and the logic behind it: box texts with tabs written
 * as "^t", option and format toggles, hint texts for the format buttons, histories that merge
 * case-only duplicates, pattern compilation with refusals shown to the user, and loading or saving
 * the stored state. Most changes end with a call to the host's ArrangeControls when a host is set,
 * so the window lays itself out again from the core. With a null host the same calls change state
 * without showing anything. FindReplaceCore makes one core on first use, over the shared search
 * patterns.
 */
#include "panels/FindReplaceCore.h"

#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/LangManager.h"
#include "model/Style.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <iterator>

namespace {

// The longest selection that PrepareToShow copies into the Find box, in positions.
constexpr int32_t MostSelectedFindCharacters = 64;

// The two texts of a format hint: for the find record, for the replace record.
struct THintTexts
{
    // Index 0 holds the find record's text and index 1 the replace record's, and FormatHint
    // indexes them with replace as 0 or 1.
    const char* Unset[2];
    const char* Set[2];
};

// The Set texts are prefixes, and FormatHint appends the described format to them.
constexpr THintTexts FontHints { { "No font format specified to search for",
                                   "No font format specified to format found text with" },
                                 { "Search for ", "Format found text with " } };
constexpr THintTexts ParagraphHints { { "No paragraph format specified to search for",
                                        "No paragraph format specified to format found text with" },
                                      { "Search for ", "Format found text with " } };

// Maps a box to its text member, so callers write through one reference instead of branching.
std::u16string& BoxText(TFindReplaceCore& core, TFindReplaceBox box)
{
    return box == TFindReplaceBox::Find ? core.FindText : core.ReplaceText;
}

std::vector<std::u16string>& BoxHistory(TFindReplaceCore& core, TFindReplaceBox box)
{
    return box == TFindReplaceBox::Find ? core.FindHistory : core.ReplaceHistory;
}

// The character format of a hint: the language has a button of its own.
TCharFormat WithoutLanguage(TCharFormat format)
{
    // The Language button has a hint of its own, so the language is blanked before
    // IsFontFormatUnset is asked, and a format that sets only a language gets the "No font format"
    // hint.
    format[TCharAttr::Language] = NotSet;
    return format;
}

// The paragraph format of a hint: the style has a button of its own, and where the found
// paragraphs stand (tab table, list, table) says nothing to the user.
TParFormat WithoutPlacement(TParFormat format)
{
    // With these five attributes cleared, a paragraph format that sets only a style, list or table
    // placement still reads as unset in the hint.
    for (TParAttr attr : { TParAttr::Style, TParAttr::TabTable, TParAttr::List,
                           TParAttr::ListLevel, TParAttr::InTable })
        format[attr] = NotSet;
    return format;
}

std::string InvalidPatternMessage(const char* boxName, const std::string& refusal)
{
    // When the compiler gave a refusal, it follows after two carriage returns, so it appears as a
    // separate paragraph of the message.
    std::string text = std::string("The \"") + boxName + "\" pattern is invalid.";
    if (!refusal.empty())
        text += "\r\r" + refusal;
    return text;
}

} // namespace

TFindReplaceCore::TFindReplaceCore(TSearchPatterns& patterns) : m_patterns(patterns)
{
    // Both records start with every field NotSet and no style, so an unchecked Format box adds no
    // condition.
    ResetFindFormat(FindFormat);
    ResetFindFormat(ReplaceFormat);
}

TFindReplaceCore::~TFindReplaceCore() = default;

TFindReplaceCore& FindReplaceCore()
{
    // As a function-local static, the core is built on the first call and lives until the program
    // ends.
    static TFindReplaceCore core(SearchPatterns());
    return core;
}

void TFindReplaceCore::SetBoxText(TFindReplaceBox box, std::u16string_view text)
{
    // Text set through here has every tab converted, so a raw tab never reaches the box texts this
    // way.
    BoxText(*this, box) = ConvertTabs(text);
}

std::u16string TFindReplaceCore::ConvertTabs(std::u16string_view text)
{
    std::u16string converted;
    converted.reserve(text.size());
    // Each tab becomes the two characters "^t", so "a\tb" (3 units) becomes "a^tb" (4 units). The
    // reserve covers only the unconverted size.
    for (const char16_t c : text) {
        if (c == u'\t')
            converted += u"^t";
        else
            converted += c;
    }
    return converted;
}

void TFindReplaceCore::SetOption(TSearchOption option, bool on)
{
    // While Arranged is false the window is laying out its controls, and the check-box events this
    // fires are ignored.
    if (!Arranged)
        return;
    const uint8_t before = Options;
    // The option is a single TSearchOption bit that is set or cleared, with the result narrowed
    // back to 8 bits.
    Options = static_cast<uint8_t>(on ? (Options | option) : (Options & ~option));
    // Wildcards decide whether "Whole words" can be used.
    if (option == soWildcards && Options != before && m_host)
        m_host->ArrangeControls(false);
}

void TFindReplaceCore::SetFormatChecked(TFindReplaceBox box, bool checked)
{
    if (!Arranged)
        return;
    const bool find = box == TFindReplaceBox::Find;
    (find ? FindFormatChecked : ReplaceFormatChecked) = checked;
    // Unchecking discards that record's format, so checking the box again starts from an empty
    // format.
    if (!checked)
        ResetFindFormat(find ? FindFormat : ReplaceFormat);
    if (m_host)
        m_host->ArrangeControls(false);
}

void TFindReplaceCore::ToggleExpanded()
{
    // Only collapsing clears state. ArrangeControls(true) then resizes the window to its collapsed
    // or expanded size.
    Expanded = !Expanded;
    if (!Expanded) {
        // Hidden format conditions would go on acting on searches the user cannot see.
        FindFormatChecked = false;
        ReplaceFormatChecked = false;
        ResetFindFormat(FindFormat);
        ResetFindFormat(ReplaceFormat);
    }
    if (m_host)
        m_host->ArrangeControls(true);
}

bool TFindReplaceCore::WholeWordsShownChecked() const
{
    // Wildcards hide the check mark without clearing the soWholeWords bit, so turning wildcards
    // off shows the user's earlier choice again.
    return (Options & soWholeWords) && !(Options & soWildcards);
}

bool TFindReplaceCore::WholeWordsEnabled() const
{
    return !(Options & soWildcards);
}

std::string TFindReplaceCore::FormatHint(TFindReplaceBox box, TFormatButton button) const
{
    // Used both as a bool (which record) and as the index into the hint tables.
    const size_t replace = box == TFindReplaceBox::Replace ? 1 : 0;
    const TFindFormat& format = replace ? ReplaceFormat : FindFormat;
    switch (button) {
    case TFormatButton::Font: {
        const TCharFormat described = WithoutLanguage(format.Char);
        if (IsFontFormatUnset(described))
            return FontHints.Unset[replace];
        return FontHints.Set[replace] +
               DescribeFormat(described, UnsetParFormat(), ", ", 0, nullptr);
    }
    case TFormatButton::Paragraph: {
        const TParFormat described = WithoutPlacement(format.Par);
        if (IsParaFormatUnset(described))
            return ParagraphHints.Unset[replace];
        return ParagraphHints.Set[replace] +
               DescribeFormat(UnsetCharFormat(), described, ", ", 0, nullptr);
    }
    case TFormatButton::Style: {
        if (format.StyleName.empty())
            return replace ? "No style specified to apply to found text"
                           : "No style specified to search for";
        // The stored name goes through StyleNameToUtf8 before it is quoted in the hint.
        const std::string name = StyleNameToUtf8(format.StyleName);
        return replace ? "Apply \"" + name + "\" style to found text"
                       : "Search for \"" + name + "\" style";
    }
    case TFormatButton::Language: {
        // NotSet means no language condition. Any other value is looked up for its display name.
        const int32_t language = format.Char[TCharAttr::Language];
        if (language == NotSet)
            return replace ? "No language specified to mark found text with"
                           : "No language specified to search for";
        const std::string name = GetLangManager().GetLanguageName(language);
        return replace ? "Mark found text with the \"" + name + "\" language"
                       : "Search for text marked with the \"" + name + "\" language";
    }
    }
    // Reached only for a button value outside the four enumerators.
    return {};
}

// The typed spelling wins: with "Exact match" off an entry that differs only in case is
// the same entry, but it takes the spelling just used, so that picking it from the list
// gives back what the user typed (a replacement is never case-blind).
void TFindReplaceCore::AddToHistory(TFindReplaceBox box, std::u16string_view text)
{
    // An empty text is not recorded and leaves the box text unchanged.
    if (text.empty())
        return;
    std::vector<std::u16string>& history = BoxHistory(*this, box);
    const bool exact = (Options & soExactMatch) != 0;
    const auto same = [&](const std::u16string& entry) {
        // With Exact match on, only identical text counts as the same entry; with it off,
        // SameTextLocale decides, so typing "Word" replaces an existing "word".
        return exact ? entry == text : SameTextLocale(entry, text);
    };
    const auto found = std::find_if(history.begin(), history.end(), same);
    // A matching entry is removed and put back at the top, so the list does not grow, and only a
    // new entry can push the oldest out.
    if (found != history.end()) {
        history.erase(found);
    } else if (!GetProcessFlags().StartingUp) {
        // The limit is DocsToKeep, but at least 1. With a limit of 5 and 5 entries held, the list
        // is cut to 4 before the new one goes on top; with DocsToKeep at 0 the list is emptied
        // first.
        const auto keep = static_cast<size_t>(std::max(1, GetOptions().General.DocsToKeep));
        if (history.size() >= keep)
            history.resize(keep - 1);
    }
    history.insert(history.begin(), std::u16string(text));
    // The box shows the entry now on top, which carries the spelling just given.
    BoxText(*this, box) = history.front();
    if (m_host)
        m_host->ArrangeControls(false);
}

bool TFindReplaceCore::CompileFindPattern(bool silent)
{
    // Each refusal brings the window up with the Find box focused when a host exists, and silent
    // only suppresses the message box. It returns false so callers can return its result directly.
    const auto refuse = [&](const std::string& message) {
        if (m_host) {
            m_host->ArrangeControls(false);
            m_host->ShowWithFocus(TFindReplaceBox::Find);
        }
        if (!silent)
            ShowInformation(message);
        return false;
    };
    // A search needs text, or a checked Format with something set. The message follows what the
    // user can see: a collapsed window has no format controls, an unchecked Format points to its
    // check box, otherwise to the format buttons.
    if (FindText.empty() && (!FindFormatChecked || IsFindFormatEmpty(FindFormat))) {
        if (!Expanded)
            return refuse("Please specify text to find.");
        if (!FindFormatChecked)
            return refuse("Please either specify text to find, or check \"Format\" below the "
                          "\"Find\" box and specify a format pattern to search for.");
        return refuse("Please either specify text to find, or use the buttons below the "
                      "\"Find\" box to specify a format pattern to search for.");
    }
    // Whole words is passed as shown, so with wildcards on it is off whatever the stored bit says.
    const TCompileResult result = m_patterns.CompileFind(
        FindText, (Options & soWildcards) != 0, WholeWordsShownChecked(), FindFormat);
    if (!result.Ok)
        return refuse(InvalidPatternMessage("Find what", result.Refusal));
    return true;
}

bool TFindReplaceCore::CompileReplacePattern()
{
    const TCompileResult result = m_patterns.CompileReplace(ReplaceText, (Options & soWildcards) != 0);
    if (result.Ok)
        return true;
    // The Replace box shows on the Replace tab only.
    ActiveTab = 1;
    // ShowWithFocus opens the core's active tab, which was switched just before this so the
    // focused box is visible.
    if (m_host) {
        m_host->ArrangeControls(false);
        m_host->ShowWithFocus(TFindReplaceBox::Replace);
    }
    // Unlike the Find refusal, this message is always shown.
    ShowInformation(InvalidPatternMessage("Replace with", result.Refusal));
    return false;
}

void TFindReplaceCore::PrepareToShow(TDoc* doc, int32_t tab)
{
    // Any tab other than 1 opens Find.
    ActiveTab = static_cast<uint8_t>(tab == 1 ? 1 : 0);
    // Without a document, or with FindWordAtCursor off, the Find box keeps its text.
    if (!doc || !(GetOptions().Edit.Flags & TEditOptions::efFindWordAtCursor))
        return;
    if (doc->HasSelection()) {
        const TCompoundFragment& selection = *doc->Selection;
        // Only a single range within one paragraph, 1 to 64 positions long, is copied. A
        // 70-position selection, or one spanning two paragraphs, leaves the box unchanged.
        if (selection.Count() != 1)
            return;
        const TTextRange range = selection.Item(0);
        const int32_t length = range.End.Offset - range.Start.Offset;
        if (range.Start.Paragraph != range.End.Paragraph || length <= 0 ||
            length > MostSelectedFindCharacters)
            return;
        FindText = doc->GetRangeFullTextW(range, TDoc::stFindEscapes | TDoc::stBlanks);
        return;
    }
    // With no selection the word at the caret is used, and an empty span leaves the Find box
    // alone.
    const TTextSpan word = doc->WordAt(doc->Caret);
    if (word.Length > 0)
        FindText = doc->GetSpanTextW(word, TDoc::stFindEscapes | TDoc::stBlanks);
}

void TFindReplaceCore::LoadSettings(const TSavedWindowState::TFindReplace& saved)
{
    // Any nonzero stored size means the window was expanded.
    Expanded = saved.Size != 0;
    // Loaded before the histories because AddToHistory reads the Exact match bit to decide which
    // stored entries are duplicates.
    Options = saved.TextFlags;
    FindHistory.clear();
    ReplaceHistory.clear();
    // The window is arranged once, at the end.
    TFindReplaceHost* const host = m_host;
    // Without the host detached, AddToHistory would arrange the controls once for every entry.
    m_host = nullptr;
    // Oldest first, each to the top: the list ends up in its stored order.
    for (auto entry = saved.FindHistory.rbegin(); entry != saved.FindHistory.rend(); ++entry)
        AddToHistory(TFindReplaceBox::Find, *entry);
    // Replace entries follow the same oldest-first order as the Find entries.
    for (auto entry = saved.ReplaceHistory.rbegin(); entry != saved.ReplaceHistory.rend(); ++entry)
        AddToHistory(TFindReplaceBox::Replace, *entry);
    // AddToHistory wrote each entry into its box, so both boxes are cleared and the window opens
    // with them empty.
    FindText.clear();
    ReplaceText.clear();
    m_host = host;
    if (m_host)
        m_host->ArrangeControls(false);
}

void TFindReplaceCore::SaveSettings(TSavedWindowState::TFindReplace& saved) const
{
    // Only expanded or collapsed is stored, as 1 or 0, and LoadSettings reads any nonzero value as
    // expanded.
    saved.Size = Expanded ? 1 : 0;
    saved.TextFlags = Options;
    // The histories are stored whole, most recent first, which is the order LoadSettings rebuilds.
    saved.FindHistory = FindHistory;
    saved.ReplaceHistory = ReplaceHistory;
}
