#include "io/ListGallery.h"

#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/Resources.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <cstddef>
#include <memory>

std::span<const uint8_t> GetListGalleryResource()
{
    return LoadResourceData("LSTGAL", "RTF").value_or(std::span<const uint8_t>());
}

namespace {

bool IsGalleryCandidate(const TAutoList& list, bool bulletKind)
{
    if (list.SingleLevel)
        return false;
    for (int32_t level = 0; level < ListLevelCount; ++level) {
        if (list.LevelIsBullet(level) != bulletKind)
            return false;
    }
    return true;
}

int32_t& DefaultIndexOfKind(TInternalOptions& options, int32_t kind)
{
    return kind == glBulleted   ? options.DefaultBulletedList
           : kind == glNumbered ? options.DefaultNumberedList
                                : options.DefaultOutlineList;
}

} // namespace

TListGallery::TListGallery() = default;
TListGallery::~TListGallery() = default;

void TListGallery::Load(std::string_view stored, bool useDefaults)
{
    if (m_doc)
        return;
    TInternalOptions& options = GetOptions().Internal;
    const bool fromStore =
        !useDefaults && !stored.empty() &&
        Open({ reinterpret_cast<const uint8_t*>(stored.data()), stored.size() });
    if (!fromStore) {
        Open(GetListGalleryResource());
        options.Flags &= ~static_cast<uint32_t>(TInternalOptions::ifListGalleryModified);
    }
    FillKinds();
    if (LacksAKind() && fromStore) {
        // A stored gallery without every kind cannot serve the list commands.
        Free();
        options.DefaultBulletedList = options.DefaultNumberedList = options.DefaultOutlineList = 0;
        Load(stored, true);
        return;
    }
    for (int32_t kind = 0; kind < static_cast<int32_t>(m_kinds.size()); ++kind) {
        int32_t& index = DefaultIndexOfKind(options, kind);
        if (index < 0 || index >= Count(kind))
            index = 0;
    }
}

void TListGallery::Free()
{
    for (std::vector<const TAutoList*>& lists : m_kinds)
        lists.clear();
    m_doc.reset();
}

int32_t TListGallery::Count(int32_t kind) const
{
    if (kind < 0 || static_cast<size_t>(kind) >= m_kinds.size())
        return 0;
    return static_cast<int32_t>(m_kinds[static_cast<size_t>(kind)].size());
}

const TAutoList* TListGallery::List(int32_t kind, int32_t index) const
{
    if (index < 0 || index >= Count(kind))
        return nullptr;
    return m_kinds[static_cast<size_t>(kind)][static_cast<size_t>(index)];
}

const TAutoList* TListGallery::Current(int32_t kind) const
{
    return List(kind, CurrentGalleryIndex(kind));
}

// Stand-ins until the gallery's editing is built: nothing changes.
int32_t TListGallery::Find(const TAutoList& /*list*/) const
{
    return -1;
}

int32_t TListGallery::Insert(std::unique_ptr<TAutoList> /*list*/)
{
    return -1;
}

void TListGallery::Replace(int32_t /*kind*/, int32_t /*index*/, const TAutoList& /*list*/) {}

bool TListGallery::Remove(int32_t /*kind*/, int32_t /*index*/)
{
    return false;
}

bool TListGallery::Move(int32_t /*kind*/, int32_t /*index*/, int32_t /*delta*/)
{
    return false;
}

void TListGallery::SetDefault(int32_t /*kind*/, int32_t /*index*/) {}

std::string TListGallery::SaveText() const
{
    return {};
}

// An unreadable gallery leaves an empty document: no list of any kind.
bool TListGallery::Open(std::span<const uint8_t> rtf)
{
    m_doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    const TPushedFlags quiet(*m_doc, { dfQuietOpen });
    if (OpenDocumentFromMemory(*m_doc, rtf))
        return true;
    m_doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    return false;
}

void TListGallery::FillKinds()
{
    for (std::vector<const TAutoList*>& lists : m_kinds)
        lists.clear();
    for (int32_t id = 1; id <= m_doc->ListTable.LastId(); ++id) {
        const TAutoList* list = m_doc->ListTable.Find(id);
        if (!list)
            continue;
        const int32_t kind = std::clamp(list->Kind(), 0, static_cast<int32_t>(m_kinds.size()) - 1);
        m_kinds[static_cast<size_t>(kind)].push_back(list);
    }
}

bool TListGallery::LacksAKind() const
{
    return std::any_of(m_kinds.begin(), m_kinds.end(),
                       [](const std::vector<const TAutoList*>& lists) { return lists.empty(); });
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
    if (!gallery.IsLoaded())
        gallery.Load(StoredListGallery());
    return gallery;
}

std::unique_ptr<TAutoList> GetGalleryListFormat(bool bulletKind)
{
    TDoc gallery(TDocVisibility::Hidden);
    if (!OpenDocumentFromMemory(gallery, GetListGalleryResource()))
        return nullptr;
    for (int32_t id = 1; id <= gallery.ListTable.LastId(); ++id) {
        const TAutoList* list = gallery.ListTable.Find(id);
        if (!list || !IsGalleryCandidate(*list, bulletKind))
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
