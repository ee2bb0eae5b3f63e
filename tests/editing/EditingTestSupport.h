#pragma once

#include "OperationTestSupport.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "layout/ParagraphLayout.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/TableBuilder.h"
#include "support/TableValidity.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// A main window whose overtype mode a test switches.
// A field of the kind, type code and instruction registered with the document; the
// test writes its markers.
inline TField* NewTestField(TDoc& doc, uint8_t kind, uint8_t type,
                            const std::u16string& instruction)
{
    auto field = std::make_unique<TField>();
    field->Kind = kind;
    field->TypeCode = type;
    field->Instruction = instruction;
    TField* raw = field.get();
    doc.FieldTable.Add(std::move(field));
    return raw;
}

class TOvertypeMainForm : public TRecordingMainForm
{
public:
    bool IsOvertypeMode() const override { return Overtype; }
    bool Overtype { false };
};

// A shown document whose edits all go through the operation dispatcher, as the
// document window's do.
class EditingTest : public testing::Test
{
protected:
    EditingTest() : m_savedEditFlags(GetOptions().Edit.Flags)
    {
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).End();
    }
    ~EditingTest() override { GetOptions().Edit.Flags = m_savedEditFlags; }

    // Main text paragraphs with these texts, replacing the document's one paragraph.
    void Paragraphs(std::initializer_list<std::string> texts)
    {
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        auto text = texts.begin();
        TParagraphBuilder(*doc.Par(0)).Text(*text).End();
        TTableBuilder builder(doc);
        for (++text; text != texts.end(); ++text)
            builder.Text(*text);
        Settle();
    }

    // Lines of main text that fill one page and run one line over onto a second page,
    // laid out into pages; returns the page count.
    int32_t ParagraphsOverOnePage()
    {
        Paragraphs({ "first" });
        doc.Paginate(0, INT32_MAX - 1);
        TTableBuilder builder(doc);
        while (doc.PageCount() < 2) {
            for (int i = 0; i < 5; ++i)
                builder.Text("a line of text that fills the page");
            Settle();
            doc.Paginate(0, INT32_MAX - 1);
        }
        builder.Text("one more line");
        Settle();
        doc.Paginate(0, INT32_MAX - 1);
        return doc.PageCount();
    }

    // Marks, for BuildSections, the paragraphs of the final section.
    static constexpr uint8_t LastSection = 0xFE;

    // One paragraph per entry; an entry with a break kind ends its section with a
    // break of that kind, LastSection marks the final section's paragraphs.
    void BuildSections(const std::vector<std::pair<std::string, uint8_t>>& parts)
    {
        // Each case starts from one section with the defaults.
        doc.FreeHistory();
        doc.Sections.erase(doc.Sections.begin(), doc.Sections.end() - 1);
        doc.Sections.back()->SetDefaults();
        // The sorted list must not keep the erased sections.
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.UpdateSectionBounds();
        std::vector<std::string> texts;
        for (const auto& part : parts)
            texts.push_back(part.first);
        Paragraphs({ texts.front() });
        TTableBuilder builder(doc);
        for (size_t i = 1; i < texts.size(); ++i)
            builder.Text(texts[i]);
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].second == LastSection)
                continue;
            TSection* section = doc.NewSection();
            section->Format.BreakKind = parts[i].second;
            TParagraphBuilder(*doc.Par(static_cast<int32_t>(i)))
                .Text(parts[i].first)
                .Tag(tkSectionBreak, section->Id)
                .Finish();
        }
        doc.SetFlag(dfSectionBoundsDirty, true);
        Settle();
    }

    // The main text with "§" for a section break and "|" between paragraphs.
    std::string Layout()
    {
        std::string text;
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
            const TPar& par = *doc.Par(p);
            for (int32_t i = 0; i + 1 < par.Length(); ++i)
                text += static_cast<char>(par.CodeAt(i));
            text += par.CodeAt(par.Length() - 1) == ccSectionBreak ? "§|" : "|";
        }
        text.pop_back();
        return text;
    }

    // The document's layout and formats follow its paragraphs as after a load.
    void Settle()
    {
        doc.ResetPagination();
        PlaceCaret(0, 0);
    }

    void PlaceCaret(int32_t paragraph, int32_t offset)
    {
        doc.SetCursorPos(paragraph, offset, 0, 0);
        doc.ClearSelection(0);
        doc.UpdateCurrentFormat();
    }

    void Select(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                int32_t endOffset)
    {
        doc.SetCursorPos(endParagraph, endOffset, 0, 0);
        doc.SetSelection(startParagraph, startOffset, endParagraph, endOffset, 0);
        doc.UpdateCurrentFormat();
    }

    void SetGroupUndo(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? (flags | TEditOptions::efGroupUndo)
                   : (flags & static_cast<uint16_t>(~TEditOptions::efGroupUndo));
    }

    // Typing, one character per operation as the keyboard sends them; the steps are
    // marked as typing or space the way the document window marks them.
    void Type(const std::string& text)
    {
        for (char c : text) {
            TMemory memory;
            memory.AppendByte(static_cast<uint8_t>(c));
            doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
            if (!doc.Flag(dfStepRecorded))
                continue;
            doc.LastStep()->Typing = c != ' ';
            doc.LastStep()->Space = c == ' ';
        }
    }

    // Deletion of a range, or of the fragment's ranges.
    void Delete(TTextPosition start, TTextPosition end, uint16_t flags = 0,
                TCompoundFragment* fragment = nullptr)
    {
        doc.Perform(TDeleteRangeRequest {
            .Fragment = fragment, .Start = start, .End = end, .Flags = flags });
    }

    // Replacement of a range by the text.
    void Replace(TTextPosition start, TTextPosition end, const std::string& text,
                 uint16_t flags = 0)
    {
        TMemory memory;
        memory.AppendString(text);
        doc.Perform(
            TReplaceRangeRequest { .Start = start, .End = end, .Text = memory, .Flags = flags });
    }

    static TTextPosition At(int32_t paragraph, int32_t offset)
    {
        TTextPosition position;
        MakePosition(paragraph, offset, position);
        return position;
    }

    static TTextRange Range(int32_t p1, int32_t o1, int32_t p2, int32_t o2)
    {
        TTextRange range;
        MakeRange(p1, o1, p2, o2, range);
        return range;
    }

    // The main text's characters, "|" between paragraphs, without the marks; table
    // paragraphs' marks show as "]" (cell end) and "#" (row end).
    std::string Text()
    {
        std::string text;
        const int32_t last = doc.StoryLast(siMainText);
        for (int32_t p = 0; p <= last; ++p) {
            const TPar& par = *doc.Par(p);
            const auto* codes = reinterpret_cast<const char*>(par.Codes.Data());
            const int32_t length = par.Length();
            text.append(codes, static_cast<size_t>(std::max(0, length - 1)));
            const uint8_t mark = length > 0 ? par.CodeAt(length - 1) : 0;
            text += mark == ccCellEnd ? "]" : doc.IsRowMarkPar(p) ? "#" : "|";
        }
        text.pop_back();
        return text;
    }

    // Every paragraph's normalised stream, one a line, and the tables' row records: what
    // undo and redo must restore.
    std::string Streams()
    {
        std::string streams;
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            NormalizeParagraphStream(*doc.Par(p));
            streams += StreamText(*doc.Par(p)) + "\n";
        }
        return streams + DescribeTableRows(doc);
    }

    // Paragraphs "p1".."pn", each from the second on starting a new page, laid out into
    // pages.
    void OneParagraphPerPage(int32_t pages)
    {
        Paragraphs({ "p1" });
        TTableBuilder builder(doc);
        for (int32_t p = 2; p <= pages; ++p)
            builder.Text("p" + std::to_string(p));
        for (int32_t p = 1; p < pages; ++p)
            doc.Par(p)->Format[TParAttr::PageBreakBefore] = 1;
        Settle();
        doc.PaginateAll();
    }

    int32_t CaretPage()
    {
        TTextPosition caret = doc.Caret;
        doc.LocatePosition(caret);
        return caret.Page;
    }

    // The document's hyperlinks in field-list order.
    std::vector<TField*> Links()
    {
        doc.UpdateFieldList();
        std::vector<TField*> links;
        for (TField* field : doc.FieldList)
            if (field->Kind == fkField && field->TypeCode == ftHyperlink)
                links.push_back(field);
        return links;
    }

    // A link to the address that shows it, typed at the caret; the history starts after it.
    void TypeLinkShowingItsAddress(const std::u16string& address)
    {
        doc.Perform(TInsertHyperlinkRequest { .Instruction = u"HYPERLINK \"" + address + u"\"",
                                              .DisplayText = address });
        doc.FreeHistory();
    }

    int32_t CharAttr(int32_t paragraph, int32_t offset, TCharAttr attr)
    {
        TCharFormat format;
        doc.GetCharFormatInPar(paragraph, offset, format);
        return format[attr];
    }

    TOvertypeMainForm mainForm;
    TDoc doc { TDocVisibility::WithWindow };

private:
    uint16_t m_savedEditFlags;
};
