/*
 * OfferCompletion asks the spellcheck manager for candidates and shows or hides the pop-up by
 * whether any came back. The Enter, Esc and list-key handlers act only while the pop-up is shown
 * for this document; they return false otherwise so the key goes on to the document. Accepting a
 * candidate replaces the prefix the manager recorded with the candidate and hands the inserted
 * word back to the manager. LearnFinishedWord hands over words the check left unmarked in the same
 * way.
 */
#include "docwindow/DocFormCore.h"
#include "docwindow/RoduzIdodPopupLayout.h"
#include "editing/OperationRequests.h"
#include "foundation/InputState.h"
#include "foundation/Memory.h"
#include "language/RoduzIdodCandidates.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"

#include <algorithm>
#include <string>

// Word completion in the document window: after each typed character the candidates for
// the text before the caret show in a pop-up that never takes the focus; Enter takes the
// highlighted one, Esc closes the pop-up, Up and Down move the highlight.

void TDocFormCore::OfferCompletion()
{
    TSpellcheckManager& manager = SpellcheckManager();
    manager.RoduzIdodOnChar(m_doc);
    if (manager.RoduzIdodCandidates.IsEmpty())
        HideRoduzIdodPopup();
    else
        ShowRoduzIdodPopup(m_doc);
}

bool TDocFormCore::RoduzIdodEnterKey(const TKeyInput& key)
{
    // Enter with any modifier, or with no pop-up for this document, is not taken here.
    if (key.VirtualKey != vk::Return || key.ShiftState != 0 || !RoduzIdodPopup().ShownFor(m_doc))
        return false;
    const int32_t candidate = RoduzIdodPopup().Highlighted();
    HideRoduzIdodPopup();
    AcceptRoduzIdodCandidate(candidate);
    return true;
}

bool TDocFormCore::RoduzIdodEscapeKey()
{
    if (!RoduzIdodPopup().ShownFor(m_doc))
        return false;
    HideRoduzIdodPopup();
    return true;
}

bool TDocFormCore::RoduzIdodListKey(const TKeyInput& key)
{
    // MoveHighlight decides whether the key belongs to the list; false lets Up and Down move the
    // caret as usual.
    return key.ShiftState == 0 && RoduzIdodPopup().ShownFor(m_doc) &&
           RoduzIdodPopup().MoveHighlight(key.VirtualKey);
}

void TDocFormCore::AcceptRoduzIdodCandidate(int32_t candidate)
{
    TSpellcheckManager& manager = SpellcheckManager();
    // An index outside the candidate list, or any selection, makes acceptance a no-op.
    if (candidate < 0 || candidate >= manager.RoduzIdodCandidates.Count() || m_doc.HasSelection())
        return;
    const TWordSpan prefix = manager.RoduzIdodPrefix;
    // For example, a prefix at offset 4 of length 3 matches only a caret at offset 7 in the same
    // paragraph.
    const TTextPosition caret = m_doc.Caret;
    // The typed text must still stand before the caret as it was completed.
    if (prefix.Start.Paragraph != caret.Paragraph ||
        prefix.Start.Offset + prefix.Length != caret.Offset || prefix.Start.Offset < 0)
        return;
    const std::string text = manager.RoduzIdodCandidates[candidate];
    TSpellchecker* checker = manager.RoduzIdodSpellchecker;
    manager.RoduzIdodAccepted(candidate);
    // Each byte of the candidate becomes one code of the replacement, with no conversion.
    TMemory codes;
    for (const char c : text)
        codes.AppendByte(static_cast<uint8_t>(c));
    const TTextPosition start = prefix.Start;
    m_doc.Perform(TReplaceRangeRequest { .Start = start, .End = caret, .Text = codes, .Flags = 0 });
    // The range covers the inserted candidate: from offset 4, a five-byte candidate ends at offset
    // 9.
    const TTextRange typed {
        start, { start.Paragraph, start.Offset + static_cast<int32_t>(text.size()), 0, 0 }
    };
    if (checker)
        manager.RoduzIdodCollect(m_doc, typed, *checker);
    // With the list emptied, a later Enter index fails the range check until the next character
    // fills it again.
    manager.RoduzIdodCandidates.Clear();
}

void TDocFormCore::LearnFinishedWord(const TTextSpan& word)
{
    if (word.Length < RoduzIdodMinPrefix || word.Start.Paragraph < 0 ||
        word.Start.Paragraph >= m_doc.ParCount())
        return;
    const TPar& par = *m_doc.Par(word.Start.Paragraph);
    const int32_t end = word.Start.Offset + word.Length;
    // A word the check marked is not learnt.
    if (par.Spelling) {
        const auto& marks = par.Spelling->Marks;
        if (std::any_of(marks.begin(), marks.end(), [&](const TSpellMark& mark) {
                // A mark overlaps when it starts before the word's end and ends after its start. A
                // mark from 5 to 8 hits a word from 7 to 10; a mark ending at 7 does not.
                return mark.Start < end && mark.End > word.Start.Offset;
            }))
            return;
    }
    TSpellcheckManager& manager = SpellcheckManager();
    const int32_t language = m_doc.GetLanguageAt(word.Start.Paragraph, word.Start.Offset);
    // The language at the word's first character picks the checker; with none found, nothing is
    // learnt.
    if (TSpellchecker* checker = manager.FindSpellchecker(language, true))
        manager.RoduzIdodCollect(m_doc, { word.Start, { word.Start.Paragraph, end, 0, 0 } },
                                 *checker);
}
