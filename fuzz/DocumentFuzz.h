#pragma once

// What the document fuzz targets share: opening bytes from memory into a hidden
// document, saving it back, and checking that a document came out sound.

#include "FontconfigLeaks.h"
#include "FuzzCheck.h"
#include "foundation/Memory.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

// What a document target reads of its input. Each input costs an open, a save and an
// open again, in time that grows with its size, while a reader mostly repeats on the rest
// of a long document what it did with its first kilobytes: large seeds would slow a run
// down to a few inputs a second.
inline constexpr size_t MaxDocumentInput = 32 * 1024;

inline bool OpenFromMemory(TDoc& doc, const uint8_t* data, size_t size, int32_t format)
{
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = format;
    options.Data = data;
    options.Length = size;
    return doc.OpenDocument(options);
}

// Whatever a reader made of its input is written again: a writer must never fail on a
// document a reader produced.
inline void SaveToMemory(TDoc& doc, int32_t format, uint16_t flags, TMemory& output)
{
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &output;
    options.Format = format;
    options.Flags = flags;
    options.Range = doc.GetMainTextRange();
    Check(doc.SaveToFile(options));
}

inline bool EndsWithMark(const TPar& par)
{
    if (par.Length() == 0)
        return false;
    const uint8_t last = par.CodeAt(par.Length() - 1);
    return last == ccParagraphMark || last == ccSectionBreak || last == ccCellEnd ||
           last == ccRowEnd;
}

// The stories add up to the paragraphs, every paragraph but the open last one of the
// main text ends with a mark, and each paragraph's character codes are the ones its
// content stream describes.
inline void CheckSound(const TDoc& doc)
{
    const int32_t stories = std::accumulate(doc.StoryCounts.begin(), doc.StoryCounts.end(), 0);
    Check(stories == doc.ParCount());
    Check(doc.ParCount() > 0);
    TMemory derived;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
        const TPar* par = doc.Par(i);
        // A hidden document keeps its last main-text paragraph open, as a paste needs.
        if (i != doc.StoryCounts[siMainText] - 1)
            Check(EndsWithMark(*par));
        DeriveCharCodes(par->Stream, derived);
        Check(derived.Size() == par->Codes.Size());
        if (derived.Size() > 0)
            Check(std::memcmp(derived.Data(), par->Codes.Data(),
                              static_cast<size_t>(derived.Size())) == 0);
    }
}

// Opens the bytes (at most MaxDocumentInput of them) into a hidden document that prepare
// has set up (the flags a reader takes); what a reader accepts must come out sound, and
// so must the same document saved in saveFormat and opened again. Formats the program
// reads but does not write are saved in one it writes.
template <typename TPrepare>
void CheckOpenSaveAsOpen(const uint8_t* data, size_t size, int32_t format, int32_t saveFormat,
                         uint16_t saveFlags, TPrepare prepare)
{
    size = std::min(size, MaxDocumentInput);
    TDoc doc(TDocVisibility::Hidden);
    prepare(doc);
    if (!OpenFromMemory(doc, data, size, format))
        return;
    CheckSound(doc);
    TMemory saved;
    SaveToMemory(doc, saveFormat, saveFlags, saved);
    TDoc again(TDocVisibility::Hidden);
    prepare(again);
    Check(OpenFromMemory(again, saved.Data(), static_cast<size_t>(saved.Size()), saveFormat));
    CheckSound(again);
}

template <typename TPrepare>
void CheckOpenSaveOpen(const uint8_t* data, size_t size, int32_t format, uint16_t saveFlags,
                       TPrepare prepare)
{
    CheckOpenSaveAsOpen(data, size, format, format, saveFlags, prepare);
}
