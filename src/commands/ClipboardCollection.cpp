#include "commands/ClipboardCollection.h"

#include "commands/CommandManager.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DuvaveZidu.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/LinkNavigation.h"
#include "model/MainFormServices.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "services/SoundManager.h"

#include <exception>

namespace {

constexpr int32_t omPasteIntoDuvaveZidu = 33;
constexpr int32_t sndCollectedIntoDuvaveZidu = 2380;

// The position before the last paragraph mark of the main text.
TTextPosition MainTextEnd(const TDoc& doc)
{
    TTextPosition end;
    end.Paragraph = doc.StoryLast(siMainText);
    end.Offset = doc.Par(end.Paragraph)->Length() - 1;
    return end;
}

// Gives the insertion point the formats of the Normal style of the template that new
// documents of the clip's kind start from, so that a clip without formats of its own
// looks like a new document's text.
void ApplyTemplateNormalFormats(TDoc& zidu, bool textOnly)
{
    const TTemplateDoc templateDoc =
        OpenTemplate(TemplateForFormat(textOnly ? fmtPlainText : fmtRtf));
    if (!templateDoc.Doc || !templateDoc.Doc->Styles || templateDoc.Doc->Styles->Count() == 0)
        return;
    TCharFormat font;
    TParFormat paragraph;
    ResolveStyleFormat((*templateDoc.Doc->Styles)[0], &font, &paragraph, 0);
    // At the insertion point only: a caret inside a word must not format the word.
    const TClearedBits<uint16_t> withoutSelection(GetOptions().Edit.Flags,
                                                  TEditOptions::efFmtWithoutSel);
    zidu.Perform(TFormatFontRequest { .Fragment = nullptr, .Range = nullptr, .Format = font });
    zidu.Perform(
        TFormatParagraphsRequest { .Fragment = nullptr, .Range = nullptr, .Format = paragraph });
    // The paste types in the typing format, which the end of each operation took from the
    // text again (in an empty paragraph the font went to its mark): give it the font too.
    ApplyCharFormatDiffs(zidu.CurrentCharFormat, font);
    zidu.SetFlag(dfTypingFormatSet, true);
}

} // namespace

void TClipboardCollection::ClipboardDataChanged(bool terminating, bool emergency)
{
    if (terminating || emergency)
        return;
    GetClipboardManager().NoteClipboardChange();
    if (TCommandManager* commands = GetCommandManager())
        commands->Flags |= TCommandManager::cfClipboardChanged;
    m_changed = true;
    NoteUserInput();
    if (TMainFormServices* form = GetMainForm())
        form->RequestUpdate();
}

void TClipboardCollection::Collect()
{
    if (!m_changed || !InputIdleFor(InputPause))
        return;
    const TEditOptions& options = GetOptions().Edit;
    const bool keepsHistory = options.Has(TEditOptions::efClipboardHistory);
    // Nothing collects: the clipboard's data are read when a paste needs them, so that a
    // large clip nobody pastes costs nothing.
    if (!keepsHistory && !options.DuvaveZiduCollects) {
        m_changed = false;
        return;
    }
    TClipboardManager& clipboard = GetClipboardManager();
    // Another program holds it: the next idle time tries again.
    if (!clipboard.Open(0))
        return;
    TScopeGuard close([&clipboard] { clipboard.Close(); });
    m_changed = false;
    if (!clipboard.CanPaste())
        return;
    const bool changed = clipboard.ClipboardChanged();
    const bool textOnly = clipboard.HasText();
    if (keepsHistory && changed) {
        // A history that cannot keep this clip must not stop the collection.
        try {
            clipboard.AddHistoryItem();
        } catch (const std::exception&) {
        }
    }
    TMainFormServices* form = GetMainForm();
    if (!options.DuvaveZiduCollects || !changed || !form || !form->IsWindowEnabled())
        return;
    // The Duvave Zidu is a plain file: what was copied out of an encrypted document stays
    // out of it.
    if (clipboard.OwnsClipboard() && clipboard.CopySourceFormat == fmtEncrypted)
        return;
    TDoc* zidu = GetDuvaveZidu().Document();
    // A copy out of the Duvave Zidu itself would only double its content.
    if (!zidu || (GetActiveDoc() == zidu && clipboard.OwnsClipboard()))
        return;
    TScopeGuard update([form] { form->RequestUpdate(); });
    if (PasteIntoDuvaveZidu(*zidu, textOnly))
        PlayEventSound(sndCollectedIntoDuvaveZidu);
}

bool TClipboardCollection::PasteIntoDuvaveZidu(TDoc& zidu, bool textOnly)
{
    // Everything set aside here comes back on every way out, Cancel and errors included.
    const TMutedSounds muted;
    const bool wasEmpty = GetDuvaveZidu().IsEmpty();
    TCommandTargetScope target(&zidu);
    EndHeaderFooterEditing(zidu);

    const TTextPosition end = MainTextEnd(zidu);
    if (zidu.Caret.Paragraph != end.Paragraph || zidu.Caret.Offset != end.Offset) {
        const int32_t answer = MessageDialogOptional(OptionalMessage(omPasteIntoDuvaveZidu).Text,
                                                     mtConfirm, omPasteIntoDuvaveZidu);
        if (answer != mrYes && answer != mrNo)
            return false;
        if (answer == mrYes)
            zidu.SetCursorPos(end.Paragraph, end.Offset, 0, TDoc::scRemoveSelection);
    }

    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return false;
    if (!wasEmpty && !zidu.HasSelection()) {
        const TClearedBits<uint16_t> noAutoCorrect(GetOptions().Autocorrect.Flags,
                                                   TAutocorrectOptions::acAsYouType);
        commands->ExecuteCommand(cmParagraphMark);
    }
    const bool plainText = GetOptions().Edit.Has(TEditOptions::efClipBankPlainText);
    if (!plainText)
        ApplyTemplateNormalFormats(zidu, textOnly);
    commands->ExecuteCommand(plainText ? cmPasteAsEnvironment : cmEditPaste);
    return true;
}
