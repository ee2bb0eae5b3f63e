#pragma once

#include "foundation/Memory.h"

#include <cstdint>
#include <string>

// What TDoc::Paste inserts and how.
struct TPasteData
{
    enum TSourceKind : uint8_t
    {
        psClipboard = 0, // the clipboard, or the data of the current drag and drop
        psHistoryItem = 1,
        psFile = 2,
        psMemory = 3, // RTF written by the save routine
        psSymbol = 4,
    };

    // The commands that paste (Command), and the modes the paste picks for itself.
    enum TCommand : int32_t
    {
        pcPaste = 3360,
        pcPasteAsEnvironment = 3380, // text as plain text in the format at the caret
        pcPasteAsNewRows = 3381,
        pcPasteAsNewColumns = 3382,
        pcPasteCells = 3383,
        pcPasteAsCellContents = 3384,
        pcIntoCellBlock = 3390,    // table data into a block of selected cells
        pcSpreadOverCells = 3391,  // data spread over a whole-cells selection
        pcIntoEachRange = 3392,    // each range of a multiple selection
        pcColumnBlock = 3399,      // a vertical block of lines
    };

    // Bits of Flags.
    enum : int32_t
    {
        pfAtCaret = 0x1,       // paste at the caret, ignoring the selection
        pfNotWholeWords = 0x2, // the data are not whole words: no smart spacing
    };

    // Makes this a paste of a file by the Paste command, read in format (a format code of
    // the open routine); what else differs between callers they set afterwards.
    void SetFilePaste(const std::string& fileName, int32_t format)
    {
        SourceKind = psFile;
        Command = pcPaste;
        FileName = fileName;
        Option = format;
    }

    uint8_t SourceKind { psClipboard };
    int32_t Command { 0 }; // the command that pastes (Paste, Paste As Environment ...)
    int32_t Flags { 0 };
    // 0: choose; a history item's own format.
    int32_t ClipboardFormat { 0 };
    std::string FileName;
    int32_t Option { 0 }; // a file's format code for the open routine
    // psMemory: the RTF; psHistoryItem: the item's saved bytes, which its paste brings.
    TMemory Memory;
    int32_t SymbolCode { 0 };    // UTF-16
    std::u16string FontName;     // empty: the current font
    int32_t SymbolCharset { 0 }; // 1: an 8-bit code in the keyboard's code page
};
