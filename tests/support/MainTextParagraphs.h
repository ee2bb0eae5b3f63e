#pragma once

#include "model/Doc.h"
#include "model/Par.h"
#include "model/Section.h"

// Appends a main-text paragraph "x" ended by a paragraph mark, or by a section break
// that ends the section: for tests of sections that build the text themselves.
inline void AppendMainTextParagraph(TDoc& doc, const TSection* endsSection = nullptr)
{
    TPar* par = NewParagraph(&doc);
    par->Stream.AppendString("x");
    par->Codes.AppendString("x");
    if (endsSection) {
        AppendObjectItem(par->Stream, tkSectionBreak, endsSection->Id);
        par->Codes.AppendByte(ccSectionBreak);
    } else {
        AppendObjectItem(par->Stream, tkSpecialChar, ccParagraphMark);
        par->Codes.AppendByte(ccParagraphMark);
    }
    doc.Paragraphs.insert(doc.Paragraphs.begin() + doc.StoryCounts[siMainText], par);
    ++doc.StoryCounts[siMainText];
}
