#include "commands/HotKeys.h"
#include "docwindow/ClipNameQuery.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/TypedKeys.h"
#include "editing/MarkerFields.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/InputState.h"
#include "foundation/Memory.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/LiveSpelling.h"
#include "language/ParagraphSpelling.h"
#include "layout/Line.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"
#include "services/KeySounds.h"
#include "services/SoundEvents.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t LockWarningSound = 12470;
constexpr int32_t EndOfLineSound = 12500;
constexpr int32_t OvertypingSound = 12460;
constexpr int32_t KeystrokeSound = 12000;
// The blocked playbacks after which the user is asked to switch sounds off.
constexpr int32_t BlockedSoundsBeforeQuestion = 5;
constexpr int32_t BlockedSoundsEntry = 46;
// How near its line's right end the caret rings the end-of-line warning: layout units,
// those of the line's own positions (an eighth of a pixel), so about three characters.
constexpr int32_t EndOfLineDistance = 200;

// Control characters, DEL and the C1 controls are keys' by-products, never text.
bool IsControlCharacter(char32_t character)
{
    return character < 32 || (character >= 0x7F && character < 0xA0);
}

// The places a multiple selection was overtyped at, in document order.
std::vector<TField*> OvertypeMarkers(TDoc& doc)
{
    std::vector<TField*> markers;
    if (!doc.HasFields())
        return markers;
    doc.UpdateFieldList();
    for (TField* field : doc.FieldList) {
        if (IsOvertypeMarker(*field))
            markers.push_back(field);
    }
    return markers;
}

// The caret stands within a few characters of the right end of a line that fills from
// the left, where a typewriter's bell would ring.
bool CaretNearLineEnd(TDoc& doc)
{
    const int32_t alignment = doc.Par(doc.Caret.Paragraph)->Format[TParAttr::Alignment];
    if (alignment != 0 && alignment != 3)
        return false;
    doc.LocatePosition(doc.Caret);
    const TLine* line = PlacedLineOfPosition(doc, doc.Caret);
    if (!line)
        return false;
    const int32_t i = std::clamp(doc.Caret.Offset - line->FirstPosition, 0, line->Count);
    return line->AvailableWidth - line->Boundary(i) <= EndOfLineDistance;
}

// Whether the position lies on a line above the other's, in the document's order.
bool OnEarlierLine(TDoc& doc, TTextPosition position, TTextPosition other)
{
    doc.LocatePosition(position);
    doc.LocatePosition(other);
    return position.Paragraph < other.Paragraph ||
           (position.Paragraph == other.Paragraph && position.Line < other.Line);
}

// The character before the caret ends a word that the paragraph's spelling, up to date
// there, marks as misspelt.
bool MisspellingEndsBeforeCaret(const TDoc& doc)
{
    const TTextPosition& caret = doc.Caret;
    const int32_t before = caret.Offset - 1;
    const TPar& par = *doc.Par(caret.Paragraph);
    if (before < 0 || !ParagraphSpellingValid(par, before, caret.Offset))
        return false;
    const std::vector<TSpellMark>& marks = par.Spelling->Marks;
    const auto mark = std::find_if(marks.begin(), marks.end(),
                                   [before](const TSpellMark& each) { return each.End == before; });
    return mark != marks.end() && mark->Kind == MisspellingMark;
}

// A new marker like the one given, to put back after the character typed at its place.
TField& CopyOfMarker(TDoc& doc, const TField& marker)
{
    auto field = std::make_unique<TField>();
    field->Kind = marker.Kind;
    field->TypeCode = marker.TypeCode;
    field->Instruction = marker.Instruction;
    TField& copy = *field;
    doc.FieldTable.Add(std::move(field));
    return copy;
}

// Runs the operation, under the undo name given unless it is NoUndoNameOverride; with
// join its step undoes together with the step before it.
template <class TRequest>
void PerformStep(TDoc& doc, const TRequest& request, TDocFormCore::TJoin join,
                 uint8_t undoName = NoUndoNameOverride)
{
    doc.UndoNameOverride = undoName;
    {
        TScopeGuard resetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
        doc.Perform(request);
    }
    if (join == TDocFormCore::TJoin::No || !doc.Flag(dfStepRecorded))
        return;
    if (TOperation* step = doc.LastStep())
        step->Join = 1;
}

} // namespace

void TDocFormCore::CNChar(TKeyInput& key)
{
    if (CommandsBusy())
        return;
    // The system's character of an Alt+numpad entry comes once: whatever happens to it,
    // the next character is the user's.
    TScopeGuard clearAltNumpad([] { GetHotKeyManager().ClearAltNumpadKey(); });
    if (!IsUsable() || key.Used)
        return;
    const char32_t character = key.Character;
    if (IsControlCharacter(character))
        return;
    // Ctrl and Alt with a key give commands, not text; AltGr gives text.
    if ((key.ShiftState & (skCtrl | skAlt)) != 0 && !key.RightAltDown)
        return;
    // The system's own character of an Alt+numpad key: the entry inserts its character.
    if (GetHotKeyManager().AltNumpadKey())
        return;
    TScopeGuard forgetKey([this] { m_lastKeyDown = 0; });
    key.Used = true;
    const std::optional<uint8_t> byte = CharacterInCodePage(character, TypingCodePage());
    if (!byte) {
        InsertCharByCode("00" + std::to_string(static_cast<uint32_t>(character)));
        return;
    }
    TypeCharacter(*byte);
}

void TDocFormCore::ImeChar(char32_t character)
{
    // An input method's character takes the road of a typed one; a character beyond
    // the 16-bit range stays whole, for InsertCharByCode to refuse.
    TKeyInput key;
    key.Character = character;
    CNChar(key);
}

void TDocFormCore::TypeCharacter(uint8_t character)
{
    if (m_lastKeyDown < 32)
        m_lastKeyDown = character;
    TKeySounds& sounds = GetKeySounds();
    // The warning plays to its end: the keystroke sound must not cut it off.
    const bool muted = PlayWarningSound(character) && !sounds.Mixes();
    if (muted)
        sounds.SetMuted(true);
    TScopeGuard unmute([&sounds, muted] {
        if (muted)
            sounds.SetMuted(false);
    });

    const bool wordWasTracked = m_doc.SpellWordTracked;
    std::vector<TField*> markers;
    std::optional<TPushedFlags> quietView;
    const bool multiple = m_doc.HasSelection() && (m_doc.Selection->Count() > 1 ||
                                                   m_doc.IsWholeCellsSelection(*m_doc.Selection));
    if (multiple) {
        PerformStep(m_doc, TOvertypeMultipleSelectionRequest {}, TJoin::No, unTextInput);
        markers = OvertypeMarkers(m_doc);
        m_doc.SetFlag(dfMultiSelectionOvertype, !markers.empty());
        if (!markers.empty())
            quietView.emplace(
                m_doc, std::initializer_list<TDocFlag> { dfSuppressViewUpdates, dfNoCaretScroll });
    }
    SetFlag(dwCapsLockPressed, false);
    SetFlag(dwNumLockPressed, false);

    if (markers.empty()) {
        TypeAtCaret(character, TJoin::No);
        PlayKeystrokeSound();
        AfterTypedStep(character, { .WordWasTracked = wordWasTracked });
        // Stars and the start of a name typed before the caret offer the matching clips.
        if (GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clReplaceAsYouType)
            ShowClipNamePopup(m_doc, nullptr);
        return;
    }
    // Last place first, so that typing leaves the earlier places where they are. Every
    // step joins the overtyping step before it: one undo takes all of them back.
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
        TField& copy = CopyOfMarker(m_doc, **marker);
        const TTextPosition place = (*marker)->Range.Start;
        m_doc.SetCursorPos(place.Paragraph, place.Offset, 0, TDoc::scRemoveSelection);
        const std::vector<TField*> removed { *marker };
        PerformStep(m_doc, TDeleteFieldsRequest { .Fields = removed }, TJoin::Yes, unTextInput);
        TypeAtCaret(character, TJoin::Yes);
        const TTypedPlace typed { .Join = TJoin::Yes,
                                  .Last = marker + 1 == markers.rend(),
                                  .WordWasTracked = wordWasTracked };
        if (typed.Last)
            PlayKeystrokeSound();
        AfterTypedStep(character, typed);
        PerformStep(m_doc, TInsertFieldRequest { .Field = copy }, TJoin::Yes, unTextInput);
    }
    quietView.reset();
    m_doc.ScrollCaretIntoView(TDoc::svPlain);
    m_doc.Repaint();
}

bool TDocFormCore::PlayWarningSound(uint8_t character)
{
    TKeySounds& sounds = GetKeySounds();
    const bool digit = character >= '0' && character <= '9';
    if ((Flag(dwCapsLockPressed) || (Flag(dwNumLockPressed) && digit)) &&
        sounds.HasSound(LockWarningSound)) {
        sounds.Play(LockWarningSound, TKeySounds::TInterrupt::Yes);
        return true;
    }
    if (m_doc.HasSelection() || !sounds.HasSound(EndOfLineSound) || !CaretNearLineEnd(m_doc))
        return false;
    sounds.Play(EndOfLineSound, TKeySounds::TInterrupt::No);
    return true;
}

void TDocFormCore::TypeAtCaret(uint8_t character, TJoin join)
{
    TMemory text;
    text.AppendByte(character);
    TPushedFlags byKey(m_doc, { dfCaretByKey });
    std::optional<TPushedFlags> ownFormat;
    if (IsTypingPunctuation(character))
        ownFormat.emplace(m_doc, std::initializer_list<TDocFlag> { dfNoKeyboardTypingFormat });
    m_doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
    if (!m_doc.Flag(dfStepRecorded))
        return;
    if (TOperation* step = m_doc.LastStep()) {
        if (join == TJoin::Yes)
            step->Join = 1;
        // The grouping marks: undo takes a word and the space after it as one run.
        if (m_lastKeyDown == vk::Space)
            step->Space = 1;
        else
            step->Typing = 1;
    }
    m_doc.AccountEditingTime();
    ++m_doc.Keystrokes;
}

void TDocFormCore::PlayKeystrokeSound()
{
    TKeySounds& sounds = GetKeySounds();
    int32_t id = KeystrokeSoundId(m_lastKeyDown);
    const TMainFormServices* mainForm = GetMainForm();
    if (mainForm && mainForm->IsOvertypeMode() && !m_doc.HasSelection() &&
        m_doc.Caret.Offset < m_doc.Par(m_doc.Caret.Paragraph)->Length() - 1 &&
        sounds.HasSound(OvertypingSound))
        id = OvertypingSound;
    if (id != OvertypingSound && !sounds.KeystrokeSoundsOn())
        return;
    if (id == 0 || !sounds.HasSound(id))
        id = KeystrokeSound;
    if (m_keyDownCount > 1 && m_lastKeyDown == m_lastSoundKey)
        sounds.MarkPlaying(id);
    else
        sounds.Play(id, TKeySounds::TInterrupt::No);
    m_lastSoundKey = m_lastKeyDown;
    if (sounds.LastPlaybackBlocked() && ++m_failedSounds == BlockedSoundsBeforeQuestion)
        AskAboutBlockedSounds();
}

void TDocFormCore::AskAboutBlockedSounds()
{
    TKeySounds& sounds = GetKeySounds();
    const int32_t answer = MessageDialogOptional(OptionalMessage(BlockedSoundsEntry).Text,
                                                 mtWarning, BlockedSoundsEntry);
    if (answer == mrYes)
        sounds.DisableKeystrokeSounds();
    else if (answer == mrYesToAll)
        sounds.DisableAllSounds();
}

void TDocFormCore::AfterTypedStep(uint8_t character, const TTypedPlace& place)
{
    if (!m_doc.Flag(dfStepRecorded))
        return;
    if (GetOptions().Autocorrect.Flags & TAutocorrectOptions::acAsYouType &&
        IsAutocorrectTrigger(character)) {
        const TTextPosition caret = m_doc.Caret;
        PerformStep(m_doc, TAutocorrectTypedWordRequest { .Typed = character, .Position = caret },
                    place.Join);
        if (m_doc.Flag(dfStepRecorded) && place.Last)
            GetKeySounds().Play(se::AutoCorrect, TKeySounds::TInterrupt::Yes);
    }
    SpellTypedCharacter(character, place);
    if (place.Last)
        OfferCompletion();
}

void TDocFormCore::SpellTypedCharacter(uint8_t character, const TTypedPlace& place)
{
    const TTextPosition caret = m_doc.Caret;
    if (!IsWordSeparatorAt(m_doc, caret.Paragraph, character, caret.Offset - 1)) {
        m_doc.TrackWordAtCaret(true);
        return;
    }
    if (CheckingAsYouType() && place.WordWasTracked && caret.Offset > 0)
        CheckWordBeforeCaret();
    if (place.Last && IsAutocorrectTrigger(character) && MisspellingEndsBeforeCaret(m_doc))
        GetKeySounds().Play(se::MisspelledWord, TKeySounds::TInterrupt::Yes);
}

void TDocFormCore::CheckWordBeforeCaret()
{
    const TTextPosition caret = m_doc.Caret;
    TTextSpan word;
    {
        // The typing step restarted the document's background check already: finding
        // and checking the finished word must not restart it once more.
        const bool skipped = std::exchange(m_doc.NoSpellState, true);
        const TScopeGuard restore([this, skipped, caret] {
            m_doc.NoSpellState = skipped;
            m_doc.Caret = caret;
        });
        // The word the separator ended stands before it.
        --m_doc.Caret.Offset;
        m_doc.TrackWordAtCaret(false);
        word = m_doc.TrackedWord;
        m_doc.Caret = caret;
        m_doc.CheckTrackedWord(false);
    }
    LearnFinishedWord(word);
    // A word wrapped onto the caret's line left its first part on the line above, whose
    // mark the check has changed.
    if (!m_doc.SpellWordTracked && word.Length > 0 && OnEarlierLine(m_doc, word.Start, caret))
        m_doc.RepaintRange({ { caret.Paragraph, 0, 0, 0 }, caret });
}
