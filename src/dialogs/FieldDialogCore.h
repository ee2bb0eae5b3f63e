#pragma once

#include "foundation/DateTime.h"
#include "foundation/DateTimeFormats.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;

// What the Field dialog offers and how it turns the user's choices into instructions: the
// kinds of field, the controls each kind shows, reading the choices back from existing
// instructions and writing the switches that follow the field's keyword.

// --- Kinds --------------------------------------------------------------------------------

// Bits of a kind's flags: which formats and arguments it takes.
enum TFieldKindFlag : uint8_t
{
    kfNoCase = 1,
    kfNumber = 2,
    kfDate = 4,
    kfTime = 8,
    kfStyle = 16,
    kfSearchFrom = 32,
    kfBookmark = 64,
};

struct TFieldKindRow
{
    uint8_t Code;               // the field's type code
    std::string_view Name;      // as the list shows it
    std::u16string_view Switch; // always written first; tells apart kinds of one code
    uint8_t Flags;
    std::string_view Description; // shown with a final "."
};

inline constexpr int32_t FieldKindCount = 25;

// Type codes the dialog treats specially.
inline constexpr uint8_t FieldCodeStyleRef = 10;
inline constexpr uint8_t FieldCodeFileName = 29;
inline constexpr uint8_t FieldCodePage = 33;
inline constexpr uint8_t FieldCodePageRef = 37;
inline constexpr uint8_t FieldCodeFileSize = 69;
inline constexpr uint8_t FieldCodeNoteRef = 72;
// The kind code the dialog gets when no kind is preset.
inline constexpr int32_t NoFieldKind = 255;

inline constexpr std::array<TFieldKindRow, FieldKindCount> FieldKinds { {
    { 15, "Document Title", u"", 0,
      "The document title as found in the \"File | Properties...\" dialog" },
    { 16, "Document Subject", u"", 0,
      "The document subject as found in the \"File | Properties...\" dialog" },
    { 19, "Document Comments", u"", 0,
      "The comments found in the \"File | Properties...\" dialog" },
    { 18, "Document Keywords", u"", 0,
      "The keywords found in the \"File | Properties...\" dialog" },
    { 17, "Document Author", u"", 0,
      "The author's name as found in the \"File | Properties...\" dialog" },
    { 20, "Last Saved By", u"", 0, "The name of the user who last saved the document" },
    { 29, "Document Filename", u"", 0, "The document filename (not including path)" },
    { 29, "Document Filename (including path)", u"\\p", 0,
      "The document filename (including path)" },
    { 69, "Document File Size (in bytes)", u"", kfNumber, "The document size in bytes" },
    { 69, "Document File Size (in kilobytes)", u"\\k", kfNumber, "The document size in kilobytes" },
    { 21, "Creation Date", u"", kfDate,
      "The date and time when the document was first saved (\"Created\" item in the \"Tools | "
      "Word Count...\" dialog)" },
    { 22, "Last Save Date", u"", kfDate,
      "The date and time when the document was last saved (\"Modified\" item in the \"Tools | "
      "Word Count...\" dialog)" },
    { 23, "Print Date", u"", kfDate,
      "The date and time when the document was last printed (\"Last printed\" item in the "
      "\"Tools | Word Count...\" dialog)" },
    { 31, "Current Date", u"", kfDate, "The system current date" },
    { 32, "Current Time", u"", kfTime, "The system current time" },
    { 26, "Page Count", u"", kfNumber,
      "The document total number of pages (as found in the \"Tools | Word Count...\" dialog)" },
    { 27, "Word Count", u"", kfNumber,
      "The document total number of words (as found in the \"Tools | Word Count...\" dialog)" },
    { 28, "Character Count", u"", kfNumber,
      "The document total number of characters (as found in the \"Tools | Word Count...\" "
      "dialog)" },
    { 33, "Current Page Number", u"", kfNumber, "The number of the corresponding page" },
    { 65, "Number of Current Section", u"", kfNumber, "The number of the corresponding section" },
    { 66, "Section Page Count", u"", kfNumber, "The total number of pages in the current section" },
    { 37, "Page Reference", u"", kfNoCase | kfNumber | kfBookmark,
      "Number of the page containing the bookmark specified below" },
    { 10, "Style Reference (without numbering)", u"", kfStyle | kfSearchFrom,
      "Contents of the closest paragraph with style as specified below (without its automatic "
      "number, if any)" },
    { 10, "Style Reference (numbering only)", u"\\n", kfStyle | kfSearchFrom,
      "Number of the closest paragraph with style as specified below (without its trailing "
      "periods, if any)" },
    { 72, "Note Reference", u"", kfNoCase, "Number of a footnote or endnote" },
} };

// The list items of the number and case formats and the words their \* switches write.
inline constexpr std::array<std::string_view, 6> NumberFormatItems {
    "1, 2, 3, 4, 5, ...",     "a, b, c, d, e, ...",     "A, B, C, D, E, ...",
    "i, ii, iii, iv, v, ...", "I, II, III, IV, V, ...", "Use Default Numbering",
};
inline constexpr std::array<std::u16string_view, 5> NumberFormatWords { u"Arabic", u"alphabetic",
                                                                        u"ALPHABETIC", u"roman",
                                                                        u"ROMAN" };
// The item only page numbers and page references offer: the field's own numbering.
inline constexpr int32_t DefaultNumberingItem = 5;
inline constexpr std::array<std::string_view, 5> CaseFormatItems {
    "Original case", "Uppercase", "Lowercase", "First capital", "Title case",
};
inline constexpr std::array<std::u16string_view, 4> CaseFormatWords { u"Upper", u"Lower",
                                                                      u"FirstCap", u"Caps" };

// The description as the dialog shows it.
std::string FieldKindDescription(int32_t kind);
// Whether the kind's number list ends with "Use Default Numbering".
bool OffersDefaultNumbering(int32_t kind);

// The controls a kind shows.
struct TFieldKindControls
{
    bool Case { false };
    bool Number { false };
    bool Date { false };
    bool Time { false };
    bool Style { false };
    bool SearchFrom { false };
    bool Bookmark { false };
    bool PageRefBoxes { false }; // "Insert as hyperlink", "Display relative position"
    bool NotePanel { false };
};
TFieldKindControls FieldKindControls(int32_t kind);

// The index of the last kind chosen with OK, for the whole session.
int32_t& RememberedFieldKind();

// --- What the user chose -------------------------------------------------------------------

struct TFieldChoice
{
    int32_t Kind { 0 };       // a row of FieldKinds
    int32_t CaseItem { 0 };   // CaseFormatItems
    int32_t NumberItem { 0 }; // NumberFormatItems
    bool NumberPicked { false };
    int32_t DateFormat { -1 }; // a position in the date list
    int32_t TimeFormat { -1 }; // a position in the time list
    int32_t Style { -1 };      // a position in the style list; -1 none
    bool FromBottom { false };
    int32_t Bookmark { -1 }; // a position in the bookmark list; -1 none
    bool Hyperlink { false };
    bool RelativePosition { false };
    bool Endnote { false };
    bool NoteFormatted { true };
    bool NoteHyperlink { false };
    int32_t Footnote { -1 }; // a position in the footnote list; -1 none
    int32_t EndnoteItem { -1 };
};

// A footnote or endnote as the note lists show it.
struct TNoteListEntry
{
    std::u16string Label;
    TField* Reference { nullptr }; // its reference mark in the text
};

// The longest note text a label shows before "...".
inline constexpr size_t NoteLabelLength = 24;
// A note's label: the text, trimmed and cut on whole characters to NoteLabelLength
// followed by "..." when longer, after the custom mark in brackets when it has one, and
// then the page in page layout view (a page below 1 shows none).
std::u16string NoteLabel(std::u16string_view text, std::u16string_view customMark, int32_t page);

// The dialog's lists for a document and the rules between them.
class TFieldDialogModel
{
public:
    // The moment samples show for the current date and time.
    TFieldDialogModel(TDoc& doc, TDateTime now);

    const std::vector<std::u16string>& StyleNames() const { return m_styleNames; }
    const std::vector<std::u16string>& BookmarkNames() const { return m_bookmarkNames; }
    const std::vector<TNoteListEntry>& Footnotes() const { return m_footnotes; }
    const std::vector<TNoteListEntry>& Endnotes() const { return m_endnotes; }
    const std::vector<TDateTimeFormatItem>& DateFormats() const { return m_dateFormats; }
    const std::vector<TDateTimeFormatItem>& TimeFormats() const { return m_timeFormats; }
    // The samples of the formats for the kind: the document's own date for the creation,
    // last save and print dates when it has one, else the current moment.
    std::vector<std::u16string> DateSamples(int32_t kind) const;
    std::vector<std::u16string> TimeSamples() const;
    bool RelativePositionAllowed() const { return m_relativePositionAllowed; }
    int32_t Language() const { return m_language; }

    // The choices a new dialog starts with: the remembered kind, the language's default
    // formats, "Heading 1", the first bookmark.
    TFieldChoice InitialChoice() const;
    // Chooses a kind as a click in the list does: the number list offers or drops "Use
    // Default Numbering" and chooses it unless the user has picked a number format.
    void SelectKind(TFieldChoice& choice, int32_t kind) const;
    // The kind of the given code that the instructions (full, keyword first) are, and
    // every control as they set it.
    void LoadFields(TFieldChoice& choice, int32_t code,
                    const std::vector<std::u16string>& instructions) const;
    // OK may be pressed: a bookmark kind needs a bookmark, a note reference a chosen note
    // unless several fields are edited at once.
    bool CanConfirm(const TFieldChoice& choice, size_t instructionCount) const;
    // The note the choice names, or nullptr.
    TField* ChosenNote(const TFieldChoice& choice) const;
    // The switches and arguments after the keyword for each instruction (full, keyword
    // first), in order. noteBookmark names the chosen note's bookmark, when a note is
    // chosen.
    std::vector<std::u16string> BuildInstructions(const TFieldChoice& choice,
                                                  const std::vector<std::u16string>& instructions,
                                                  std::u16string_view noteBookmark) const;

private:
    int32_t FindKind(int32_t code, const std::vector<std::u16string>& instructions,
                     std::optional<int32_t>& commonStyle) const;
    // The pieces of one instruction, in the order they are written.
    std::vector<std::u16string> InstructionPieces(const TFieldChoice& choice,
                                                  std::u16string_view instruction,
                                                  std::u16string_view noteBookmark) const;
    int32_t StyleOf(std::u16string_view instruction) const;
    // Chooses the note of the reference mark in its list, and that list.
    void ChooseNote(TFieldChoice& choice, const TField* reference) const;
    void LoadNotes();
    int32_t FindPicture(const std::vector<TDateTimeFormatItem>& formats,
                        std::u16string_view picture) const;

    TDoc& m_doc;
    TDateTime m_now;
    int32_t m_language { 0 };
    std::vector<std::u16string> m_styleNames;
    std::vector<std::u16string> m_bookmarkNames;
    std::vector<TNoteListEntry> m_footnotes;
    std::vector<TNoteListEntry> m_endnotes;
    std::vector<TDateTimeFormatItem> m_dateFormats;
    std::vector<TDateTimeFormatItem> m_timeFormats;
    int32_t m_defaultDate { -1 };
    int32_t m_defaultTime { -1 };
    int32_t m_headingStyle { -1 };
    bool m_relativePositionAllowed { true };
};

// The name of a bookmark that lies exactly on the note's reference mark; when there is
// none, a bookmark "_Ref1" (or the next free number) is put there, the caret and the
// selection kept as they were.
std::u16string NoteReferenceBookmark(TDoc& doc, TField& reference);
