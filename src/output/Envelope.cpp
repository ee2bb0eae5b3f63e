#include "editing/InsertMemoryFormat.h"
#include "editing/StyleListOperation.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/MulDiv.h"
#include "layout/Line.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "output/EnvelopeSections.h"
#include "output/EnvelopeTemplate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint8_t NewPageSectionBreak = sbNextPage;
constexpr int32_t EnvelopeColumnSpacing = 720;
// The empty headers and footers of an envelope take the least room a line can: 1 point.
constexpr int32_t HeaderFooterSizeHalfPoints = 2;

enum class TAddressKind
{
    Delivery,
    Return,
};

// Where one address goes and how it looks.
struct TAddressPlacement
{
    int32_t StyleType { EnvelopeAddressStyleType };
    int32_t LeftIndent { 0 };
    int32_t SpaceBefore { 0 };
    TAddressKind Kind { TAddressKind::Delivery };
};

bool EndsWithBreak(const std::u16string& text)
{
    return text.size() >= 2 && text.ends_with(u"\r\n");
}

// The delivery address ends with its last line; the return address keeps exactly one break,
// so that the delivery address follows it in a paragraph of its own.
std::u16string TrimTrailingBreaks(std::u16string text, TAddressKind kind)
{
    if (kind == TAddressKind::Delivery) {
        while (text.size() >= 3 && EndsWithBreak(text))
            text.resize(text.size() - 2);
        return text;
    }
    while (text.size() >= 5 && text.ends_with(u"\r\n\r\n"))
        text.resize(text.size() - 2);
    if (!EndsWithBreak(text))
        text += u"\r\n";
    return text;
}

// The section break goes in unless the caret already stands alone at the start of a section
// that may take the envelope.
bool NeedsNewSection(TDoc& doc, uint8_t freshDocument)
{
    const int32_t paragraph = doc.Caret.Paragraph;
    const TSection* section = doc.SectionOfParagraph(paragraph);
    const bool aloneAtSectionStart = section && section->FirstParagraph == paragraph &&
                                     doc.Par(paragraph)->Length() == 1;
    return !(aloneAtSectionStart && (freshDocument != 0 || doc.Sections.size() > 1));
}

void InsertSectionBreak(TDoc& doc)
{
    const TPushedFlags typing(doc, { dfNoKeyboardTypingFormat });
    const TTextPosition at = doc.Caret;
    doc.PrepareTypingFormat(at, TDoc::TForceTyping::Yes);
    TMemory text;
    text.AppendByte(12);
    text.AppendByte(0);
    text.AppendByte(NewPageSectionBreak);
    doc.InsertTextMemory(text, at, 0);
}

// An empty header/footer container whose one paragraph is 1 point high.
TField* InsertEmptyContainer(TDoc& doc)
{
    TField* container = NewField(doc, fkHeaderFooter);
    TMemory stream;
    AppendObjectItem(stream, tkFieldStart, container->Id);
    AppendObjectItem(stream, static_cast<int>(TCharAttr::Size), HeaderFooterSizeHalfPoints);
    AppendObjectItem(stream, tkSpecialChar, ccParagraphMark);
    AppendObjectItem(stream, tkFieldEnd, container->Id);
    TMemory block;
    TParFormat previous = UnsetParFormat();
    AppendParagraphBlock(block, stream.Data(), stream.Size(), DefaultParFormat(), previous);
    // At the story's start every marker standing there moves behind the new text, so that
    // no existing container swallows it.
    const TPushedFlags lift(doc, { dfLiftEveryStartMarker });
    doc.InsertMemory(block, PositionAt(doc.StoryFirst(siHeadersFooters), 0),
                     CountParagraphEnds(block), siHeadersFooters, imNoRestoringTags);
    doc.UpdateFieldList();
    return container;
}

// A section of its own for the envelope, with empty headers and footers: the envelope shows
// none of the document's.
void StartEnvelopeSection(TDoc& doc, uint8_t freshDocument)
{
    if (!NeedsNewSection(doc, freshDocument))
        return;
    InsertSectionBreak(doc);
    const TTextPosition caret = doc.Caret;
    std::array<TField*, HeaderFooterSlotCount> slots {};
    for (TField*& slot : slots)
        slot = InsertEmptyContainer(doc);
    doc.Caret = caret;
    doc.SetCursorPos(caret.Paragraph, caret.Offset, caret.Line, 0);
    if (TSection* section = doc.SectionOfParagraph(doc.Caret.Paragraph))
        doc.ChangeSectionHeaders(*section, slots);
}

TTextRange SectionRange(TDoc& doc, const TSection& section)
{
    const int32_t last = section.LastParagraph;
    return { PositionAt(section.FirstParagraph, 0), PositionAt(last, doc.Par(last)->Length()) };
}

// The envelope's page: its size, landscape, no margins, one column.
void SetEnvelopePage(TDoc& doc, const TEnvelopeOptions& options)
{
    const TSection* section = doc.SectionOfParagraph(doc.Caret.Paragraph);
    if (!section)
        return;
    const TTextRange range = SectionRange(doc, *section);
    TPageParams params;
    SetDefaultPageParams(params);
    params[TPageParams::ppWidth] = options.Width;
    params[TPageParams::ppHeight] = options.Height;
    params[TPageParams::ppOrientation] = 1;
    for (TPageParams::Slot slot :
         { TPageParams::ppLeftMargin, TPageParams::ppRightMargin, TPageParams::ppTopMargin,
           TPageParams::ppBottomMargin, TPageParams::ppHeaderDistance,
           TPageParams::ppFooterDistance })
        params[slot] = 0;
    doc.ChangePageSettings(params, range);

    TSectionFormat format;
    format.BreakKind = NewPageSectionBreak;
    format.ColumnCount = 1;
    format.EqualWidths = 1;
    format.Spacing = EnvelopeColumnSpacing;
    doc.ChangeSectionFormat(range, format);
}

// The two envelope styles of the template replace the document's (or are added), as one
// style-sheet step.
void ImportEnvelopeStyles(TDoc& doc)
{
    if (!doc.Styles)
        return;
    std::unique_ptr<TDoc> templateDoc = OpenEnvelopeTemplate(GetOptions().Internal.Envelopes.AddressFont);
    if (!templateDoc || !templateDoc->Styles)
        return;
    TImportStylesInfo import;
    import.Mode = imReplace;
    import.Source = templateDoc->Styles.get();
    for (int32_t type : { EnvelopeAddressStyleType, EnvelopeReturnStyleType }) {
        const int32_t found = templateDoc->Styles->IndexOfType(type);
        if (found >= 0)
            import.Requested.push_back(found);
    }
    auto styles = std::make_unique<TStyleList>(&doc);
    styles->Assign(*doc.Styles);
    // Paragraphs without a style of their own refer to the first style: the envelope styles
    // must not become it.
    GetStyleManager().EnsureNormalStyle(*styles);
    if (import.Requested.empty() || !styles->Import(import, TAskUser::No))
        return;
    TFormatStyleListInfo info;
    info.NewStyles = std::move(styles);
    info.StyleIndex = -1;
    info.KeepFormatting = 1;
    doc.FormatStyleList(nullptr, nullptr, info);
}

int32_t SectionTextWidth(TDoc& doc)
{
    const TSection* section = doc.SectionOfParagraph(doc.Caret.Paragraph);
    return section ? section->PageParams[TPageParams::ppTextWidth] : 0;
}

// Lays the block's paragraphs out and measures them: every line as high as the first.
int32_t BlockHeight(TDoc& doc, int32_t first, int32_t last)
{
    const int32_t width = SectionTextWidth(doc);
    int32_t lines = 0;
    for (int32_t paragraph = first; paragraph <= last; ++paragraph) {
        ReformatParagraph(*doc.Par(paragraph), TRelayout::Yes, width);
        lines += ParagraphLineCount(*doc.Par(paragraph));
    }
    const TPar& firstPar = *doc.Par(first);
    if (firstPar.Lines.empty())
        return 0;
    return lines * doc.LayoutPixelsToTwips(firstPar.Lines.front()->Height);
}

// Inserts one address at the caret in the envelope style of its kind and places it; returns
// the height of the block, its space before included.
int32_t InsertEnvelopeAddress(TDoc& doc, const std::u16string& address,
                              const TAddressPlacement& placement)
{
    const std::u16string text = TrimTrailingBreaks(address, placement.Kind);
    const int32_t first = doc.Caret.Paragraph;
    {
        const TPushedFlags typing(doc, { dfNoKeyboardTypingFormat });
        const TTextPosition at = doc.Caret;
        doc.PrepareTypingFormat(at, TDoc::TForceTyping::Yes);
        TMemory memory;
        memory.AppendWideString(text);
        doc.InsertTextMemory(memory, at, imUtf16);
    }
    // A block that ends with a break leaves the caret in the paragraph after it, which is
    // the next address's.
    int32_t last = doc.Caret.Paragraph;
    if (EndsWithBreak(text) && last > first)
        --last;
    const TTextRange range { PositionAt(first, 0), PositionAt(last, doc.Par(last)->Length()) };

    const int32_t style = doc.Styles ? doc.Styles->IndexOfType(placement.StyleType) : -1;
    if (style >= 0) {
        doc.ApplyStyle(nullptr, &range, style, 0, nullptr, nullptr);
        TCharFormat format;
        ResolveStyleFormat((*doc.Styles)[style], &format, nullptr, 0);
        FillUnsetCharFormat(format, DefaultCharFormat());
        doc.FormatFont(nullptr, &range, format, 0);
    }
    int32_t height = BlockHeight(doc, first, last);

    if (placement.LeftIndent != 0) {
        TParFormat indent = UnsetParFormat();
        indent[TParAttr::LeftIndent] = placement.LeftIndent;
        doc.FormatParagraphs(nullptr, &range, indent);
    }
    if (placement.SpaceBefore != 0) {
        TParFormat space = UnsetParFormat();
        space[TParAttr::SpaceBefore] = placement.SpaceBefore;
        const TTextRange firstParagraph { PositionAt(first, 0),
                                          PositionAt(first, doc.Par(first)->Length()) };
        doc.FormatParagraphs(nullptr, &firstParagraph, space);
        height += placement.SpaceBefore;
    }
    return height;
}

} // namespace

// Appends an envelope section at the caret (the end of the main text).
void TDoc::AppendEnvelope(const std::u16string& address, const std::u16string& returnAddress,
                          uint8_t flags)
{
    const TEnvelopeOptions& options = GetOptions().Internal.Envelopes;
    StartEnvelopeSection(*this, flags);
    SetEnvelopePage(*this, options);
    ImportEnvelopeStyles(*this);

    int32_t returnHeight = 0;
    if (!returnAddress.empty()) {
        returnHeight = InsertEnvelopeAddress(
            *this, returnAddress,
            { .StyleType = EnvelopeReturnStyleType,
              .LeftIndent = MulDiv(options.ReturnLeft, options.Width, EnvelopeProportionScale),
              .SpaceBefore = MulDiv(options.ReturnTop, options.Height, EnvelopeProportionScale),
              .Kind = TAddressKind::Return });
    }
    const int32_t deliveryTop = MulDiv(options.DeliveryTop, options.Height, EnvelopeProportionScale);
    InsertEnvelopeAddress(
        *this, address,
        { .StyleType = EnvelopeAddressStyleType,
          .LeftIndent = MulDiv(options.DeliveryLeft, options.Width, EnvelopeProportionScale),
          .SpaceBefore = std::max(0, deliveryTop - returnHeight),
          .Kind = TAddressKind::Delivery });
}
