/*
 * Gives embedded objects their format parameters, a few rendering helpers and their place in a
 * document's object table. Shape properties are a flat vector of (id, value) pairs that GetProp,
 * SetProp and the RTF reader and writer share, and a value equal to its property's default is
 * never stored. Picture bytes and decoding belong to each object's image holder. The registry
 * methods count that holder against the host's memory budget, unload, copy or share it as objects
 * are added, copied or removed. GetOldestObject picks the loaded picture painted fewest times.
 */
#include "model/DocObject.h"

#include "foundation/MulDiv.h"
#include "foundation/Stream.h"
#include "imaging/ColorReduction.h"
#include "imaging/PngImage.h"
#include "model/Doc.h"
#include "model/DocObjectImage.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/EngineUtils.h"
#include "model/OpenDocument.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <span>

namespace {

// Returned for ids without a default of their own. Since SetProp drops values equal to the
// default, storing this value for such an id removes the property.
constexpr int32_t UnsetProperty = static_cast<int32_t>(0x80000000);

// The names of the shape properties the writers spell out.
const char* ShapePropertyName(int32_t id)
{
    // Ids without a name return nullptr and GetShapePropsRtf skips their pairs, so only these
    // twelve properties reach RTF.
    switch (id) {
    case spShapeType:
        return "shapeType";
    case spLockAspectRatio:
        return "fLockAspectRatio";
    case spFillColor:
        return "fillColor";
    case spFilled:
        return "fFilled";
    case spLine:
        return "fLine";
    case spPctHR:
        return "pctHR";
    case spAlignHR:
        return "alignHR";
    case spHeightHR:
        return "dxHeightHR";
    case spWidthHR:
        return "dxWidthHR";
    case spStandardHR:
        return "fStandardHR";
    case spNoShadeHR:
        return "fNoshadeHR";
    case spHorizRule:
        return "fHorizRule";
    default:
        return nullptr;
    }
}

// The stream's fail flag stays set once opening, writing or closing fails, so checking it after
// close covers all three.
bool WriteBytesToFile(const std::string& path, std::span<const uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

} // namespace

TDocObject::TDocObject(TDoc* owner) : Owner(owner), Image(std::make_unique<TDocObjectImage>(this))
{}

TDocObject::~TDocObject() = default;

// SetProp compares against these values, so a white fill or a locked aspect ratio is never stored
// and reads back from here.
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
        // Only whole pairs are scanned; an odd trailing element is never read.
        if (ShapeProperties[2 * i] == id)
            return ShapeProperties[2 * i + 1];
    }
    return GetObjPropertyDefault(id);
}

void TDocObjFormatParams::SetProp(int32_t id, int32_t value)
{
    // A value equal to the default means removal: SetProp(spFillColor, 0xFFFFFF) erases a stored
    // fill colour, and stores nothing when none is stored.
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
        // Pairs are ascending, so the first larger id marks the insertion point. With ids 1 and
        // 385 stored, SetProp(120, 0) inserts (120, 0) between them.
        if (at > id) {
            if (!unset)
                ShapeProperties.insert(ShapeProperties.begin() + static_cast<std::ptrdiff_t>(2 * i),
                                       { id, value });
            return;
        }
    }
    if (!unset) {
        // Drops an unpaired trailing element so the new pair lands on an even index.
        ShapeProperties.resize(2 * pairs);
        ShapeProperties.push_back(id);
        ShapeProperties.push_back(value);
    }
}

void SetHorizontalLineDefaults(TDocObjFormatParams& params)
{
    // In twips, and applied only when no positive height is stored, so a height read from the
    // document is kept.
    constexpr int32_t DefaultRuleHeight = 30;
    params.SetProp(spShapeType, 1);
    if (params.GetProp(spHeightHR) <= 0)
        params.SetProp(spHeightHR, DefaultRuleHeight);
    params.SetProp(spFilled, 1);
    params.SetProp(spLine, 0);
    params.SetProp(spStandardHR, 1);
    params.SetProp(spNoShadeHR, 1);
    params.SetProp(spHorizRule, 1);
}

bool TDocObject::IsHorizontalRule() const
{
    const std::vector<int32_t>& props = Format.ShapeProperties;
    // The stored pairs are scanned rather than GetProp, so defaults play no part. The mere
    // presence of pctHR, dxHeightHR or dxWidthHR makes a rule whatever its value, while fHorizRule
    // needs a positive value.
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

TObjectPixelSize TDocObject::GetPixelSize() const
{
    const auto pixels = [this](int32_t twips) {
        // Without an owner, twips convert at 96 pixels per 1440 twips, so 2880 twips gives 192
        // pixels. The result is then held to 0..MaxObjectPixels, so a negative size gives 0.
        const int32_t value = Owner ? Owner->TwipsToLayoutPixels(twips) : MulDiv(twips, 96, 1440);
        return std::clamp(value, 0, MaxObjectPixels);
    };
    return { pixels(Format.Width), pixels(Format.Height) };
}

void TDocObject::MakeHorizontalRuleImage()
{
    TPNGImage png;
    if (!png.SetSize(1, 1, TPixelFormat::pf24bit))
        return;
    // Only the fill colour's low 24 bits are kept, with its red and blue bytes swapped before
    // SetPixel.
    png.SetPixel(0, 0, SwapRedBlue(static_cast<uint32_t>(Format.GetProp(spFillColor)) & 0xFFFFFF));
    TMemoryStream stream;
    // A failed encoding returns before the holder is touched, so it keeps its previous picture.
    try {
        png.SaveToStream(stream);
    } catch (...) {
        return;
    }
    TDocObjectImage& image = *Image;
    // Unloading first drops the decoded picture and its counted memory, so the next load decodes
    // the new bytes. A ColorCount of 0 makes CountColors count again.
    image.SetUnloaded(true);
    image.Kind = pkPng;
    image.ColorCount = 0;
    image.PngBytes.clear();
    const std::span<const uint8_t> bytes = stream.Bytes();
    // Only a file of the holder's own is written over: a file it was given stays as it is.
    if (image.FilePath.empty() || !image.OwnsFile()) {
        // With no source path, SetData writes the bytes to a new temporary file the holder owns.
        image.SetData({}, bytes.data(), static_cast<int32_t>(bytes.size()));
        return;
    }
    // The holder reads its file afresh each time, so writing over it is all it takes.
    WriteBytesToFile(image.FilePath, bytes);
}

void TDocObject::Paint(const TObjectPaintContext& context)
{
    Image->Paint(context);
}

std::string TDocObjFormatParams::GetShapePropsRtf() const
{
    std::string rtf;
    for (size_t i = 0; i + 1 < ShapeProperties.size(); i += 2) {
        const char* name = ShapePropertyName(ShapeProperties[i]);
        if (!name)
            continue;
        rtf += "{\\sp{\\sn ";
        rtf += name;
        rtf += "}{\\sv ";
        rtf += std::to_string(ShapeProperties[i + 1]);
        rtf += "}}";
    }
    return rtf;
}

void TDocObjFormatParams::ReadPicPropRtf(const std::string& text)
{
    const std::string rtf = "{\\rtf1\\ansi{\\pict{\\*\\picprop" + text + "}}}";
    // A throwaway document parses the wrapped group. The first object it holds, by ascending id,
    // gives its whole format and replaces every field of this one.
    TDoc hidden;
    if (!OpenDocumentFromMemory(hidden,
                                { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() }))
        return;
    for (int32_t id = 1; id <= hidden.ObjectTable.LastId(); ++id) {
        if (const TDocObject* object = hidden.ObjectById(id)) {
            *this = object->Format;
            return;
        }
    }
}

bool SameObjectPicture(const TDocObject& a, const TDocObject& b)
{
    if (&a == &b)
        return true;
    // Compares the bytes read from each holder's file or store range. Objects without data never
    // match, except an object compared with itself.
    if (!a.Image->HasData() || !b.Image->HasData())
        return false;
    return a.Image->ReadFileBytes() == b.Image->ReadFileBytes();
}

// --- The document's object registry ---------------------------------------------------

TDocObject* TDoc::AddObject(std::unique_ptr<TDocObject> object)
{
    // A null object adds nothing and returns nullptr.
    if (!object)
        return nullptr;
    object->Owner = this;
    TDocObject* added = object.get();
    ObjectTable.Add(std::move(object));
    TDocObjectImage& image = *added->Image;
    // Only a loaded holder is counted; an unloaded one adds nothing to the host's PictureMemory
    // until it is loaded. If adding it pushes the total over budget, it is unloaded at once, which
    // takes its memory off again.
    if (!image.Unloaded()) {
        // A picture decoded into the holder joins the budget now.
        image.CountLoadedMemory();
        if (GetDocumentHost().MemoryBudgetExceeded())
            image.SetUnloaded(true);
    }
    return added;
}

TDocObject* TDoc::CopyObject(const TDocObject& object)
{
    auto copy = std::make_unique<TDocObject>(this);
    copy->Format = object.Format;
    // Clears byte 1, the deleted mark, so a copy of an object kept for undo is live.
    copy->ExtraFlags = object.ExtraFlags & ~0x0000FF00;
    // The copy reads its own file, or the stored bytes it shares, when it is painted; the
    // source need not stay in memory for it.
    TDocObjectImage& source = *object.Image;
    source.SetUnloaded(true);
    TDocObjectImage& image = *copy->Image;
    // A source file is copied into a fresh temporary file, or referred to without ownership when
    // the host keeps picture files. A source in the shared store gives the copy the same range and
    // keeps the store file alive.
    if (!source.FilePath.empty())
        image.SetData(source.FilePath);
    else
        image.ShareStoredData(source);
    // Copied so the copy reports a size before it is first decoded; UpdateMemorySize leaves
    // MemorySize as it is while nothing is loaded.
    image.MemorySize = source.MemorySize;
    image.MetafileInfo = source.MetafileInfo;
    image.StoredMetafile = source.StoredMetafile;
    image.Kind = source.Kind;
    return AddObject(std::move(copy));
}

void TDoc::RemoveObject(TDocObject* object)
{
    // An object not registered under its id in this document is left alone, so a different object
    // holding the same id is never removed.
    if (!object || ObjectById(object->Id) != object)
        return;
    // The holder takes its memory off the total and deletes its file as it goes.
    ObjectTable.Remove(object->Id);
}

TDocObject* TDoc::GetOldestObject(const TDocObject* except) const
{
    // Stays nullptr when no other object holds a decoded picture.
    TDocObject* oldest = nullptr;
    for (int32_t id = 1; id <= ObjectTable.LastId(); ++id) {
        TDocObject* object = ObjectById(id);
        // Unloaded holders are skipped, since they have nothing to free.
        if (!object || object == except || object->Image->Unloaded())
            continue;
        // On equal counts the later object goes first.
        if (!oldest || object->Image->UseCount <= oldest->Image->UseCount)
            oldest = object;
    }
    return oldest;
}
