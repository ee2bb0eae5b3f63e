/*
 * Keeps the program's gallery of list formats in a hidden document read from stored RTF, or else
 * from the built-in resource. m_kinds holds pointers into that document's ListTable, grouped into
 * three kinds, and the default index of each kind lives in the internal options. Every edit keeps
 * these in step: it changes m_kinds, calls StoreOrder so that the ListTable order follows m_kinds,
 * updates the default index, and then calls MarkModified, which sets the modified flag and calls
 * the change callback. Load must run before the edit methods, which otherwise either do nothing
 * or, like StoreOrder, work on m_doc directly.
 */
#include "io/ListGallery.h"

#include "formats/ReaderLimits.h"
#include "foundation/Memory.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/Resources.h"
#include "io/ReaderRoutines.h"
#include "io/SaveDocument.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

std::span<const uint8_t> GetListGalleryResource()
{
    // When the resource is absent this is an empty span.
    return LoadResourceData("LSTGAL", "RTF").value_or(std::span<const uint8_t>());
}

namespace {

constexpr int32_t KindCount = 3;
// A picture bullet's hanging indent grows in these steps, to this share of its width.
constexpr int32_t PictureIndentStep = 90;
constexpr int32_t PictureHangPercent = 105;

// Any kind other than bulleted or numbered gives the outline default. The result is a reference,
// so callers can write the index through it.
int32_t& DefaultIndexOfKind(TInternalOptions& options, int32_t kind)
{
    return kind == glBulleted   ? options.DefaultBulletedList
           : kind == glNumbered ? options.DefaultNumberedList
                                : options.DefaultOutlineList;
}

bool IsKind(int32_t kind)
{
    return kind >= 0 && kind < KindCount;
}

// A document read from memory as a fragment leaves its last paragraph unmarked; the
// gallery's is a document of its own, and its text has no paragraph at all.
void EndWithParagraphMark(TDoc& doc)
{
    if (doc.ParCount() == 0)
        return;
    TPar& last = *doc.Par(doc.ParCount() - 1);
    if (last.Length() == 0)
        AppendReadItem(last, tkSpecialChar, ccParagraphMark, ccParagraphMark);
}

} // namespace

TListGallery::TListGallery() = default;
TListGallery::~TListGallery() = default;

void TListGallery::Load(std::string_view stored, bool useDefaults)
{
    // A gallery already loaded is kept as it is, and Free must run first to reload it.
    if (m_doc)
        return;
    TInternalOptions& options = GetOptions().Internal;
    // The stored text is used only when defaults are not asked for and the text opens; otherwise
    // the resource is read.
    const bool fromStore = !useDefaults && !stored.empty() &&
                           Open({ reinterpret_cast<const uint8_t*>(stored.data()), stored.size() });
    if (!fromStore)
        Open(GetListGalleryResource());
    EndWithParagraphMark(*m_doc);
    FillKinds();
    // The retry passes useDefaults, so fromStore is false and this branch cannot repeat. A
    // resource that lacks a kind is kept as it is.
    if (LacksAKind() && fromStore) {
        // A stored gallery without every kind cannot serve the list commands.
        Free();
        options.DefaultBulletedList = options.DefaultNumberedList = options.DefaultOutlineList = 0;
        Load(stored, true);
        return;
    }
    // Picture bullets are added only to the built-in gallery, and loading it counts as unmodified.
    if (!fromStore) {
        AddPictureBulletLists();
        options.Flags &= ~static_cast<uint32_t>(TInternalOptions::ifListGalleryModified);
    }
    // A default index that points past the lists of its kind falls back to 0.
    for (int32_t kind = 0; kind < KindCount; ++kind) {
        int32_t& index = DefaultIndexOfKind(options, kind);
        if (index < 0 || index >= Count(kind))
            index = 0;
    }
    TellChanged();
}

void TListGallery::Free()
{
    for (std::vector<TAutoList*>& lists : m_kinds)
        lists.clear();
    m_doc.reset();
}

void TListGallery::RestoreDefaults()
{
    Free();
    TInternalOptions& options = GetOptions().Internal;
    options.DefaultBulletedList = options.DefaultNumberedList = options.DefaultOutlineList = 0;
    Load({}, true);
}

int32_t TListGallery::Count(int32_t kind) const
{
    if (!IsKind(kind))
        return 0;
    return static_cast<int32_t>(m_kinds[static_cast<size_t>(kind)].size());
}

const TAutoList* TListGallery::List(int32_t kind, int32_t index) const
{
    // Bad kinds give a count of 0, so this one check covers both the kind and the index.
    if (index < 0 || index >= Count(kind))
        return nullptr;
    return m_kinds[static_cast<size_t>(kind)][static_cast<size_t>(index)];
}

const TAutoList* TListGallery::Current(int32_t kind) const
{
    return List(kind, CurrentGalleryIndex(kind));
}

int32_t TListGallery::Find(const TAutoList& list) const
{
    const int32_t kind = list.Kind();
    for (int32_t i = 0; i < Count(kind); ++i) {
        if (AutoListsEqual(*List(kind, i), list, 0))
            return i;
    }
    return -1;
}

int32_t TListGallery::Insert(std::unique_ptr<TAutoList> list)
{
    const int32_t kind = list ? list->Kind() : -1;
    if (!m_doc || !IsKind(kind))
        return -1;
    std::vector<TAutoList*>& lists = m_kinds[static_cast<size_t>(kind)];
    // The pointer is taken before ownership moves to the ListTable. The return value is the new
    // list's index within its kind.
    lists.push_back(list.get());
    m_doc->ListTable.Add(std::move(list));
    StoreOrder();
    MarkModified();
    return static_cast<int32_t>(lists.size()) - 1;
}

void TListGallery::Replace(int32_t kind, int32_t index, const TAutoList& list)
{
    // The replacement must be of the same kind, because the list stays in the same slot.
    if (!List(kind, index) || list.Kind() != kind)
        return;
    TAutoList& target = *m_kinds[static_cast<size_t>(kind)][static_cast<size_t>(index)];
    // old holds the replaced levels, so their pictures can be dropped once target no longer shows
    // them.
    TAutoList old;
    old.Assign(target);
    target.AssignToDoc(list, *m_doc);
    DropPictures(old);
    MarkModified();
}

bool TListGallery::Remove(int32_t kind, int32_t index)
{
    // The current default list cannot be removed.
    if (!List(kind, index) || index == CurrentGalleryIndex(kind))
        return false;
    std::vector<TAutoList*>& lists = m_kinds[static_cast<size_t>(kind)];
    TAutoList* list = lists[static_cast<size_t>(index)];
    // The list is erased from m_kinds before DropPictures, so its own levels do not count as still
    // showing their pictures. It is removed from the ListTable only after that, while it is still
    // alive.
    lists.erase(lists.begin() + index);
    // The default list stays the same list: it moves up when one before it goes.
    int32_t& current = DefaultIndexOfKind(GetOptions().Internal, kind);
    if (current > index)
        --current;
    DropPictures(*list);
    m_doc->ListTable.Remove(list->Id);
    StoreOrder();
    MarkModified();
    return true;
}

bool TListGallery::Move(int32_t kind, int32_t index, int32_t delta)
{
    const int32_t other = index + delta;
    // Only a swap with an adjacent list is allowed, and both positions must exist.
    if ((delta != -1 && delta != 1) || !List(kind, index) || !List(kind, other))
        return false;
    std::vector<TAutoList*>& lists = m_kinds[static_cast<size_t>(kind)];
    std::swap(lists[static_cast<size_t>(index)], lists[static_cast<size_t>(other)]);
    // The default index follows the list it named through the swap.
    int32_t& current = DefaultIndexOfKind(GetOptions().Internal, kind);
    if (current == index)
        current = other;
    else if (current == other)
        current = index;
    StoreOrder();
    MarkModified();
    return true;
}

void TListGallery::SetDefault(int32_t kind, int32_t index)
{
    if (!List(kind, index))
        return;
    DefaultIndexOfKind(GetOptions().Internal, kind) = index;
    MarkModified();
}

std::string TListGallery::SaveText() const
{
    // With no document loaded, the result is an empty string.
    if (!m_doc)
        return {};
    // No paragraph names the gallery's lists: they are written all the same.
    const TPushedFlags allLists(*m_doc, { dfSaveAllLists });
    TMemory memory;
    if (!SaveRangeToMemory(*m_doc, m_doc->GetWholeRange(), fmtRtf, sfCopy, memory))
        return {};
    return ListGallerySetting(std::string_view(reinterpret_cast<const char*>(memory.Data()),
                                               static_cast<size_t>(memory.Size())));
}

// An unreadable gallery leaves an empty document: no list of any kind.
bool TListGallery::Open(std::span<const uint8_t> rtf)
{
    m_doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    const TPushedFlags quiet(*m_doc, { dfQuietOpen });
    if (OpenDocumentFromMemory(*m_doc, rtf))
        return true;
    // A failed open still leaves m_doc set, so the steps after Open never find it null.
    m_doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    return false;
}

void TListGallery::FillKinds()
{
    for (std::vector<TAutoList*>& lists : m_kinds)
        lists.clear();
    // List ids run from 1 to LastId with gaps allowed. A list whose kind is out of range joins the
    // nearest kind.
    for (int32_t id = 1; id <= m_doc->ListTable.LastId(); ++id) {
        TAutoList* list = m_doc->ListTable.Find(id);
        if (!list)
            continue;
        const int32_t kind = std::clamp(list->Kind(), 0, KindCount - 1);
        m_kinds[static_cast<size_t>(kind)].push_back(list);
    }
}

bool TListGallery::LacksAKind() const
{
    return std::any_of(m_kinds.begin(), m_kinds.end(),
                       [](const std::vector<TAutoList*>& lists) { return lists.empty(); });
}

// Each picture becomes the level-1 bullet of a copy of the first bulleted list, after the
// bulleted lists. A file that is no readable picture is passed over.
void TListGallery::AddPictureBulletLists()
{
    // This needs a picture source and at least one bulleted list to copy.
    if (!m_bulletPictures || m_kinds[glBulleted].empty())
        return;
    const TAutoList& model = *m_kinds[glBulleted].front();
    bool added = false;
    for (const std::string& file : m_bulletPictures()) {
        TDocPicture* picture = m_doc->LoadPictureFile(file, pfUnknown, plQuiet);
        if (!picture)
            continue;
        auto list = std::make_unique<TAutoList>();
        list->Assign(model);
        TListLevel& level = list->Levels[0];
        level.PictureBullet = picture;
        FitHangingIndentToPicture(level, picture->Format.Width);
        m_kinds[glBulleted].push_back(list.get());
        m_doc->ListTable.Add(std::move(list));
        added = true;
    }
    if (added)
        StoreOrder();
}

void TListGallery::StoreOrder()
{
    // Each gallery list is taken out and added back in kind and index order, so the ListTable
    // order matches m_kinds.
    std::vector<std::unique_ptr<TAutoList>> taken;
    for (const std::vector<TAutoList*>& lists : m_kinds) {
        for (const TAutoList* list : lists)
            taken.push_back(m_doc->ListTable.Remove(list->Id));
    }
    for (std::unique_ptr<TAutoList>& list : taken)
        m_doc->ListTable.Add(std::move(list));
}

// A stored gallery keeps pictures of the same bytes once, and lists read from it share
// them: a picture goes only when no list shows it any more.
void TListGallery::DropPictures(const TAutoList& gone)
{
    // This checks every level of every list still in the gallery, so a picture shared by another
    // list survives.
    const auto shown = [this](const TDocObject* picture) {
        for (const std::vector<TAutoList*>& lists : m_kinds)
            for (const TAutoList* list : lists)
                for (const TListLevel& level : list->Levels)
                    if (level.PictureBullet == picture)
                        return true;
        return false;
    };
    for (const TListLevel& level : gone.Levels) {
        if (level.PictureBullet && !shown(level.PictureBullet))
            m_doc->RemoveObject(level.PictureBullet);
    }
}

void TListGallery::MarkModified()
{
    GetOptions().Internal.Flags |= TInternalOptions::ifListGalleryModified;
    TellChanged();
}

void TListGallery::TellChanged() const
{
    if (m_changed)
        m_changed(*this);
}

// The hanging indent grows in 90-unit steps until it reaches 105% of the picture width. For
// example, with first -360, left 360 and width 600: missing is 63000 - 36000 = 27000, and wanted
// is 27000 / 9000 rounded up, which is 3. That makes first -630 and left 630, and 630 is 105% of
// 600.
void FitHangingIndentToPicture(TListLevel& level, int32_t pictureWidth)
{
    int32_t& first = level.ParFormat[TParAttr::FirstIndent];
    int32_t& left = level.ParFormat[TParAttr::LeftIndent];
    if (first == NotSet || left == NotSet)
        return;
    // Steps while -first < 105 % of the width: all of them at once, as many as fit.
    const int64_t missing = int64_t { pictureWidth } * PictureHangPercent + int64_t { first } * 100;
    const int64_t wanted =
        std::max<int64_t>((missing + PictureIndentStep * 100 - 1) / (PictureIndentStep * 100), 0);
    // Room limits the steps so that left stays at or below MaxImportLength and first at or above
    // -MaxImportLength. No step is taken when the indent is already wide enough.
    const int64_t room =
        std::min<int64_t>(int64_t { MaxImportLength } - left, int64_t { MaxImportLength } + first) /
        PictureIndentStep;
    const auto steps =
        static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max<int64_t>(room, 0)));
    first -= steps * PictureIndentStep;
    left += steps * PictureIndentStep;
}

int32_t CurrentGalleryIndex(int32_t kind)
{
    return DefaultIndexOfKind(GetOptions().Internal, kind);
}

std::string StoredListGallery()
{
    return GetOptionsHolder().Storage().ReadLongString("ListGallery", "");
}

TListGallery& ProgramListGallery()
{
    // First reached after the pools its document returns its parts to, so that it goes
    // before them when the program has not freed it.
    static TListGallery gallery;
    return gallery;
}

const TListGallery& LoadedProgramListGallery()
{
    TListGallery& gallery = ProgramListGallery();
    // The program gallery is loaded from storage on first use.
    if (!gallery.IsLoaded())
        gallery.Load(StoredListGallery());
    return gallery;
}

std::unique_ptr<TAutoList> GetGalleryListFormat(bool bulletKind)
{
    // A fresh copy of the built-in resource is opened on each call, apart from the program
    // gallery. The first list whose ListId matches is returned, and nullptr when none matches or
    // the open fails.
    TDoc gallery(TDocVisibility::Hidden);
    if (!OpenDocumentFromMemory(gallery, GetListGalleryResource()))
        return nullptr;
    const int32_t wanted = bulletKind ? BulletedOutlineTemplateId : NumberedOutlineTemplateId;
    for (int32_t id = 1; id <= gallery.ListTable.LastId(); ++id) {
        const TAutoList* list = gallery.ListTable.Find(id);
        if (!list || list->ListId != wanted)
            continue;
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(*list);
        // The gallery's pictures go with its document; a caller that wants picture
        // bullets registers copies in its own document.
        for (TListLevel& level : copy->Levels)
            level.PictureBullet = nullptr;
        return copy;
    }
    return nullptr;
}
