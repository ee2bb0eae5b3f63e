/*
 * Turns a numeric call, an operation code with an untyped argument array, into the typed request
 * record of that code and runs it through RunOperation like a typed call. PerformOperation
 * switches over the codes listed in Operations.def and wraps the array in a TDecodedMethod for the
 * code's request type. The dispatcher later calls Run inside the open step, and only then does the
 * matching Decode overload read the array through TArguments. A code with no entry runs the same
 * bracket with TNoMethod. Decoding happens after the step is opened, so a missing argument is
 * rolled back and passed on like any failing method.
 */
#include "editing/CallState.h"
#include "editing/OperationMethod.h"
#include "editing/OperationMethods.h"
#include "editing/OperationRequests.h"
#include "model/Doc.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The numeric entry for the command system and stored macros: an operation code with an
// array of pointers, one per argument, decoded into the code's request record. The only
// place where operation arguments are untyped.

namespace {

// The argument array of one call. Each element points at one argument; a missing or
// nil element where the operation needs one ends the operation with an exception,
// never a read through a bad pointer.
class TArguments
{
public:
    // Keeps only a view of the caller's array: the array and the arguments it points at must stay
    // alive until PerformOperation returns.
    explicit TArguments(std::span<void* const> elements) : m_elements(elements) {}

    // An index past the end reads as nil, so asking for element 3 of a two-element array gives
    // nullptr instead of reading outside the array.
    void* At(size_t i) const { return i < m_elements.size() ? m_elements[i] : nullptr; }
    template <class T>
    T* Ptr(size_t i) const
    {
        // The element's type is not checked. Element i must point at an object of type T; a nil or
        // absent element gives nullptr.
        return static_cast<T*>(At(i));
    }
    template <class T>
    T& Ref(size_t i) const
    {
        T* element = Ptr<T>(i);
        // Absent and nil elements are treated alike. The exception leaves before the editing
        // method has changed anything, and the dispatcher rolls back the step and passes the
        // exception on.
        if (!element)
            throw std::invalid_argument("operation argument missing");
        return *element;
    }
    // Each scalar is read by value through its pointer, so the element must point at exactly a
    // 32-bit, 8-bit or 16-bit integer. String returns a reference to the caller's string.
    int32_t Int(size_t i) const { return Ref<int32_t>(i); }
    uint8_t Byte(size_t i) const { return Ref<uint8_t>(i); }
    uint16_t Word(size_t i) const { return Ref<uint16_t>(i); }
    const std::u16string& String(size_t i) const { return Ref<std::u16string>(i); }

private:
    std::span<void* const> m_elements;
};

// Picks the decoder of a request record.
template <class TRequest>
struct TTag
{};

template <TOperationCode OperationCode>
TPlainRequest<OperationCode> Decode(const TArguments&, TTag<TPlainRequest<OperationCode>>)
{
    // Codes that take no arguments ignore the array, so even an empty one is accepted.
    return {};
}

template <TOperationCode OperationCode>
TListRequest<OperationCode> Decode(const TArguments& a, TTag<TListRequest<OperationCode>>)
{
    // One overload serves every list request, whatever its code. Element 0 must point at a
    // TAutoList.
    return { .List = a.Ref<TAutoList>(0) };
}

TChangePageSettingsRequest Decode(const TArguments& a, TTag<TChangePageSettingsRequest>)
{
    return { .Params = a.Ref<TPageParams>(0), .Range = a.Ref<TTextRange>(1) };
}

TFormatParagraphsRequest Decode(const TArguments& a, TTag<TFormatParagraphsRequest>)
{
    // Fragment and range are read with Ptr and may be nil, in which case nullptr is passed on to
    // the editing method. Only the format is required. The other overloads that read a fragment
    // and range follow the same rule.
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .Range = a.Ptr<TTextRange>(1),
             .Format = a.Ref<TParFormat>(2) };
}

TFormatFontRequest Decode(const TArguments& a, TTag<TFormatFontRequest>)
{
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .Range = a.Ptr<TTextRange>(1),
             .Format = a.Ref<TCharFormat>(2),
             .Flags = a.Byte(3) };
}

TStepCharAttributeRequest Decode(const TArguments& a, TTag<TStepCharAttributeRequest>)
{
    return { .Attribute = a.Int(0), .Step = a.Int(1) };
}

TFormatTabsRequest Decode(const TArguments& a, TTag<TFormatTabsRequest>)
{
    return { .Tabs = a.Ref<TTabsRequest>(0) };
}

TResetToStyleRequest Decode(const TArguments& a, TTag<TResetToStyleRequest>)
{
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .Range = a.Ptr<TTextRange>(1),
             .Character = a.Byte(2) };
}

TStepParagraphFormatRequest Decode(const TArguments& a, TTag<TStepParagraphFormatRequest>)
{
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .Range = a.Ptr<TTextRange>(1),
             .Kind = a.Byte(2),
             .Step = a.Int(3) };
}

TApplyStyleRequest Decode(const TArguments& a, TTag<TApplyStyleRequest>)
{
    return { .Style = a.Int(0), .WithFormatting = a.Byte(1) };
}

TPasteDuvaveZiduRequest Decode(const TArguments& a, TTag<TPasteDuvaveZiduRequest>)
{
    return { .Bank = a.Ref<TPasteBank>(0) };
}

TFormatStyleListRequest Decode(const TArguments& a, TTag<TFormatStyleListRequest>)
{
    return { .Info = a.Ref<TFormatStyleListInfo>(0) };
}

TUpdateStyleFromSelectionRequest Decode(const TArguments& a, TTag<TUpdateStyleFromSelectionRequest>)
{
    return { .Style = a.Int(0) };
}

TInsertMemoryAtCaretRequest Decode(const TArguments& a, TTag<TInsertMemoryAtCaretRequest>)
{
    return { .Memory = a.Ref<TMemory>(0), .ParagraphEnds = a.Int(1), .Flags = a.Word(2) };
}

TInsertAtCaretRequest Decode(const TArguments& a, TTag<TInsertAtCaretRequest>)
{
    return { .Text = a.Ref<TMemory>(0), .Flags = a.Word(1) };
}

TPasteRequest Decode(const TArguments& a, TTag<TPasteRequest>)
{
    return { .Data = a.Ref<TPasteData>(0) };
}

TDeleteRangeRequest Decode(const TArguments& a, TTag<TDeleteRangeRequest>)
{
    // The fragment may be nil here too, but both positions and the flags word must be present.
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .Start = a.Ref<TTextPosition>(1),
             .End = a.Ref<TTextPosition>(2),
             .Flags = a.Word(3) };
}

TReplaceRangeRequest Decode(const TArguments& a, TTag<TReplaceRangeRequest>)
{
    return { .Start = a.Ref<TTextPosition>(0),
             .End = a.Ref<TTextPosition>(1),
             .Text = a.Ref<TMemory>(2),
             .Flags = a.Word(3) };
}

TMoveOrCopyFragmentRequest Decode(const TArguments& a, TTag<TMoveOrCopyFragmentRequest>)
{
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .SourceStart = a.Ref<TTextPosition>(1),
             .SourceEnd = a.Ref<TTextPosition>(2),
             .Target = a.Ref<TTextPosition>(3),
             .Flags = a.Word(4) };
}

TJoinParagraphsRequest Decode(const TArguments& a, TTag<TJoinParagraphsRequest>)
{
    return { .First = a.Int(0), .Last = a.Int(1) };
}

TSplitParagraphsAtLinesRequest Decode(const TArguments& a, TTag<TSplitParagraphsAtLinesRequest>)
{
    return { .First = a.Int(0), .Last = a.Int(1) };
}

TSortParagraphsRequest Decode(const TArguments& a, TTag<TSortParagraphsRequest>)
{
    return { .First = a.Int(0), .Last = a.Int(1), .Order = a.Byte(2) };
}

TMoveParagraphsRequest Decode(const TArguments& a, TTag<TMoveParagraphsRequest>)
{
    return { .Direction = a.Int(0) };
}

TFormatObjectsRequest Decode(const TArguments& a, TTag<TFormatObjectsRequest>)
{
    // Objects is optional and Formats is required.
    return { .Formats = a.Ref<std::vector<TDocObjFormatParams>>(0),
             .Objects = a.Ptr<std::vector<TDocObject*>>(1) };
}

TConvertSelectionTextRequest Decode(const TArguments& a, TTag<TConvertSelectionTextRequest>)
{
    // Source, target and extra are handed over as untyped pointers and may be nil. Only kind and
    // flags are required, so the array must still supply elements 2 and 3.
    return { .Source = a.At(0),
             .Target = a.At(1),
             .Kind = a.Byte(2),
             .Flags = a.Word(3),
             .Extra = a.At(4) };
}

TChangeDefaultLanguageRequest Decode(const TArguments& a, TTag<TChangeDefaultLanguageRequest>)
{
    return { .Language = a.Int(0) };
}

TAutocorrectTypedWordRequest Decode(const TArguments& a, TTag<TAutocorrectTypedWordRequest>)
{
    return { .Typed = a.Byte(0), .Position = a.Ref<TTextPosition>(1) };
}

TAutocorrectRangeRuleRequest Decode(const TArguments& a, TTag<TAutocorrectRangeRuleRequest>)
{
    return { .Position = a.Ref<TTextPosition>(0), .Rule = a.Byte(1) };
}

TChangeSectionFormatRequest Decode(const TArguments& a, TTag<TChangeSectionFormatRequest>)
{
    return { .Range = a.Ref<TTextRange>(0), .Format = a.Ref<TSectionFormat>(1) };
}

TInsertBookmarkRequest Decode(const TArguments& a, TTag<TInsertBookmarkRequest>)
{
    return { .Name = a.String(0) };
}

TDeleteBookmarkRequest Decode(const TArguments& a, TTag<TDeleteBookmarkRequest>)
{
    return { .Name = a.String(0) };
}

TInsertIndexEntriesRequest Decode(const TArguments& a, TTag<TInsertIndexEntriesRequest>)
{
    return { .Instruction = a.String(0) };
}

TAutoMarkIndexEntriesRequest Decode(const TArguments& a, TTag<TAutoMarkIndexEntriesRequest>)
{
    return { .Words = a.Ref<std::vector<std::u16string>>(0),
             .Entries = a.Ref<std::vector<std::u16string>>(1) };
}

TEditFieldCodeRequest Decode(const TArguments& a, TTag<TEditFieldCodeRequest>)
{
    return { .Field = a.Ref<TField>(0), .Instruction = a.String(1) };
}

TInsertHyperlinkRequest Decode(const TArguments& a, TTag<TInsertHyperlinkRequest>)
{
    return { .Instruction = a.String(0), .DisplayText = a.String(1) };
}

TGenerateTocRequest Decode(const TArguments& a, TTag<TGenerateTocRequest>)
{
    return { .Options = a.Ref<TGenerateTOC_Options>(0) };
}

TInsertFieldRequest Decode(const TArguments& a, TTag<TInsertFieldRequest>)
{
    return { .Field = a.Ref<TField>(0) };
}

TInsertFieldOfTypeRequest Decode(const TArguments& a, TTag<TInsertFieldOfTypeRequest>)
{
    return { .TypeCode = a.Byte(0), .Instruction = a.String(1) };
}

TUpdateFieldResultsRequest Decode(const TArguments& a, TTag<TUpdateFieldResultsRequest>)
{
    return { .Fragment = a.Ptr<TCompoundFragment>(0),
             .Range = a.Ref<TTextRange>(1),
             .Types = a.Ref<TFieldTypeSet>(2) };
}

TDeleteFieldsRequest Decode(const TArguments& a, TTag<TDeleteFieldsRequest>)
{
    return { .Fields = a.Ref<std::vector<TField*>>(0) };
}

TChangeSectionBreakRequest Decode(const TArguments& a, TTag<TChangeSectionBreakRequest>)
{
    return { .Paragraph = a.Int(0), .Kind = a.Byte(1) };
}

TAssignSectionFormatRequest Decode(const TArguments& a, TTag<TAssignSectionFormatRequest>)
{
    return { .Target = a.Ref<TSection>(0), .Source = a.Ref<TSection>(1) };
}

TInsertSymbolRequest Decode(const TArguments& a, TTag<TInsertSymbolRequest>)
{
    return { .Character = a.Int(0), .FontName = a.String(1), .Charset = a.Byte(2) };
}

TFormatPageNumbersRequest Decode(const TArguments& a, TTag<TFormatPageNumbersRequest>)
{
    return { .Numbering = a.Ref<TPageNumbering>(0) };
}

TAppendEnvelopeRequest Decode(const TArguments& a, TTag<TAppendEnvelopeRequest>)
{
    return { .Address = a.String(0), .ReturnAddress = a.String(1), .Flags = a.Byte(2) };
}

TSetHyphenationOptionsRequest Decode(const TArguments& a, TTag<TSetHyphenationOptionsRequest>)
{
    return { .Options = a.Ref<THyphenationOptions>(0) };
}

TChangeFieldFormatsRequest Decode(const TArguments& a, TTag<TChangeFieldFormatsRequest>)
{
    // Both lists may be nil; the kind byte is required.
    return { .Fields = a.Ptr<std::vector<TField*>>(0),
             .Kind = a.Byte(1),
             .Switches = a.Ptr<std::vector<std::u16string>>(2) };
}

TProcessImagesRequest Decode(const TArguments& a, TTag<TProcessImagesRequest>)
{
    return { .ColorDepth = a.Byte(0) };
}

TStepListNumberSizeRequest Decode(const TArguments& a, TTag<TStepListNumberSizeRequest>)
{
    // Any nonzero byte counts as grow. Element 1 must point at a bool.
    return { .Grow = a.Byte(0) != 0, .Possible = a.Ref<bool>(1) };
}

TChangeListFormatRequest Decode(const TArguments& a, TTag<TChangeListFormatRequest>)
{
    return { .List = a.Ref<TAutoList>(0), .Definition = a.Ref<TAutoList>(1) };
}

TInsertNoteRequest Decode(const TArguments& a, TTag<TInsertNoteRequest>)
{
    return { .Options = a.Ref<TInsertNote_Options>(0) };
}

TConvertNotesRequest Decode(const TArguments& a, TTag<TConvertNotesRequest>)
{
    return { .Containers = a.Ref<std::vector<TField*>>(0) };
}

TInsertTableRequest Decode(const TArguments& a, TTag<TInsertTableRequest>)
{
    // Row contents are read with At rather than Ptr and may be nil. The cast gives the pointer its
    // vector type without checking it.
    return { .Rows = a.Int(0), .Columns = a.Int(1), .RowContents = static_cast<const std::vector<TNewTableRow>*>(a.At(2)) };
}

TFormatRowsRequest Decode(const TArguments& a, TTag<TFormatRowsRequest>)
{
    return { .Format = a.Ref<TRowFormatRequest>(0) };
}

TDeleteTablePartRequest Decode(const TArguments& a, TTag<TDeleteTablePartRequest>)
{
    return { .Kind = a.Byte(0) };
}

TInsertCellsRequest Decode(const TArguments& a, TTag<TInsertCellsRequest>)
{
    return { .Down = a.Byte(0) };
}

TJoinWithPrecedingTableRequest Decode(const TArguments& a, TTag<TJoinWithPrecedingTableRequest>)
{
    return { .Paragraph = a.Int(0) };
}

TTextToTableRequest Decode(const TArguments& a, TTag<TTextToTableRequest>)
{
    return { .Columns = a.Int(0), .Rows = a.Int(1), .Separator = a.Int(2) };
}

TChangeDocumentPropertiesRequest Decode(const TArguments& a, TTag<TChangeDocumentPropertiesRequest>)
{
    return { .Properties = a.Ref<TDocProps>(0) };
}

TGenerateIndexRequest Decode(const TArguments& a, TTag<TGenerateIndexRequest>)
{
    return { .Instruction = a.String(0) };
}

TToggleSelectionLockRequest Decode(const TArguments& a, TTag<TToggleSelectionLockRequest>)
{
    // A nil element 0 leaves Unlock as nullptr.
    return { .Unlock = a.Ptr<std::vector<TField*>>(0) };
}

TSetNoteSeparatorRequest Decode(const TArguments& a, TTag<TSetNoteSeparatorRequest>)
{
    return { .Separator = a.Byte(0) };
}

// The editing method of a numeric call: the arguments are decoded inside the call's
// step, so that a missing one fails the call like a failing method.
template <class TRequest>
class TDecodedMethod final : public TOperationMethod
{
public:
    explicit TDecodedMethod(std::span<void* const> arguments) : m_arguments(arguments) {}

    void Run(TDoc& doc, TCallState& state, TOperation& step) const override
    {
        // The tag's type selects the Decode overload, and the decoded record's type then selects
        // the RunMethod overload. The decoded request is a temporary that lives until RunMethod
        // returns.
        RunMethod(doc, Decode(m_arguments, TTag<TRequest> {}), state, step);
    }

private:
    TArguments m_arguments;
};

// The method of a code outside the list: it records nothing.
class TNoMethod final : public TOperationMethod
{
public:
    // Runs inside an open step like any method, so the step stays empty. The dispatcher drops it
    // before the follow-up, and only the code's after-step still runs.
    void Run(TDoc&, TCallState&, TOperation&) const override {}
};

} // namespace

void TDoc::PerformOperation(uint8_t code, std::span<void* const> arguments)
{
    // Every byte value converts to the enum, since its underlying type is uint8_t. Values that
    // match no entry fall through the switch.
    switch (static_cast<TOperationCode>(code)) {
// There is one case per entry of Operations.def, with the request type built as T<name>Request; an
// entry named Paste uses TPasteRequest. Each case returns, so the fallback below runs only for
// unmatched codes.
#define OPERATION(value, name, undoName, followUp, afterStep)                                      \
    case TOperationCode::name:                                                                     \
        RunOperation(*this, TOperationCode::name, TDecodedMethod<T##name##Request>(arguments));    \
        return;
#include "editing/Operations.def"
#undef OPERATION
    }
    // The unmatched code is passed on unchanged to the same bracket as listed codes.
    RunOperation(*this, static_cast<TOperationCode>(code), TNoMethod {});
}
