#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TAutoList;
class TDoc;
struct TListLevel;

// The built-in List Gallery: an RTF document whose list table holds the preset lists.
// GetGalleryListFormat (model/AutoList.h) reads lists from it.
std::span<const uint8_t> GetListGalleryResource();

// The kinds of lists the gallery keeps apart, as TAutoList::Kind answers them.
enum : int32_t
{
    glBulleted = 0,
    glNumbered = 1,
    glOutline = 2,
};

// The list ids of the built-in gallery's outline lists whose levels serve as the
// templates of bulleted and numbered outline levels.
inline constexpr int32_t BulletedOutlineTemplateId = 65552;
inline constexpr int32_t NumberedOutlineTemplateId = 65551;

// The List Gallery: the user's preset lists, simple bulleted, simple numbered and outline
// lists, held as the lists of a hidden document (which keeps their bullet pictures). It is
// read once, on first use, and kept until it is freed. The document keeps the lists
// grouped by kind, in the gallery's order, so that its rich text keeps that order too.
class TListGallery
{
public:
    // The picture files that become picture-bullet lists of a gallery made from the
    // built-in lists, in order.
    using TBulletPictureSource = std::function<std::vector<std::string>()>;
    // Told after the gallery was loaded and after every change made through it.
    using TChangeHandler = std::function<void(const TListGallery&)>;

    TListGallery();
    TListGallery(const TListGallery&) = delete;
    TListGallery& operator=(const TListGallery&) = delete;
    ~TListGallery();

    void SetBulletPictureSource(TBulletPictureSource source)
    {
        m_bulletPictures = std::move(source);
    }
    void SetChangeHandler(TChangeHandler handler) { m_changed = std::move(handler); }

    // Loads the gallery unless it is loaded: from the stored gallery text (rich text, as
    // the setting keeps it) unless it is empty, unreadable or useDefaults is set, else from
    // the built-in one with a picture-bullet list per readable bullet picture, which clears
    // the options' modified mark. A gallery that lacks a kind is replaced by the built-in
    // one. The options' default index of each kind is reset to 0 when its kind has no list
    // there.
    void Load(std::string_view stored, bool useDefaults = false);
    bool IsLoaded() const { return m_doc != nullptr; }
    void Free();
    // The built-in gallery replaces the user's, every kind's default its first list.
    void RestoreDefaults();

    // The lists of a kind (TAutoList::Kind: 0 bulleted, 1 numbered, 2 outline), in gallery
    // order; nullptr outside it.
    int32_t Count(int32_t kind) const;
    const TAutoList* List(int32_t kind, int32_t index) const;
    // The kind's current list (CurrentGalleryIndex); nullptr when there is none.
    const TAutoList* Current(int32_t kind) const;

    // --- Editing (the list format dialog's gallery commands) -----------------------------
    // Every change but Find marks the gallery modified in the options.
    // The document that owns the gallery's lists and their pictures; nullptr while unloaded.
    TDoc* Document() const { return m_doc.get(); }
    // The index, in the list's own kind, of the first gallery list equal to it (same
    // levels, texts, formats and picture bytes); -1 when there is none.
    int32_t Find(const TAutoList& list) const;
    // Takes the list (its pictures already registered in Document()) at the end of its
    // kind's group; returns its index in its kind (-1 while unloaded).
    int32_t Insert(std::unique_ptr<TAutoList> list);
    // The list of a kind takes the levels of another of the same kind (pictures re-homed
    // into Document()); a list of another kind changes nothing.
    void Replace(int32_t kind, int32_t index, const TAutoList& list);
    // Removes a list that is not its kind's default; false (and nothing changes) for the
    // default or an index outside the kind. The default stays with its list.
    bool Remove(int32_t kind, int32_t index);
    // Swaps the list with its neighbour in its kind (delta -1 or +1); false at the ends.
    // The default stays with its list.
    bool Move(int32_t kind, int32_t index, int32_t delta);
    // The kind's default list becomes the one at the index (nothing outside the kind).
    void SetDefault(int32_t kind, int32_t index);
    // The gallery as the setting keeps it: rich text with every line break after a
    // backslash written as "\par "; empty while unloaded.
    std::string SaveText() const;

private:
    bool Open(std::span<const uint8_t> rtf);
    void FillKinds();
    bool LacksAKind() const;
    void AddPictureBulletLists();
    // The document's list table takes the kinds' lists in gallery order.
    void StoreOrder();
    // The pictures of a list that left the gallery, or of a list's former levels.
    void DropPictures(const TAutoList& gone);
    void MarkModified();
    void TellChanged() const;

    std::unique_ptr<TDoc> m_doc;
    std::array<std::vector<TAutoList*>, 3> m_kinds;
    TBulletPictureSource m_bulletPictures;
    TChangeHandler m_changed;
};

// A picture bullet wider than the level's hanging indent widens it in steps of 90 twips,
// the text moving right as far as the label does, until the hang is at least 105 % of the
// picture's width; neither indent goes past the longest length a document takes. A level
// without both indents set stays as it is.
void FitHangingIndentToPicture(TListLevel& level, int32_t pictureWidth);

// The gallery's index of the current list of a kind: the options' default bulleted,
// numbered or outline list.
int32_t CurrentGalleryIndex(int32_t kind);

// The gallery text the settings keep ("ListGallery"); empty for none.
std::string StoredListGallery();

// The program's List Gallery. There is one for the whole program, as the options keep the
// indexes of its current lists; it stays unloaded until something loads it.
TListGallery& ProgramListGallery();
// The program's gallery, loaded from the stored gallery text on first use.
const TListGallery& LoadedProgramListGallery();
