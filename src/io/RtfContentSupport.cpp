// What the content destinations share: finding tags, and reading paragraphs that
// belong to another story than the main text.

#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

#include <algorithm>
#include <memory>

int32_t FindStreamTag(const TPar& par, int kind, int32_t value)
{
    return FindTag(par, kind, value);
}

void SkipRestOfRtfGroup(TRtfReader& reader)
{
    reader.EnsureLookAhead();
    while (!reader.AtEnd() && reader.PeekByte() == '{') {
        reader.SkipRtfGroup();
        reader.EnsureLookAhead();
    }
    if (!reader.AtEnd())
        reader.SkipRtfGroup();
}

TPar* ParagraphBeforeCurrent(const TOpenState& state)
{
    const std::vector<TPar*>& pars = state.Doc.Paragraphs;
    const auto it = std::find(pars.begin(), pars.end(), state.CurrentParagraph);
    if (it == pars.end() || it == pars.begin())
        return nullptr;
    return *(it - 1);
}

TStoryCapture::TStoryCapture(TRtfReader& reader)
    : m_reader(reader), m_first(reader.Doc.Paragraphs.size()),
      m_current(reader.Open.CurrentParagraph), m_mainCount(reader.Doc.StoryCounts[siMainText])
{
    TPar* par = NewParagraph(&reader.Doc);
    par->Format = reader.Open.DefaultParFormat;
    par->Format[TParAttr::WidowControl] = reader.WidowControlDefault;
    // The story's text inherits the formatting of the group around it, as a new
    // paragraph of the main text does; format words that restate it set no tags.
    AppendRtfStartFormat(reader, *par);
    reader.Doc.Paragraphs.push_back(par);
    reader.Open.CurrentParagraph = par;
    ++reader.CapturedStories;
}

TStoryCapture::~TStoryCapture()
{
    if (!m_finished) {
        for (TPar* par : Finish())
            FreeParagraph(par);
    }
}

std::vector<TPar*> TStoryCapture::Finish()
{
    m_finished = true;
    --m_reader.CapturedStories;
    std::vector<TPar*>& pars = m_reader.Doc.Paragraphs;
    const auto first = pars.begin() + static_cast<std::ptrdiff_t>(std::min(m_first, pars.size()));
    std::vector<TPar*> taken(first, pars.end());
    pars.erase(first, pars.end());
    m_reader.Open.CurrentParagraph = m_current;
    m_reader.Doc.StoryCounts[siMainText] = m_mainCount;
    return taken;
}

TNestedStoryScope::TNestedStoryScope(TRtfReader& reader, bool flattenTables)
    : m_reader(reader), m_flatten(reader.Doc.Flag(dfFlattenTables)),
      m_row(std::move(reader.CurrentRow)), m_cellsClosed(reader.CellsClosed),
      m_cell(reader.CurrentCell)
{
    reader.Doc.SetFlag(dfFlattenTables, flattenTables);
    // The nested story starts outside any row; the row being read waits for it.
    reader.CellsClosed = 0;
    reader.PushRtfGroupState();
}

TNestedStoryScope::~TNestedStoryScope()
{
    m_reader.PopRtfGroupState();
    // A row the nested story began and never ended goes with it.
    m_reader.CurrentRow = std::move(m_row);
    m_reader.CellsClosed = m_cellsClosed;
    m_reader.CurrentCell = m_cell;
    m_reader.Doc.SetFlag(dfFlattenTables, m_flatten);
}
