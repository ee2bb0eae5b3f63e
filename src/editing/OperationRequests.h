/*
 * Declares one record type per operation; each is an aggregate that binds that operation's
 * arguments and carries a static Code naming its operation. Operations with no arguments, or with
 * one list, share the TPlainRequest and TListRequest templates. Each alias of these is still a
 * distinct type, because each instantiation has a different code, so each one selects its own
 * RunMethod overload. Callers build records with designated initializers, which must follow member
 * order. Members with a default (pointers, flags, scalars) can be left out; reference members have
 * no default and must always be given.
 */
#pragma once

#include "editing/OperationCode.h"
#include "editing/PasteBank.h"
#include "editing/RowFormatRequest.h"
#include "model/Doc.h"
#include "model/HyphenationOptions.h"

#include <cstdint>
#include <string>
#include <vector>

// The request records of the operations, one per entry of Operations.def: what the
// code's editing method needs, each knowing its code, so that a call reads
// doc.Perform(TFormatFontRequest { ... }). References are caller-owned objects the method
// needs; pointers may be nullptr where the method allows it; small scalars are values.
// A record lives for the call only.

// The request of an operation that takes no arguments.
template <TOperationCode OperationCode>
struct TPlainRequest
{
    // Code is the only member, so such a record is written as an empty brace pair, as in
    // TDistributeRowsRequest {}. Two aliases of this template never convert into each other, even
    // though both are empty.
    static constexpr TOperationCode Code = OperationCode;
};

// The request of an operation on one list.
template <TOperationCode OperationCode>
struct TListRequest
{
    static constexpr TOperationCode Code = OperationCode;
    // One list reference serves apply, delete, copy and manual-list conversion. It is non-const,
    // so the method can change the very list the caller passes.
    TAutoList& List;
};

// Both references are required, so this record cannot leave out the range the way the
// pointer-based records can.
struct TChangePageSettingsRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangePageSettings;
    const TPageParams& Params;
    const TTextRange& Range;
};

// A nullptr Range works on the Fragment's ranges.
struct TFormatParagraphsRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatParagraphs;
    // Fragment comes before Range, so an initializer naming both must list them in that order.
    // Format has no default, so every initializer must name .Format, even when both pointers stay
    // nullptr.
    TCompoundFragment* Fragment { nullptr };
    const TTextRange* Range { nullptr };
    const TParFormat& Format;
};

// RestoreFormatAfterSymbol builds { .Fragment = doc.Selection.get(), .Format = state.FormatBefore,
// .Flags = 0 } and leaves Range at its nullptr default. Skipping a member this way is allowed only
// because Range has a default and the named members keep declaration order.
struct TFormatFontRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatFont;
    TCompoundFragment* Fragment { nullptr };
    const TTextRange* Range { nullptr };
    const TCharFormat& Format;
    uint8_t Flags { 0 };
};

struct TStepCharAttributeRequest
{
    static constexpr TOperationCode Code = TOperationCode::StepCharAttribute;
    int32_t Attribute { 0 };
    int32_t Step { 0 };
};

using TApplyFormatBrushRequest = TPlainRequest<TOperationCode::ApplyFormatBrush>;
using TShrinkPageCountRequest = TPlainRequest<TOperationCode::ShrinkPageCount>;

struct TFormatTabsRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatTabs;
    const TTabsRequest& Tabs;
};

struct TResetToStyleRequest
{
    static constexpr TOperationCode Code = TOperationCode::ResetToStyle;
    TCompoundFragment* Fragment { nullptr };
    const TTextRange* Range { nullptr };
    uint8_t Character { 0 };
};

struct TStepParagraphFormatRequest
{
    static constexpr TOperationCode Code = TOperationCode::StepParagraphFormat;
    TCompoundFragment* Fragment { nullptr };
    const TTextRange* Range { nullptr };
    uint8_t Kind { 0 };
    int32_t Step { 0 };
};

struct TApplyStyleRequest
{
    static constexpr TOperationCode Code = TOperationCode::ApplyStyle;
    int32_t Style { 0 };
    uint8_t WithFormatting { 0 };
};

struct TFormatStyleListRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatStyleList;
    // Info is a non-const reference, so the method can write into the caller's structure as well
    // as read it.
    TFormatStyleListInfo& Info;
};

struct TUpdateStyleFromSelectionRequest
{
    static constexpr TOperationCode Code = TOperationCode::UpdateStyleFromSelection;
    int32_t Style { 0 };
};

struct TInsertMemoryAtCaretRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertMemoryAtCaret;
    const TMemory& Memory;
    int32_t ParagraphEnds { 0 };
    // Flags is uint16_t here and in the insert, delete, replace, move and convert records, but
    // uint8_t in the font and envelope records. A value built for the wider set need not fit the
    // narrower one.
    uint16_t Flags { 0 };
};

struct TInsertAtCaretRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertAtCaret;
    const TMemory& Text;
    uint16_t Flags { 0 };
};

struct TPasteRequest
{
    static constexpr TOperationCode Code = TOperationCode::Paste;
    TPasteData& Data;
};

struct TPasteDuvaveZiduRequest
{
    static constexpr TOperationCode Code = TOperationCode::PasteDuvaveZidu;
    // Bank is a non-const reference, so the method can change the caller's bank.
    TPasteBank& Bank;
};

struct TDeleteRangeRequest
{
    static constexpr TOperationCode Code = TOperationCode::DeleteRange;
    TCompoundFragment* Fragment { nullptr };
    // Start and End have no default and must both be given; only Fragment may be left as nullptr.
    const TTextPosition& Start;
    const TTextPosition& End;
    uint16_t Flags { 0 };
};

struct TReplaceRangeRequest
{
    static constexpr TOperationCode Code = TOperationCode::ReplaceRange;
    const TTextPosition& Start;
    const TTextPosition& End;
    const TMemory& Text;
    uint16_t Flags { 0 };
};

struct TMoveOrCopyFragmentRequest
{
    static constexpr TOperationCode Code = TOperationCode::MoveOrCopyFragment;
    TCompoundFragment* Fragment { nullptr };
    const TTextPosition& SourceStart;
    const TTextPosition& SourceEnd;
    const TTextPosition& Target;
    uint16_t Flags { 0 };
};

struct TJoinParagraphsRequest
{
    static constexpr TOperationCode Code = TOperationCode::JoinParagraphs;
    int32_t First { 0 };
    int32_t Last { 0 };
};

struct TSplitParagraphsAtLinesRequest
{
    static constexpr TOperationCode Code = TOperationCode::SplitParagraphsAtLines;
    int32_t First { 0 };
    int32_t Last { 0 };
};

struct TSortParagraphsRequest
{
    static constexpr TOperationCode Code = TOperationCode::SortParagraphs;
    int32_t First { 0 };
    int32_t Last { 0 };
    uint8_t Order { 0 };
};

struct TMoveParagraphsRequest
{
    static constexpr TOperationCode Code = TOperationCode::MoveParagraphs;
    int32_t Direction { 0 };
};

// A nullptr Objects works on the selected objects.
struct TFormatObjectsRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatObjects;
    const std::vector<TDocObjFormatParams>& Formats;
    // Formats is only read, while Objects points at a non-const vector, so the method can change
    // the caller's list of objects when one is passed.
    std::vector<TDocObject*>* Objects { nullptr };
};

// Source: a TCompoundFragment or nullptr; Target: a TTextRange or nullptr; Extra: the
// kind's int32_t parameters or nullptr.
struct TConvertSelectionTextRequest
{
    static constexpr TOperationCode Code = TOperationCode::ConvertSelectionText;
    // Because these three members are void*, the compiler does not check them. The caller must
    // pass exactly the types named in the comment above, or nullptr, and the method reads them
    // back as those types.
    void* Source { nullptr };
    void* Target { nullptr };
    uint8_t Kind { 0 };
    uint16_t Flags { 0 };
    void* Extra { nullptr };
};

struct TChangeDefaultLanguageRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangeDefaultLanguage;
    int32_t Language { 0 };
};

// AutoCorrect after a typed character: Position is where the rules look back from (the
// caret after a typed character, the break after an inserted break).
struct TAutocorrectTypedWordRequest
{
    static constexpr TOperationCode Code = TOperationCode::AutocorrectTypedWord;
    uint8_t Typed { 0 };
    // Position is bound by reference, so it must stay valid until the method returns. Binding it
    // to doc.Caret itself, rather than to a copy, lets the method see later caret moves through
    // it.
    const TTextPosition& Position;
};

// One AutoCorrect rule at a position, in a pass over text.
struct TAutocorrectRangeRuleRequest
{
    static constexpr TOperationCode Code = TOperationCode::AutocorrectRangeRule;
    const TTextPosition& Position;
    uint8_t Rule { 0 };
};

struct TChangeSectionFormatRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangeSectionFormat;
    const TTextRange& Range;
    const TSectionFormat& Format;
};

struct TInsertBookmarkRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertBookmark;
    const std::u16string& Name;
};

struct TDeleteBookmarkRequest
{
    static constexpr TOperationCode Code = TOperationCode::DeleteBookmark;
    // OfferBookmarkRemoval builds one record per entry of state.Bookmarks and binds Name directly
    // to the vector's element. That vector must therefore not be resized while the nested call
    // runs.
    const std::u16string& Name;
};

struct TInsertIndexEntriesRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertIndexEntries;
    const std::u16string& Instruction;
};

struct TAutoMarkIndexEntriesRequest
{
    static constexpr TOperationCode Code = TOperationCode::AutoMarkIndexEntries;
    const std::vector<std::u16string>& Words;
    const std::vector<std::u16string>& Entries;
};

struct TEditFieldCodeRequest
{
    static constexpr TOperationCode Code = TOperationCode::EditFieldCode;
    // Field is non-const, so the method can change the field itself; Instruction is const, so it
    // can only read the new text.
    TField& Field;
    const std::u16string& Instruction;
};

using TRemoveHyperlinkRequest = TPlainRequest<TOperationCode::RemoveHyperlink>;
using TDeactivateHyperlinksRequest = TPlainRequest<TOperationCode::DeactivateHyperlinks>;

struct TInsertHyperlinkRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertHyperlink;
    const std::u16string& Instruction;
    const std::u16string& DisplayText;
};

using TConvertHyperlinksToTextRequest = TPlainRequest<TOperationCode::ConvertHyperlinksToText>;

struct TGenerateTocRequest
{
    static constexpr TOperationCode Code = TOperationCode::GenerateToc;
    TGenerateTOC_Options& Options;
};

using TRemoveTocRequest = TPlainRequest<TOperationCode::RemoveToc>;

struct TInsertFieldRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertField;
    TField& Field;
};

struct TInsertFieldOfTypeRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertFieldOfType;
    uint8_t TypeCode { 0 };
    const std::u16string& Instruction;
};

// A nullptr Fragment works on the Range.
struct TUpdateFieldResultsRequest
{
    static constexpr TOperationCode Code = TOperationCode::UpdateFieldResults;
    TCompoundFragment* Fragment { nullptr };
    // Range and Types are non-const references, so the method can change the caller's objects.
    // UpdateFieldsJoined passes its own by-value copies, so the range and type set its callers
    // hold stay as they were. UpdateNewField reads the field's Range again after the update rather
    // than reusing its earlier copy.
    TTextRange& Range;
    TFieldTypeSet& Types;
};

struct TDeleteFieldsRequest
{
    static constexpr TOperationCode Code = TOperationCode::DeleteFields;
    const std::vector<TField*>& Fields;
};

struct TChangeSectionBreakRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangeSectionBreak;
    int32_t Paragraph { 0 };
    uint8_t Kind { 0 };
};

using THeadersFootersSameAsPreviousRequest =
    TPlainRequest<TOperationCode::HeadersFootersSameAsPrevious>;

struct TAssignSectionFormatRequest
{
    static constexpr TOperationCode Code = TOperationCode::AssignSectionFormat;
    TSection& Target;
    // Target is declared before Source, so an initializer must give .Target first.
    TSection& Source;
};

struct TInsertSymbolRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertSymbol;
    int32_t Character { 0 };
    const std::u16string& FontName;
    uint8_t Charset { 0 };
};

struct TFormatPageNumbersRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatPageNumbers;
    const TPageNumbering& Numbering;
};

struct TAppendEnvelopeRequest
{
    static constexpr TOperationCode Code = TOperationCode::AppendEnvelope;
    const std::u16string& Address;
    const std::u16string& ReturnAddress;
    uint8_t Flags { 0 };
};

struct TSetHyphenationOptionsRequest
{
    static constexpr TOperationCode Code = TOperationCode::SetHyphenationOptions;
    const THyphenationOptions& Options;
};

// Each field gets the kind with its own switches (one entry per field, may be absent);
// a nullptr Fields changes nothing.
struct TChangeFieldFormatsRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangeFieldFormats;
    const std::vector<TField*>* Fields { nullptr };
    uint8_t Kind { 0 };
    const std::vector<std::u16string>* Switches { nullptr };
};

using TApplyListRequest = TListRequest<TOperationCode::ApplyList>;
using TRemoveListRequest = TPlainRequest<TOperationCode::RemoveList>;
using TDeleteListRequest = TListRequest<TOperationCode::DeleteList>;
using TApplyListCopyRequest = TListRequest<TOperationCode::ApplyListCopy>;
using TConvertToManualListRequest = TListRequest<TOperationCode::ConvertToManualList>;

struct TProcessImagesRequest
{
    static constexpr TOperationCode Code = TOperationCode::ProcessImages;
    uint8_t ColorDepth { 0 };
};

// Possible tells whether the step could be made.
struct TStepListNumberSizeRequest
{
    static constexpr TOperationCode Code = TOperationCode::StepListNumberSize;
    bool Grow { false };
    // Possible is an out-reference: the caller supplies a bool that lives through the call and
    // reads it afterwards. There is no default, so a record cannot be built without one.
    bool& Possible;
};

struct TChangeListFormatRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangeListFormat;
    TAutoList& List;
    const TAutoList& Definition;
};

struct TInsertNoteRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertNote;
    const TInsertNote_Options& Options;
};

struct TConvertNotesRequest
{
    static constexpr TOperationCode Code = TOperationCode::ConvertNotes;
    // Containers is a non-const reference, so the method can change the caller's vector of fields.
    std::vector<TField*>& Containers;
};

// RowContents: the rows to insert instead of the defaults (nullptr: the defaults).
struct TInsertTableRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertTable;
    int32_t Rows { 0 };
    int32_t Columns { 0 };
    const std::vector<TNewTableRow>* RowContents { nullptr };
};

using TGoToNextCellRequest = TPlainRequest<TOperationCode::GoToNextCell>;

struct TFormatRowsRequest
{
    static constexpr TOperationCode Code = TOperationCode::FormatRows;
    // Format is a non-const reference to the caller's row-format request, so the method can write
    // into it.
    TRowFormatRequest& Format;
};

using TMergeCellsRequest = TPlainRequest<TOperationCode::MergeCells>;
using TSplitCellsRequest = TPlainRequest<TOperationCode::SplitCells>;
using TSplitTableRequest = TPlainRequest<TOperationCode::SplitTable>;

struct TDeleteTablePartRequest
{
    static constexpr TOperationCode Code = TOperationCode::DeleteTablePart;
    uint8_t Kind { 0 };
};

using TDistributeRowsRequest = TPlainRequest<TOperationCode::DistributeRows>;
using TDistributeColumnsRequest = TPlainRequest<TOperationCode::DistributeColumns>;
using TInsertRowOrColumnRequest = TPlainRequest<TOperationCode::InsertRowOrColumn>;
using TInsertRowsAboveRequest = TPlainRequest<TOperationCode::InsertRowsAbove>;
using TInsertRowsBelowRequest = TPlainRequest<TOperationCode::InsertRowsBelow>;
using TInsertColumnsLeftRequest = TPlainRequest<TOperationCode::InsertColumnsLeft>;
using TInsertColumnsRightRequest = TPlainRequest<TOperationCode::InsertColumnsRight>;

struct TInsertCellsRequest
{
    static constexpr TOperationCode Code = TOperationCode::InsertCells;
    uint8_t Down { 0 };
};

struct TJoinWithPrecedingTableRequest
{
    static constexpr TOperationCode Code = TOperationCode::JoinWithPrecedingTable;
    int32_t Paragraph { 0 };
};

using TTableToTextRequest = TPlainRequest<TOperationCode::TableToText>;

struct TTextToTableRequest
{
    static constexpr TOperationCode Code = TOperationCode::TextToTable;
    int32_t Columns { 0 };
    int32_t Rows { 0 };
    int32_t Separator { 0 };
};

struct TChangeDocumentPropertiesRequest
{
    static constexpr TOperationCode Code = TOperationCode::ChangeDocumentProperties;
    const TDocProps& Properties;
};

struct TGenerateIndexRequest
{
    static constexpr TOperationCode Code = TOperationCode::GenerateIndex;
    // RebuildMovedIndex re-runs the build with a record bound to *state.IndexInstruction, so every
    // re-run uses the first build's instruction. When IndexInstruction is nullptr, no record is
    // made and no re-run happens. Nested re-runs stop once g_indexRerunDepth reaches
    // MaxIndexReruns, which is 3.
    const std::u16string& Instruction;
};

// Unlocks the listed locked fragments; without a list, locks the selected ranges.
struct TToggleSelectionLockRequest
{
    static constexpr TOperationCode Code = TOperationCode::ToggleSelectionLock;
    const std::vector<TField*>* Unlock { nullptr };
};

struct TSetNoteSeparatorRequest
{
    static constexpr TOperationCode Code = TOperationCode::SetNoteSeparator;
    uint8_t Separator { 0 };
};

using TOvertypeMultipleSelectionRequest = TPlainRequest<TOperationCode::OvertypeMultipleSelection>;
