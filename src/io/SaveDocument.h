#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <string>

class TMemory;
struct THtmlPageInputs;

// What TDoc::SaveToFile writes, where and how.
struct TDocSavingOptions
{
    enum TTarget : uint8_t
    {
        stFile = 0,   // the document's file (or the file name below)
        stMemory = 1, // the memory of Output
    };
    uint8_t Target { stFile };
    TTextRange Range;     // what to write
    int32_t Format { 0 }; // TDocumentFormatCode of the output
    TMemory* Output { nullptr };
    // Empty: the document's own. Only a save into the document's own file changes its
    // format and modified state; other files (Safe Copies, backups, copies) leave the
    // document as it is.
    std::string FileName;
    uint16_t Flags { 0 };
    // Encrypted output (format 4): the password in its protected form
    // (TEncryptionManager::EncryptString); a save without one fails.
    std::string ProtectedPassword;
    // An HTML page: the picture folder and names the web-page export chose; nullptr lets
    // the writer take the stored options.
    const THtmlPageInputs* HtmlPage { nullptr };
};

// Bits of TDocSavingOptions::Flags.
enum TDocSavingFlag : uint16_t
{
    sfCopy = 0x0001,       // the document's name, format and modified state stay
    sfSingleLine = 0x0002, // plain text: breaks become spaces
    sfHtml = 0x0004,
    sfUtf16 = 0x0008, // plain text as UTF-16
    sfNoParAfterRow = 0x0010,
    sfNoRowClose = 0x0020,
    sfFieldsAsText = 0x0040,
};

// Whether the save routine has a writer for the document format code (every plain-text
// code counts as TXT). Every list of save formats asks this, so a format is offered only
// once its writer exists.
bool CanWriteFormat(int32_t format);
// Why a format without a writer cannot be saved, naming the format.
std::string UnwritableFormatText(int32_t format);

// Writes the range of the document in the format into memory with the flags (sfCopy keeps
// the document's name and state); false when the save fails.
bool SaveRangeToMemory(TDoc& doc, const TTextRange& range, uint8_t format, uint16_t flags,
                       TMemory& memory);

// The file the Duvave Zidu keeps its collection in.
std::string DuvaveZiduFileName();
