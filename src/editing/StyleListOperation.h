#pragma once

#include "editing/SubOperation.h"
#include "model/AutoList.h"
#include "model/StyleList.h"

#include <cstdint>
#include <memory>
#include <vector>

class TOperation;

// A change of the style sheet (code 10): the new style list, which styles continue
// under their names and which are applied again, and list definitions to change.
struct TFormatStyleListInfo
{
    // A full copy of the document's list with the changes; after the change it holds
    // the previous list. Without one only list definitions and the style to apply count.
    std::unique_ptr<TStyleList> NewStyles;
    // Indexes into the previous list.
    std::vector<int32_t> KeptStyles;
    std::vector<int32_t> ReapplyStyles;
    // The style applied afterwards (with formatting), or put into the current paragraph
    // format with UpdateCurrentStyle; -1 none.
    int32_t StyleIndex { -1 };
    uint8_t UpdateCurrentStyle { 0 };
    // Paragraphs of re-applied styles keep their own formatting; style imports set it.
    uint8_t KeepFormatting { 0 };
    // Item i is the new definition of the document's list with id i + 1 (nullptr: none).
    std::vector<std::unique_ptr<TAutoList>> ListFormats;
};

// Exchanges the document's style list with the one of the change. The first time it
// also moves the paragraphs of renamed, dropped or re-applied styles to their new
// styles, recorded in a nested step that later undo and redo replay.
class TFormatStyleListOperation : public TSubOperation
{
public:
    TFormatStyleListOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info);
    ~TFormatStyleListOperation() override;

    void Undo() override;
    void Redo() override;

private:
    void ExchangeStyleLists();
    void RemapParagraphStyles();

    std::unique_ptr<TOperation> m_nested;
    bool m_applied { false };
    std::unique_ptr<TFormatStyleListInfo> m_info;
};
