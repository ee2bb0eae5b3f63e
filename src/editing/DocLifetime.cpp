#include "editing/Operation.h"
#include "layout/LayoutState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/PostActions.h"
#include "model/StyleList.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

// A document's construction and destruction make and free the members of every subsystem
// that keeps state per document (layout's state, the undo history of editing), so they
// are compiled here, above all of them.

namespace {

int32_t g_documentCounter = 0;

} // namespace

TDoc::TDoc(TDocVisibility visibility)
    : Styles(std::make_unique<TStyleList>(this)), Selection(NewFragment()),
      SearchOrigin(NewFragment()), m_postActions(std::make_unique<TPostActions>()),
      m_sparePostActions(std::make_unique<TPostActions>()),
      m_layoutState(std::make_unique<TLayoutState>())
{
    SetFlag(dfUnderConstruction, true);
    SerialNumber = ++g_documentCounter;
    m_flagStack.reserve(32);
    DefaultCharFormat = ::DefaultCharFormat();
    // Typing before the caret is first placed must not get an all-zero format.
    CurrentCharFormat = DefaultCharFormat;
    CurrentParFormat = DefaultParFormat();

    TPar* first = NewParagraph(this);
    first->Format = DefaultParFormat();
    Paragraphs.push_back(first);
    StoryCounts = { 1, 0, 0, 0 };

    SortedSections.push_back(NewSection());

    FootnoteRefFormat = UnsetCharFormat();
    FootnoteRefFormat[TCharAttr::VertPosition] = 1;
    EndnoteRefFormat = FootnoteRefFormat;

    SetFlag(dfNoViewUpdate, true);
    SetZoom(100); // with no view update yet, this only computes the resolutions
    // Documents get windows from the document window code, which builds on this; a
    // document nobody shows stays hidden.
    SetFlag(dfHidden, visibility == TDocVisibility::Hidden);
    SearchOrigin->Item(0).Start.Paragraph = NoParagraph;

    for (TDocFlag flag :
         { dfSectionBoundsDirty, dfColumnWidthsDirty, dfFieldListDirty, dfOutlineChanged })
        SetFlag(flag, true);
    SetFlag(dfUnderConstruction, false);
}

TDoc::~TDoc()
{
    ForgetProgramReferences();
    // A document that goes, however it goes, needs no recovery copy.
    DiscardSafeCopy();
    // Sub-operations may hold paragraphs and items of this document.
    FreeHistory();
    ClearPages(); // the pages' boxes hold the lines of the paragraphs
    for (TPar* par : Paragraphs)
        FreeParagraph(par);
}
