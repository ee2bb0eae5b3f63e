#include "editing/FieldSubOperations.h"
#include "editing/InsertMemoryFormat.h"
#include "model/TableRow.h"
#include "foundation/ScopeGuard.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentHost.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint8_t PlainTextFormatCode = 6;

// Plain text: each whole paragraph's characters without its mark, then CR LF.
void AppendPlainText(TDoc& source, int32_t wholeParagraphs, TMemory& memory)
{
    std::string text;
    const int32_t last = std::min(wholeParagraphs, source.StoryCounts[siMainText] - 1);
    for (int32_t p = 0; p <= last; ++p) {
        const TPar& par = *source.Par(p);
        const bool whole = p < wholeParagraphs;
        CharCodesToPlainText(par.Codes.Data(), std::max(0, par.Length() - (whole ? 1 : 0)), text);
        if (whole)
            text += "\r\n";
    }
    memory.AppendString(text);
}

// Moves what the source's tags name into the target's tables and rewrites the tags
// with the target's ids: ids belong to their document.
class TItemMover
{
public:
    TItemMover(TDoc& source, TDoc& target) : m_source(source), m_target(target) {}

    void RewriteTags(uint8_t* data, int32_t size)
    {
        for (const TStreamItem& item : TStreamItems(data, size)) {
            if (!item.IsTag())
                continue;
            const int32_t id = Map(item.Tag);
            if (id != item.Tag.Value)
                WriteValue(data + item.Offset, id);
        }
    }

    int32_t MapList(int32_t id)
    {
        if (id == 0 || id == NotSet)
            return id;
        return MapIn(m_lists, m_source.ListTable, m_target.ListTable, id);
    }

private:
    static void WriteValue(uint8_t* tag, int32_t value)
    {
        const auto u = static_cast<uint32_t>(value);
        tag[3] = static_cast<uint8_t>(u);
        tag[4] = static_cast<uint8_t>(u >> 8);
        tag[5] = static_cast<uint8_t>(u >> 16);
        tag[6] = static_cast<uint8_t>(u >> 24);
    }

    template <typename T>
    static int32_t MapIn(std::unordered_map<int32_t, int32_t>& done, TIdTable<T>& from,
                         TIdTable<T>& to, int32_t id)
    {
        if (const auto found = done.find(id); found != done.end())
            return found->second;
        std::unique_ptr<T> item = from.Remove(id);
        const int32_t newId = item ? to.Add(std::move(item)) : 0;
        done.emplace(id, newId);
        return newId;
    }

    int32_t Map(const TParTag& tag)
    {
        switch (tag.Kind) {
        case tkRowEnd:
            return MapIn(m_rows, m_source.TableRowTable, m_target.TableRowTable, tag.Value);
        case tkPicture:
        case tkOleObject: {
            const int32_t id =
                MapIn(m_objects, m_source.ObjectTable, m_target.ObjectTable, tag.Value);
            if (TDocObject* object = m_target.ObjectById(id))
                object->Owner = &m_target;
            return id;
        }
        case tkFieldStart:
        case tkFieldEnd:
            return MapIn(m_fields, m_source.FieldTable, m_target.FieldTable, tag.Value);
        case tkSectionBreak:
            return MapSection(tag.Value);
        default:
            return tag.Value;
        }
    }

    int32_t MapSection(int32_t id)
    {
        if (const auto found = m_sections.find(id); found != m_sections.end())
            return found->second;
        const TSection* from = m_source.SectionById(id);
        TSection* section = m_target.NewSection();
        if (from)
            section->Assign(*from);
        m_sections.emplace(id, section->Id);
        return section->Id;
    }

    TDoc& m_source;
    TDoc& m_target;
    std::unordered_map<int32_t, int32_t> m_rows;
    std::unordered_map<int32_t, int32_t> m_objects;
    std::unordered_map<int32_t, int32_t> m_fields;
    std::unordered_map<int32_t, int32_t> m_sections;
    std::unordered_map<int32_t, int32_t> m_lists;
};

// The target's style of the same name (or display name); the Normal style when the
// target has none of that name.
int32_t MapStyle(const TDoc& source, const TDoc& target, int32_t index)
{
    if (!source.Styles || !target.Styles)
        return index;
    const TStyle* style = source.Styles->Find(index);
    if (!style)
        return 0;
    int32_t mapped = target.Styles->IndexOfName(style->Name);
    if (mapped < 0)
        mapped = target.Styles->IndexOfDisplayName(style->Name);
    return mapped < 0 ? 0 : mapped;
}

// The note reference marks of a paragraph, in stream order.
void CollectNoteReferences(const TDoc& source, const TPar& par, std::vector<TField*>& marks)
{
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag() || item.Tag.Kind != tkFieldStart)
            continue;
        TField* field = source.FieldById(item.Tag.Value);
        if (field && field->Kind == fkNoteReference && field->NoteContainer)
            marks.push_back(field);
    }
}

// The paragraphs of a note container: its range may end at offset 0 of the paragraph
// after its last one.
void ContainerParagraphs(const TField& container, int32_t& first, int32_t& last)
{
    first = container.Range.Start.Paragraph;
    last = LastCoveredParagraph(container.Range);
}

// Whole paragraphs at the start of a story of the target. The insertion is part of
// what the caller inserts: the caret and the current format stay where the caller's
// insertion will put them, and the notes are ordered once everything is in.
void InsertStoryMemory(TDoc& target, const TMemory& memory, int32_t count, int32_t story)
{
    const TTextPosition caret = target.Caret;
    const TTextPosition postCaret = target.GetPostActions().Caret;
    const TCharFormat format = target.CurrentCharFormat;
    TPushedFlags inserting(target, { dfLiftEveryStartMarker, dfNoNoteReordering });
    TScopeGuard restore([&target, caret, postCaret, format] {
        target.Caret = caret;
        target.GetPostActions().Caret = postCaret;
        target.CurrentCharFormat = format;
    });
    TTextPosition at;
    MakePosition(target.StoryFirst(story), 0, at);
    target.InsertMemory(memory, at, count, story, imNoRestoringTags);
}

// The texts of the notes whose references were taken go to the start of the target's
// note stories. Notes whose references stay behind are left out: in the target they
// would be notes without a reference.
void MoveNoteTexts(TDoc& source, TDoc& target, const std::vector<TField*>& references,
                   TItemMover& mover)
{
    const int32_t stories[] = { siFootnotes, siEndnotes };
    for (uint8_t endnote = 0; endnote < 2; ++endnote) {
        TMemory memory;
        TParFormat previous = UnsetParFormat();
        int32_t count = 0;
        for (const TField* reference : references) {
            const TField& container = *reference->NoteContainer;
            if (container.Endnote != endnote)
                continue;
            int32_t first = 0;
            int32_t last = -1;
            ContainerParagraphs(container, first, last);
            first = std::max(first, source.StoryFirst(stories[endnote]));
            last = std::min(last, source.StoryLast(stories[endnote]));
            for (int32_t p = first; p <= last; ++p) {
                const TPar& par = *source.Par(p);
                const int32_t start = memory.Size();
                AppendParagraphToMemory(memory, par, previous);
                mover.RewriteTags(memory.Data() + start, par.Stream.Size());
                ++count;
            }
        }
        if (count > 0)
            InsertStoryMemory(target, memory, count, stories[endnote]);
    }
}

// The target is still a new empty document: it takes the page layout of the source.
bool TakesPageLayout(const TDoc& source, const TDoc& target)
{
    return !target.EditedHeaderFooter && target.StoryCounts[siMainText] == 1 &&
           target.Par(0)->Length() <= 1 && !source.Sections.empty() &&
           source.Sections.back()->FullySaved &&
           !GetDocumentHost().Has(TDocumentHost::ddInsertingClip);
}

void TakePageLayout(TDoc& source, TDoc& target)
{
    TSection& from = *source.Sections.back();
    target.ChangeSectionFormat(target.GetMainTextRange(), from.Format);
    target.ChangePageSettings(from.PageParams, target.GetMainTextRange());
}

bool IsEndMarkCode(int code)
{
    return code == ccParagraphMark || code == ccSectionBreak || code == ccCellEnd ||
           code == ccRowEnd;
}

// The bytes of a tail paragraph's stream before its end mark. The story's last paragraph
// may come without a mark; its stream is then taken whole. The items are walked, since a
// run shorter than a tag would make the last eight bytes look like one.
int32_t TailSize(const TPar& tail)
{
    const TStreamItem* last = nullptr;
    TStreamItem item;
    for (const TStreamItem& each : TStreamItems(tail)) {
        item = each;
        last = &item;
    }
    const bool mark = last && last->IsTag() && IsEndMarkCode(last->Code);
    return mark ? last->Offset : tail.Stream.Size();
}

} // namespace

void TDoc::ConvertDocToMemory(TDoc& source, int32_t wholeParagraphs, TMemory& memory)
{
    const int32_t mainCount = source.StoryCounts[siMainText];
    if (mainCount == 0 || (wholeParagraphs < 1 && source.Par(0)->Length() == 0))
        return;
    if (source.FormatCode == PlainTextFormatCode) {
        AppendPlainText(source, wholeParagraphs, memory);
        return;
    }
    wholeParagraphs = std::min(wholeParagraphs, mainCount);

    BeginSensitiveOperation(this);
    TScopeGuard endSensitive([] { EndSensitiveOperation(); });
    // The note texts are found through their containers' ranges, which are only
    // current once the markers have been read again.
    source.UpdateFieldList();
    if ((wholeParagraphs > 0 || source.ParCount() > 1) && TakesPageLayout(source, *this))
        TakePageLayout(source, *this);
    TItemMover mover(source, *this);
    std::vector<TField*> references;
    AppendWholeFormat(memory, ::DefaultCharFormat());
    TParFormat previous = UnsetParFormat();
    for (int32_t p = 0; p < wholeParagraphs; ++p) {
        TPar& par = *source.Par(p);
        CollectNoteReferences(source, par, references);
        par.Format[TParAttr::Style] = MapStyle(source, *this, par.Format[TParAttr::Style]);
        par.Format[TParAttr::List] = mover.MapList(par.Format[TParAttr::List]);
        const int32_t start = memory.Size();
        AppendParagraphToMemory(memory, par, previous);
        mover.RewriteTags(memory.Data() + start, par.Stream.Size());
    }
    if (wholeParagraphs < mainCount) {
        const TPar& tail = *source.Par(wholeParagraphs);
        CollectNoteReferences(source, tail, references);
        // The tail leaves its paragraph mark behind: it joins the target's paragraph.
        const int32_t start = memory.Size();
        const int32_t size = TailSize(tail);
        memory.Append(tail.Stream.Data(), size);
        mover.RewriteTags(memory.Data() + start, size);
    }
    MoveNoteTexts(source, *this, references, mover);
}
