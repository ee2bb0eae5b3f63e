/*
 * Reads and writes the document's hyphenation settings as one options record, and makes changes to
 * them undoable. SetHyphenationOptions does nothing without an open operation. Otherwise it
 * applies the options through an exchange step and hands the selection and caret to the post
 * actions.
 */
#include "editing/HyphOptionsOperation.h"

#include "model/Doc.h"
#include "model/PostActions.h"

#include <utility>

THyphenationOptions GetHyphenationOptions(const TDoc& doc)
{
    THyphenationOptions options;
    // The document's two switches become bits of Flags; PutHyphenationOptions turns them back into
    // 0 or 1.
    options.Flags = (doc.AutoHyphenate ? THyphenationOptions::hoAutomatic : 0) |
                    (doc.HyphenateCaps ? THyphenationOptions::hoCapitals : 0);
    options.Zone = doc.HyphenationZone;
    options.ConsecutiveLimit = doc.ConsecutiveHyphenLimit;
    return options;
}

void PutHyphenationOptions(TDoc& doc, const THyphenationOptions& options)
{
    doc.AutoHyphenate = (options.Flags & THyphenationOptions::hoAutomatic) ? 1 : 0;
    doc.HyphenateCaps = (options.Flags & THyphenationOptions::hoCapitals) ? 1 : 0;
    doc.HyphenationZone = options.Zone;
    doc.ConsecutiveHyphenLimit = options.ConsecutiveLimit;
}

void TChangeHyphOptionsOperation::Undo()
{
    const THyphenationOptions current = GetHyphenationOptions(Doc);
    PutHyphenationOptions(Doc, m_options);
    // The held options swap with the document's, so the next call undoes this one.
    m_options = current;
    Doc.MarkChanged(0);
    // Hyphenation settings can move line breaks anywhere, so every layout is invalidated.
    Doc.InvalidateAllLayouts();
}

void TDoc::SetHyphenationOptions(const THyphenationOptions& options)
{
    if (!OpenOperation)
        return;
    auto step = std::make_unique<TChangeHyphOptionsOperation>(*this, options);
    // The step is run once through Redo before it is recorded.
    step->Redo();
    AddSubOperation(std::move(step));
    TPostActions& post = GetPostActions();
    post.Selection->Assign(*Selection);
    post.Caret = Caret;
}
