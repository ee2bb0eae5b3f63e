#pragma once

#include "io/RtfWords.h"
#include "model/AutoList.h"
#include "model/Formats.h"
#include "model/TableRow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TDocObject;
class TField;
class TPar;
class TSection;
class TStyle;
struct TOpenState;

// Groups nest at most this deep; a deeper group is treated as malformed and skipped
// whole, so hostile input cannot exhaust the stack.
inline constexpr int32_t MaxRtfGroupDepth = 256;

// One entry of the reader's font table.
struct TDocFontInfo
{
    int32_t Number { 0 };
    std::string Name;
    int32_t Charset { 0 };
    int32_t Font { 0 }; // the registered font (TFontManager index)
};

// What a group saves when it opens and restores when it closes.
struct TRtfGroupState
{
    TCharFormat CharFormat;
    TParFormat ParFormat;
    int32_t UcCount { 1 };
    bool SkipText { false };
};

// Where ReadRtfDestinationText puts its text.
enum class TRtfTextWidth
{
    Ansi,
    Wide,
};

// The state of one ReadRtf call and the operations that the control-word actions
// (RtfActions) and the destinations (RtfDestinations) call.
class TRtfReader
{
public:
    explicit TRtfReader(TOpenState& open);
    ~TRtfReader();
    TRtfReader(const TRtfReader&) = delete;
    TRtfReader& operator=(const TRtfReader&) = delete;

    // Reads the whole document from the read position; errors propagate.
    void Read();

    // --- Read position -----------------------------------------------------------
    uint8_t* Cursor() const;
    const uint8_t* BufferEnd() const;
    int32_t Unread() const;
    bool AtEnd() const; // nothing left to read, the data ended
    void Skip(int32_t n);
    // The byte at the read position plus offset, 0 beyond the data.
    uint8_t PeekByte(int32_t offset = 0) const;
    // Refills when fewer than 32 unread bytes remain and more data is due.
    void EnsureLookAhead();

    // --- Groups --------------------------------------------------------------------
    // Reads the group at the read position ("{" when nested; the document's first
    // group when not), dispatching destinations; returns after its closing brace.
    void ReadRtfGroup(bool nested);
    // Reads the rest of the current group word by word, up to and including its
    // closing brace, without saving or restoring state: formatting set inside stays.
    void ReadRtfGroupContent();
    // Skips to just past the brace that closes the group the read position is in; at
    // a "{", the group that starts there.
    void SkipRtfGroup();
    void PushRtfGroupState();
    void PopRtfGroupState();
    // Whether another nested group would exceed MaxRtfGroupDepth; handlers that read
    // nested groups themselves skip them (SkipRtfGroup) when it says so.
    bool GroupDepthExceeded() const;

    // At a "{" (optionally "{\*") followed by a control word: the id of the word when
    // it is a destination, else -1. Scans (and lower-cases) the word in place.
    int32_t FindRtfDestination();
    // Whether the id is one of the destination words.
    static bool IsRtfDestinationWord(int32_t index);

    // Scans the control word whose backslash is at the read position, moves past it
    // and returns its id (-1 unknown); the scan goes to LastScan. Over-long words are
    // consumed whole and give -1.
    int32_t ScanControlWord();
    // Dispatches a scanned word to the current formats (the style's or list level's
    // formats when StyleCharFormat and StyleParFormat are set) and refills.
    void DispatchWord(int32_t index, const TRtfWordScan& scan);

    // --- Text ----------------------------------------------------------------------
    // Appends text bytes to the current paragraph (stream and codes); Mac Roman is
    // converted when the Mac flag is set. Bytes must be 32 or more and not special.
    void InsertText(const uint8_t* text, int32_t n);
    // With dfNoContent, the first text of the main story ends the read: the document's
    // information comes before it.
    void StopAtBodyText() const;
    // Inserts decoded or plain bytes: special bytes as special characters, other bytes
    // of 32 or more as text, others dropped.
    void InsertBytes(const uint8_t* bytes, int32_t n);
    // 9, 150, 151 and 160 as their special characters; false for any other byte.
    bool InsertRtfSpecialChar(uint8_t code);
    // Appends a special-character tag with its code (kind 23).
    void InsertSpecialCode(uint8_t code);
    // Appends a Unicode-character tag with character code 18.
    void InsertUnicodeTag(char16_t unit);
    // Reads the "\u" character just scanned and its fallback; returns the code page's
    // byte ("?" when no ANSI code page holds it) with its code page (0 for none) and
    // UTF-16 value.
    uint8_t ReadRtfUnicodeChar(const TRtfWordScan& scan, int32_t& codePage, char16_t& wide);
    // The word "u": reads the character and its fallback and inserts it (unless skip
    // text), switching to a variant of the current font for its code page as needed.
    void InsertRtfUnicodeChar(const TRtfWordScan& scan);
    // The code page of the current font: 1252 for a symbol font.
    int32_t RtfFontCodePage() const;

    // Sets an attribute of a character format; when the format is the current one, a
    // change appends a tag to the current paragraph.
    void SetCharAttr(TCharFormat& format, int attr, int32_t value);
    // Registers pending tab stops (the open state's reading tab table) as the current
    // paragraph's tab table and empties the reading table.
    void RegisterPendingTabs();
    // The current paragraph's format.
    TParFormat& CurrentParFormat();

    // Reads destination text up to the group's closing brace (consumed) or, with a stop
    // character, until the text ends with it. Wide text is UTF-16 in a u16string;
    // ANSI text goes to the string.
    void ReadRtfDestinationText(std::string& text, int stop = -1);
    void ReadRtfDestinationText(std::u16string& text, int stop = -1);
    // Decodes hexadecimal pairs up to "}" (consumed) into data; other characters are
    // skipped. Returns the byte count; bounded by the input.
    int32_t ReadRtfHexData(std::vector<uint8_t>& data);

    // --- State (see the actions and destinations for their use) -----------------------
    TOpenState& Open;
    TDoc& Doc;

    TCharFormat CharFormat; // in force in the current paragraph's stream
    int32_t UcCount { 1 };

    // Flags.
    bool SkipText { false };       // "deleted" text: nothing inserted
    bool StylesheetMode { false }; // words apply to the style being read
    bool MacCharset { false };     // text runs are Mac Roman
    bool FootnoteIsEndnote { false };
    bool SkipBookmarks { false }; // while reading headers and footers
    bool InTocResult { false };   // the hyperlink-style filter is on
    bool InFieldInstruction { false };
    bool InListPicture { false };
    bool InListOverride { false };
    bool OverrideHasStart { false };

    std::vector<TRtfGroupState> GroupStack;
    TRtfWordScan LastScan;

    // Sorted by number once the font table has been read; the first entry is "Times
    // New Roman" with the largest number until then.
    std::vector<TDocFontInfo> Fonts;
    std::vector<int32_t> Colors; // ColorAuto for automatic

    // Table reading.
    // The row being defined; the document takes it over when the row ends.
    std::unique_ptr<TTableRow> CurrentRow { std::make_unique<TTableRow>() };
    TTableCell CurrentCell;
    int32_t CellsClosed { 0 };
    TBorder* CurrentBorder { nullptr }; // the border the brdr words fill, or none
    int32_t PendingTabKind { 0 };
    int32_t PendingTabLeader { 0 };

    TSection* CurrentSection { nullptr };
    int32_t CurrentColumn { 0 };

    TField* CurrentField { nullptr };
    TField* CurrentBookmark { nullptr };
    TDocObject* CurrentObject { nullptr };
    TStyle* CurrentStyle { nullptr };
    // When both are set, the group reader dispatches words to them instead of the
    // current formats (the style being read, or a list level).
    TCharFormat* StyleCharFormat { nullptr };
    TParFormat* StyleParFormat { nullptr };

    // Lists.
    TListLevel* CurrentListLevel { nullptr };
    int32_t OverrideListId { 0 };
    int32_t OverrideNumber { 0 };
    std::array<TListLevel, ListLevelCount> OverrideLevels {};
    int32_t LevelCounter { 0 };
    std::vector<TDocObject*> ListPictures;
    // --- State of the list destinations ---
    // List overrides read so far: their number is bounded against hostile files.
    int32_t OverridesRead { 0 };
    // --- End of the list destinations' state ---

    // Date parts of the info times.
    int32_t Year { 0 };
    int32_t Month { 0 };
    int32_t Day { 0 };
    int32_t Hour { 0 };
    int32_t Minute { 0 };
    int32_t Second { 0 };

    std::vector<uint8_t> HexData;
    std::vector<uint8_t> JpegData;

    // Old-style paragraph numbering: the texts before and after the number.
    std::u16string NumberTextBefore;
    std::u16string NumberTextAfter;

    // "chshdng" and "chcfpat" decide whether "chcbpat" applies.
    int32_t CharShading { 0 };
    int32_t CharPatternColor { ColorAuto };

    // --- Added for the control-word actions (RtfActions*.cpp) ---
    // Document values read that the document does not keep yet: the open routine hands
    // them on once it does.
    int32_t WidowControlDefault { 0 }; // "widowctrl": what "pard" gives paragraphs
    int32_t WritingTarget { 0 };
    int32_t WritingTargetReference { 0 };
    int32_t WritingTargetType { 0 };
    // The row's preferred-width unit ("trftswidth"): only unit 2 makes a width share.
    int32_t RowWidthUnit { 0 };
    // "pgnstarts" of the section being read; a restart of its numbering starts here.
    int32_t PageNumberStartValue { 1 };
    // Reading a header or footer: "sectd" leaves the section alone.
    bool InHeaderFooter { false };
    // How many stories other than the main text are being read (notes, headers and
    // footers, nested in each other): sections break only the main text.
    int32_t CapturedStories { 0 };
    // --- End of the actions' block ---

private:
    void ReadGroupBody(bool nested);
    void ReadTextRun();
    void ReadHexRun();
    void ReadControlSymbol();
    template <typename TText>
    void ReadDestinationTextInto(TText& text, int stop);
    void SkipUnicodeFallback();

    int32_t m_depth { 0 }; // groups being read, nested destinations included
};
