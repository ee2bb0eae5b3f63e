// What every part of the DOCX reader writes into paragraphs: items, special characters,
// tags, text, and the next paragraph.

#include "io/DocxReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Par.h"

TPar& TDocxReader::CurrentParagraph() const
{
    return *m_state.CurrentParagraph;
}

void TDocxReader::AppendItem(int kind, int32_t value, uint8_t code)
{
    AppendReadItem(CurrentParagraph(), kind, value, code);
}

void TDocxReader::AppendSpecialChar(uint8_t code)
{
    AppendItem(tkSpecialChar, code, code);
}

void TDocxReader::AppendZeroWidthTag(int kind, int32_t value)
{
    AppendObjectItem(CurrentParagraph().Stream, kind, value);
}

void TDocxReader::AppendCharacters(std::string_view bytes)
{
    if (!bytes.empty())
        AppendReadText(CurrentParagraph(), bytes);
}

void TDocxReader::StartNewParagraph()
{
    TPar* par = NewParagraph(&m_doc);
    m_doc.Paragraphs.push_back(par);
    if (!m_inStory)
        m_doc.StoryCounts[siMainText] = m_doc.ParCount();
    m_state.CurrentParagraph = par;
}
