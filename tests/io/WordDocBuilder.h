#pragma once

// Streams of small binary Word documents for tests, Word 97 or Word 6, written field by
// field: the file header (FIB), text in pieces of 8-bit or UTF-16 characters, the piece
// table with property-list blocks and piece modifiers, formatted disk pages of character
// and paragraph properties with their bin tables, section descriptors with their
// property lists, a style sheet, and any other block of the table stream as raw bytes.
// Build() lays them out as a writer would: the FIB, the text, the disk pages on 512-byte
// pages, the section property lists, then the table stream's blocks (in "WordDocument"
// for Word 6). Tests damage what they need in the streams it returns; the offsets of the
// header's fields are here for that.

#include "foundation/ByteOrder.h"
#include "io/WordDocReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TWordBytes = std::vector<uint8_t>;

// Offsets of the FIB fields the builder writes.
struct TWordFibLayout
{
    size_t Language { 0x06 };
    size_t Flags { 0x0A };
    size_t FcMin { 0x18 };
    size_t FcMac { 0x1C };
    size_t FirstStoryLength { 0 }; // ccpText; the other lengths follow, 4 bytes each
    size_t FirstPair { 0 };
    size_t Size { 0 }; // bytes the FIB takes
};

inline constexpr uint16_t WordFibComplexFlag = 0x0004;
inline constexpr uint16_t WordFibEncryptedFlag = 0x0100;
inline constexpr uint16_t WordFibTable1Flag = 0x0200;
inline constexpr size_t WordPageSize = 512;

class TWordDocBuilder
{
public:
    enum class TFormat
    {
        Word97,
        Word6,
    };
    // How a piece stores its characters: UTF-16, or 8-bit (Word 97: the file offset
    // with bit 30 set and doubled).
    enum class TPieceKind
    {
        Wide,
        EightBit,
    };

    struct TPiece
    {
        std::u16string Text;
        TPieceKind Kind { TPieceKind::Wide };
        uint16_t Prm { 0 };
        // Raw values for damaged descriptors: the file-offset field as stored, and the
        // CPs of the piece's start and end (the plex shares the start with the end of the
        // piece before).
        std::optional<uint32_t> RawFc {};
        std::optional<std::pair<int32_t, int32_t>> RawCps {};
    };

    struct TStyle
    {
        std::u16string Name;
        uint16_t Sti { 0x0FFE }; // a user style
        uint8_t Kind { 1 };      // 1 paragraph, 2 character
        uint16_t BasedOn { 0x0FFF };
        uint16_t Next { 0 };
        TWordBytes ParSprms {};
        TWordBytes CharSprms {};
    };

    explicit TWordDocBuilder(TFormat format = TFormat::Word97) : m_format(format) {}

    bool Word97() const { return m_format == TFormat::Word97; }

    static TWordFibLayout FibLayout(TFormat format)
    {
        TWordFibLayout layout;
        if (format == TFormat::Word97) {
            layout.FirstStoryLength = 0x4C;
            layout.FirstPair = 0x9A;
            layout.Size = 0x9A + 93 * 8 + 2;
        } else {
            layout.FirstStoryLength = 0x34;
            layout.FirstPair = 0x58;
            layout.Size = 0x58 + 75 * 8;
        }
        return layout;
    }
    TWordFibLayout FibLayout() const { return FibLayout(m_format); }

    // --- Text --------------------------------------------------------------------------
    // A piece after the ones before it in CP order. Word 6 pieces are always 8-bit.
    TWordDocBuilder& AddPiece(std::u16string_view text, TPieceKind kind = TPieceKind::Wide,
                              uint16_t prm = 0)
    {
        if (!Word97())
            kind = TPieceKind::EightBit;
        m_pieces.push_back({ std::u16string(text), kind, prm });
        return *this;
    }
    TWordDocBuilder& AddPiece(std::string_view text, TPieceKind kind = TPieceKind::Wide,
                              uint16_t prm = 0)
    {
        return AddPiece(Widen(text), kind, prm);
    }
    TPiece& LastPiece() { return m_pieces.back(); }
    // A property-list block of the piece table; the first is the one a piece modifier
    // (index << 1) | 1 names with index 0.
    TWordDocBuilder& AddPropertyBlock(TWordBytes sprms)
    {
        m_propertyBlocks.push_back(std::move(sprms));
        return *this;
    }
    // A fast-saved file. Word 6 files that are not have no piece table: one range of text
    // at fcMin.
    TWordDocBuilder& SetComplex(bool complex)
    {
        m_complex = complex;
        return *this;
    }
    // By default the main text takes every character of the pieces.
    TWordDocBuilder& SetStoryLength(TWordStory story, int32_t length)
    {
        m_storyLengths[static_cast<size_t>(story)] = length;
        m_storyLengthsSet = true;
        return *this;
    }
    TWordDocBuilder& SetLanguage(uint16_t language)
    {
        m_language = language;
        return *this;
    }

    // --- Properties --------------------------------------------------------------------
    // Character properties of the characters first to end - 1 (CPs); later runs win
    // where they overlap earlier ones.
    TWordDocBuilder& AddCharRun(int32_t first, int32_t end, TWordBytes sprms)
    {
        m_charRuns.push_back({ first, end, 0, std::move(sprms) });
        return *this;
    }
    // Paragraph properties (style number and property list) of the characters first to
    // end - 1: a paragraph's run ends after its mark.
    TWordDocBuilder& AddParRun(int32_t first, int32_t end, uint16_t style, TWordBytes sprms)
    {
        m_parRuns.push_back({ first, end, style, std::move(sprms) });
        return *this;
    }
    // Spreads runs over more pages: at most that many runs on one page.
    TWordDocBuilder& SetRunsPerPage(int32_t runs)
    {
        m_runsPerPage = runs;
        return *this;
    }
    // The bin tables list that many pages fewer than were written (the last ones), as
    // Word 6 files that were not fast-saved may.
    TWordDocBuilder& DropBinTableEntries(int32_t count)
    {
        m_droppedBinEntries = count;
        return *this;
    }

    // --- Sections ----------------------------------------------------------------------
    // A section that ends before the CP end (its last character is at end - 1), with the
    // section property list; without a list its descriptor's offset is -1.
    TWordDocBuilder& AddSection(int32_t end, std::optional<TWordBytes> sprms = std::nullopt)
    {
        m_sections.push_back({ end, std::move(sprms) });
        return *this;
    }

    // --- Styles and other blocks -------------------------------------------------------
    TWordDocBuilder& AddStyle(TStyle style)
    {
        m_styles.push_back(std::move(style));
        return *this;
    }
    // One paragraph style "Normal" that sets nothing.
    TWordDocBuilder& UseMinimalStyleSheet()
    {
        return AddStyle({ u"Normal", 0, 1, 0x0FFF, 0, {}, {} });
    }
    // A block of the table stream (of "WordDocument" for Word 6) as raw bytes: plexes of
    // bookmarks, notes, headers, text boxes, fields, the DOP, fonts...
    TWordDocBuilder& SetBlock(TWordFibPair pair, TWordBytes bytes)
    {
        m_blocks[pair] = std::move(bytes);
        return *this;
    }
    TWordDocBuilder& SetDataStream(TWordBytes bytes)
    {
        m_data = std::move(bytes);
        m_hasData = true;
        return *this;
    }

    // A plex: CPs (count + 1) followed by entries of a fixed size.
    static TWordBytes Plex(const std::vector<int32_t>& cps, const std::vector<TWordBytes>& entries)
    {
        TWordBytes out;
        for (int32_t cp : cps)
            PutLE32(out, static_cast<uint32_t>(cp));
        for (const TWordBytes& entry : entries)
            out.insert(out.end(), entry.begin(), entry.end());
        return out;
    }
    static std::u16string Widen(std::string_view text)
    {
        return std::u16string(text.begin(), text.end());
    }

    // --- Output ------------------------------------------------------------------------
    TWordStreams Build()
    {
        m_fib = TWordFib {};
        TWordStreams streams;
        TWordBytes& main = streams.Main;
        const TWordFibLayout layout = FibLayout();
        // Text starts on the page after the FIB, as in files Word writes.
        main.assign(AlignUp(layout.Size, 0x200), 0);
        LayOutText(main);
        TWordBytes& table = Word97() ? streams.Table : main;
        PadToPage(main);
        const std::vector<TBinEntry> charPages = WriteCharPages(main);
        const std::vector<TBinEntry> parPages = WriteParPages(main);
        const std::vector<int32_t> sepxOffsets = WriteSectionPropertyLists(main);

        if (!m_styles.empty())
            Place(table, fpStshf, StyleSheet(), m_fib.Stshf);
        Place(table, fpPlcfBteChpx, BinTable(charPages), m_fib.PlcfBteChpx);
        Place(table, fpPlcfBtePapx, BinTable(parPages), m_fib.PlcfBtePapx);
        if (!m_sections.empty())
            Place(table, fpPlcfSed, SectionTable(sepxOffsets), m_fib.PlcfSed);
        if (Word97() || m_complex)
            Place(table, fpClx, PieceTable(), m_fib.Clx);
        for (const auto& [pair, bytes] : m_blocks) {
            TWordFib::TBlock block;
            Place(table, pair, bytes, block);
            StoreBlock(pair, block);
        }

        WriteFib(main);
        if (!Word97())
            streams.Table = main;
        streams.Data = m_data;
        streams.HasData = m_hasData;
        return streams;
    }

    // The header fields of the streams Build() made last, as the file's FIB gives them.
    const TWordFib& Fib() const { return m_fib; }

    // A stream's byte at an offset, changed in place.
    static void PutAt16(TWordBytes& stream, size_t offset, uint16_t value)
    {
        stream.at(offset) = static_cast<uint8_t>(value);
        stream.at(offset + 1) = static_cast<uint8_t>(value >> 8);
    }
    static void PutAt32(TWordBytes& stream, size_t offset, uint32_t value)
    {
        PutAt16(stream, offset, static_cast<uint16_t>(value));
        PutAt16(stream, offset + 2, static_cast<uint16_t>(value >> 16));
    }

private:
    struct TRun
    {
        int32_t First { 0 };
        int32_t End { 0 };
        uint16_t Style { 0 };
        TWordBytes Sprms;
    };
    // A run of file offsets and the property block that its page holds for it (empty:
    // none, the page's offset 0).
    struct TFcRun
    {
        int32_t FcStart { 0 };
        int32_t FcEnd { 0 };
        TWordBytes Block;
    };
    struct TBinEntry
    {
        int32_t FcStart { 0 };
        int32_t FcEnd { 0 };
        int32_t Page { 0 };
    };
    struct TSectionEntry
    {
        int32_t End { 0 };
        std::optional<TWordBytes> Sprms;
    };
    // Where the characters of a piece lie in the main stream.
    struct TPlacedPiece
    {
        int32_t CpStart { 0 };
        int32_t Fc { 0 };
        int32_t Count { 0 };
        bool Wide { false };
    };

    static size_t AlignUp(size_t n, size_t to) { return (n + to - 1) / to * to; }
    static void PadToPage(TWordBytes& stream)
    {
        stream.resize(AlignUp(stream.size(), WordPageSize));
    }

    int32_t TotalCharacters() const
    {
        int32_t total = 0;
        for (const TPiece& piece : m_pieces)
            total += static_cast<int32_t>(piece.Text.size());
        return total;
    }

    void LayOutText(TWordBytes& main)
    {
        m_placed.clear();
        m_textStart = static_cast<int32_t>(main.size());
        int32_t cp = 0;
        for (const TPiece& piece : m_pieces) {
            const bool wide = piece.Kind == TPieceKind::Wide;
            if (wide && main.size() % 2 != 0)
                main.push_back(0);
            const auto fc = static_cast<int32_t>(main.size());
            for (char16_t c : piece.Text) {
                if (wide)
                    PutLE16(main, c);
                else
                    main.push_back(static_cast<uint8_t>(c));
            }
            const auto count = static_cast<int32_t>(piece.Text.size());
            m_placed.push_back({ cp, fc, count, wide });
            cp += count;
        }
        m_textEnd = static_cast<int32_t>(main.size());
    }

    // The file offsets of the characters first to end - 1, one range per piece.
    std::vector<std::pair<int32_t, int32_t>> FcRanges(int32_t first, int32_t end) const
    {
        std::vector<std::pair<int32_t, int32_t>> ranges;
        for (const TPlacedPiece& piece : m_placed) {
            const int32_t from = std::max(first, piece.CpStart);
            const int32_t to = std::min(end, piece.CpStart + piece.Count);
            if (from >= to)
                continue;
            const int32_t size = piece.Wide ? 2 : 1;
            ranges.emplace_back(piece.Fc + (from - piece.CpStart) * size,
                                piece.Fc + (to - piece.CpStart) * size);
        }
        return ranges;
    }

    // The runs over the whole text: the given ones where they lie, the default block
    // elsewhere; neighbours with the same block joined.
    std::vector<TFcRun> FcRuns(const std::vector<TRun>& runs, bool paragraphs) const
    {
        const TWordBytes none = paragraphs ? ParagraphBlock(0, {}) : TWordBytes {};
        std::vector<int32_t> cuts { m_textStart, m_textEnd };
        std::vector<std::pair<std::pair<int32_t, int32_t>, const TRun*>> placed;
        for (const TRun& run : runs) {
            for (const auto& range : FcRanges(run.First, run.End)) {
                cuts.push_back(range.first);
                cuts.push_back(range.second);
                placed.emplace_back(range, &run);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<TFcRun> out;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            TWordBytes block = none;
            for (const auto& [range, run] : placed) {
                if (range.first <= cuts[i] && cuts[i] < range.second)
                    block = paragraphs ? ParagraphBlock(run->Style, run->Sprms)
                                       : CharacterBlock(run->Sprms);
            }
            if (!out.empty() && out.back().Block == block)
                out.back().FcEnd = cuts[i + 1];
            else
                out.push_back({ cuts[i], cuts[i + 1], std::move(block) });
        }
        return out;
    }

    static TWordBytes CharacterBlock(const TWordBytes& sprms)
    {
        if (sprms.empty())
            return {};
        TWordBytes block { static_cast<uint8_t>(sprms.size()) };
        block.insert(block.end(), sprms.begin(), sprms.end());
        return block;
    }

    // A paragraph's block as its page holds it: the size in words, the style number and
    // the list (Word 97: a 0 and the size in the next byte when the rest has an even
    // length).
    TWordBytes ParagraphBlock(uint16_t style, const TWordBytes& sprms) const
    {
        TWordBytes data;
        PutLE16(data, style);
        data.insert(data.end(), sprms.begin(), sprms.end());
        TWordBytes block;
        if (Word97() && data.size() % 2 == 0) {
            block = { 0, static_cast<uint8_t>(data.size() / 2) };
        } else if (Word97()) {
            block = { static_cast<uint8_t>((data.size() + 1) / 2) };
        } else {
            if (data.size() % 2 != 0)
                data.push_back(0);
            block = { static_cast<uint8_t>(data.size() / 2) };
        }
        block.insert(block.end(), data.begin(), data.end());
        return block;
    }

    // Writes runs on as many pages as they need; returns the bin table entries.
    std::vector<TBinEntry> WritePages(TWordBytes& main, const std::vector<TFcRun>& runs,
                                      size_t entrySize)
    {
        std::vector<TBinEntry> entries;
        size_t next = 0;
        while (next < runs.size()) {
            std::vector<uint8_t> page(WordPageSize, 0);
            std::vector<std::pair<TWordBytes, uint8_t>> stored;
            size_t top = WordPageSize - 1; // the run count's byte
            std::vector<uint8_t> offsets;
            size_t count = 0;
            while (next + count < runs.size() &&
                   (m_runsPerPage <= 0 || static_cast<int32_t>(count) < m_runsPerPage)) {
                const TWordBytes& block = runs[next + count].Block;
                const auto same = std::find_if(stored.begin(), stored.end(),
                                               [&](const auto& s) { return s.first == block; });
                const bool added = !block.empty() && same == stored.end();
                if (added && block.size() > top)
                    break;
                const size_t newTop = added ? (top - block.size()) & ~size_t { 1 } : top;
                // The run's file offsets and entry must stay below the blocks.
                const size_t header = 4 * (count + 2) + entrySize * (count + 1);
                if (header > newTop)
                    break;
                uint8_t offset = 0;
                if (added) {
                    std::copy(block.begin(), block.end(), page.begin() + static_cast<long>(newTop));
                    offset = static_cast<uint8_t>(newTop / 2);
                    stored.emplace_back(block, offset);
                    top = newTop;
                } else if (!block.empty()) {
                    offset = same->second;
                }
                offsets.push_back(offset);
                ++count;
            }
            if (count == 0)
                throw std::runtime_error("a property block does not fit a page");
            for (size_t i = 0; i <= count; ++i) {
                const int32_t fc =
                    i < count ? runs[next + i].FcStart : runs[next + count - 1].FcEnd;
                PutAt32(page, 4 * i, static_cast<uint32_t>(fc));
            }
            for (size_t i = 0; i < count; ++i)
                page[4 * (count + 1) + entrySize * i] = offsets[i];
            page[WordPageSize - 1] = static_cast<uint8_t>(count);
            const auto pageNumber = static_cast<int32_t>(main.size() / WordPageSize);
            main.insert(main.end(), page.begin(), page.end());
            entries.push_back({ runs[next].FcStart, runs[next + count - 1].FcEnd, pageNumber });
            next += count;
        }
        return entries;
    }

    std::vector<TBinEntry> WriteCharPages(TWordBytes& main)
    {
        return WritePages(main, FcRuns(m_charRuns, false), 1);
    }
    std::vector<TBinEntry> WriteParPages(TWordBytes& main)
    {
        return WritePages(main, FcRuns(m_parRuns, true), Word97() ? 13 : 7);
    }

    TWordBytes BinTable(std::vector<TBinEntry> entries) const
    {
        const auto dropped = static_cast<size_t>(std::max(m_droppedBinEntries, 0));
        entries.resize(entries.size() > dropped ? entries.size() - dropped : 0);
        TWordBytes out;
        if (entries.empty())
            return out;
        for (const TBinEntry& entry : entries)
            PutLE32(out, static_cast<uint32_t>(entry.FcStart));
        PutLE32(out, static_cast<uint32_t>(entries.back().FcEnd));
        for (const TBinEntry& entry : entries) {
            if (Word97())
                PutLE32(out, static_cast<uint32_t>(entry.Page));
            else
                PutLE16(out, static_cast<uint16_t>(entry.Page));
        }
        return out;
    }

    std::vector<int32_t> WriteSectionPropertyLists(TWordBytes& main) const
    {
        std::vector<int32_t> offsets;
        for (const TSectionEntry& section : m_sections) {
            if (!section.Sprms) {
                offsets.push_back(-1);
                continue;
            }
            if (main.size() % 2 != 0)
                main.push_back(0);
            offsets.push_back(static_cast<int32_t>(main.size()));
            PutLE16(main, static_cast<uint16_t>(section.Sprms->size()));
            main.insert(main.end(), section.Sprms->begin(), section.Sprms->end());
        }
        return offsets;
    }

    TWordBytes SectionTable(const std::vector<int32_t>& sepxOffsets) const
    {
        std::vector<int32_t> cps { 0 };
        std::vector<TWordBytes> descriptors;
        for (size_t i = 0; i < m_sections.size(); ++i) {
            cps.push_back(m_sections[i].End);
            TWordBytes sed;
            PutLE16(sed, 0);
            PutLE32(sed, static_cast<uint32_t>(sepxOffsets[i]));
            PutLE16(sed, 0);
            PutLE32(sed, 0xFFFFFFFF);
            descriptors.push_back(std::move(sed));
        }
        return Plex(cps, descriptors);
    }

    TWordBytes PieceTable() const
    {
        TWordBytes clx;
        for (const TWordBytes& block : m_propertyBlocks) {
            clx.push_back(ClxPropertyBlockMarker);
            PutLE16(clx, static_cast<uint16_t>(block.size()));
            clx.insert(clx.end(), block.begin(), block.end());
        }
        std::vector<int32_t> cps;
        std::vector<TWordBytes> descriptors;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            const TPiece& piece = m_pieces[i];
            const TPlacedPiece& placed = m_placed[i];
            const std::pair<int32_t, int32_t> range =
                piece.RawCps.value_or(std::pair { placed.CpStart, placed.CpStart + placed.Count });
            if (cps.empty())
                cps.push_back(range.first);
            else
                cps.back() = range.first;
            cps.push_back(range.second);
            uint32_t fc = static_cast<uint32_t>(placed.Fc);
            if (Word97() && !placed.Wide)
                fc = (fc * 2) | 0x40000000u;
            TWordBytes pcd;
            PutLE16(pcd, 0);
            PutLE32(pcd, piece.RawFc.value_or(fc));
            PutLE16(pcd, piece.Prm);
            descriptors.push_back(std::move(pcd));
        }
        if (cps.empty())
            cps.push_back(0);
        const TWordBytes plex = Plex(cps, descriptors);
        clx.push_back(ClxPieceTableMarker);
        PutLE32(clx, static_cast<uint32_t>(plex.size()));
        clx.insert(clx.end(), plex.begin(), plex.end());
        return clx;
    }

    // The style sheet: the header (count, base size of a description) and one
    // description per style with its name and property blocks, each block on an even
    // offset.
    TWordBytes StyleSheet() const
    {
        const uint16_t baseSize = Word97() ? 10 : 8;
        TWordBytes out;
        PutLE16(out, 18);
        PutLE16(out, static_cast<uint16_t>(m_styles.size()));
        PutLE16(out, baseSize);
        out.resize(2 + 18, 0);
        for (const TStyle& style : m_styles) {
            TWordBytes std;
            PutLE16(std, style.Sti & 0x0FFF);
            PutLE16(std, static_cast<uint16_t>(style.Kind | (style.BasedOn << 4)));
            PutLE16(std, static_cast<uint16_t>((style.Kind == 1 ? 2 : 1) | (style.Next << 4)));
            PutLE16(std, 0);
            if (Word97())
                PutLE16(std, 0);
            if (Word97()) {
                PutLE16(std, static_cast<uint16_t>(style.Name.size()));
                for (char16_t c : style.Name)
                    PutLE16(std, c);
                PutLE16(std, 0);
            } else {
                std.push_back(static_cast<uint8_t>(style.Name.size()));
                for (char16_t c : style.Name)
                    std.push_back(static_cast<uint8_t>(c));
                std.push_back(0);
            }
            if (style.Kind == 1) {
                if (std.size() % 2 != 0)
                    std.push_back(0);
                PutLE16(std, static_cast<uint16_t>(style.ParSprms.size() + 2));
                PutLE16(std, 0);
                std.insert(std.end(), style.ParSprms.begin(), style.ParSprms.end());
            }
            if (std.size() % 2 != 0)
                std.push_back(0);
            PutLE16(std, static_cast<uint16_t>(style.CharSprms.size()));
            std.insert(std.end(), style.CharSprms.begin(), style.CharSprms.end());
            if (std.size() % 2 != 0)
                std.push_back(0);
            PutLE16(out, static_cast<uint16_t>(std.size()));
            out.insert(out.end(), std.begin(), std.end());
        }
        return out;
    }

    void Place(TWordBytes& stream, TWordFibPair pair, const TWordBytes& bytes,
               TWordFib::TBlock& block)
    {
        if (stream.size() % 2 != 0)
            stream.push_back(0);
        block.Fc = static_cast<int64_t>(stream.size());
        block.Lcb = static_cast<int64_t>(bytes.size());
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        m_pairs[pair] = block;
    }

    // The reader's record of a raw block, where it keeps one.
    void StoreBlock(TWordFibPair pair, const TWordFib::TBlock& block)
    {
        TWordFib& f = m_fib;
        const std::pair<TWordFibPair, TWordFib::TBlock*> records[] = {
            { fpStshf, &f.Stshf },
            { fpPlcffndRef, &f.PlcffndRef },
            { fpPlcffndTxt, &f.PlcffndTxt },
            { fpPlcfSed, &f.PlcfSed },
            { fpPlcfHdd, &f.PlcfHdd },
            { fpPlcfBteChpx, &f.PlcfBteChpx },
            { fpPlcfBtePapx, &f.PlcfBtePapx },
            { fpSttbfFfn, &f.SttbfFfn },
            { fpPlcfFldMom, &f.PlcfFld[wsMain] },
            { fpPlcfFldHdr, &f.PlcfFld[wsHeaders] },
            { fpPlcfFldFtn, &f.PlcfFld[wsFootnotes] },
            { fpSttbfBkmk, &f.SttbfBkmk },
            { fpPlcfBkf, &f.PlcfBkf },
            { fpPlcfBkl, &f.PlcfBkl },
            { fpDop, &f.Dop },
            { fpSttbfAssoc, &f.SttbfAssoc },
            { fpClx, &f.Clx },
            { fpPlcSpaMom, &f.PlcSpaMom },
            { fpPlcSpaHdr, &f.PlcSpaHdr },
            { fpPlcfendRef, &f.PlcfendRef },
            { fpPlcfendTxt, &f.PlcfendTxt },
            { fpPlcfFldEdn, &f.PlcfFld[wsEndnotes] },
            { fpDggInfo, &f.DggInfo },
            { fpPlcftxbxTxt, &f.PlcftxbxTxt },
            { fpPlcfFldTxbx, &f.PlcfFld[wsTextBoxes] },
            { fpPlcfHdrtxbxTxt, &f.PlcfHdrtxbxTxt },
            { fpPlcffldHdrTxbx, &f.PlcfFld[wsHeaderTextBoxes] },
            { fpPlfLst, &f.PlfLst },
            { fpPlfLfo, &f.PlfLfo },
        };
        for (const auto& [which, record] : records) {
            if (which == pair)
                *record = block;
        }
    }

    void WriteFib(TWordBytes& main)
    {
        const TWordFibLayout layout = FibLayout();
        TWordFib& f = m_fib;
        f.Ident = Word97() ? WordIdentWord97 : WordIdentWord6;
        f.Version = Word97() ? 0xC1 : 0x65;
        f.Language = m_language;
        f.Complex = m_complex;
        f.TableStream1 = Word97();
        f.FcMin = m_textStart;
        if (m_storyLengthsSet)
            f.StoryLengths = m_storyLengths;
        else
            f.StoryLengths = { TotalCharacters(), 0, 0, 0, 0, 0, 0 };

        PutAt16(main, 0x00, f.Ident);
        PutAt16(main, 0x02, f.Version);
        PutAt16(main, layout.Language, f.Language);
        uint16_t flags = 0;
        if (f.Complex)
            flags |= WordFibComplexFlag;
        if (f.TableStream1)
            flags |= WordFibTable1Flag;
        PutAt16(main, layout.Flags, flags);
        PutAt32(main, layout.FcMin, static_cast<uint32_t>(m_textStart));
        PutAt32(main, layout.FcMac, static_cast<uint32_t>(m_textEnd));
        if (Word97()) {
            PutAt16(main, 0x20, 14);
            PutAt16(main, 0x3E, 22);
            PutAt32(main, 0x40, static_cast<uint32_t>(main.size()));
            PutAt16(main, 0x98, 93);
        } else {
            PutAt32(main, 0x20, static_cast<uint32_t>(main.size()));
        }
        // ccpText, ccpFtn, ccpHdd, then (after a spare length) ccpAtn, ccpEdn, ccpTxbx,
        // ccpHdrTxbx.
        static constexpr size_t storySlots[WordStoryCount] = { 0, 1, 2, 4, 5, 6, 7 };
        for (size_t story = 0; story < WordStoryCount; ++story)
            PutAt32(main, layout.FirstStoryLength + 4 * storySlots[story],
                    static_cast<uint32_t>(f.StoryLengths[story]));
        for (const auto& [pair, block] : m_pairs) {
            const size_t at = PairOffset(pair);
            if (at == 0)
                continue;
            PutAt32(main, at, static_cast<uint32_t>(block.Fc));
            PutAt32(main, at + 4, static_cast<uint32_t>(block.Lcb));
        }
    }

    // Where the FIB keeps a pair; 0 for a pair the Word 6 FIB has no place for.
    size_t PairOffset(TWordFibPair pair) const
    {
        const size_t inOrder = FibLayout().FirstPair + 8 * static_cast<size_t>(pair);
        if (Word97() || pair <= LastSharedWord6Pair)
            return inOrder;
        // The Word 6 FIB keeps the endnote and text-box blocks after its page counts.
        switch (pair) {
        case fpPlcfendRef:
            return 0x1D2;
        case fpPlcfendTxt:
            return 0x1DA;
        case fpPlcfFldEdn:
            return 0x1E2;
        case fpPlcftxbxTxt:
            return 0x222;
        case fpPlcfFldTxbx:
            return 0x22A;
        case fpPlcfHdrtxbxTxt:
            return 0x232;
        case fpPlcffldHdrTxbx:
            return 0x23A;
        default:
            return 0;
        }
    }

    TFormat m_format;
    std::vector<TPiece> m_pieces;
    std::vector<TWordBytes> m_propertyBlocks;
    bool m_complex { false };
    std::array<int32_t, WordStoryCount> m_storyLengths {};
    bool m_storyLengthsSet { false };
    uint16_t m_language { 0x0409 };
    std::vector<TRun> m_charRuns;
    std::vector<TRun> m_parRuns;
    int32_t m_runsPerPage { 0 };
    int32_t m_droppedBinEntries { 0 };
    std::vector<TSectionEntry> m_sections;
    std::vector<TStyle> m_styles;
    std::map<TWordFibPair, TWordBytes> m_blocks;
    TWordBytes m_data;
    bool m_hasData { false };

    // Filled by Build().
    TWordFib m_fib;
    std::map<TWordFibPair, TWordFib::TBlock> m_pairs;
    std::vector<TPlacedPiece> m_placed;
    int32_t m_textStart { 0 };
    int32_t m_textEnd { 0 };
};
