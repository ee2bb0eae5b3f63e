// What AutoCorrect makes of structures typed as text, where the editing layer's pieces are
// needed: a line of dashes becomes a horizontal line.

#include "editing/PasteData.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentHost.h"
#include "model/Par.h"

namespace {

// What marks shape properties as those of a horizontal line.
constexpr const char* HorizontalRuleShapeMark = "{\\sp{\\sn fHorizRule}{\\sv 1}}";

} // namespace

void TDoc::ReplaceTextByHorizontalRule(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return;
    TTextPosition start;
    MakePosition(paragraph, 0, start);
    TTextPosition end;
    MakePosition(paragraph, std::max(0, Par(paragraph)->Length() - 1), end);
    if (ComparePositions(start, end) < 0)
        DeleteRange(nullptr, start, end, 0);
    Caret = start;

    TDocObjFormatParams params;
    params.ReadPicPropRtf(GetOptions().Internal.HorizontalRuleProperties + HorizontalRuleShapeMark);
    SetHorizontalLineDefaults(params);
    TPasteData data;
    data.SourceKind = TPasteData::psMemory;
    data.Command = TPasteData::pcPaste;
    data.Memory.AppendString("{\\rtf1\\ansi{\\pict{\\*\\picprop" + params.GetShapePropsRtf() +
                             "}}}");
    TDocumentHost& host = GetDocumentHost();
    const bool wasInserting = host.Has(TDocumentHost::ddInsertingDocument);
    host.SetFlag(TDocumentHost::ddInsertingDocument, true);
    const TScopeGuard restore(
        [&host, wasInserting] { host.SetFlag(TDocumentHost::ddInsertingDocument, wasInserting); });
    Paste(data);
}
