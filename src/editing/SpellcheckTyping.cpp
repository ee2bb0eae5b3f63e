/*
 * Inserts the replacement at the caret as one step under the spellcheck undo name. Pushed flags
 * hold back the typing format and keep emptied fields and covering hyperlinks. The step can then
 * be marked to join the one before it.
 */
#include "editing/SpellcheckTyping.h"

#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/PushedFlags.h"

void TypeSpellcheckReplacement(TDoc& doc, const std::u16string& replacement, bool join)
{
    TMemory text;
    text.AppendWideString(replacement);
    // The guard restores the name when the block ends, even on an exception, so later steps are
    // not named for spellcheck.
    doc.UndoNameOverride = unSpellcheck;
    {
        const TScopeGuard resetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
        TPushedFlags keep(doc, { dfNoKeyboardTypingFormat, dfKeepEmptiedField,
                                 dfKeepCoveringHyperlink });
        doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = inUtf16 });
    }
    if (join && doc.Flag(dfStepRecorded))
        if (TOperation* step = doc.LastStep())
            step->Join = 1;
}
