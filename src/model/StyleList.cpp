/*
 * Holds a document's ordered, owned styles and keeps each style's Style field equal to its index,
 * repairing based-on and next-style links when styles are deleted or moved. Import copies the list
 * into a working list and lets TStyleImport add or replace the requested styles together with
 * every style their links reach. The result is copied back only when the whole run succeeds.
 * Loop-safe walks along based-on links give a style's ancestors and descendants, and name lookups
 * compare through UTF-16 by the user's locale.
 */
#include "model/StyleList.h"

#include "foundation/MessageDialog.h"
#include "model/StyleManager.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <exception>

namespace {

// Ends an import when the user cancels it.
struct TImportCancelled
{};

// One run of TStyleList::Import, working on a copy of the destination list.
class TStyleImport
{
public:
    TStyleImport(TStyleList& work, TImportStylesInfo& info, TAskUser ask)
        : m_work(work), m_source(*info.Source), m_info(info), m_pending(info.Requested),
          m_ask(ask == TAskUser::Yes)
    {}

    void Run()
    {
        // Enter always removes the front entry, even for an index outside the source, so the loop
        // ends. A requested style already pulled in through a link is not imported a second time.
        while (!m_pending.empty())
            ImportOne(m_pending.front());
    }

private:
    // A style of the working list whose based-on and next links still hold source
    // indexes. The links are imported depth first, as a recursion would, but without
    // one: a long chain in a damaged file must not exhaust the stack.
    struct TLinks
    {
        int32_t Dest { 0 };
        int32_t Source { 0 };
        int Stage { 0 }; // 0 based-on next, 1 next style next, 2 done
    };

    void ImportOne(int32_t source)
    {
        std::vector<TLinks> todo;
        Enter(source, todo);
        while (!todo.empty()) {
            const TLinks links = todo.back();
            ++todo.back().Stage;
            if (links.Stage == 0)
                m_work[links.Dest].BasedOn = ImportLink(m_source[links.Source].BasedOn, todo);
            else if (links.Stage == 1)
                m_work[links.Dest].NextStyle = ImportLink(m_source[links.Source].NextStyle, todo);
            else
                todo.pop_back();
        }
    }

    int32_t ImportLink(int32_t source, std::vector<TLinks>& todo)
    {
        return m_source.Find(source) ? Enter(source, todo) : -1;
    }

    // The destination index of a source style, importing it when it must be; queues
    // its links when it was appended or replaced.
    int32_t Enter(int32_t source, std::vector<TLinks>& todo)
    {
        // Removed before the lookup, so an invalid index still leaves the pending list.
        std::erase(m_pending, source);
        const TStyle* style = m_source.Find(source);
        if (!style)
            return -1;
        const int32_t found = m_work.IndexOfName(style->Name);
        if (found < 0) {
            const int32_t added = m_work.Add(std::make_unique<TStyle>(&m_work, *style));
            m_done.push_back(added);
            m_info.Added.push_back(added);
            todo.push_back({ added, source, 0 });
            return added;
        }
        // A style already handled keeps its index. Example: source A is based on B and B on A;
        // entering A again from B finds A by name, sees it done and returns its index, which ends
        // the cycle. Outside replace mode, an existing same-named style is reused with its own
        // links.
        if (IsDone(found) || !MayReplace(source))
            return found;

        // Marked done before asking, so a style refused once is not asked about again when another
        // link reaches it.
        m_done.push_back(found);
        if (!ConfirmReplace(*style))
            return found;
        m_work[found].Assign(*style);
        // Assign copied the source's own index into Style; setting it back keeps the list's index
        // rule.
        m_work[found].ParDiffs[TParAttr::Style] = found;
        m_info.Replaced.push_back(found);
        todo.push_back({ found, source, 0 });
        return found;
    }

    bool IsDone(int32_t index) const
    {
        return std::find(m_done.begin(), m_done.end(), index) != m_done.end();
    }

    bool MayReplace(int32_t source) const
    {
        if (m_info.Mode != imReplace || m_stopReplacing)
            return false;
        const std::vector<int32_t>& requested = m_info.Requested;
        return !m_info.ReplaceRequestedOnly ||
               std::find(requested.begin(), requested.end(), source) != requested.end();
    }

    bool ConfirmReplace(const TStyle& style)
    {
        if (!m_ask)
            return true;
        const int32_t answer =
            MessageDialog("Replace style \"" + style.DisplayName +
                              "\" in destination style list with corresponding style from "
                              "source style list?",
                          mtConfirm, ButtonSet({ mbYes, mbNo, mbYesToAll, mbNoToAll, mbCancel }));
        // Yes To All stops the questions and replaces the rest. No To All stops both the questions
        // and the replacing. Cancel, or any other answer, throws, and Import turns that into an
        // unchanged list.
        switch (answer) {
        case mrYes:
            return true;
        case mrYesToAll:
            m_ask = false;
            return true;
        case mrNo:
            return false;
        case mrNoToAll:
            m_ask = false;
            m_stopReplacing = true;
            return false;
        default:
            throw TImportCancelled();
        }
    }

    TStyleList& m_work;
    const TStyleList& m_source;
    TImportStylesInfo& m_info;
    std::vector<int32_t> m_pending;
    std::vector<int32_t> m_done;
    bool m_ask { true };
    bool m_stopReplacing { false };
};

} // namespace

TStyleList::TStyleList(TDoc* owner) : Owner(owner) {}

TStyleList::~TStyleList() = default;

TStyle* TStyleList::Find(int32_t index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_styles[static_cast<size_t>(index)].get();
}

const TStyle* TStyleList::Find(int32_t index) const
{
    return const_cast<TStyleList*>(this)->Find(index);
}

int32_t TStyleList::IndexOf(const TStyle& style) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_styles[static_cast<size_t>(i)].get() == &style)
            return i;
    }
    return -1;
}

int32_t TStyleList::Add(std::unique_ptr<TStyle> style)
{
    const int32_t index = Count();
    // Owner and Style are set for every new style, so a copy made from another list's style
    // becomes this list's.
    style->Owner = this;
    style->ParDiffs[TParAttr::Style] = index;
    m_styles.push_back(std::move(style));
    return index;
}

void TStyleList::Delete(int32_t index)
{
    const TStyle* deleted = Find(index);
    if (!deleted)
        return;
    // A damaged style based on itself or on nothing valid hands on no base.
    const int32_t inheritedBase =
        deleted->BasedOn != index && Find(deleted->BasedOn) ? deleted->BasedOn : -1;

    for (int32_t i = 0; i < Count(); ++i) {
        if (i == index)
            continue;
        TStyle& style = (*this)[i];
        // An inherited base above the deleted index is still an old index, so the check below
        // lowers it like any other link.
        if (style.BasedOn == index)
            style.BasedOn = inheritedBase;
        if (style.BasedOn > index)
            --style.BasedOn;
        // Next-style links to the deleted style go to index 0. When index 0 itself is deleted,
        // each such style is linked to itself: i is set here, and the check below lowers it to i -
        // 1, the style's new index.
        if (style.NextStyle == index)
            style.NextStyle = index == 0 ? i : 0;
        if (style.NextStyle > index)
            --style.NextStyle;
    }

    m_styles.erase(m_styles.begin() + index);
    for (int32_t i = index; i < Count(); ++i)
        (*this)[i].ParDiffs[TParAttr::Style] = i;
}

void TStyleList::Move(int32_t from, int32_t to)
{
    if (!Find(from) || !Find(to) || from == to)
        return;
    // Where each old index lands once the style at from stands at to.
    const auto moved = [from, to](int32_t index) {
        if (index == from)
            return to;
        if (from < to && index > from && index <= to)
            return index - 1;
        if (to < from && index >= to && index < from)
            return index + 1;
        return index;
    };
    for (const std::unique_ptr<TStyle>& style : m_styles) {
        // Only links that name a style are remapped; -1 and damaged indexes stay as they are.
        if (Find(style->BasedOn))
            style->BasedOn = moved(style->BasedOn);
        if (Find(style->NextStyle))
            style->NextStyle = moved(style->NextStyle);
    }
    const auto first = m_styles.begin();
    // Rotating the span between the two indexes by one place keeps the order of the styles it
    // shifts, so only that span needs new Style fields.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    for (int32_t i = std::min(from, to); i <= std::max(from, to); ++i)
        (*this)[i].ParDiffs[TParAttr::Style] = i;
}

void TStyleList::Assign(const TStyleList& other)
{
    if (&other == this)
        return;
    m_styles.clear();
    // Each copy goes through Add, which makes this list its owner and sets its index. Links are
    // copied unchanged, since both lists have the same order.
    for (const auto& style : other.m_styles)
        Add(std::make_unique<TStyle>(this, *style));
}

bool TStyleList::Import(TImportStylesInfo& info, TAskUser ask)
{
    info.Added.clear();
    info.Replaced.clear();
    if (!info.Source)
        return false;

    // The run works on a copy with the same document, so a cancel, or any std::exception while
    // copying or importing, leaves this list untouched.
    TStyleList work(Owner);
    bool imported = true;
    try {
        work.Assign(*this);
        TStyleImport(work, info, ask).Run();
    } catch (const TImportCancelled&) {
        imported = false;
    } catch (const std::exception&) {
        imported = false;
    }

    if (imported) {
        const int32_t existing = Count();
        // Existing styles are overwritten in place, which keeps the objects and their addresses;
        // only appended styles are new objects. Assign leaves each style's owner as it was.
        for (int32_t i = 0; i < work.Count(); ++i) {
            if (i < existing)
                (*this)[i].Assign(work[i]);
            else
                Add(std::make_unique<TStyle>(this, work[i]));
        }
    } else {
        info.Added.clear();
        info.Replaced.clear();
    }
    // Runs after a failed import as well as a successful one, but not when there is no source
    // list.
    GetStyleManager().IdentifyBuiltInStyles(*this);
    return imported;
}

int32_t TStyleList::IndexOfNameIn(std::string_view name, std::string TStyle::*field) const
{
    // Names are text of the default code page; the collation compares Unicode.
    const std::u16string wanted = StyleNameToWide(name);
    // Scanning from the end makes the last matching style win. Both names go through the default
    // code page to UTF-16 before the locale comparison.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const std::string& candidate = (*this)[i].*field;
        if (SameTextLocale(StyleNameToWide(candidate), wanted))
            return i;
    }
    return -1;
}

int32_t TStyleList::IndexOfName(std::string_view name) const
{
    return IndexOfNameIn(name, &TStyle::Name);
}

int32_t TStyleList::IndexOfDisplayName(std::string_view name) const
{
    return IndexOfNameIn(name, &TStyle::DisplayName);
}

int32_t TStyleList::IndexOfType(int32_t builtInType) const
{
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if ((*this)[i].BuiltInType == builtInType)
            return i;
    }
    return -1;
}

int32_t TStyleList::IndexOfHotKey(int32_t key) const
{
    // A key of 0 matches the last style without a hot key, which is why HotKeyUsed checks for 0
    // first.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if ((*this)[i].HotKey == key)
            return i;
    }
    return -1;
}

int32_t TStyleList::IndexOfListStyle(int32_t list, int32_t level) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const TParFormat& format = (*this)[i].ParDiffs;
        if (format[TParAttr::List] == list && format[TParAttr::ListLevel] == level)
            return i;
    }
    return -1;
}

void TStyleList::GetBasedOnChain(int32_t index, std::vector<int32_t>& chain) const
{
    if (!Find(index))
        return;
    // The start is marked visited, so a chain that leads back to it stops there; chain is appended
    // to, not cleared. Example: with 3 based on 1 and 1 on 3, index 3 gives {1}.
    std::vector<bool> visited(static_cast<size_t>(Count()));
    visited[static_cast<size_t>(index)] = true;
    for (int32_t base = (*this)[index].BasedOn; Find(base) && !visited[static_cast<size_t>(base)];
         base = (*this)[base].BasedOn) {
        visited[static_cast<size_t>(base)] = true;
        chain.push_back(base);
    }
}

void TStyleList::CollectDerived(int32_t index, std::vector<int32_t>& derived,
                                TRecursive recursive) const
{
    if (!Find(index))
        return;
    std::vector<bool> visited(static_cast<size_t>(Count()));
    visited[static_cast<size_t>(index)] = true;

    // Depth first without recursion: each entry is a parent and where the scan for its
    // next derived style resumes.
    struct TScan
    {
        int32_t Parent;
        int32_t From;
    };
    // Without recursion only the start's entry exists, and a single pass lists its direct
    // children. Example: with 1 and 2 based on 0 and 3 on 1, a recursive walk from 0 gives 1, 3,
    // 2.
    std::vector<TScan> scans { { index, 0 } };
    while (!scans.empty()) {
        TScan& scan = scans.back();
        int32_t child = scan.From;
        while (child < Count() &&
               (visited[static_cast<size_t>(child)] || (*this)[child].BasedOn != scan.Parent))
            ++child;
        if (child == Count()) {
            scans.pop_back();
            continue;
        }
        // From is stored before the push, because push_back may move the entries and leave scan
        // dangling.
        scan.From = child + 1;
        visited[static_cast<size_t>(child)] = true;
        derived.push_back(child);
        if (recursive == TRecursive::Yes)
            scans.push_back({ child, 0 });
    }
}

std::vector<TStyleName> TStyleList::GetDisplayNames() const
{
    std::vector<TStyleName> names;
    names.reserve(m_styles.size());
    for (int32_t i = 0; i < Count(); ++i)
        names.push_back({ (*this)[i].DisplayName, i });
    return names;
}
