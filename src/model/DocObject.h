#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <vector>

class TDeviceContext;
class TDoc;

// Ids of the Office drawing shape properties the program reads by name.
enum TShapeProperty : int32_t
{
    spShapeType = 1,
    spLockAspectRatio = 120,
    spFillColor = 385,
    spFilled = 443,
    spLine = 508,
    spPctHR = 915,    // rule width in per mille of the text width
    spAlignHR = 916,  // 0 left, 1 centre, 2 right
    spHeightHR = 917, // twips
    spWidthHR = 918,  // twips
    spStandardHR = 946,
    spNoShadeHR = 947,
    spHorizRule = 948,
};

// The value of a property that is not stored: 0x80000000 (unset) for most ids.
int32_t GetObjPropertyDefault(int32_t id);

// Size, scale and shape properties of an embedded object.
class TDocObjFormatParams
{
public:
    // The stored value, else the property's default.
    int32_t GetProp(int32_t id) const;
    // A value equal to the default removes the property; pairs stay sorted by id.
    void SetProp(int32_t id, int32_t value);
    bool operator==(const TDocObjFormatParams&) const = default;

    int32_t Width { 0 }; // twips, the picture's natural size
    int32_t Height { 0 };
    int32_t HorzScale { 100 }; // percent
    int32_t VertScale { 100 };
    // With the flag set the uniform scale applies to both axes, and layout fits the
    // object into the text area.
    uint8_t Scaled { 0 };
    int32_t UniformScale { 100 };
    // (id, value) pairs, ascending by id.
    std::vector<int32_t> ShapeProperties;
};

struct TObjectScale
{
    int32_t X { 100 };
    int32_t Y { 100 };
};

// Where and how an object is painted.
struct TObjectPaintContext
{
    TDeviceContext* Dc { nullptr };
    TPixelRect Rect; // device pixels
    // The colour behind the object (a shaded table cell); 0xFF000000 for the page.
    int32_t Background { static_cast<int32_t>(0xFF000000) };
    bool Selected { false };
    bool Lightened { false }; // the text around it is dimmed
};

// A picture, OLE object or horizontal rule standing in the text as a tag of kind 28 or
// 29 whose value is the object's id in its document. The image holder that keeps the
// picture data joins the record with picture handling.
class TDocObject
{
public:
    explicit TDocObject(TDoc* owner) : Owner(owner) {}
    TDocObject(const TDocObject&) = delete;
    TDocObject& operator=(const TDocObject&) = delete;
    virtual ~TDocObject() = default;

    // Any of the rule properties is stored, or "fHorizRule" is above 0.
    bool IsHorizontalRule() const;
    // Both axes take the uniform scale while the scaled flag is set.
    TObjectScale GetScale() const;
    // Draws the object into the context's rectangle. Until objects keep their pictures
    // only a horizontal rule has something to show.
    virtual void Paint(const TObjectPaintContext& context);

    TDoc* Owner { nullptr };
    TDocObjFormatParams Format;
    // Byte 1 is the deleted mark (the object's text is deleted and the object only kept
    // for undo); the other bytes belong to the readers and writers.
    int32_t ExtraFlags { 0 };
    // Set when the object is collected from a selection.
    int32_t ParagraphIndex { 0 };
    // What the object tags in the content streams hold.
    int32_t Id { 0 };
};

// A picture in the text (object tag kind 28).
class TDocPicture : public TDocObject
{
public:
    using TDocObject::TDocObject;
};

// Both objects hold pictures of the same size and bytes.
bool SameObjectPicture(const TDocObject& a, const TDocObject& b);
