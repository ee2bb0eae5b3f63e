// Round trips of RTF: a document is opened, saved as RTF, and the saved RTF opened
// again; both documents must hold the same content, and saving the second must give
// the same bytes as the first save.

#include "DocumentIoSupport.h"
#include "RtfTestSupport.h"
#include "foundation/DateTime.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "io/SaveDocument.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableRow.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace {

int32_t AnswerNo(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    return mrNo;
}

bool OpenRtfFile(TDoc& doc, const std::string& path)
{
    TDocOpeningOptions options;
    options.FileName = path;
    options.Format = DetectDocumentFormatCode;
    return doc.OpenDocument(options) && options.Format == fmtRtf;
}

std::string Bytes(const TMemory& memory)
{
    return { reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()) };
}

std::string Printable(std::string_view bytes)
{
    std::ostringstream text;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127)
            text << c;
        else
            text << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    }
    return text.str();
}

// The open routine gives note numbers a field of their own only when the file names the
// note reference styles, which every file we write does: a document read from another
// file gains these fields with the first round trip, and nothing else changes.
bool IsNoteNumberField(const TDoc& doc, int32_t id)
{
    const TField* field = doc.FieldTable.Find(id);
    return field != nullptr && field->Kind == fkNoteNumber;
}

// A content stream as what it means rather than how it is spelt: every text position
// with the character format in effect there, written out only where it changes, and
// the tags that are not formats in their order among the characters. Two streams that
// set the same formats with tags in another order or with redundant tags read alike.
std::string StreamMeaning(const TDoc& doc, const TPar& par)
{
    TCharFormat current = DefaultCharFormat();
    TCharFormat shown = current;
    std::string text;
    auto showFormat = [&] {
        if (current == shown)
            return;
        text += "{";
        for (int attr = 0; attr < TCharFormat::Count; ++attr)
            if (current[attr] != DefaultCharFormat()[attr])
                text += std::to_string(attr) + "=" + std::to_string(current[attr]) + " ";
        text += "}";
        shown = current;
    };
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        if (item.IsRun()) {
            showFormat();
            text += Printable(std::string_view(reinterpret_cast<const char*>(item.Bytes), 1));
            continue;
        }
        const TParTag& tag = item.Tag;
        // The character style holds the number the file gave the style, which a
        // writer numbers anew: the formats it stood for are tags of their own.
        if (tag.Kind == static_cast<int>(TCharAttr::CharStyle))
            continue;
        if (tag.Kind <= tkLastCharAttr) {
            current[tag.Kind] = tag.Value;
            continue;
        }
        if ((tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd) &&
            IsNoteNumberField(doc, tag.Value))
            continue;
        if (CharCodeOfTag(tag) >= 0)
            showFormat();
        text += "<" + std::to_string(tag.Kind) + ":" + std::to_string(tag.Value) + ">";
    }
    return text;
}

// Collects the first difference between the document read first and the one read
// back; later comparisons stop once one was found.
class TDocComparison
{
public:
    template <typename T>
    bool Same(const T& first, const T& second, const std::string& what)
    {
        if (!m_difference.empty())
            return false;
        if (first == second)
            return true;
        std::ostringstream text;
        text << what << " differs";
        if constexpr (requires(std::ostream & out, const T& value) { out << value; })
            text << ": " << Printable(first) << " became " << Printable(second);
        m_difference = text.str();
        return false;
    }

    const std::string& Difference() const { return m_difference; }

private:
    template <typename T>
    static std::string Printable(const T& value)
    {
        if constexpr (std::is_same_v<T, std::string>)
            return ::Printable(value);
        else if constexpr (std::is_same_v<T, uint8_t>)
            return std::to_string(value);
        else {
            std::ostringstream text;
            text << value;
            return text.str();
        }
    }

    std::string m_difference;
};

// Compares two format records field by field, so that the report names the field.
template <typename TFormat>
void SameFormat(TDocComparison& c, const TFormat& first, const TFormat& second,
                const std::string& what)
{
    for (int field = 0; field < TFormat::Count; ++field)
        c.Same(first[field], second[field], what + " field " + std::to_string(field));
}

std::string Ascii(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text)
        out += unit < 128 ? static_cast<char>(unit) : '?';
    return out;
}

std::string ParName(const TDoc& doc, int32_t index)
{
    const char* stories[] = { "main text", "footnotes", "endnotes", "headers and footers" };
    int32_t first = 0;
    for (int story = 0; story < StoryCount; ++story) {
        if (index < first + doc.StoryCounts[story])
            return std::string(stories[story]) + " paragraph " + std::to_string(index - first);
        first += doc.StoryCounts[story];
    }
    return "paragraph " + std::to_string(index);
}

void CompareParagraphs(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    for (int story = 0; story < StoryCount; ++story)
        c.Same(a.StoryCounts[story], b.StoryCounts[story],
               "paragraph count of story " + std::to_string(story));
    if (!c.Same(a.Paragraphs.size(), b.Paragraphs.size(), "paragraph count"))
        return;
    for (size_t p = 0; p < a.Paragraphs.size(); ++p) {
        const std::string name = ParName(a, static_cast<int32_t>(p));
        const TPar& first = *a.Paragraphs[p];
        const TPar& second = *b.Paragraphs[p];
        c.Same(Bytes(first.Codes), Bytes(second.Codes), "the codes of the " + name);
        c.Same(StreamMeaning(a, first), StreamMeaning(b, second), "the content of the " + name);
        for (int attr = 0; attr < TParFormat::Count; ++attr) {
            c.Same(first.Format[attr], second.Format[attr],
                   "paragraph format field " + std::to_string(attr) + " of the " + name);
        }
    }
}

void CompareSections(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    if (!c.Same(a.Sections.size(), b.Sections.size(), "section count"))
        return;
    for (size_t s = 0; s < a.Sections.size(); ++s) {
        const TSection& first = *a.Sections[s];
        const TSection& second = *b.Sections[s];
        const std::string name = "section " + std::to_string(s);
        c.Same(first.Format.BreakKind, second.Format.BreakKind, name + " break kind");
        c.Same(first.Format.ColumnCount, second.Format.ColumnCount, name + " column count");
        c.Same(first.Format.EqualWidths, second.Format.EqualWidths, name + " equal widths");
        // Spacing between columns means nothing to a single column, and is not written.
        if (first.Format.ColumnCount > 1)
            c.Same(first.Format.Spacing, second.Format.Spacing, name + " column spacing");
        c.Same(first.Format.LineBetween, second.Format.LineBetween, name + " line between");
        for (int32_t col = 0; col < std::min(first.Format.ColumnCount, MaxTextColumns); ++col) {
            const std::string cname = name + " column " + std::to_string(col);
            c.Same(first.Format.Columns[static_cast<size_t>(col)].Width,
                   second.Format.Columns[static_cast<size_t>(col)].Width, cname + " width");
            c.Same(first.Format.Columns[static_cast<size_t>(col)].Spacing,
                   second.Format.Columns[static_cast<size_t>(col)].Spacing, cname + " spacing");
        }
        for (int slot = 0; slot < TPageParams::SlotCount; ++slot)
            c.Same(first.PageParams.Values[static_cast<size_t>(slot)],
                   second.PageParams.Values[static_cast<size_t>(slot)],
                   name + " page slot " + std::to_string(slot));
        c.Same(first.PageNumberFormat, second.PageNumberFormat, name + " page number format");
        c.Same(first.PageNumberStart, second.PageNumberStart, name + " page number start");
        c.Same(first.FootnoteSettings == second.FootnoteSettings, true,
               name + " footnote settings");
        c.Same(first.EndnoteSettings == second.EndnoteSettings, true, name + " endnote settings");
        for (int slot = 0; slot < HeaderFooterSlotCount; ++slot) {
            const TField* one = first.HeadersFooters[static_cast<size_t>(slot)];
            const TField* two = second.HeadersFooters[static_cast<size_t>(slot)];
            const std::string sname = name + " header/footer slot " + std::to_string(slot);
            // The reader numbers containers in file order: the fixtures list headers and
            // footers in the order the writer writes them.
            if (c.Same(one != nullptr, two != nullptr, sname + " in use") && one != nullptr)
                c.Same(one->Id, two->Id, sname);
        }
    }
}

// A list level without a list says nothing; whether it is set or not may differ.
TParFormat WithoutStrayListLevel(TParFormat format)
{
    if (format[TParAttr::List] == NotSet || format[TParAttr::List] == 0)
        format[TParAttr::ListLevel] = NotSet;
    return format;
}

void CompareStyles(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    if (!c.Same(a.Styles->Count(), b.Styles->Count(), "style count"))
        return;
    for (int32_t s = 0; s < a.Styles->Count(); ++s) {
        const TStyle& first = (*a.Styles)[s];
        const TStyle& second = (*b.Styles)[s];
        const std::string name = "style \"" + first.Name + "\"";
        c.Same(first.Name, second.Name, "name of style " + std::to_string(s));
        c.Same(first.BasedOn, second.BasedOn, name + " based on");
        c.Same(first.NextStyle, second.NextStyle, name + " next style");
        SameFormat(c, first.CharDiffs, second.CharDiffs, name + " character format");
        SameFormat(c, WithoutStrayListLevel(first.ParDiffs), WithoutStrayListLevel(second.ParDiffs),
                   name + " paragraph format");
    }
}

// The lists that paragraphs or styles name: a save writes those only.
std::set<int32_t> ListsInUse(const TDoc& doc)
{
    std::set<int32_t> ids;
    for (const TPar* par : doc.Paragraphs)
        if (par->Format[TParAttr::List] > 0)
            ids.insert(par->Format[TParAttr::List]);
    for (int32_t s = 0; s < doc.Styles->Count(); ++s)
        if ((*doc.Styles)[s].ParDiffs[TParAttr::List] > 0)
            ids.insert((*doc.Styles)[s].ParDiffs[TParAttr::List]);
    return ids;
}

void CompareLists(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    if (!c.Same(ListsInUse(a) == ListsInUse(b), true, "the lists in use"))
        return;
    for (int32_t id : ListsInUse(a)) {
        const TAutoList* first = a.ListTable.Find(id);
        const TAutoList* second = b.ListTable.Find(id);
        const std::string name = "list " + std::to_string(id);
        if (!c.Same(first != nullptr, second != nullptr, name + " present") || first == nullptr)
            continue;
        c.Same(first->SingleLevel, second->SingleLevel, name + " single level");
        for (int level = 0; level < ListLevelCount; ++level) {
            const TListLevel& one = first->Levels[static_cast<size_t>(level)];
            const TListLevel& two = second->Levels[static_cast<size_t>(level)];
            const std::string lname = name + " level " + std::to_string(level);
            c.Same(one.StartNumber, two.StartNumber, lname + " start");
            c.Same(one.NumberingType, two.NumberingType, lname + " numbering type");
            c.Same(Ascii(one.LevelText), Ascii(two.LevelText), lname + " text");
            c.Same(one.Follow, two.Follow, lname + " follow");
            c.Same(one.NumberAlignment, two.NumberAlignment, lname + " alignment");
            SameFormat(c, one.CharFormat, two.CharFormat, lname + " character format");
            SameFormat(c, one.ParFormat, two.ParFormat, lname + " paragraph format");
        }
    }
}

// The fields by id, note-number fields left out.
std::vector<const TField*> FieldsOf(const TDoc& doc)
{
    std::vector<const TField*> fields;
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id)
        if (const TField* field = doc.FieldTable.Find(id); field && field->Kind != fkNoteNumber)
            fields.push_back(field);
    return fields;
}

void CompareFields(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    const std::vector<const TField*> firstFields = FieldsOf(a);
    const std::vector<const TField*> secondFields = FieldsOf(b);
    if (!c.Same(firstFields.size(), secondFields.size(), "field count"))
        return;
    for (size_t f = 0; f < firstFields.size(); ++f) {
        const TField* first = firstFields[f];
        const TField* second = secondFields[f];
        const std::string name = "field " + std::to_string(first->Id);
        c.Same(first->Id, second->Id, name + " id");
        c.Same(first->Kind, second->Kind, name + " kind");
        c.Same(first->TypeCode, second->TypeCode, name + " type");
        c.Same(Ascii(first->Instruction), Ascii(second->Instruction), name + " instruction");
        c.Same(first->Endnote, second->Endnote, name + " endnote");
        c.Same(first->Flags, second->Flags, name + " flags");
    }
}

void CompareRows(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    if (!c.Same(a.TableRowTable.LastId(), b.TableRowTable.LastId(), "last table row id"))
        return;
    for (int32_t id = 1; id <= a.TableRowTable.LastId(); ++id) {
        const TTableRow* first = a.TableRowTable.Find(id);
        const TTableRow* second = b.TableRowTable.Find(id);
        const std::string name = "row " + std::to_string(id);
        if (!c.Same(first != nullptr, second != nullptr, name + " present") || first == nullptr)
            continue;
        c.Same(first->Left, second->Left, name + " left");
        c.Same(first->Alignment, second->Alignment, name + " alignment");
        c.Same(first->Height, second->Height, name + " height");
        c.Same(first->Padding, second->Padding, name + " padding");
        c.Same(first->HeaderRow, second->HeaderRow, name + " header row");
        c.Same(first->KeepTogether, second->KeepTogether, name + " keep together");
        c.Same(first->RelativeWidth, second->RelativeWidth, name + " relative width");
        if (!c.Same(first->CellsInUse(), second->CellsInUse(), name + " cell count"))
            continue;
        for (int32_t cell = 0; cell < first->CellsInUse(); ++cell) {
            const TTableCell& one = first->Cells[static_cast<size_t>(cell)];
            const TTableCell& two = second->Cells[static_cast<size_t>(cell)];
            const std::string cname = name + " cell " + std::to_string(cell);
            c.Same(one.Right, two.Right, cname + " right");
            c.Same(one.VertAlign, two.VertAlign, cname + " vertical alignment");
            c.Same(one.MergeStart, two.MergeStart, cname + " merge start");
            c.Same(one.MergeContinuation, two.MergeContinuation, cname + " merge continuation");
            c.Same(one.Padding, two.Padding, cname + " padding");
            c.Same(one.Shading, two.Shading, cname + " shading");
            const TBorder* sides[2][4] = {
                { &one.Borders.Left, &one.Borders.Top, &one.Borders.Right, &one.Borders.Bottom },
                { &two.Borders.Left, &two.Borders.Top, &two.Borders.Right, &two.Borders.Bottom },
            };
            for (int side = 0; side < 4; ++side) {
                const std::string bname = cname + " border " + std::to_string(side);
                c.Same(sides[0][side]->Width, sides[1][side]->Width, bname + " width");
                c.Same(sides[0][side]->Style, sides[1][side]->Style, bname + " style");
                c.Same(sides[0][side]->Color, sides[1][side]->Color, bname + " colour");
            }
        }
    }
}

void CompareObjects(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    if (!c.Same(a.ObjectTable.LastId(), b.ObjectTable.LastId(), "last object id"))
        return;
    for (int32_t id = 1; id <= a.ObjectTable.LastId(); ++id) {
        const TDocObject* first = a.ObjectTable.Find(id);
        const TDocObject* second = b.ObjectTable.Find(id);
        const std::string name = "object " + std::to_string(id);
        if (!c.Same(first != nullptr, second != nullptr, name + " present") || first == nullptr)
            continue;
        c.Same(first->IsOleObject(), second->IsOleObject(), name + " is an OLE object");
        c.Same(first->Format.Width, second->Format.Width, name + " width");
        c.Same(first->Format.Height, second->Format.Height, name + " height");
        c.Same(first->Format.HorzScale, second->Format.HorzScale, name + " horizontal scale");
        c.Same(first->Format.VertScale, second->Format.VertScale, name + " vertical scale");
        c.Same(first->Format == second->Format, true, name + " format");
    }
}

void CompareInfo(TDocComparison& c, const TDoc& a, const TDoc& b)
{
    c.Same(Ascii(a.Title), Ascii(b.Title), "title");
    c.Same(Ascii(a.Subject), Ascii(b.Subject), "subject");
    c.Same(Ascii(a.Keywords), Ascii(b.Keywords), "keywords");
    c.Same(Ascii(a.Comments), Ascii(b.Comments), "comments");
    c.Same(Ascii(a.Author), Ascii(b.Author), "author");
    c.Same(Ascii(a.LastAuthor), Ascii(b.LastAuthor), "last author");
    // RTF keeps whole seconds: a document without a valid time takes the time of the
    // open, fractions and all.
    const auto seconds = [](TDateTime time) {
        const TDateTimeParts parts = DecodeDateTime(time);
        return std::vector<int32_t> { parts.Year, parts.Month,  parts.Day,
                                      parts.Hour, parts.Minute, parts.Second };
    };
    c.Same(seconds(a.CreationTime) == seconds(b.CreationTime), true, "creation time");
}

// The first way in which the document read back differs from the first one; empty
// when they hold the same.
std::string FirstDifference(const TDoc& first, const TDoc& second)
{
    TDocComparison c;
    CompareParagraphs(c, first, second);
    CompareSections(c, first, second);
    CompareStyles(c, first, second);
    CompareLists(c, first, second);
    CompareFields(c, first, second);
    CompareRows(c, first, second);
    CompareObjects(c, first, second);
    CompareInfo(c, first, second);
    return c.Difference();
}

// What a second save may write differently: the "cs" words, which in the body only
// mark note numbers that gained a field of their own, and the document times, which a
// file with unreadable times gets from the clock at each open.
std::string WithoutUnstableWords(const std::string& rtf)
{
    static const std::regex styles(R"(\\cs[0-9]+ ?)");
    static const std::regex times(R"(\{\\(creatim|revtim|printim)[^}]*\})");
    return std::regex_replace(std::regex_replace(rtf, styles, ""), times, "");
}

class RtfRoundTrip : public ::testing::TestWithParam<const char*>
{
protected:
    RtfRoundTrip() { SetMessagePresenter(AnswerNo); }
    ~RtfRoundTrip() override { SetMessagePresenter(nullptr); }

    void RoundTrip(const std::string& path)
    {
        TDoc first;
        ASSERT_TRUE(OpenRtfFile(first, path)) << path;
        const std::string saved = SaveToMemory(first);
        TDoc second;
        ASSERT_TRUE(OpenFromMemory(second, saved));
        EXPECT_EQ(FirstDifference(first, second), "") << saved;
        // An unset value is never written as a number.
        EXPECT_EQ(saved.find(std::to_string(NotSet)), std::string::npos) << saved;
        // Saving what was read back writes the same bytes again.
        EXPECT_EQ(WithoutUnstableWords(SaveToMemory(second)), WithoutUnstableWords(saved));
    }
};

std::string FixtureName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    name = name.substr(name.find_last_of('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace

// Written by hand, together covering every destination the reader knows.
class OwnFixtures : public RtfRoundTrip
{};

TEST_P(OwnFixtures, ReadsBackTheSameDocument)
{
    RoundTrip(TestDataCopy(std::string("io/roundtrip/") + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(RtfRoundTrip, OwnFixtures,
                         ::testing::Values("text.rtf", "styles-lists.rtf", "fields.rtf",
                                           "notes.rtf", "sections.rtf", "tables.rtf",
                                           "pictures.rtf"),
                         FixtureName);

// Written by other word processors.
class OtherProgramsFixtures : public RtfRoundTrip
{};

TEST_P(OtherProgramsFixtures, ReadsBackTheSameDocument)
{
    RoundTrip(TestDataCopy(std::string("io/") + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(RtfRoundTrip, OtherProgramsFixtures,
                         ::testing::Values("libreoffice-formatted.rtf", "libreoffice-footnote.rtf",
                                           "abiword-formatted.rtf", "abiword-footnote.rtf",
                                           "listtext-lists.rtf"),
                         FixtureName);

// "sectd" starts a section from the defaults, which collect no endnotes: only the
// section with "endnhere" collects them, before and after a round trip.
TEST(RtfRoundTripSections, OnlyTheSectionThatSaysSoCollectsEndnotes)
{
    TDoc first;
    ASSERT_TRUE(OpenRtfFile(first, TestDataCopy("io/roundtrip/sections.rtf")));
    TDoc second;
    ASSERT_TRUE(OpenFromMemory(second, SaveToMemory(first)));
    const bool collects[] = { false, true, false, false };
    for (const TDoc* doc : { &first, &second }) {
        ASSERT_EQ(doc->Sections.size(), std::size(collects));
        for (size_t s = 0; s < std::size(collects); ++s)
            EXPECT_EQ(!doc->Sections[s]->PageParams.Flag(TPageParams::pfNoEndnotesHere),
                      collects[s])
                << "section " << s << (doc == &first ? " as read" : " read back");
    }
}

// A character style holds what its own words set, not the document defaults the
// entry started from: as the note reference format, those would pin the default font
// and size on every note mark.
TEST(RtfRoundTripFixes, CharacterStyleHoldsOnlyWhatItsWordsSet)
{
    TRtfTestRead read(
        "{\\rtf1{\\stylesheet{\\*\\cs10\\additive\\super\\b0 Footnote Reference;}}x}");
    ASSERT_TRUE(read.State->ReadingStyles);
    ASSERT_EQ(read.State->ReadingStyles->Count(), 1);
    const TCharFormat& diffs = (*read.State->ReadingStyles)[0].CharDiffs;
    EXPECT_EQ(diffs[TCharAttr::VertPosition], 1);
    EXPECT_EQ(diffs[TCharAttr::Bold], 0); // said explicitly, though it is the default
    EXPECT_EQ(diffs[TCharAttr::Font], NotSet);
    EXPECT_EQ(diffs[TCharAttr::Size], NotSet);
    EXPECT_EQ(diffs[TCharAttr::Italic], NotSet);
}

// A SYMBOL field whose result is empty (as the writer leaves it) shows its character
// in the font table's font of that name, with the character set the file gave it.
TEST(RtfRoundTripFixes, SymbolFieldTakesTheFontTableFont)
{
    TRtfTestRead read("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
                      "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt }}\\par}");
    int32_t tableFont = -1;
    for (const TDocFontInfo& font : read.Reader->Fonts)
        if (font.Number == 1)
            tableFont = font.Font;
    ASSERT_GE(tableFont, 0);
    const TPar& par = *read.Doc.Par(0);
    int32_t font = -1;
    int32_t symbolFont = -2;
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        if (item.IsRun() && item.Bytes[0] == 183)
            symbolFont = font;
        else if (item.IsTag() && item.Tag.Kind == static_cast<uint8_t>(TCharAttr::Font))
            font = item.Tag.Value;
    }
    EXPECT_EQ(symbolFont, tableFont);
}

// A header's field whose result ends with a paragraph mark ends after the header's
// last mark, which a story is written without: the field must still be closed inside
// the header's group, or the body written after it would become part of the header.
TEST(RtfRoundTripFixes, FieldEndingAfterTheLastMarkOfAHeaderStaysInTheHeader)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}"
                            "{\\header\\pard\\plain Page {\\field{\\*\\fldinst PAGE}"
                            "{\\fldrslt 3\\par}}}\\pard\\plain Body text.\\par}";
    TDoc first;
    ASSERT_TRUE(OpenFromMemory(first, rtf));
    const std::string saved = SaveToMemory(first);
    TDoc second;
    ASSERT_TRUE(OpenFromMemory(second, saved));
    EXPECT_EQ(second.StoryCounts[siMainText], first.StoryCounts[siMainText]) << saved;
    EXPECT_EQ(second.StoryCounts[siHeadersFooters], first.StoryCounts[siHeadersFooters]);
    EXPECT_EQ(Bytes(second.Par(0)->Codes), Bytes(first.Par(0)->Codes)) << saved;
}

// A note's text inherits the formatting of the group around the note, also when its
// own words only restate it.
TEST(RtfRoundTripFixes, NoteTextInheritsTheSurroundingFormat)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}"
                                    "Text{\\b\\chftn{\\footnote{\\b *} note}} after\\par}"));
    ASSERT_EQ(doc.StoryCounts[siFootnotes], 1);
    const int32_t note = doc.StoryFirst(siFootnotes);
    const TPar& par = *doc.Par(note);
    const std::string codes = Bytes(par.Codes);
    const size_t word = codes.find("note");
    ASSERT_NE(word, std::string::npos) << codes;
    TCharFormat format;
    doc.GetCharFormatInPar(note, static_cast<int32_t>(word) + 1, format);
    EXPECT_EQ(format[TCharAttr::Bold], 1);
}

// A picture linked with \d stays a link: the document shows it from its file while it is
// open, and a save writes the field with its switch and without the picture's bytes,
// whatever the result held when the file was read.
TEST(RtfRoundTripFixes, ALinkedPictureIsShownButSavedAsItsLinkOnly)
{
    TempDir folder;
    const std::string linked = folder.File("linked picture.png");
    WriteTestPng(linked, MakeTestBitmap(3, 5, [](int32_t, int32_t) { return 0xFF0000u; }));
    const std::string stored =
        RtfPngPicture(MakeTestBitmap(4, 4, [](int32_t, int32_t) { return 0x00FF00u; }), 60, 60);
    struct TCase
    {
        const char* Name;
        std::string Path;
        std::string Result;
        int32_t ShownWidth; // 0: no picture shown
    };
    const TCase cases[] = {
        { "an empty result", linked, "", 3 },
        { "a stored copy in the result", linked, stored, 4 },
        { "a missing file", folder.File("gone.png"), "", 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}a{\\field{\\*"
                                "\\fldinst INCLUDEPICTURE \"" + c.Path +
                                "\" \\\\* MERGEFORMATINET \\\\d}{\\fldrslt " + c.Result +
                                "}}b\\par}";
        TDoc doc;
        ASSERT_TRUE(OpenFromMemory(doc, rtf));
        ASSERT_EQ(doc.FieldList.size(), 1u);
        EXPECT_TRUE(IsLinkedPictureField(*doc.FieldList[0]));
        if (c.ShownWidth > 0) {
            TDocObject* picture = doc.GetObjectAt({ 0, 1 });
            ASSERT_NE(picture, nullptr);
            picture->Image->SetUnloaded(false);
            TBitmap shown;
            ASSERT_TRUE(picture->Image->MakeBitmap(shown));
            EXPECT_EQ(shown.Width(), c.ShownWidth);
        }

        const std::string saved = SaveToMemory(doc);
        EXPECT_TRUE(Has(saved, "INCLUDEPICTURE \"" + c.Path + "\" \\\\* MERGEFORMATINET \\\\d"))
            << Printable(saved);
        EXPECT_FALSE(Has(saved, "\\pict")) << Printable(saved);

        // Read again and saved again, the link is written the same.
        TDoc again;
        ASSERT_TRUE(OpenFromMemory(again, saved));
        ASSERT_EQ(again.FieldList.size(), 1u);
        EXPECT_EQ(SaveToMemory(again), saved);
    }
}
