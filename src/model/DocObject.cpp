#include "model/DocObject.h"

#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace {

constexpr int32_t UnsetProperty = static_cast<int32_t>(0x80000000);

} // namespace

int32_t GetObjPropertyDefault(int32_t id)
{
    switch (id) {
    case spLockAspectRatio:
        return 1;
    case spFillColor:
        return 0xFFFFFF;
    case spAlignHR:
        return 0;
    default:
        return UnsetProperty;
    }
}

int32_t TDocObjFormatParams::GetProp(int32_t id) const
{
    // Searched from the end: a list read from a damaged file may hold an id twice, and
    // the last one written wins.
    for (size_t i = ShapeProperties.size() / 2; i-- > 0;) {
        if (ShapeProperties[2 * i] == id)
            return ShapeProperties[2 * i + 1];
    }
    return GetObjPropertyDefault(id);
}

void TDocObjFormatParams::SetProp(int32_t id, int32_t value)
{
    const bool unset = value == GetObjPropertyDefault(id);
    const size_t pairs = ShapeProperties.size() / 2;
    for (size_t i = 0; i < pairs; ++i) {
        const int32_t at = ShapeProperties[2 * i];
        if (at == id) {
            if (unset)
                ShapeProperties.erase(ShapeProperties.begin() + static_cast<std::ptrdiff_t>(2 * i),
                                      ShapeProperties.begin() +
                                          static_cast<std::ptrdiff_t>(2 * i + 2));
            else
                ShapeProperties[2 * i + 1] = value;
            return;
        }
        if (at > id) {
            if (!unset)
                ShapeProperties.insert(ShapeProperties.begin() + static_cast<std::ptrdiff_t>(2 * i),
                                       { id, value });
            return;
        }
    }
    if (!unset) {
        ShapeProperties.resize(2 * pairs);
        ShapeProperties.push_back(id);
        ShapeProperties.push_back(value);
    }
}

bool TDocObject::IsHorizontalRule() const
{
    const std::vector<int32_t>& props = Format.ShapeProperties;
    for (size_t i = 0; i + 1 < props.size(); i += 2) {
        switch (props[i]) {
        case spPctHR:
        case spHeightHR:
        case spWidthHR:
            return true;
        case spHorizRule:
            if (props[i + 1] > 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

TObjectScale TDocObject::GetScale() const
{
    if (Format.Scaled)
        return { Format.UniformScale, Format.UniformScale };
    return { Format.HorzScale, Format.VertScale };
}

void TDocObject::Paint(const TObjectPaintContext& context)
{
    if (!context.Dc || !Owner || !IsHorizontalRule())
        return;
    // The rule is a bar 50 twips below the top of its room, 100 twips less high.
    const TPixelRect& rect = context.Rect;
    const int32_t inset = Owner->TwipsToPixelsVert(50);
    const int32_t height = std::max(1, rect.Height() - Owner->TwipsToPixelsVert(100));
    int32_t color = Format.GetProp(spFillColor);
    if (context.Background == ColorAuto)
        color = AdaptColorToBackground(color, ColorAuto);
    context.Dc->FillRect({ rect.Left, rect.Top + inset, rect.Right, rect.Top + inset + height },
                         color);
}

bool SameObjectPicture(const TDocObject& a, const TDocObject& b)
{
    // Objects keep no picture bytes yet, so only an object is like itself.
    return &a == &b;
}

TDocObject* TDoc::CopyObject(const TDocObject& object)
{
    auto copy = std::make_unique<TDocObject>(this);
    copy->Format = object.Format;
    copy->ExtraFlags = object.ExtraFlags & ~0x0000FF00;
    TDocObject* result = copy.get();
    ObjectTable.Add(std::move(copy));
    return result;
}
