#pragma once

// The DOC writer's text: the saved range's characters in "WordDocument", the formatted disk
// pages that give each stretch of them its character and paragraph property list, their
// bin tables, and the piece table that says where the text lies and how it is encoded.

#include "formats/WinWord.h"
#include "io/WordDocWriter.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct TSaveState;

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

// Writes the finished pages to the main stream (from its next block) and their bin table
// to the table stream, and gives the block's pair and page count their values.
void WriteFkpPages(const TWordFkpPages& pages, TWordDocWriter& writer);

// Writes the main text of the saved range with its pages and bin tables and the list
// cache's page; fills the text fields of the block and the writer's piece.
void WriteWordText(TWordDocWriter& writer);

// Writes the piece table of the text written (one piece) to the table stream.
void WriteClx(TWordDocWriter& writer);
