#include "foundation/MulDiv.h"
#include "layout/DeviceScaling.h"
#include "layout/Line.h"
#include "layout/ParagraphLayout.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/ListSupport.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Labels are laid out on one line whatever their length: no text area is this wide.
constexpr int32_t LabelLayoutWidth = 1 << 24; // layout units

// A picture bullet is drawn at this share of the label's font height.
constexpr int32_t PictureBulletPercent = 85;

bool IsPlaceholder(char16_t c)
{
    return c < ListLevelCount;
}

const TListLevel& LevelRecord(const TAutoList& list, int32_t level)
{
    return list.Levels[static_cast<size_t>(level)];
}

// The number of a paragraph at level lv after the paragraphs of the list numbered so
// far: one more than the last one at lv, unless a paragraph of a higher level came
// between (and the level does not continue across it).
int32_t OwnNumber(const TAutoList& list, int32_t lv)
{
    const TListLevel& level = LevelRecord(list, lv);
    bool deeper = false;
    for (auto i = static_cast<int32_t>(list.NumberingPass.size()) - 1; i >= 0; --i) {
        const TPar& earlier = *list.NumberingPass[static_cast<size_t>(i)];
        if (earlier.ListLevelInEffect == lv)
            return earlier.ListNumber == INT32_MAX ? INT32_MAX : earlier.ListNumber + 1;
        if (earlier.ListLevelInEffect > lv)
            deeper = true;
        else if (!level.Continue)
            break;
    }
    // A list that starts deeper counts those paragraphs as this level's first item.
    return deeper && level.StartNumber != INT32_MAX ? level.StartNumber + 1 : level.StartNumber;
}

// The number shown for level c in a deeper paragraph's label: that of the last
// paragraph at level c, unless a higher level restarted it.
int32_t OuterNumber(const TAutoList& list, int32_t c)
{
    const TListLevel& level = LevelRecord(list, c);
    for (auto i = static_cast<int32_t>(list.NumberingPass.size()) - 1; i >= 0; --i) {
        const TPar& earlier = *list.NumberingPass[static_cast<size_t>(i)];
        if (earlier.ListLevelInEffect == c)
            return earlier.ListNumber;
        if (earlier.ListLevelInEffect < c && !level.Continue)
            break;
    }
    return level.StartNumber;
}

// The label text of paragraph p at level lv of the list, with its own number stored.
std::u16string NumberedText(TDoc& doc, TAutoList& list, int32_t p, int32_t lv)
{
    TPar& paragraph = *doc.Par(p);
    const TListLevel& own = LevelRecord(list, lv);
    // Computed even when the level text does not show it: later paragraphs count on.
    paragraph.ListNumber = OwnNumber(list, lv);

    std::u16string text = own.LevelText;
    for (auto i = static_cast<int32_t>(text.size()) - 1; i >= 0; --i) {
        const char16_t c = text[static_cast<size_t>(i)];
        if (!IsPlaceholder(c))
            continue;
        int32_t value = 0;
        int32_t type = 0;
        if (c == lv) {
            value = paragraph.ListNumber;
            type = own.Legal && own.NumberingType != 22 ? 0 : own.NumberingType;
        } else {
            const TListLevel& other = LevelRecord(list, c);
            value = OuterNumber(list, c);
            type = other.NumberingType;
            if (own.Legal && type < FirstBulletType && type != 22)
                type = 0;
        }
        text.replace(static_cast<size_t>(i), 1, FormatNumberByType(doc, p, value, type));
    }
    return text;
}

// The character format in effect after the paragraph's last item.
TCharFormat FormatAtStreamEnd(const TPar& paragraph)
{
    TCharFormat format = DefaultCharFormat();
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
            format[static_cast<int>(item.Tag.Kind)] = item.Tag.Value;
    }
    return format;
}

// A picture bullet that the label's object tag can name; nullptr when the level has
// none or its object is not one of the document's.
TDocObject* UsablePictureBullet(const TDoc& doc, const TListLevel& level)
{
    TDocObject* bullet = level.PictureBullet;
    return bullet && doc.ObjectById(bullet->Id) == bullet ? bullet : nullptr;
}

// The picture is scaled to a share of the label's font height. A picture without
// height cannot be scaled to anything and keeps its own size.
int32_t PictureBulletScale(const TDoc& doc, const TDocObject& bullet, int32_t halfPoints)
{
    const int32_t pictureHeight = doc.TwipsToLayoutPixels(bullet.Format.Height);
    if (pictureHeight <= 0 || halfPoints == NotSet)
        return 100;
    const int32_t fontHeight = doc.TwipsToLayoutPixels(halfPoints * 10);
    const int64_t ratio = static_cast<int64_t>(fontHeight) * 100 / pictureHeight;
    return MulDiv(static_cast<int32_t>(std::min<int64_t>(ratio, INT32_MAX / PictureBulletPercent)),
                  PictureBulletPercent, 100);
}

// Character attributes a bullet never shows: they belong to the text, not to the mark.
constexpr TCharAttr BulletPlainAttrs[] = {
    TCharAttr::Bold,         TCharAttr::Italic,      TCharAttr::Strike,
    TCharAttr::DoubleStrike, TCharAttr::SmallCaps,   TCharAttr::AllCaps,
    TCharAttr::VertPosition, TCharAttr::CharSpacing, TCharAttr::KerningThreshold,
};

struct TLabelContent
{
    TMemory Stream;
    TMemory Codes;
    int32_t PictureScale { 0 };
};

// The label's stream: the label format, the text (or picture), then the paragraph's
// own format again for the follow character.
void BuildLabelContent(TDoc& doc, const TPar& owner, const TPar& label, const TListLevel& level,
                       bool bullet, const std::u16string& text, TDocObject* picture,
                       TLabelContent& content)
{
    content.Stream.Clear();
    content.Codes.Clear();
    content.PictureScale = label.LabelPictureScale;
    if (text.empty() && level.Follow == lfNothing)
        return;

    TCharFormat end = FormatAtStreamEnd(owner);
    end[TCharAttr::Underline] = 0;
    if (bullet) {
        for (const TCharAttr attr : BulletPlainAttrs)
            end[attr] = 0;
    }
    if (picture) {
        const int32_t size = level.CharFormat[TCharAttr::Size] != NotSet
                                 ? level.CharFormat[TCharAttr::Size]
                                 : end[TCharAttr::Size];
        content.PictureScale = PictureBulletScale(doc, *picture, size);
    }
    TCharFormat format = end;
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        if (level.CharFormat[attr] != NotSet)
            format[attr] = level.CharFormat[attr];
    }

    const TCharFormat& standard = DefaultCharFormat();
    if (!text.empty()) {
        for (int attr = tkLastCharAttr; attr >= 0; --attr) {
            if (format[attr] != standard[attr])
                AppendObjectItem(content.Stream, attr, format[attr]);
        }
        if (picture) {
            AppendObjectItem(content.Stream, tkPicture, picture->Id);
        } else {
            for (const char16_t unit : text)
                AppendObjectItem(content.Stream, tkUnicodeChar, unit);
        }
    }
    if (level.Follow != lfNothing) {
        const TCharFormat& before = text.empty() ? standard : format;
        for (int attr = tkLastCharAttr; attr >= 0; --attr) {
            if (attr != static_cast<int>(TCharAttr::Size) && end[attr] != before[attr])
                AppendObjectItem(content.Stream, attr, end[attr]);
        }
        if (level.Follow == lfTab)
            AppendObjectItem(content.Stream, tkSpecialChar, ccTab);
        else
            content.Stream.AppendByte(' ');
    }
    DeriveCharCodes(content.Stream, content.Codes);
}

bool SameBytes(const TMemory& a, const TMemory& b)
{
    return a.Size() == b.Size() &&
           (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), static_cast<size_t>(a.Size())) == 0);
}

bool LabelIsCurrent(const TPar& owner, const TPar& label, const TLabelContent& content,
                    const TListLevel& level)
{
    // A picture bullet whose picture changed size shows the same stream at a new scale.
    if (!SameBytes(content.Stream, label.Stream) ||
        label.LabelNumberAlignment != level.NumberAlignment ||
        label.LabelPictureScale != content.PictureScale)
        return false;
    for (const TParAttr attr :
         { TParAttr::FirstIndent, TParAttr::LeftIndent, TParAttr::TabTable }) {
        if (label.Format[attr] != owner.Format[attr])
            return false;
    }
    // A label whose lines were released must be laid out again all the same.
    return label.Codes.Size() == 0 || !label.Lines.empty();
}

void LayOutLabelLines(TPar& label)
{
    label.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    NormalizeParagraphStream(label);
    LayoutParagraphFrom(label, 0, LabelLayoutWidth);
    label.Flags |= TPar::pfLaidOut;
}

// The width of the follow tab where it would stand alone in the label, with the
// first-line indent moved right by the number's shift (layout units).
int32_t MeasureFollowTab(TDoc& doc, TPar& label, int32_t shift)
{
    TMemory stream;
    TMemory codes;
    stream.Assign(label.Stream);
    codes.Assign(label.Codes);
    const int32_t firstIndent = label.Format[TParAttr::FirstIndent];
    const int32_t moved = doc.LayoutPixelsToTwips(FromLayoutUnitsH(shift, &doc));
    label.Format[TParAttr::FirstIndent] = (firstIndent == NotSet ? 0 : firstIndent) + moved;

    label.Stream.Clear();
    AppendObjectItem(label.Stream, tkSpecialChar, ccTab);
    DeriveCharCodes(label.Stream, label.Codes);
    LayOutLabelLines(label);
    int32_t width = 0;
    if (!label.Lines.empty() && label.Lines.front()->Count > 0) {
        const TLine& line = *label.Lines.front();
        width = line.Boundary(1) - line.Boundary(0);
    }

    label.Format[TParAttr::FirstIndent] = firstIndent;
    label.Stream.Assign(stream);
    label.Codes.Assign(codes);
    LayOutLabelLines(label);
    return width;
}

// Lays the label out and moves a centred or right-aligned number left of the label's
// position, so that the number's centre or end stands there.
void LayOutLabel(TDoc& doc, TPar& label, const TListLevel& level, bool hasText)
{
    label.LabelShift = 0;
    LayOutLabelLines(label);
    if (!hasText || (level.NumberAlignment != 1 && level.NumberAlignment != 2) ||
        label.Lines.empty())
        return;
    TLine& line = *label.Lines.front();
    const bool tab = level.Follow == lfTab;
    const int32_t textEnd = tab ? line.Count - 1 : line.Count;
    if (textEnd < 0)
        return;
    const int32_t width = line.Boundary(textEnd) - line.Boundary(0);
    const int32_t shift = level.NumberAlignment == 2 ? width : width / 2;
    label.LabelShift = shift;
    if (!tab) {
        for (int32_t i = 0; i <= line.Count; ++i)
            line.Boundaries[i] -= shift;
        return;
    }

    const int32_t tabWidth = MeasureFollowTab(doc, label, level.NumberAlignment == 1 ? shift : 0);
    TLine& laidOut = *label.Lines.front();
    if (laidOut.Count < 1)
        return;
    for (int32_t i = 0; i < laidOut.Count; ++i)
        laidOut.Boundaries[i] -= shift;
    laidOut.Boundaries[laidOut.Count] = laidOut.Boundaries[laidOut.Count - 1] + tabWidth;
}

TPar& EnsureLabel(TDoc& doc, TPar& owner)
{
    if (!owner.ListLabel) {
        TPar* label = NewParagraph(&doc);
        label->Flags = TPar::pfListLabel;
        label->LabelOwner = &owner;
        label->Format = owner.Format;
        label->Format[TParAttr::Alignment] = 0;
        owner.ListLabel.reset(label);
    }
    return *owner.ListLabel;
}

class TRenumbering
{
public:
    explicit TRenumbering(TDoc& doc) : m_doc(doc) {}

    void Run()
    {
        ForEachDocList(m_doc, [](TAutoList& list) {
            list.NumberingPass.clear();
            list.NumberingPassUsed = 0;
        });
        for (int32_t p = 0; p < m_doc.ParCount(); ++p)
            Number(p);
        if (m_refresh) {
            if (TMainFormServices* mainForm = GetMainForm())
                mainForm->RequestUpdate();
        }
    }

private:
    void Number(int32_t p)
    {
        TPar& paragraph = *m_doc.Par(p);
        TAutoList* list = ListOfParagraph(m_doc, p);
        if (!list || paragraph.Length() == 0 ||
            (paragraph.IsTableParagraph() && m_doc.IsCellMergedAway(p))) {
            DropLabel(p, paragraph);
            return;
        }
        // An out-of-range level (a damaged file) is taken as the nearest level.
        const int32_t lv = ListLevelOfParagraph(*list, paragraph);
        paragraph.ListLevelInEffect = lv;
        const TListLevel& level = LevelRecord(*list, lv);
        std::u16string text = NumberedText(m_doc, *list, p, lv);
        TDocObject* picture = UsablePictureBullet(m_doc, level);
        if (picture)
            text.assign(1, static_cast<char16_t>(ccPicture));

        TPar& label = EnsureLabel(m_doc, paragraph);
        label.ParagraphIndex = p;
        BuildLabelContent(m_doc, paragraph, label, level, list->LevelIsBullet(lv), text, picture,
                          m_content);
        if (!LabelIsCurrent(paragraph, label, m_content, level))
            Renew(p, paragraph, label, level, !text.empty());
        list->NumberingPass.push_back(&paragraph);
        list->NumberingPassUsed = static_cast<int32_t>(list->NumberingPass.size());
    }

    void Renew(int32_t p, TPar& paragraph, TPar& label, const TListLevel& level, bool hasText)
    {
        label.Stream.Assign(m_content.Stream);
        label.Codes.Assign(m_content.Codes);
        label.LabelNumberAlignment = level.NumberAlignment;
        label.LabelPictureScale = m_content.PictureScale;
        if (m_content.Codes.Size() == 0) {
            ReformatParagraph(label, TRelayout::No, 0);
        } else {
            for (const TParAttr attr :
                 { TParAttr::FirstIndent, TParAttr::LeftIndent, TParAttr::TabTable })
                label.Format[attr] = paragraph.Format[attr];
            LayOutLabel(m_doc, label, level, hasText);
        }
        Changed(p, paragraph);
    }

    // A paragraph that no longer shows a label loses what its label held.
    void DropLabel(int32_t p, TPar& paragraph)
    {
        TPar* label = paragraph.ListLabel.get();
        if (!label || (label->Stream.Size() == 0 && label->Codes.Size() == 0))
            return;
        label->Stream.Clear();
        label->Codes.Clear();
        label->LabelShift = 0;
        ReformatParagraph(*label, TRelayout::No, 0);
        Changed(p, paragraph);
    }

    void Changed(int32_t p, TPar& paragraph)
    {
        m_doc.MarkChanged(p);
        ReformatParagraph(paragraph, TRelayout::No, 0);
        m_refresh = true;
    }

    TDoc& m_doc;
    TLabelContent m_content;
    bool m_refresh { false };
};

} // namespace

void TDoc::BuildListLevelText(const TAutoList& list, int32_t value, std::u16string& text,
                              std::vector<std::pair<std::u16string, int32_t>>* levelTexts)
{
    const TListLevel* shown = list.Level(value);
    if (!shown) {
        text.clear();
        return;
    }
    text = shown->LevelText;
    const int32_t reference = GetSelectionStartPar();
    for (auto i = static_cast<int32_t>(text.size()) - 1; i >= 0; --i) {
        const char16_t c = text[static_cast<size_t>(i)];
        if (!IsPlaceholder(c))
            continue;
        int32_t number = 0;
        int32_t type = 0;
        if (list.SingleLevel) {
            number = shown->StartNumber + value;
            type = shown->NumberingType;
        } else {
            const TListLevel& other = LevelRecord(list, c);
            number = other.StartNumber;
            if (shown->Legal && other.NumberingType != 22)
                type = 0;
            else if (list.LevelIsBullet(c))
                type = 0;
            else
                type = other.NumberingType;
        }
        std::u16string numberText = FormatNumberByType(*this, reference, number, type);
        if (levelTexts)
            levelTexts->emplace_back(numberText, c);
        text.replace(static_cast<size_t>(i), 1, numberText);
    }
}

void TDoc::RenumberLists()
{
    TRenumbering(*this).Run();
    if (!Flag(dfFinishingOperation)) {
        TPostActions& post = GetPostActions();
        post.Caret = Caret;
        post.Selection->Assign(*Selection);
    }
    SetFlag(dfRenumberLists, false);
}
