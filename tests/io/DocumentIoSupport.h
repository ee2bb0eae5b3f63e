#pragma once

#include "foundation/Memory.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Par.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

// Opens the bytes from memory through the program's open routine, in the given format.
inline bool OpenFromMemory(TDoc& doc, const std::string& bytes, int32_t format = fmtRtf)
{
    return OpenDocumentFromMemory(
               doc, { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() }, format)
        .has_value();
}

// Saves the main text into memory through the program's save routine.
inline std::string SaveToMemory(TDoc& doc, int32_t format = fmtRtf, uint16_t flags = 0)
{
    TMemory memory;
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stMemory;
    options.Output = &memory;
    options.Format = format;
    options.Flags = flags;
    options.Range = doc.GetMainTextRange();
    EXPECT_TRUE(doc.SaveToFile(options));
    return { reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()) };
}

// Whether the written output holds the part.
inline bool Has(const std::string& out, const std::string& part)
{
    return out.find(part) != std::string::npos;
}

// The main text, paragraphs joined by a line feed, without their end marks.
inline std::u16string JoinedMainText(TDoc& doc)
{
    std::u16string text;
    for (int32_t index = doc.StoryFirst(siMainText); index <= doc.StoryLast(siMainText); ++index) {
        const TPar& par = *doc.Par(index);
        int32_t length = par.Length();
        if (length > 0 && par.CodeAt(length - 1) == ccParagraphMark)
            --length;
        TTextSpan span;
        span.Start.Paragraph = index;
        span.Length = length;
        if (index > doc.StoryFirst(siMainText))
            text += u'\n';
        text += doc.GetSpanTextW(span, 0);
    }
    return text;
}
