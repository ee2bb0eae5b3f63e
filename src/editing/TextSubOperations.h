#pragma once

#include "editing/SubOperation.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TPar;

// Changes nothing; its exchange asks for re-pagination from the stored page, so that
// an operation that must not stay empty has a step to undo.
class TNullOperation : public TSubOperation
{
public:
    TNullOperation(TDoc& doc, int32_t page) : TSubOperation(doc), m_page(page) {}
    void Undo() override;

private:
    int32_t m_page { 0 };
};

// Switches overtyping of a multiple selection off, in both directions.
class TDeactivate_OvertypeMulSelection_Operation : public TSubOperation
{
public:
    using TSubOperation::TSubOperation;
    void Undo() override;
};

// Exchanges a run of plain characters inside one paragraph with a saved run of the
// same length (tags in between are skipped). A field result of unchanged length is
// updated this way.
class TFastReplaceTextOperation : public TSubOperation
{
public:
    TFastReplaceTextOperation(TDoc& doc, int32_t paragraph, int32_t offset, std::string saved)
        : TSubOperation(doc), m_paragraph(paragraph), m_offset(offset), m_saved(std::move(saved))
    {}
    void Undo() override;

private:
    int32_t m_paragraph { 0 };
    int32_t m_offset { 0 };
    std::string m_saved;
};

// Turns the one-position special character at the offset into another one (a paragraph
// mark, a break or the end of a cell).
class TFastReplaceTextOperation2 : public TSubOperation
{
public:
    TFastReplaceTextOperation2(TDoc& doc, int32_t paragraph, int32_t offset, uint8_t savedCode)
        : TSubOperation(doc), m_paragraph(paragraph), m_offset(offset), m_savedCode(savedCode)
    {}
    void Undo() override;

private:
    int32_t m_paragraph { 0 };
    int32_t m_offset { 0 };
    uint8_t m_savedCode { 0 };
};

// Sorts a run of paragraphs by their text. The first exchange sorts and records every
// swap; later ones replay the swaps, each time in the order that undoes the last replay.
class TSortParsOperation : public TSubOperation
{
public:
    TSortParsOperation(TDoc& doc, int32_t first, int32_t last, bool descending)
        : TSubOperation(doc), m_first(first), m_last(last), m_descending(descending)
    {}
    void Undo() override;
    // Whether two paragraphs of the run compared equal (known after the first exchange).
    bool FoundEqual() const { return m_foundEqual; }
    // Whether the run's order changed (known after the first exchange).
    bool Reordered() const { return !m_swaps.empty(); }

private:
    void Sort();
    void Swap(int32_t a, int32_t b);

    int32_t m_first { 0 };
    int32_t m_last { 0 };
    bool m_descending { false };
    std::vector<std::pair<int32_t, int32_t>> m_swaps;
    bool m_sorted { false };
    bool m_foundEqual { false };
};

// Moves a block of paragraphs to another place of the paragraph list, possibly into
// another story; the next exchange moves it back.
class TMoveParsOperation : public TSubOperation
{
public:
    struct TMove
    {
        int32_t First { 0 };
        int32_t Count { 0 };
        // Index in the list before the move at which the block is to stand.
        int32_t Target { 0 };
        bool StoryChange { false };
        bool KeepFieldMarkers { false };
        int32_t FromStory { 0 };
        int32_t ToStory { 0 };
    };
    TMoveParsOperation(TDoc& doc, const TMove& move) : TSubOperation(doc), m_move(move) {}
    void Undo() override;

private:
    TMove m_move;
};

// How two paragraphs' texts compare for sorting: -1, 0 or 1.
int CompareParagraphTexts(TPar& a, TPar& b);
