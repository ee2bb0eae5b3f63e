/*
 * Holds the Field dialog's logic apart from its widgets: lookups in the kind table, and a model
 * that gathers the document's styles, bookmarks, notes and date/time formats. The model also
 * converts between field instructions and a TFieldChoice. LoadFields reads existing instructions
 * into a choice: FindKind picks the table row, then each of the row's flags reads its own switch.
 * BuildInstructions goes the other way and rebuilds each instruction from pieces in a fixed order,
 * ending with MERGEFORMAT. Positions in the choice index the model's vectors, with -1 for no
 * selection. NoteReferenceBookmark may insert a bookmark into the document.
 */
#include "dialogs/FieldDialogCore.h"

#include "commands/FieldCommandGroups.h"
#include "commands/InsertCommandSteps.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/DateFormatting.h"
#include "foundation/Options.h"
#include "foundation/TextHelpers.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/Notes.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "panels/PanelRules.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <string>

namespace {

// The built-in type of "Heading 1", the style a new style reference starts on.
constexpr int32_t Heading1Type = 1;
constexpr std::u16string_view MergeFormat = u"\\* MERGEFORMAT";
constexpr std::u16string_view Ellipsis = u"...";

const TFieldKindRow& Row(int32_t kind)
{
    // Clamps out-of-range kinds to the first or last row, e.g. -3 gives row 0, so FieldKinds is
    // never indexed outside its bounds.
    return FieldKinds[static_cast<size_t>(std::clamp(kind, 0, FieldKindCount - 1))];
}

std::u16string Wide(std::string_view text)
{
    // Converts narrow text through the default code page.
    return AnsiToWide(text, GetDefaultCodePage());
}

std::u16string Quoted(std::u16string_view text)
{
    // Escapes the argument, then wraps it in double quotes.
    return u"\"" + EscapeFieldArgument(text) + u"\"";
}

bool HasToken(std::u16string_view instruction, std::u16string_view token)
{
    const std::vector<std::u16string> tokens = SplitFieldInstruction(instruction);
    // A token must equal the marker exactly; a longer token that contains it does not count.
    return std::ranges::find(tokens, token) != tokens.end();
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return CompareTextLocale(a, b, TLetterCase::Ignore) == 0;
}

// The first argument after the keyword that is no switch or switch argument.
std::u16string FirstArgument(std::u16string_view instruction)
{
    const std::vector<std::u16string> tokens = SplitFieldInstruction(instruction);
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Example: the tokens \l, \*, Upper, Heading give Heading. \l is skipped, and \* takes
        // Upper with it. With no such token the result is empty.
        if (tokens[i].starts_with(u'\\')) {
            // \* and \@ take the next token as theirs.
            if (tokens[i] == u"\\*" || tokens[i] == u"\\@")
                ++i;
            continue;
        }
        return tokens[i];
    }
    return {};
}

std::u16string NoteRefBookmark(std::u16string_view instruction)
{
    // The instruction goes through UTF-8 because ParseNoteRefInstruction takes narrow text.
    return Utf8ToWide(ParseNoteRefInstruction(WideToUtf8(instruction)).Bookmark);
}

std::u16string PageRefBookmark(std::u16string_view instruction)
{
    return Wide(ParsePageRefInstruction(instruction).Bookmark);
}

// The position of the name in the list, compared without regard to case; -1 when absent.
int32_t FindName(const std::vector<std::u16string>& names, std::u16string_view name)
{
    // An empty name never matches, not even an empty entry.
    if (name.empty())
        return -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameIgnoringCase(names[i], name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The value every instruction gives, or nothing when two differ.
template <typename TValueOf>
std::optional<std::u16string> CommonValue(const std::vector<std::u16string>& instructions,
                                          TValueOf valueOf)
{
    // No instructions give nothing rather than an empty value. Example: bookmarks "A", "A", "B"
    // give nothing; three "A"s give "A".
    if (instructions.empty())
        return std::nullopt;
    const std::u16string first = valueOf(instructions.front());
    for (size_t i = 1; i < instructions.size(); ++i) {
        if (valueOf(instructions[i]) != first)
            return std::nullopt;
    }
    return first;
}

int32_t PositionOfIndex(const std::vector<TDateTimeFormatItem>& formats, int32_t index)
{
    // Maps a format's stored index to its position in the list.
    const auto found = std::ranges::find(formats, index, &TDateTimeFormatItem::Index);
    return found == formats.end() ? -1 : static_cast<int32_t>(found - formats.begin());
}

// The language's entry in the options without adding one: a missing one has the defaults.
TLangDateTimeFormatInfo LanguageFormats(int32_t language)
{
    TDateTimeFormatInfo& store = GetOptions().DateTimeFormats;
    // Searches from the end, so the last entry for the language wins; the options are only read.
    for (auto entry = store.Entries.rbegin(); entry != store.Entries.rend(); ++entry) {
        if (entry->LangId == language)
            return *entry;
    }
    return TLangDateTimeFormatInfo(language, -1, -1, -1, {}, store.UserLangId());
}

std::u16string CaseWord(int32_t item)
{
    // Item 0 of the case list means no case, so item n names CaseFormatWords[n-1]; callers pass
    // only 1 up to the word count.
    return std::u16string(CaseFormatWords[static_cast<size_t>(item - 1)]);
}

// What the note's first paragraph says after its number mark.
std::u16string NoteText(TDoc& doc, TField& container)
{
    // Starts at the container's start and, when a note-number field lies in that paragraph, moves
    // past its end; the text is the rest of that paragraph.
    const TTextRange range = doc.GetFieldRange(&container);
    TTextPosition start = range.Start;
    for (TField* field : doc.FieldList) {
        if (field->Kind == fkNoteNumber && field->Range.Start.Paragraph == start.Paragraph) {
            start = field->Range.End;
            break;
        }
    }
    const int32_t length = doc.Par(start.Paragraph)->Length();
    // Empty when nothing follows the mark.
    if (start.Offset >= length)
        return {};
    // The range runs to offset length - 1, the paragraph's last offset.
    const TTextRange rest { start, { start.Paragraph, length - 1 } };
    return doc.GetRangeHeadTextW(rest, TDoc::stBlanks);
}

// Whether any bookmark, hidden ones too, has the name (case ignored).
bool BookmarkNameUsed(TDoc& doc, std::u16string_view name)
{
    // Refreshes FieldList before scanning it.
    doc.UpdateFieldList();
    return std::ranges::any_of(doc.FieldList, [name](const TField* field) {
        return field->Kind == fkBookmark && SameIgnoringCase(field->Instruction, name);
    });
}

// The bookmark that covers exactly the reference mark, or nullptr.
TField* BookmarkOnReference(TDoc& doc, const TField& reference)
{
    // Both ends must match; a bookmark that only overlaps the mark is not reused.
    doc.UpdateFieldList();
    for (TField* field : doc.FieldList) {
        if (field->Kind == fkBookmark &&
            ComparePositions(field->Range.Start, reference.Range.Start) == 0 &&
            ComparePositions(field->Range.End, reference.Range.End) == 0)
            return field;
    }
    return nullptr;
}

} // namespace

std::string FieldKindDescription(int32_t kind)
{
    // Adds a closing period to the table's description.
    return std::string(Row(kind).Description) + ".";
}

bool OffersDefaultNumbering(int32_t kind)
{
    const uint8_t code = Row(kind).Code;
    // Only page and page-reference kinds offer the field's own numbering.
    return code == FieldCodePage || code == FieldCodePageRef;
}

TFieldKindControls FieldKindControls(int32_t kind)
{
    const TFieldKindRow& row = Row(kind);
    TFieldKindControls controls;
    // Case is shown unless the row opts out; the other controls are shown only when the row opts
    // in. The page-reference boxes and the note panel follow the row's code.
    controls.Case = (row.Flags & kfNoCase) == 0;
    controls.Number = (row.Flags & kfNumber) != 0;
    controls.Date = (row.Flags & kfDate) != 0;
    controls.Time = (row.Flags & kfTime) != 0;
    controls.Style = (row.Flags & kfStyle) != 0;
    controls.SearchFrom = (row.Flags & kfSearchFrom) != 0;
    controls.Bookmark = (row.Flags & kfBookmark) != 0;
    controls.PageRefBoxes = row.Code == FieldCodePageRef;
    controls.NotePanel = row.Code == FieldCodeNoteRef;
    return controls;
}

int32_t& RememberedFieldKind()
{
    // Kept for the whole run; it starts at kind 0 and is set on each OK.
    static int32_t kind = 0;
    return kind;
}

std::u16string NoteLabel(std::u16string_view text, std::u16string_view customMark, int32_t page)
{
    // The label is the custom mark in brackets, then the text, trimmed and cut to NoteLabelLength
    // on whole characters with "..." when cut. Example: mark "*", text "Source" and page 3 give
    // "[*]Source (page 3)".
    std::u16string label;
    if (!customMark.empty())
        label = u"[" + std::u16string(customMark) + u"]";
    label += text;
    label = TrimBlanks(label);
    const std::u16string_view cut = CutOnWholeCharacters(label, NoteLabelLength);
    if (cut.size() < label.size())
        label = std::u16string(cut) + std::u16string(Ellipsis);
    // Page 0 or below, as in draft view, adds no page.
    if (page >= 1)
        label += u" (page " + Wide(std::to_string(page)) + u")";
    return label;
}

// --- The model ----------------------------------------------------------------------------

TFieldDialogModel::TFieldDialogModel(TDoc& doc, TDateTime now)
    : m_doc(doc), m_now(now), m_language(doc.GetTypingLanguage())
{
    // Reads the typing language's formats without adding an entry to the options.
    const TLangDateTimeFormatInfo formats = LanguageFormats(m_language);
    m_dateFormats = formats.FormatList(dtkDates, false, now);
    m_timeFormats = formats.FormatList(dtkTimes, false, now);
    // Positions of the language's default formats in the lists, -1 when a list lacks them.
    m_defaultDate = PositionOfIndex(m_dateFormats, formats.DateIndex);
    m_defaultTime = PositionOfIndex(m_timeFormats, formats.TimeIndex);

    std::vector<TStyleName> styles = doc.Styles->GetDisplayNames();
    // Styles are sorted by locale, ignoring case. m_headingStyle becomes Heading 1's position
    // after sorting, and is left unchanged when no listed style is Heading 1.
    std::ranges::sort(styles, [](const TStyleName& a, const TStyleName& b) {
        return CompareTextLocale(StyleNameToWide(a.Name), StyleNameToWide(b.Name),
                                 TLetterCase::Ignore) < 0;
    });
    const int32_t heading = doc.Styles->IndexOfType(Heading1Type);
    for (const TStyleName& style : styles) {
        if (style.Index == heading)
            m_headingStyle = static_cast<int32_t>(m_styleNames.size());
        m_styleNames.push_back(StyleNameToWide(style.Name));
    }

    doc.UpdateFieldList();
    // Bookmark names keep the document's sorted order, read after the field list is refreshed.
    for (const TBookmarkName& bookmark : doc.SortedBookmarkNames)
        m_bookmarkNames.push_back(Wide(bookmark.Name));
    m_relativePositionAllowed = doc.EditedHeaderFooter == nullptr;
    LoadNotes();
}

void TFieldDialogModel::LoadNotes()
{
    // Pages are counted only outside draft view; page 0 adds no page to the label.
    const bool pageLayout = !m_doc.IsDraftView();
    std::vector<TField*> references;
    for (TField* field : m_doc.FieldList) {
        // Only note references that have a note container are listed.
        if (field->Kind == fkNoteReference && field->NoteContainer)
            references.push_back(field);
    }
    for (TField* reference : references) {
        std::u16string mark;
        // Auto-numbered references show no custom mark; the others use their mark text.
        if ((reference->Flags & TField::ffAutoNumbered) == 0)
            mark = m_doc.GetRangeHeadTextW(reference->Range, TDoc::stBlanks);
        const int32_t page =
            pageLayout ? m_doc.PageOfParagraph(reference->Range.Start.Paragraph) + 1 : 0;
        TNoteListEntry entry { NoteLabel(NoteText(m_doc, *reference->NoteContainer), mark, page),
                               reference };
        (reference->NoteContainer->Endnote ? m_endnotes : m_footnotes).push_back(std::move(entry));
    }
}

std::vector<std::u16string> TFieldDialogModel::DateSamples(int32_t kind) const
{
    TDateTime date = 0;
    // The create, save and print kinds use the document's own time; any other kind, or a time of
    // 0, uses the model's now.
    switch (Row(kind).Code) {
    case ftCreateDate:
        date = m_doc.CreationTime;
        break;
    case ftSaveDate:
        date = m_doc.ModificationTime;
        break;
    case ftPrintDate:
        date = m_doc.PrintTime;
        break;
    default:
        break;
    }
    if (date == 0)
        date = m_now;
    std::vector<std::u16string> samples;
    for (const TDateTimeFormatItem& item : m_dateFormats)
        samples.push_back(FormatDateTimeForLanguage(item.Format, m_language, date));
    return samples;
}

std::vector<std::u16string> TFieldDialogModel::TimeSamples() const
{
    std::vector<std::u16string> samples;
    for (const TDateTimeFormatItem& item : m_timeFormats)
        samples.push_back(FormatDateTimeForLanguage(item.Format, m_language, m_now));
    return samples;
}

TFieldChoice TFieldDialogModel::InitialChoice() const
{
    TFieldChoice choice;
    // The defaults are the language's formats, Heading 1 and the first bookmark if any; the
    // remembered kind goes through SelectKind so the number item fits it.
    choice.DateFormat = m_defaultDate;
    choice.TimeFormat = m_defaultTime;
    choice.Style = m_headingStyle;
    choice.Bookmark = m_bookmarkNames.empty() ? -1 : 0;
    SelectKind(choice, RememberedFieldKind());
    return choice;
}

void TFieldDialogModel::SelectKind(TFieldChoice& choice, int32_t kind) const
{
    // Page kinds get the default numbering item unless the user picked one. Other kinds drop the
    // default numbering item or no selection and fall back to item 0.
    choice.Kind = std::clamp(kind, 0, FieldKindCount - 1);
    if (OffersDefaultNumbering(choice.Kind)) {
        if (!choice.NumberPicked)
            choice.NumberItem = DefaultNumberingItem;
    } else if (choice.NumberItem == DefaultNumberingItem || choice.NumberItem < 0) {
        choice.NumberItem = 0;
    }
}

int32_t TFieldDialogModel::StyleOf(std::u16string_view instruction) const
{
    const TStyleRefParts parts = ParseStyleRefInstruction(*m_doc.Styles, instruction);
    // -1 when no style resolves; otherwise the position of its display name, or of its name when
    // the display name is empty.
    if (parts.StyleIndex < 0)
        return -1;
    const TStyle& style = (*m_doc.Styles)[parts.StyleIndex];
    return FindName(m_styleNames,
                    StyleNameToWide(style.DisplayName.empty() ? style.Name : style.DisplayName));
}

int32_t TFieldDialogModel::FindKind(int32_t code, const std::vector<std::u16string>& instructions,
                                    std::optional<int32_t>& commonStyle) const
{
    const std::u16string first = instructions.empty() ? std::u16string() : instructions.front();
    // The style references are compared from the last backwards; the "\n" that tells
    // their two kinds apart is read from the last one compared.
    size_t examined = 0;
    // Style references: the loop runs from the last instruction down to index 1 and stops at the
    // first one with a different style. Examples: four matching instructions end with examined =
    // 1; a difference at index 3 leaves 3; one instruction leaves 0. commonStyle is the first's
    // position only when all match.
    if (code == FieldCodeStyleRef) {
        const auto styleName = [this](std::u16string_view instruction) {
            return ParseStyleRefInstruction(*m_doc.Styles, instruction).StyleName;
        };
        const std::string firstStyle = styleName(first);
        bool same = true;
        for (size_t i = instructions.size(); i-- > 1;) {
            examined = i;
            if (styleName(instructions[i]) != firstStyle) {
                same = false;
                break;
            }
        }
        commonStyle = same ? std::optional<int32_t>(StyleOf(first)) : std::nullopt;
    }
    // Rows with another code are skipped. A code without a marker takes its first row. Otherwise
    // the row is chosen whose switch presence equals the marker's presence, e.g. a file name with
    // \p gives the row that has a switch.
    for (int32_t kind = 0; kind < FieldKindCount; ++kind) {
        const TFieldKindRow& row = Row(kind);
        if (row.Code != code)
            continue;
        std::u16string_view marker;
        std::u16string_view tested = first;
        if (code == FieldCodeFileName)
            marker = u"\\p";
        else if (code == FieldCodeFileSize)
            marker = u"\\k";
        else if (code == FieldCodeStyleRef) {
            marker = u"\\n";
            if (examined < instructions.size())
                tested = instructions[examined];
        }
        if (marker.empty() || HasToken(tested, marker) == !row.Switch.empty())
            return kind;
    }
    // -1 when no row has the code.
    return -1;
}

int32_t TFieldDialogModel::FindPicture(const std::vector<TDateTimeFormatItem>& formats,
                                       std::u16string_view picture) const
{
    if (picture.empty())
        return -1;
    // A picture may be stored raw or expanded for the user's default locale; either form matches.
    const TLocaleDateTimeFormats user = GetLocaleDateTimeFormats(GetUserDefaultLangId());
    for (size_t i = 0; i < formats.size(); ++i) {
        // Written pictures are expanded: either form names the format.
        if (formats[i].Format == picture ||
            ExpandDateTimeFormat(formats[i].Format, user) == picture)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TFieldDialogModel::LoadFields(TFieldChoice& choice, int32_t code,
                                   const std::vector<std::u16string>& instructions) const
{
    std::optional<int32_t> commonStyle;
    const int32_t found = FindKind(code, instructions, commonStyle);
    // An unknown kind keeps the choice's current kind.
    SelectKind(choice, found >= 0 ? found : choice.Kind);
    const TFieldKindRow& row = Row(choice.Kind);
    const std::u16string first = instructions.empty() ? std::u16string() : instructions.front();

    if (row.Code == FieldCodeStyleRef) {
        // -1 when the style references name different styles.
        choice.Style = commonStyle.value_or(-1);
        choice.FromBottom = ParseStyleRefInstruction(*m_doc.Styles, first).FromBottom;
    }
    if (row.Code == FieldCodePageRef) {
        const TReferenceParts parts = ParsePageRefInstruction(first);
        choice.Hyperlink = parts.Hyperlink;
        choice.RelativePosition = parts.Relative;
        const std::optional<std::u16string> bookmark = CommonValue(instructions, PageRefBookmark);
        // A bookmark is selected only when every page reference names the same one and the list
        // holds it.
        choice.Bookmark = bookmark ? FindName(m_bookmarkNames, *bookmark) : -1;
    }
    if (row.Code == FieldCodeNoteRef) {
        const TReferenceParts parts = ParseNoteRefInstruction(WideToUtf8(first));
        choice.NoteFormatted = parts.NoteFormat;
        choice.NoteHyperlink = parts.Hyperlink;
        // Both note positions are cleared; ChooseNote sets one only when all references share a
        // bookmark and its target is listed.
        choice.Footnote = -1;
        choice.EndnoteItem = -1;
        if (CommonValue(instructions, NoteRefBookmark)) {
            // A probe field holding the first instruction finds the target note reference.
            TField probe;
            probe.Instruction = first;
            ChooseNote(choice, FindNoteRefTarget(probe, m_doc));
        }
    }
    if (row.Flags & kfDate)
        choice.DateFormat = FindPicture(m_dateFormats, FieldDatePicture(first));
    if (row.Flags & kfTime)
        choice.TimeFormat = FindPicture(m_timeFormats, FieldDatePicture(first));
    if (row.Flags & kfNumber) {
        const std::vector<std::u16string> arguments = FieldFormatSwitchArguments(first);
        const int32_t style = FieldNumberStyleSwitch(first, 0);
        // Number styles 1 to 4 select that item directly. Otherwise the first number word selects
        // item 0, and failing that the kind's default applies.
        if (style >= 1 && style <= 4)
            choice.NumberItem = style;
        else if (std::ranges::find(arguments, NumberFormatWords[0]) != arguments.end())
            choice.NumberItem = 0;
        else
            choice.NumberItem = OffersDefaultNumbering(choice.Kind) ? DefaultNumberingItem : 0;
    }
    if ((row.Flags & kfNoCase) == 0) {
        const std::vector<std::u16string> arguments = FieldFormatSwitchArguments(first);
        // Item 0 when no case word appears; otherwise the first word in CaseFormatWords' order
        // that is found, as its position plus 1.
        choice.CaseItem = 0;
        for (size_t i = 0; i < CaseFormatWords.size(); ++i) {
            if (std::ranges::find(arguments, CaseFormatWords[i]) != arguments.end()) {
                choice.CaseItem = static_cast<int32_t>(i) + 1;
                break;
            }
        }
    }
}

void TFieldDialogModel::ChooseNote(TFieldChoice& choice, const TField* reference) const
{
    const auto position = [reference](const std::vector<TNoteListEntry>& notes) {
        const auto it = std::ranges::find(notes, reference, &TNoteListEntry::Reference);
        return it == notes.end() ? -1 : static_cast<int32_t>(it - notes.begin());
    };
    // A missing reference leaves the choice as it was.
    if (!reference)
        return;
    // The footnotes are searched first.
    choice.Footnote = position(m_footnotes);
    if (choice.Footnote >= 0) {
        choice.Endnote = false;
        return;
    }
    // When the note is in neither list, the Endnote flag keeps its value.
    choice.EndnoteItem = position(m_endnotes);
    if (choice.EndnoteItem >= 0)
        choice.Endnote = true;
}

bool TFieldDialogModel::CanConfirm(const TFieldChoice& choice, size_t instructionCount) const
{
    const TFieldKindRow& row = Row(choice.Kind);
    // Bookmark kinds need at least one bookmark. A note reference for one field needs a chosen
    // note; with several fields each may keep its own target.
    if ((row.Flags & kfBookmark) && m_bookmarkNames.empty())
        return false;
    if (row.Code == FieldCodeNoteRef && instructionCount <= 1)
        return ChosenNote(choice) != nullptr;
    return true;
}

TField* TFieldDialogModel::ChosenNote(const TFieldChoice& choice) const
{
    const std::vector<TNoteListEntry>& notes = choice.Endnote ? m_endnotes : m_footnotes;
    const int32_t position = choice.Endnote ? choice.EndnoteItem : choice.Footnote;
    // Out-of-range or -1 positions give no note.
    if (position < 0 || position >= static_cast<int32_t>(notes.size()))
        return nullptr;
    return notes[static_cast<size_t>(position)].Reference;
}

std::vector<std::u16string>
TFieldDialogModel::BuildInstructions(const TFieldChoice& choice,
                                     const std::vector<std::u16string>& instructions,
                                     std::u16string_view noteBookmark) const
{
    std::vector<std::u16string> built;
    for (const std::u16string& instruction : instructions) {
        // Pieces are joined by single spaces, giving one result per input instruction, in order.
        std::u16string joined;
        for (const std::u16string& piece : InstructionPieces(choice, instruction, noteBookmark))
            joined += (joined.empty() ? u"" : u" ") + piece;
        built.push_back(std::move(joined));
    }
    return built;
}

std::vector<std::u16string>
TFieldDialogModel::InstructionPieces(const TFieldChoice& choice, std::u16string_view instruction,
                                     std::u16string_view noteBookmark) const
{
    const TFieldKindRow& row = Row(choice.Kind);
    // What the lists choose; nothing for a list without a choice.
    const auto chosen = [](const std::vector<std::u16string>& names, int32_t position) {
        return position >= 0 && position < static_cast<int32_t>(names.size())
                   ? std::optional<std::u16string>(names[static_cast<size_t>(position)])
                   : std::nullopt;
    };
    const auto format = [](const std::vector<TDateTimeFormatItem>& formats, int32_t position) {
        return position >= 0 && position < static_cast<int32_t>(formats.size())
                   ? std::optional<std::u16string>(formats[static_cast<size_t>(position)].Format)
                   : std::nullopt;
    };
    // Fixed order: kind switch, style, \l, bookmark, \h and \p, picture, case, number, note
    // reference, then MERGEFORMAT.
    std::vector<std::u16string> pieces;
    if (!row.Switch.empty())
        pieces.emplace_back(row.Switch);
    // Without a chosen style the instruction's own first argument is kept; either way it is
    // quoted, e.g. "Title".
    if (row.Flags & kfStyle)
        pieces.push_back(
            Quoted(chosen(m_styleNames, choice.Style).value_or(FirstArgument(instruction))));
    if ((row.Flags & kfSearchFrom) && choice.FromBottom)
        pieces.emplace_back(u"\\l");
    if (row.Flags & kfBookmark)
        pieces.push_back(Quoted(
            chosen(m_bookmarkNames, choice.Bookmark).value_or(PageRefBookmark(instruction))));
    if (row.Code == FieldCodePageRef) {
        if (choice.Hyperlink)
            pieces.emplace_back(u"\\h");
        if (choice.RelativePosition)
            pieces.emplace_back(u"\\p");
    }
    if (row.Flags & (kfDate | kfTime)) {
        const std::optional<std::u16string> picture =
            (row.Flags & kfDate) ? format(m_dateFormats, choice.DateFormat)
                                 : format(m_timeFormats, choice.TimeFormat);
        // Without a chosen format the field keeps its own picture.
        const std::u16string own = FieldDatePicture(instruction);
        // A chosen format is written as a picture; otherwise the field's own picture is quoted
        // again; with neither, no \@ is written.
        if (picture)
            pieces.push_back(u"\\@ \"" + FieldDateTimePicture(*picture) + u"\"");
        else if (!own.empty())
            pieces.push_back(u"\\@ " + Quoted(own));
    }
    if ((row.Flags & kfNoCase) == 0 && choice.CaseItem > 0 &&
        choice.CaseItem <= static_cast<int32_t>(CaseFormatWords.size()))
        pieces.push_back(u"\\* " + CaseWord(choice.CaseItem));
    // A number item outside NumberFormatWords writes no number switch.
    if ((row.Flags & kfNumber) && choice.NumberItem >= 0 &&
        choice.NumberItem < static_cast<int32_t>(NumberFormatWords.size()))
        pieces.push_back(u"\\* " +
                         std::u16string(NumberFormatWords[static_cast<size_t>(choice.NumberItem)]));
    if (row.Code == FieldCodeNoteRef) {
        // A chosen note uses the bookmark from NoteReferenceBookmark; otherwise each instruction
        // keeps its own bookmark.
        std::u16string note = Quoted(ChosenNote(choice) ? std::u16string(noteBookmark)
                                                        : NoteRefBookmark(instruction));
        if (choice.NoteFormatted)
            note += u" \\f";
        if (choice.NoteHyperlink)
            note += u" \\h";
        pieces.push_back(std::move(note));
    }
    // Every built instruction ends with MERGEFORMAT.
    pieces.emplace_back(MergeFormat);

    return pieces;
}

std::u16string NoteReferenceBookmark(TDoc& doc, TField& reference)
{
    // A bookmark that covers exactly the reference mark is reused.
    if (const TField* bookmark = BookmarkOnReference(doc, reference))
        return bookmark->Instruction;
    std::u16string name;
    // Otherwise the first unused name among _Ref1, _Ref2, and so on is taken; e.g. with _Ref1 in
    // use, the name is _Ref2.
    for (int32_t n = 1;; ++n) {
        name = u"_Ref" + Wide(std::to_string(n));
        if (!BookmarkNameUsed(doc, name))
            break;
    }
    // The saved selection and the pushed no-scroll flag are held while the mark is selected and
    // the bookmark is inserted.
    TSavedSelection saved(doc);
    TPushedFlags noScroll(doc, { dfNoCaretScroll });
    SelectFragments(doc, *FieldRanges(doc, { &reference }));
    doc.Perform(TInsertBookmarkRequest { .Name = name });
    return name;
}
