#pragma once

// The DOC writer's text: the saved range's characters in "WordDocument", the formatted disk
// pages that give each stretch of them its character and paragraph property list, their
// bin tables, and the piece table that says where the text lies and how it is encoded.

#include "formats/WinWord.h"
#include "io/WordDocWriter.h"
#include "model/Formats.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TDocObject;
class TField;
class TPar;
struct TListLevel;
struct TSaveState;
struct TStreamItem;

// The code page of 8-bit text.
inline constexpr int32_t WesternCodePage = 1252;

// Whether the saved text needs two bytes a character: a character outside the Western
// code page (a byte of another code page's font, the euro sign, a Unicode character or
// one of the typographic spaces) anywhere in the range or in the other stories. Otherwise
// the text is written one byte a character in the Western code page.
bool NeedsUnicodeText(TSaveState& save);

// Which property lists a set of formatted disk pages holds.
enum class TWordFkpKind : uint8_t
{
    Chpx,
    Papx,
};

// The formatted disk pages of one kind while the text is written: the page being filled
// and the ones finished. A run is a stretch of the main stream [start, end) and the
// property list that holds for it; runs are added in stream order, each starting where the
// previous one ended (the first may start anywhere).
class TWordFkpPages
{
public:
    using TPage = std::array<uint8_t, WordFkpSize>;

    explicit TWordFkpPages(TWordFkpKind kind) : m_kind(kind) { StartPage(); }

    TWordFkpKind Kind() const { return m_kind; }
    // The pages finished so far; Finish() adds the one being filled.
    const std::vector<TPage>& Pages() const { return m_pages; }
    // Finishes the page being filled when it holds runs, or when no page exists yet (the
    // bin table then has one empty page starting at emptyFc).
    void Finish(uint32_t emptyFc);

    // Adds a run. A list equal to one already on the page shares its entry; a page that
    // could not take the run's boundary, offset and entry is finished first.
    void AddRun(uint32_t startFc, uint32_t endFc, std::span<const uint8_t> list);

private:
    struct TEntry
    {
        std::vector<uint8_t> List;
        uint8_t OffsetByte { 0 };
    };

    void StartPage();
    void FinishPage();
    // Bytes each run takes at the page's front: its boundary and its offset (with the
    // paragraph pages' 12 bytes of layout hints).
    uint32_t FrontPerRun() const { return m_kind == TWordFkpKind::Chpx ? 5 : 17; }
    // Bytes the front of the page takes with this many runs.
    uint32_t FrontSize(uint32_t runs) const { return 4 + runs * FrontPerRun(); }
    // The bytes of the list's entry in the property area; empty for an empty character list.
    std::vector<uint8_t> EntryBytes(std::span<const uint8_t> list) const;
    uint8_t FindEntry(std::span<const uint8_t> list) const;
    void PutRun(uint32_t startFc, uint32_t endFc, uint8_t offsetByte);

    TWordFkpKind m_kind;
    TPage m_page {};
    std::vector<uint32_t> m_fcs; // run boundaries of the page being filled
    std::vector<uint8_t> m_offsets;
    std::vector<TEntry> m_entries;
    uint32_t m_top { 0 }; // the lowest byte of the property area
    std::vector<TPage> m_pages;
};

// Adds a character run; the list is a character property list.
void AddChpxRun(TWordFkpPages& pages, uint32_t startFc, uint32_t endFc,
                std::span<const uint8_t> list);
// Adds a paragraph run; the list starts with the paragraph's istd.
void AddPapxRun(TWordFkpPages& pages, uint32_t startFc, uint32_t endFc,
                std::span<const uint8_t> list);

// The hidden bookmarks through which the program finds its own state again when it opens
// the file: the pictures of the list levels' picture bullets (stored as hidden pictures
// inside the bookmark "_PictureBullets"), the caret's place and the writing target. They
// are written at one place of the range's last paragraph, without changing the document.
struct TWordHiddenBookmarks
{
    std::vector<const TDocObject*> Pictures;
    std::u16string Caret;         // the caret bookmark's name; empty for none
    std::u16string WritingTarget; // the writing target's; empty for none
    TTextPosition At { -1, 0 };   // where they go

    bool IsEmpty() const { return Pictures.empty() && Caret.empty() && WritingTarget.empty(); }
};

// Writes paragraphs of the document as the file's text: the characters to the main stream,
// a character run for each stretch of one format and a paragraph run for each paragraph,
// and the field, note and bookmark marks of the stories to the writer's field marks.
class TWordTextWriter
{
public:
    explicit TWordTextWriter(TWordDocWriter& writer);

    // The story the following ranges belong to starts here.
    void StartStory(TWordStoryKind story);
    // The saved range of the main text; returns the number of characters written.
    uint32_t WriteWordRange(const TTextRange& range);
    // A range of another story (a note's text, a header or footer): its paragraphs only.
    uint32_t WriteStoryRange(const TTextRange& range);
    // One more paragraph mark, with the paragraph properties of the paragraph and the
    // character format at its end.
    void EndParagraphRuns(int32_t paragraph);
    // An empty paragraph in the default formats.
    void WriteBlankParagraph();
    // The characters written so far, of every story, and before the current story.
    uint32_t StoryStartCp() const { return m_storyStartCp; }
    uint32_t Cp() const { return (Fc() - WordTextStart) / (m_unicode ? 2 : 1); }
    void SetHiddenBookmarks(const TWordHiddenBookmarks* hidden) { m_hidden = hidden; }

    TWordFkpPages CharRuns { TWordFkpKind::Chpx };
    TWordFkpPages ParRuns { TWordFkpKind::Papx };

private:
    struct TResolvedStyle
    {
        TCharFormat Char;
        TParFormat Par;
    };

    void WriteParagraphs(const TTextRange& range, bool mainText);
    void WriteWordParagraph(int32_t paragraph, int32_t from, int32_t to, bool lastOfRange);
    void CloseRange(int32_t last, bool endsWithParagraph);
    void TakeFormatAt(const TPar& par, int32_t offset);
    void WriteTag(const TStreamItem& item, bool lastOfRange);
    void WriteBytes(const uint8_t* bytes, int32_t count);
    void WritePicture(const TDocObject& object, bool hidden);
    void WriteChar(uint16_t narrow, uint16_t wide);
    void WriteText(std::u16string_view text);
    void SetFormatField(int field, int32_t value);
    // Ends the pending character run at the current position.
    void FlushCharRun();
    // A character that is a run of its own, with these properties added to its list.
    void WriteSpecialRun(uint16_t character, std::span<const uint8_t> extra);
    // Ends the paragraph's run before the field ends written behind its mark.
    void EndParagraph(int32_t paragraph, uint32_t trailingFieldEnds = 0);
    const TListLevel* ListLevelOf(const TPar& par) const;
    void AppendRowSprms(int32_t paragraph, std::vector<uint8_t>& papx);
    void AddListTabStop(TParFormat& format) const;
    std::vector<uint8_t> CurrentCharList() const;
    const TCharFormat& StyleCharFormat(int32_t style);
    const TParFormat& StyleParFormat(int32_t style);
    void ResolveStyle(int32_t style);
    uint32_t Fc() const { return m_writer.Main.Position(); }

    // --- Field marks (WordWriterFields.cpp).
    void WriteFieldStart(const TField& field);
    // Returns whether a character was written for it.
    bool WriteFieldEnd(const TField& field);
    // Ends the fields opened in the range being written, last opened first; returns the
    // number of characters written for them.
    uint32_t CloseOpenFields();
    void WriteFieldChar(uint8_t character, const TField& field, uint8_t descriptor, uint8_t flags);
    void SetPendingReference(TWordNoteReference reference);
    void WriteHiddenBookmarks();
    void AddBookmark(const TField* field, std::u16string name);
    void EndBookmark(const TField* field);
    uint32_t StoryCp() const { return Cp() - m_storyStartCp; }

    TWordDocWriter& m_writer;
    TDoc& m_doc;
    TSaveState& m_save;
    const bool m_unicode;
    std::map<int32_t, TResolvedStyle> m_styles;
    TCharFormat m_format;
    TCharFormat m_base;
    int32_t m_codePage { static_cast<int32_t>(WesternCodePage) };
    uint32_t m_runStart { 0 };
    // Where the next paragraph run starts: where the last one ended.
    uint32_t m_parStart { 0 };
    // The range being written: the saved one, or a story's.
    TTextRange m_range;
    uint32_t m_storyStartCp { 0 };
    size_t m_openFieldsBefore { 0 };
    const TWordHiddenBookmarks* m_hidden { nullptr };
    bool m_hiddenWritten { false };
    // The table indent of the table that ends at m_tableIndentUntil.
    int32_t m_tableIndentUntil { -1 };
    int32_t m_tableIndent { 0 };
};

// Writes the finished pages to the main stream (from its next block) and their bin table
// to the table stream, and gives the block's pair and page count their values.
void WriteFkpPages(const TWordFkpPages& pages, TWordDocWriter& writer);

// Writes the main text of the saved range, then the footnotes, headers and footers and
// endnotes it refers to, with the pages and bin tables, the header list and the list
// cache's page; fills the text fields of the block and the writer's piece.
void WriteWordText(TWordDocWriter& writer, const TWordHiddenBookmarks& hidden);

// Writes the piece table of the text written (one piece) to the table stream.
void WriteClx(TWordDocWriter& writer);
