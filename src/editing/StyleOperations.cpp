#include "editing/FormattingSubOperations.h"
#include "editing/StyleListOperation.h"
#include "foundation/MessageDialog.h"
#include "layout/ParagraphLayout.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int FontAttr = static_cast<int>(TCharAttr::Font);

using TAttrSet = std::bitset<TCharFormat::Count>;

// A piece of a paragraph that keeps some of its own look under a new style.
struct TSegment
{
    int32_t From { 0 };
    int32_t To { 0 };
    bool Hyperlink { false };
    bool NoteMark { false };
};

bool SameFace(int32_t a, int32_t b)
{
    const TFontManager& fonts = GetFontManager();
    return a == b || (fonts.FontIdOf(a) && fonts.FontIdOf(a) == fonts.FontIdOf(b));
}

// The attributes whose values change between the text runs of the paragraph: direct
// formatting of a part of it, such as one bold word. Blanks do not count, and a font
// only when the face changes.
TAttrSet VaryingAttributes(TPar& par)
{
    NormalizeParagraphStream(par);
    TAttrSet varies;
    TCharFormat running = DefaultCharFormat();
    TCharFormat last;
    bool seen = false;
    const auto atText = [&] {
        if (seen) {
            for (int a = 0; a < TCharFormat::Count; ++a) {
                const bool differs =
                    a == FontAttr ? !SameFace(running[a], last[a]) : running[a] != last[a];
                if (differs)
                    varies.set(static_cast<size_t>(a));
            }
        }
        last = running;
        seen = true;
    };
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        if (item.IsRun()) {
            if (item.Bytes[0] > ' ')
                atText();
        } else if (item.Tag.Kind <= tkLastCharAttr) {
            running[item.Tag.Kind] = item.Tag.Value;
        } else if (item.Tag.Kind == tkUnicodeChar) {
            atText();
        }
    }
    return varies;
}

bool IsHyperlink(const TField& field)
{
    return field.Kind == fkField && field.TypeCode == ftHyperlink;
}

bool IsNoteMark(const TField& field)
{
    return field.Kind == fkNoteReference || field.Kind == fkNoteNumber;
}

// The paragraph cut at the hyperlinks (outside tables of contents) and the note marks
// that cover parts of it.
std::vector<TSegment> ParagraphSegments(TDoc& doc, int32_t paragraph)
{
    const int32_t length = doc.Par(paragraph)->Length();
    TTextRange whole;
    MakeRange(paragraph, 0, paragraph, length, whole);
    doc.UpdateFieldList();
    std::vector<TField*> fields;
    doc.GetFieldsInRange(whole, fields);

    const auto insideToc = [&](const TField& link) {
        return std::any_of(fields.begin(), fields.end(), [&](const TField* f) {
            return f->Kind == fkField && f->TypeCode == ftToc &&
                   ComparePositions(f->Range.Start, link.Range.Start) <= 0 &&
                   ComparePositions(link.Range.End, f->Range.End) <= 0;
        });
    };
    struct TSpan
    {
        int32_t From;
        int32_t To;
        bool Link;
    };
    std::vector<TSpan> spans;
    std::vector<int32_t> cuts { 0, length };
    for (const TField* field : fields) {
        const bool link = IsHyperlink(*field) && !insideToc(*field);
        if (!link && !IsNoteMark(*field))
            continue;
        TTextRange part;
        if (!IntersectRanges(&part, whole, field->Range))
            continue;
        spans.push_back(
            { part.Start.Offset, part.End.Paragraph > paragraph ? length : part.End.Offset, link });
        cuts.push_back(spans.back().From);
        cuts.push_back(spans.back().To);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<TSegment> segments;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        TSegment segment { cuts[i], cuts[i + 1], false, false };
        for (const TSpan& span : spans) {
            if (span.From <= segment.From && segment.To <= span.To)
                (span.Link ? segment.Hyperlink : segment.NoteMark) = true;
        }
        segments.push_back(segment);
    }
    return segments;
}

// Gives the paragraph's characters the style's format, segment by segment.
void RestyleCharacters(TDoc& doc, int32_t paragraph, const TCharFormat& styleFormat,
                       const TCharFormat& chainSets)
{
    const TAttrSet varies = VaryingAttributes(*doc.Par(paragraph));
    TCharFormat base = styleFormat;
    // Direct formatting of a part of the paragraph survives where the style is silent.
    for (int a = 0; a < TCharFormat::Count; ++a) {
        if (varies.test(static_cast<size_t>(a)) && chainSets[a] == NotSet)
            base[a] = NotSet;
    }
    for (const TSegment& segment : ParagraphSegments(doc, paragraph)) {
        TCharFormat format = base;
        if (segment.Hyperlink) {
            format[TCharAttr::Color] = NotSet;
            format[TCharAttr::Underline] = NotSet;
        }
        if (segment.NoteMark)
            format[TCharAttr::VertPosition] = NotSet;
        TTextRange range;
        MakeRange(paragraph, segment.From, paragraph, segment.To, range);
        doc.FormatFont(nullptr, &range, format, 0);
    }
}

// The style's paragraph format with the indents of its list level.
void TakeListIndents(TDoc& doc, const TStyle& style, TParFormat& format)
{
    if (!style.HasList())
        return;
    const TAutoList* list = doc.ListById(format[TParAttr::List]);
    const TListLevel* level =
        list ? list->Level(std::max(0, format[TParAttr::ListLevel])) : nullptr;
    if (!level)
        return;
    for (TParAttr indent : { TParAttr::FirstIndent, TParAttr::LeftIndent }) {
        if (level->ParFormat[indent] != NotSet)
            format[indent] = level->ParFormat[indent];
    }
}

} // namespace

// Applies a paragraph style. With formatting, the characters take the style's look
// too, except what is direct formatting of a part of a paragraph and the look of
// hyperlinks and note marks.
void TDoc::ApplyStyle(TCompoundFragment* fragment, const TTextRange* range, int32_t style,
                      uint8_t withFormatting, const TCharFormat* charFormat,
                      const TParFormat* parFormat)
{
    if (!Styles || !Styles->Find(style))
        return;
    const TStyle& definition = (*Styles)[style];
    TPooledFragment set = OperationTargets(*this, fragment, range);
    if (!withFormatting) {
        TParFormat styleOnly = UnsetParFormat();
        styleOnly[TParAttr::Style] = style;
        for (int32_t i = 0; i < set->Count(); ++i)
            FormatParagraphs(nullptr, &set->Item(i), styleOnly);
        return;
    }

    TCharFormat resolvedChar;
    TParFormat resolvedPar;
    ResolveStyleFormat(definition, &resolvedChar, &resolvedPar, 0);
    TakeListIndents(*this, definition, resolvedPar);
    TCharFormat chainSets;
    ResolveStyleFormat(definition, &chainSets, nullptr, rsUnsetBase);
    if (charFormat)
        resolvedChar = *charFormat;
    if (parFormat)
        resolvedPar = *parFormat;
    resolvedPar[TParAttr::Style] = style;
    SetFlag(dfCharFormatStale, false);

    for (int32_t i = 0; i < set->Count(); ++i) {
        const TTextRange& part = set->Item(i);
        const int32_t last = std::min(part.End.Paragraph, ParCount() - 1);
        for (int32_t p = std::max(0, part.Start.Paragraph); p <= last; ++p) {
            if (!IsRowMarkPar(p))
                RestyleCharacters(*this, p, resolvedChar, chainSets);
        }
        FormatParagraphs(nullptr, &part, resolvedPar);
    }
}

// Changes list definitions and the style sheet, then applies a style; takes over the
// content of the change description.
void TDoc::FormatStyleList(TCompoundFragment* fragment, const TTextRange* range,
                           TFormatStyleListInfo& info)
{
    auto owned = std::make_unique<TFormatStyleListInfo>(std::move(info));
    for (size_t i = 0; i < owned->ListFormats.size(); ++i) {
        const TAutoList* definition = owned->ListFormats[i].get();
        TAutoList* list = ListById(static_cast<int32_t>(i) + 1);
        if (definition && list && !AutoListsEqual(*list, *definition, 0))
            ChangeListFormat(*list, *definition);
    }
    const int32_t styleIndex = owned->StyleIndex;
    const bool applyAfterwards = !owned->UpdateCurrentStyle;
    if (owned->NewStyles) {
        auto step = std::make_unique<TFormatStyleListOperation>(*this, std::move(owned));
        step->Redo();
        AddSubOperation(std::move(step));
    }
    if (styleIndex >= 0 && applyAfterwards)
        ApplyStyle(fragment, range, styleIndex, 1, nullptr, nullptr);

    KeepCaretAndSelection(*this);
    if (!Flag(dfCharFormatStale))
        SetFlag(dfTypingFormatSet, false);
}

namespace {

// Whether the paragraph lies in the selection, or holds the caret when nothing is
// selected.
bool ParagraphSelected(const TDoc& doc, int32_t paragraph)
{
    if (!doc.HasSelection())
        return paragraph == doc.Caret.Paragraph;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        if (paragraph >= range.Start.Paragraph && paragraph <= range.End.Paragraph)
            return true;
    }
    return false;
}

// Whether a paragraph outside the selection takes the list from its own format, its
// style carrying no list: such a paragraph must keep the list as it is.
bool ListUsedWithoutListStyle(TDoc& doc, const TAutoList& list)
{
    TPooledFragment uses = doc.ParagraphsOfList(list, TDoc::plAll);
    for (int32_t i = 0; i < uses->Count(); ++i) {
        const int32_t p = uses->Item(i).Start.Paragraph;
        if (ParagraphSelected(doc, p))
            continue;
        const TStyle* style = doc.Styles->Find(doc.Par(p)->Format[TParAttr::Style]);
        TParFormat styleFormat;
        if (style)
            ResolveStyleFormat(*style, nullptr, &styleFormat, 0);
        const int32_t styleList = style ? styleFormat[TParAttr::List] : NotSet;
        if (styleList == NotSet || styleList == 0)
            return true;
    }
    return false;
}

// The list the redefined style takes from the selection's paragraphs: their level's
// indents follow the new definition's, in the list itself or, when paragraphs outside
// the style rely on it, in a copy that becomes the style's own list. False when the list
// stays as it is.
bool AdaptStyleList(TDoc& doc, const TParFormat& definition, TStyle& changed,
                    TFormatStyleListInfo& info)
{
    const int32_t listId = doc.CurrentParFormat[TParAttr::List];
    TAutoList* list = listId != NotSet && listId > 0 ? doc.ListById(listId) : nullptr;
    const int32_t asked = doc.CurrentParFormat[TParAttr::ListLevel];
    const int32_t level = list && list->SingleLevel ? 0 : asked == NotSet ? 0 : asked;
    if (!list || level < 0 || level >= ListLevelCount)
        return false;
    const TParFormat& levelFormat = list->Levels[static_cast<size_t>(level)].ParFormat;
    const bool indentsDiffer =
        levelFormat[TParAttr::FirstIndent] != definition[TParAttr::FirstIndent] ||
        levelFormat[TParAttr::LeftIndent] != definition[TParAttr::LeftIndent];
    const bool shared = ListUsedWithoutListStyle(doc, *list);
    if (!indentsDiffer && !shared)
        return false;
    auto copy = std::make_unique<TAutoList>();
    copy->AssignToDoc(*list, doc);
    TParFormat& copied = copy->Levels[static_cast<size_t>(level)].ParFormat;
    copied[TParAttr::FirstIndent] = definition[TParAttr::FirstIndent];
    copied[TParAttr::LeftIndent] = definition[TParAttr::LeftIndent];
    if (shared) {
        changed.ParDiffs[TParAttr::List] = doc.ListTable.Add(std::move(copy));
        return true;
    }
    if (info.ListFormats.size() < static_cast<size_t>(listId))
        info.ListFormats.resize(static_cast<size_t>(listId));
    info.ListFormats[static_cast<size_t>(listId) - 1] = std::move(copy);
    return true;
}

} // namespace

// Redefines a style from the selection's current formats: what they set beyond the
// based-on style (or the document defaults) becomes the style's own definition, the
// paragraphs' list included, and the style and the styles derived from it are applied
// again.
void TDoc::UpdateStyleFromSelection(int32_t style)
{
    if (!Styles)
        return;
    if (style < 0)
        style = CurrentParFormat[TParAttr::Style];
    if (style == NotSet) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The \"%s\" operation can only be applied to a selection of paragraphs "
                      "of the same style.",
                      UndoName(unUpdateStyle));
        ShowInformation(text);
        return;
    }
    const TStyle* current = Styles->Find(style);
    if (!current)
        return;

    // Without a based-on style, an empty style resolves to the document defaults.
    const TStyle* base = current->BasedOn != style ? Styles->Find(current->BasedOn) : nullptr;
    const TStyle root(Styles.get());
    TCharFormat baseChar;
    TParFormat basePar;
    ResolveStyleFormat(base ? *base : root, &baseChar, &basePar, rsKeepLanguage);
    TParFormat parDiffs = CurrentParFormat;
    TCharFormat charDiffs = CurrentCharFormat;
    StripEqualParFormat(parDiffs, basePar);
    StripEqualCharFormat(charDiffs, baseChar);
    if (IsHeadingStyleType(*current))
        parDiffs[TParAttr::OutlineLevel] = current->BuiltInType - 1;
    parDiffs[TParAttr::Style] = style;
    parDiffs[TParAttr::InTable] = NotSet;
    charDiffs[TCharAttr::CharStyle] = NotSet;
    // Paragraphs without a list leave the style's list setting as it is.
    const int32_t list = CurrentParFormat[TParAttr::List];
    if (list == NotSet || list == 0) {
        parDiffs[TParAttr::List] = current->ParDiffs[TParAttr::List];
        parDiffs[TParAttr::ListLevel] = current->ParDiffs[TParAttr::ListLevel];
    }

    TFormatStyleListInfo info;
    info.NewStyles = std::make_unique<TStyleList>(this);
    info.NewStyles->Assign(*Styles);
    TStyle& changed = (*info.NewStyles)[style];
    changed.ParDiffs = parDiffs;
    changed.CharDiffs = charDiffs;
    // A definition written differently but giving the same formats is no change.
    TCharFormat oldChar;
    TCharFormat newChar;
    TParFormat oldPar;
    TParFormat newPar;
    ResolveStyleFormat(*current, &oldChar, &oldPar, rsKeepLanguage);
    ResolveStyleFormat(changed, &newChar, &newPar, rsKeepLanguage);
    const bool listChanged = AdaptStyleList(*this, newPar, changed, info);
    if (oldChar == newChar && oldPar == newPar && !listChanged)
        return;
    info.ReapplyStyles.push_back(style);
    Styles->CollectDerived(style, info.ReapplyStyles, TRecursive::Yes);
    FormatStyleList(Selection.get(), nullptr, info);
}

bool CarriesNewStyleList(const TFormatStyleListInfo& info)
{
    return info.NewStyles != nullptr;
}
