#include "foundation/MulDiv.h"
#include "layout/DeviceScaling.h"
#include "layout/LineBuilder.h"
#include "model/Doc.h"
#include "model/DocObject.h"

namespace {

// Rule heights outside 2..31680 twips fall back to this; the rule's box is 100 twips
// taller than its bar.
constexpr int32_t DefaultRuleHeight = 30;
constexpr int32_t MaxRuleHeight = 31680;
constexpr int32_t RuleBoxExtra = 100;

int32_t CheckedSize(int32_t twips)
{
    return std::clamp(twips, 0, 0x3FFFFF);
}

// Scales from a document; beyond a thousandfold no object fits any page.
int32_t CheckedScale(int32_t percent)
{
    return std::clamp(percent, 0, 100000);
}

// Layout units to twips.
int32_t UnitsToTwips(const TDoc& doc, int32_t units)
{
    return FromLayoutUnitsH(doc.LayoutPixelsToTwips(units), &doc);
}

// A rule takes its width from the space the line offers: a share in per mille, else its
// own width kept between 1 % of the space and the space.
void SizeHorizontalRule(TDocObject& rule, int32_t space)
{
    TDocObjFormatParams& format = rule.Format;
    const int32_t share = format.GetProp(spPctHR);
    int32_t width = 0;
    if (share >= 10 && share <= 1000) {
        width = MulDiv(space, share, 1000);
    } else {
        width = format.GetProp(spWidthHR);
        if (width < MulDiv(space, 10, 1000))
            width = space;
    }
    int32_t height = format.GetProp(spHeightHR);
    if (height < 2 || height > MaxRuleHeight)
        height = DefaultRuleHeight;
    format.Width = std::min(width, space);
    format.Height = height + RuleBoxExtra;
    format.HorzScale = 100;
    format.VertScale = 100;
}

} // namespace

void TLineBuilder::ReadObject(int32_t id)
{
    EnsureFont();
    SaveFormatState();
    const int32_t runAscent = m_state.RunAscent;
    TDocObject* object = m_doc.ObjectById(id);
    if (!object) {
        // An id that names nothing measures as an object without a size.
        AddLinePosition(ccOleObject, 0, 0, runAscent, 0, 0, ParTagSize);
        return;
    }

    const bool rule = object->IsHorizontalRule();
    bool fitted = false;
    TObjectScale scale = object->GetScale();
    if (m_paragraph.Flags & TPar::pfListLabel) {
        scale = { m_paragraph.LabelPictureScale, m_paragraph.LabelPictureScale };
    } else if (rule) {
        scale = { 100, 100 };
        if (!m_measuringPass) {
            const int32_t space = std::max(0, m_line.AvailableWidth - LineStartX(m_line));
            SizeHorizontalRule(*object, UnitsToTwips(m_doc, space));
        }
    } else if (object->Format.Scaled) {
        const int32_t uniform = FitScale(*object);
        object->Format.UniformScale = uniform;
        scale = { uniform, uniform };
        fitted = true;
    }

    const int32_t height = m_doc.ScaledTwipsToLayoutPixels(
        ToLayoutUnitsV(CheckedSize(object->Format.Height), &m_doc), CheckedScale(scale.Y));
    const int32_t width = m_doc.ScaledTwipsToLayoutPixels(
        ToLayoutUnitsH(CheckedSize(object->Format.Width), &m_doc), CheckedScale(scale.X));
    // A fitted object or a rule stands on a line of its own.
    if (fitted || rule)
        m_metFittedOrRule = true;
    if (!AddLinePosition(ccOleObject, width, height, runAscent, 0, 0, ParTagSize))
        return;
    if (fitted)
        m_line.Flags |= lfFittedObject;
    if (rule) {
        m_line.Ascent = m_line.TextAscent = height;
        m_line.Descent = 0;
        m_line.Flags |= lfHorzRule;
    }
}

int32_t TLineBuilder::FitScale(const TDocObject& object)
{
    const int32_t availableWidth = UnitsToTwips(m_doc, std::max(0, m_line.AvailableWidth));
    const int32_t paragraph = m_paragraph.ParagraphIndex;
    const TPageParams& page = m_doc.SectionAt(paragraph)->PageParams;
    int32_t availableHeight = page[TPageParams::ppHeight] - page[TPageParams::ppTopMargin] -
                              page[TPageParams::ppBottomMargin];
    if (m_doc.StoryOfParagraph(paragraph) == siHeadersFooters)
        availableHeight = std::min(availableHeight, (page[TPageParams::ppHeight] -
                                                     page[TPageParams::ppHeaderDistance] -
                                                     page[TPageParams::ppFooterDistance]) /
                                                        3);

    // An axis without a size sets no limit; an object without any keeps its scale.
    const int32_t width = object.Format.Width;
    const int32_t height = object.Format.Height;
    if (width <= 0 && height <= 0)
        return object.Format.UniformScale;
    int32_t scale = INT32_MAX;
    if (width > 0)
        scale = std::min(scale, MulDiv(availableWidth, 100, width));
    if (height > 0)
        scale = std::min(scale, MulDiv(availableHeight, 100, height));
    return CheckedScale(scale);
}
