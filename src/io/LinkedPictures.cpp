#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/PostLoadFixUps.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "model/PushedFlags.h"
#include "platform/Bitmap.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TLinkedPictureFetcher* g_fetcher = nullptr;

constexpr uint8_t IncludePictureType = 67;

// The INCLUDEPICTURE fields by their start markers, in document order.
std::vector<std::pair<TField*, TFieldMarker>> CollectLinkedPictureFields(TDoc& doc)
{
    return CollectFieldStarts(doc, [](const TField& field) {
        return field.Kind == fkField && field.TypeCode == IncludePictureType;
    });
}

// The picture the field's result starts with; nullptr when it starts otherwise.
TDocObject* ResultPicture(const TDoc& doc, const TFieldMarker& start)
{
    const TPar& par = *doc.Par(start.Paragraph);
    const auto tag = TagAt(par, start.Offset + ParTagSize);
    return tag && tag->Kind == tkPicture ? doc.ObjectById(tag->Value) : nullptr;
}

// Puts the picture at the result's start: over the blank picture there, else in place
// of the result's first character (before the end marker of an empty result).
void PlacePicture(TDoc& doc, const TFieldMarker& start, TDocObject* blank, TDocObject& picture)
{
    TPar& par = *doc.Par(start.Paragraph);
    const int32_t at = start.Offset + ParTagSize;
    if (at < par.Stream.Size()) {
        const auto tag = TagAt(par, at);
        const int code = tag ? CharCodeOfTag(*tag) : 0;
        const bool takesPosition = !tag || code >= 0;
        const bool paragraphEnd = tag && code == ccParagraphMark;
        if (takesPosition && !paragraphEnd)
            par.Stream.Delete(at, ItemSize(par, at));
    }
    InsertObjectItem(par.Stream, at, tkPicture, picture.Id);
    RederiveCodes(par);
    par.Flags |= TPar::pfHasObject;
    if (blank != nullptr)
        doc.RemoveObject(blank);
}

struct TUrlParts
{
    std::string Scheme; // lower case; empty when none
    std::string Rest;   // after "scheme:"
};

TUrlParts SplitUrl(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return { {}, url };
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return { {}, url };
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return { scheme, url.substr(colon + 1) };
}

// The local path a URL names: "file" URLs give host and path, plain paths themselves.
std::string LocalPathOf(const TUrlParts& url)
{
    if (url.Scheme.empty())
        return url.Rest;
    if (url.Scheme.size() == 1) // a drive letter
        return url.Scheme + ":" + url.Rest;
    std::string rest = url.Rest;
    if (rest.rfind("//", 0) == 0) {
        rest.erase(0, 2);
        const size_t slash = rest.find('/');
        const std::string host = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
        if (!host.empty() && host != "localhost")
            rest = "//" + host + rest;
    }
    return rest;
}

// Fetches what a URL names into a picture of the document; downloads are made once per
// open and their files collected for deletion.
class TLinkedPictureLoader
{
public:
    explicit TLinkedPictureLoader(TDoc& doc) : m_doc(doc) {}
    ~TLinkedPictureLoader()
    {
        std::error_code ignored;
        for (const auto& [url, path] : m_downloads) {
            if (!path.empty() && !m_kept.contains(path))
                std::filesystem::remove(path, ignored);
        }
    }
    TLinkedPictureLoader(const TLinkedPictureLoader&) = delete;
    TLinkedPictureLoader& operator=(const TLinkedPictureLoader&) = delete;

    TDocObject* Load(const std::string& url)
    {
        const TUrlParts parts = SplitUrl(url);
        if (parts.Scheme.empty() || parts.Scheme.size() == 1 || parts.Scheme == "file") {
            const std::string path = LocalPathOf(parts);
            std::error_code ignored;
            if (path.empty() || !std::filesystem::is_regular_file(path, ignored))
                return nullptr;
            return m_doc.LoadPictureFile(path, pfUnknown, plQuiet);
        }
        if (parts.Scheme != "http" && parts.Scheme != "https")
            return nullptr;
        if (g_fetcher == nullptr ||
            (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsDownloadPictures) == 0)
            return nullptr;
        auto known = m_downloads.find(url);
        if (known == m_downloads.end())
            known = m_downloads.emplace(url, g_fetcher->Fetch(url)).first;
        if (known->second.empty())
            return nullptr;
        TDocObject* picture = m_doc.LoadPictureFile(known->second, pfUnknown, plQuiet);
        // A holder that keeps its source file in place reads the download itself.
        if (picture != nullptr && picture->Image->FilePath == known->second)
            m_kept.insert(known->second);
        return picture;
    }

private:
    TDoc& m_doc;
    std::map<std::string, std::string> m_downloads; // URL -> file; empty: it failed
    std::set<std::string> m_kept;
};

// The picture's file argument; empty when the instruction names none.
std::u16string PictureArgument(const TField& field)
{
    for (const std::u16string& token : SplitFieldInstruction(field.Instruction)) {
        if (!token.empty() && token[0] != u'\\')
            return token;
    }
    return {};
}

// The picture's file argument. A field that stores its picture is rewritten with the
// argument in quotes so that a later save keeps it whole; a field that only links keeps
// its instruction, switches and all, as the file wrote it.
std::string LinkedPictureUrl(TField& field, bool linkOnly)
{
    const std::u16string argument = PictureArgument(field);
    if (argument.empty())
        return {};
    if (!linkOnly)
        field.Instruction = u"INCLUDEPICTURE \"" + EscapeFieldArgument(argument) + u"\"";
    return WideToUtf8(argument);
}

} // namespace

void SetLinkedPictureFetcher(TLinkedPictureFetcher* fetcher)
{
    g_fetcher = fetcher;
}

bool IsBlankPicture(TDocObject& picture)
{
    TDocObjectImage& image = *picture.Image;
    const bool wasUnloaded = image.Unloaded();
    // Loaded anew when it is held at the size it was drawn: one dark pixel must show.
    image.SetUnloaded(false);
    TBitmap bitmap;
    const bool made = image.MakeBitmap(bitmap) && bitmap.ConvertTo(TPixelFormat::pf24bit);
    if (wasUnloaded)
        image.SetUnloaded(true);
    if (!made || bitmap.Height() <= 0)
        return false;
    const int32_t height = bitmap.Height();
    const int32_t rowBytes = bitmap.Width() * 3;
    // The middle third may hold a "missing picture" sign; the rest must be white.
    for (int32_t row = height - 1; row >= 0; --row) {
        if (row >= height / 3 && row < 2 * height / 3)
            continue;
        const uint8_t* line = bitmap.ScanLine(row);
        for (int32_t i = 0; i < rowBytes; ++i) {
            if (line[i] != 0xFF)
                return false;
        }
    }
    return true;
}

void ResolveLinkedPictures(TOpenState& state)
{
    TDoc& doc = state.Doc;
    const auto fields = CollectLinkedPictureFields(doc);
    if (fields.empty())
        return;
    TLinkedPictureLoader source(doc);
    TPushedFlags fixUps(doc, { dfPostLoadFixUps });
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        TField& field = *it->first;
        const TFieldMarker start = it->second;
        // A picture linked with \d stays a link: the field is kept and shows the picture
        // as its result, which a save does not store.
        const bool linkOnly = IsLinkedPictureField(field);
        TDocObject* shown = ResultPicture(doc, start);
        if (shown != nullptr && !IsBlankPicture(*shown)) {
            if (!linkOnly)
                RemoveFieldMarkers(doc, field, start);
            continue;
        }
        const std::string url = LinkedPictureUrl(field, linkOnly);
        TDocObject* picture = url.empty() ? nullptr : source.Load(url);
        if (picture == nullptr)
            continue;
        PlacePicture(doc, start, shown, *picture);
        if (!linkOnly)
            RemoveFieldMarkers(doc, field, start);
    }
}
