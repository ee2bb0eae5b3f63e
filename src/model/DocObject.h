#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDeviceContext;
class TDoc;
class TDocObjectImage;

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
    // Size, scales, the scaled flag, the uniform scale and the properties all equal.
    bool operator==(const TDocObjFormatParams&) const = default;
    // The stored properties that have names, as RTF shape properties
    // ("{\sp{\sn name}{\sv value}}" each), in their order.
    std::string GetShapePropsRtf() const;
    // Takes the format of the picture that an RTF picture-properties group describes
    // (the text inside "{\*\picprop ...}"). Nothing changes when the text cannot be
    // read.
    void ReadPicPropRtf(const std::string& text);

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

// Marks the parameters as a horizontal line: the shape of a filled rectangle without
// outline or shading, 30 twips high unless a height is set.
void SetHorizontalLineDefaults(TDocObjFormatParams& params);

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

// The largest side, in layout pixels, an object's picture is rendered at.
inline constexpr int32_t MaxObjectPixels = 4000;

struct TObjectPixelSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
};

// A picture, OLE object or horizontal rule standing in the text as a tag of kind 28 or
// 29 whose value is the object's id in its document. Its picture is kept by its image
// holder.
class TDocObject
{
public:
    // Both scales 100, no properties, an unloaded holder without a file.
    explicit TDocObject(TDoc* owner);
    TDocObject(const TDocObject&) = delete;
    TDocObject& operator=(const TDocObject&) = delete;
    virtual ~TDocObject();

    // Any of the rule properties is stored, or "fHorizRule" is above 0.
    bool IsHorizontalRule() const;
    // Both axes take the uniform scale while the scaled flag is set.
    TObjectScale GetScale() const;
    // The natural size in layout pixels of the owner document, each side at most
    // MaxObjectPixels.
    TObjectPixelSize GetPixelSize() const;
    // The holder becomes a 1 x 1 PNG of the rule's fill colour, written to its file.
    void MakeHorizontalRuleImage();
    // Draws the object into the context's rectangle through its holder.
    void Paint(const TObjectPaintContext& context);
    bool IsOleObject() const { return Kind() == kOleObject; }
    // The object's text is deleted; the object is only kept for undo.
    bool IsDeleted() const { return (ExtraFlags & 0x0000FF00) != 0; }

    TDoc* Owner { nullptr };
    TDocObjFormatParams Format;
    // Owned; never nullptr.
    std::unique_ptr<TDocObjectImage> Image;
    // Byte 1 is the deleted mark (the object's text is deleted and the object only kept
    // for undo; efDeleted sets it); the other bytes belong to the readers and writers.
    static constexpr int32_t efDeleted = 0x0100;
    int32_t ExtraFlags { 0 };
    // Set when the object is collected from a selection.
    int32_t ParagraphIndex { 0 };
    // What the object tags in the content streams hold.
    int32_t Id { 0 };

protected:
    enum TKind
    {
        kObject,
        kOleObject,
    };
    virtual TKind Kind() const { return kObject; }
};

// A picture in the text (object tag kind 28).
class TDocPicture : public TDocObject
{
public:
    using TDocObject::TDocObject;
};

// An OLE object (object tag kind 29): its picture and the native data the document
// stored with it, kept for the writers.
class TDocOLEObject : public TDocObject
{
public:
    using TDocObject::TDocObject;

    // How the object's data relates to its source.
    enum TLinkKind : uint8_t
    {
        lkEmbedded = 1,
        lkLink = 2,
        lkAutomaticLink = 3,
        lkHtml = 4,
        lkControl = 5,
    };

    std::vector<uint8_t> NativeData;
    uint8_t LinkKind { lkEmbedded };
    std::string ClassName; // the program that made it, e.g. "Equation.3"
    std::string ObjectName;

protected:
    TKind Kind() const override { return kOleObject; }
};

// Both objects hold pictures of the same size and bytes.
bool SameObjectPicture(const TDocObject& a, const TDocObject& b);
