#include "commands/CommandManager.h"
#include "editing/EditingFlags.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/PasteData.h"
#include "foundation/Options.h"
#include "io/DocumentFormat.h"
#include "io/OpenDocument.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <memory>
#include <string>

namespace {

bool InTable(TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < doc.ParCount() && doc.Par(paragraph)->IsTableParagraph();
}

bool TargetsTable(TDoc& doc)
{
    if (InTable(doc, doc.Caret.Paragraph))
        return true;
    if (!doc.HasSelection())
        return false;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            if (InTable(doc, p))
                return true;
        }
    }
    return false;
}

// The data read into a hidden document of their own, which knows what kind of place
// they go to; nullptr when nothing can be pasted.
std::unique_ptr<TDoc> LoadPasteDocument(TDoc& target, const TPasteData& data,
                                        int32_t& wholeParagraphs)
{
    if (data.SourceKind != TPasteData::psMemory || data.Memory.Size() == 0)
        return nullptr;
    auto paste = std::make_unique<TDoc>(TDocVisibility::Hidden);
    const int32_t story = target.StoryOfParagraph(target.Caret.Paragraph);
    paste->SetFlag(dfInsertOutsideMainText, story != siMainText);
    paste->SetFlag(dfHeaderFooterTarget, story == siHeadersFooters);
    paste->SetFlag(dfInsertIntoTable, TargetsTable(target));
    paste->SortedBookmarkNames = target.SortedBookmarkNames;
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.Data = data.Memory.Data();
    options.Length = static_cast<size_t>(data.Memory.Size());
    if (!paste->OpenDocument(options))
        return nullptr;
    if (paste->StoryCounts[siMainText] <= 1 && paste->Par(0)->Length() <= 1)
        return nullptr;
    wholeParagraphs = options.Paragraphs;
    return paste;
}

bool DragAndDropRunning()
{
    const TCommandManager* manager = GetCommandManager();
    return manager && (manager->StateFlags & TCommandManager::csDragAndDrop);
}

uint16_t InsertionFlags(const TPasteData& data)
{
    uint16_t flags = 0;
    const bool wholeWords = !(data.Flags & TPasteData::pfNotWholeWords);
    if (GetOptions().Edit.Has(TEditOptions::efWiseCutAndPaste) && wholeWords)
        flags |= imSmartSpacing;
    if (DragAndDropRunning())
        flags |= imSelect;
    return flags;
}

// Formatted data at the caret: a table that would start inside a paragraph gets a
// paragraph of its own.
void InsertFormattedAtCaret(TDoc& doc, TDoc& paste, int32_t wholeParagraphs, const TPasteData& data)
{
    TMemory memory;
    int32_t paragraphEnds = wholeParagraphs;
    if (paste.Par(0)->IsTableParagraph() && doc.Caret.Offset > 0) {
        AppendObjectItem(memory, tkSpecialChar, ccParagraphMark);
        memory.AppendByte(imParagraphEnd);
        ++paragraphEnds;
    }
    doc.ConvertDocToMemory(paste, wholeParagraphs, memory);
    // The new text continues the text at the caret, and the text after it keeps its
    // own look.
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::Yes);
    {
        TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
        doc.GetCharFormatInPar(doc.Caret.Paragraph, doc.Caret.Offset + 1, doc.TypingAfter);
    }
    doc.InsertMemoryAtCaret(memory, paragraphEnds, InsertionFlags(data));
}

// A symbol goes in as a character typed at the caret, over the selection: an 8-bit code
// (charset 1) or a UTF-16 one.
void PasteSymbol(TDoc& doc, const TPasteData& data)
{
    if (data.SymbolCode <= 0 || data.SymbolCode > 0xFFFF)
        return;
    TMemory text;
    uint16_t flags = 0;
    if (data.SymbolCharset == 1 && data.SymbolCode <= 0xFF) {
        text.AppendByte(static_cast<uint8_t>(data.SymbolCode));
    } else {
        text.AppendWideString(std::u16string(1, static_cast<char16_t>(data.SymbolCode)));
        flags = inUtf16;
    }
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
    doc.InsertAtCaret(text, flags);
}

} // namespace

void TDoc::Paste(TPasteData& data)
{
    if (data.SourceKind == TPasteData::psSymbol) {
        PasteSymbol(*this, data);
        return;
    }
    int32_t wholeParagraphs = 0;
    const std::unique_ptr<TDoc> paste = LoadPasteDocument(*this, data, wholeParagraphs);
    if (!paste)
        return;
    if (data.Flags & TPasteData::pfAtCaret) {
        ClearSelection(0);
        UpdateCurrentFormat();
    }
    {
        // What is pasted is not typed: overtype takes nothing away after it.
        TPushedFlags pasting(*this, { dfPastingDuvaveZidu });
        InsertFormattedAtCaret(*this, *paste, wholeParagraphs, data);
    }
    JoinInsertedLists();
}
