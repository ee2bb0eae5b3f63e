/*
 * Turns CSV text into rows, lets the user choose columns and arrange them on address lines, and
 * formats each data row into an address. TCsvParser is a character state machine, and ParseCsvText
 * pads its rows to the header's length. A TCsvChoice pairs chosen columns with a template holding
 * one line digit per column, and FormatCsvRow, CsvRowFilter and CsvAddresses read it. The editor
 * functions derive box positions from the same template. CsvDropPlace maps a pointer position to a
 * line and slot, and MoveCsvColumn rewrites the choice so its digits stay non-decreasing and start
 * at 0.
 */
#include "output/CsvAddressImport.h"

#include "foundation/CodePages.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

namespace {

constexpr char16_t Quote = u'"';
// With six template lines this is '5': the valid template characters run from '0' to '5'.
constexpr char LastTemplateDigit = '0' + CsvTemplateLines - 1;
// Rows are filtered only when an address is made of this many columns at least: with
// fewer, a row with the first column alone may well be a whole address.
constexpr size_t FilteredColumnCount = 4;
constexpr std::u16string_view LineBreak = u"\r\n";

// The editor's geometry: the margin around the boxes, the gap between boxes and lines,
// and the inner padding of a box's text.
constexpr int32_t EditorMargin = 10;
constexpr int32_t BoxGap = 4;
constexpr int32_t BoxPadding = 4;
constexpr int32_t BoxTextPadding = 2;
constexpr int32_t MarkLeftOfFirst = 8;
constexpr int32_t MarkOverhang = 3;

// Every Header name must be found. Chosen maps header positions into address order, and Template
// has one digit per Chosen entry. The French entry leaves out the fifth header and puts postal
// code before city.
struct TKnownExport
{
    std::array<std::u16string_view, 6> Header;
    std::vector<int32_t> Chosen; // indexes into Header, in address order
    std::string_view Template;
};

// Contact lists exported by a common mail program, in English and in French.
const std::array<TKnownExport, 2>& KnownExports()
{
    static const std::array<TKnownExport, 2> exports { {
        { { u"Name", u"Home Street", u"Home City", u"Home Postal Code", u"Home State",
            u"Home Country/Region" },
          { 0, 1, 2, 3, 4, 5 },
          "011223" },
        { { u"Nom", u"Rue (domicile)", u"Ville (domicile)", u"Code postal (domicile)",
            u"D\u00E9partement (domicile)", u"Pays/r\u00E9gion (domicile)" },
          { 0, 1, 3, 2, 5 },
          "01223" },
    } };
    return exports;
}

int32_t FindColumn(const std::vector<std::u16string>& header, std::u16string_view name)
{
    for (size_t i = 0; i < header.size(); ++i) {
        // The first column that matches exactly, or else matches by SameTextLocale, wins.
        if (header[i] == name || SameTextLocale(header[i], name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Digit(const std::string& csvTemplate, size_t index)
{
    // No range check: callers keep index inside the template.
    return csvTemplate[index] - '0';
}

const std::u16string& Field(const std::vector<std::u16string>& row, int32_t column)
{
    static const std::u16string empty;
    // A negative or too-large column reads as the shared empty string, so unfound columns and
    // short rows give empty values.
    return column >= 0 && static_cast<size_t>(column) < row.size()
               ? row[static_cast<size_t>(column)]
               : empty;
}

bool IsBlankText(std::u16string_view text)
{
    // Empty text counts as blank too; only spaces are looked at, not tabs.
    return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

class TCsvParser
{
public:
    explicit TCsvParser(char16_t listSeparator) : m_listSeparator(listSeparator) {}

    TCsvRows Parse(std::u16string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            // Inside quotes a doubled quotation mark adds one; a single one closes the quotes, but
            // the field goes on until a separator, so "a""b"c yields a"bc.
            if (m_inQuotes) {
                if (c != Quote)
                    m_field.push_back(c);
                else if (i + 1 < text.size() && text[i + 1] == Quote)
                    m_field.push_back(text[++i]);
                else
                    m_inQuotes = false;
            } else if (c == Quote && m_field.empty() && !m_fieldQuoted) {
                // A quote opens a quoted part only at a field's start and once per field;
                // elsewhere it stays in the text. The row counts as started, so a line holding
                // just "" still yields a row.
                m_inQuotes = m_fieldQuoted = m_rowStarted = true;
            } else if (IsSeparator(c)) {
                EndField();
                // A separator starts the row, so a line of separators alone still yields a row of
                // empty fields.
                m_rowStarted = true;
            } else if (c == u'\r' || c == u'\n') {
                // Unquoted line breaks end the row, CR LF counting as one. An untouched empty line
                // adds no row.
                EndRow();
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            } else {
                m_field.push_back(c);
            }
        }
        // Flushes the last row when the text does not end in a line break.
        EndRow();
        // The rows are moved out, so a parser is used once.
        return std::move(m_rows);
    }

private:
    bool IsSeparator(char16_t c) const { return c == u',' || c == u';' || c == m_listSeparator; }

    void EndField()
    {
        // The field is cleared after the move, since a moved-from string's contents are
        // unspecified.
        m_row.push_back(std::move(m_field));
        m_field.clear();
        m_fieldQuoted = false;
    }

    void EndRow()
    {
        // A row is kept only if a separator or quote started it or text is pending.
        if (m_rowStarted || !m_field.empty()) {
            EndField();
            m_rows.push_back(std::move(m_row));
        }
        m_row.clear();
        m_field.clear();
        m_fieldQuoted = m_rowStarted = false;
    }

    char16_t m_listSeparator;
    TCsvRows m_rows;
    std::vector<std::u16string> m_row;
    std::u16string m_field;
    // m_fieldQuoted stops a second quoted part in one field; m_rowStarted keeps rows whose fields
    // are all empty.
    bool m_inQuotes { false };
    bool m_fieldQuoted { false };
    bool m_rowStarted { false };
};

std::vector<std::u16string> SplitNames(std::string_view names)
{
    std::vector<std::u16string> lines = SplitTextLines(Utf8ToWide(names));
    // Empty lines are dropped, so a trailing line break adds no empty name.
    std::erase_if(lines, [](const std::u16string& line) { return line.empty(); });
    return lines;
}

std::u16string AddressTitle(std::u16string_view address, size_t rowNumber)
{
    const std::vector<std::u16string> lines = SplitTextLines(address);
    if (!lines.empty() && !IsBlankText(lines.front()))
        return CutText(lines.front(), MaxAddressTitleLength);
    // A blank first line falls back to the row number: data row 3 becomes "Address 3".
    return Utf8ToWide("Address " + std::to_string(rowNumber));
}

} // namespace

TCsvRows ParseCsvText(std::u16string_view text, char16_t listSeparator)
{
    TCsvRows rows = TCsvParser(listSeparator).Parse(text);
    if (!rows.empty()) {
        const size_t columns = rows.front().size();
        for (std::vector<std::u16string>& row : rows) {
            // Only short rows are padded; longer rows keep their extra fields. With a five-field
            // header, "a,b" gets three empty fields.
            if (row.size() < columns)
                row.resize(columns);
        }
    }
    return rows;
}

bool IsImportableCsv(const TCsvRows& rows)
{
    return rows.size() >= 2 && rows.front().size() >= 2;
}

std::optional<TCsvRows> LoadCsvAddressFile(const std::string& path)
{
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    TCsvRows rows = ParseCsvText(DecodeAddressFileText(bytes), GetUserListSeparator());
    if (!IsImportableCsv(rows))
        return std::nullopt;
    return rows;
}

std::string ValidCsvTemplate(std::string_view remembered, size_t columns)
{
    // Valid means one digit per column, each from '0' to LastTemplateDigit, never decreasing.
    bool valid = remembered.size() == columns;
    for (size_t i = 0; valid && i < remembered.size(); ++i) {
        valid = remembered[i] >= '0' && remembered[i] <= LastTemplateDigit &&
                (i == 0 || remembered[i] >= remembered[i - 1]);
    }
    if (valid)
        return std::string(remembered);
    std::string fresh;
    for (size_t i = 0; i < columns; ++i)
        fresh.push_back(static_cast<char>('0' + std::min<size_t>(CsvTemplateLines - 1, i / 2)));
    return fresh;
}

std::string CsvTemplateForCount(size_t columns)
{
    std::string csvTemplate;
    for (size_t i = 0; i < columns; ++i) {
        size_t line = 0;
        // The last column goes one line below the one before it. Six columns trace 0, 1, 1, 2, 2,
        // then 2 + 1 = 3, giving "011223"; two give "01".
        if (i > 0 && i + 1 == columns)
            line = static_cast<size_t>(csvTemplate.back() - '0') + 1;
        else if (i > 0)
            line = (i + 1) / 2;
        csvTemplate.push_back(
            static_cast<char>('0' + std::min<size_t>(CsvTemplateLines - 1, line)));
    }
    return csvTemplate;
}

TCsvChoice InitialCsvChoice(const std::vector<std::u16string>& header,
                            std::string_view rememberedNames, std::string_view rememberedTemplate)
{
    TCsvChoice choice;
    const std::vector<std::u16string> names = SplitNames(rememberedNames);
    for (const std::u16string& name : names) {
        const int32_t column = FindColumn(header, name);
        if (column < 0) {
            // One missing remembered name discards them all, so a partial choice never starts.
            choice.Columns.clear();
            break;
        }
        choice.Columns.push_back(column);
    }
    if (!choice.Columns.empty()) {
        choice.Template = ValidCsvTemplate(rememberedTemplate, choice.Columns.size());
        return choice;
    }
    for (const TKnownExport& known : KnownExports()) {
        std::array<int32_t, 6> columns {};
        bool all = true;
        // A known export matches only when all six of its header names are found.
        for (size_t i = 0; all && i < known.Header.size(); ++i) {
            columns[i] = FindColumn(header, known.Header[i]);
            all = columns[i] >= 0;
        }
        if (!all)
            continue;
        for (const int32_t index : known.Chosen)
            choice.Columns.push_back(columns[static_cast<size_t>(index)]);
        choice.Template = known.Template;
        return choice;
    }
    // No remembered names and no known export: an empty choice.
    return choice;
}

std::string CsvChoiceNames(const TCsvRows& rows, const TCsvChoice& choice)
{
    std::u16string names;
    for (const int32_t column : choice.Columns) {
        if (!names.empty())
            names += LineBreak;
        // Names come from the header row, so rows must not be empty.
        names += Field(rows.front(), column);
    }
    return WideToUtf8(names);
}

std::vector<bool> CsvRowFilter(const TCsvRows& rows, const TCsvChoice& choice)
{
    const size_t dataRows = rows.empty() ? 0 : rows.size() - 1;
    std::vector<bool> imported(dataRows, true);
    // Below four chosen columns every row is imported.
    if (choice.Columns.size() < FilteredColumnCount)
        return imported;
    bool anyImported = false;
    for (size_t i = 0; i < dataRows; ++i) {
        const std::vector<std::u16string>& row = rows[i + 1];
        bool othersHoldSomething = false;
        for (size_t c = 1; c < choice.Columns.size() && !othersHoldSomething; ++c)
            othersHoldSomething = !Field(row, choice.Columns[c]).empty();
        // A row is skipped only when its first chosen column holds text and the others hold none.
        // A row with every chosen column empty passes here, and CsvAddresses drops it for its
        // empty address.
        imported[i] = Field(row, choice.Columns.front()).empty() || othersHoldSomething;
        anyImported = anyImported || imported[i];
    }
    if (!anyImported)
        imported.assign(dataRows, true);
    return imported;
}

std::u16string FormatCsvRow(const std::vector<std::u16string>& row, const TCsvChoice& choice)
{
    // A template of the wrong length yields no address, so CsvAddresses skips the row.
    if (choice.Columns.empty() || choice.Template.size() != choice.Columns.size())
        return {};
    std::u16string text;
    for (int32_t line = 0; line < Digit(choice.Template, 0); ++line)
        text += LineBreak;
    text += Field(row, choice.Columns.front());
    for (size_t i = 1; i < choice.Columns.size(); ++i) {
        const int32_t steps = Digit(choice.Template, i) - Digit(choice.Template, i - 1);
        for (int32_t step = 1; step <= steps; ++step) {
            // A line skipped on purpose holds a blank, so that it survives as a line.
            if (step >= 2)
                text.push_back(u' ');
            text += LineBreak;
        }
        const std::u16string& value = Field(row, choice.Columns[i]);
        if (value.empty())
            continue;
        // A blank separates values only on the same line, never after a break or an existing
        // blank.
        if (!text.empty() && text.back() != u'\n' && text.back() != u'\r' && text.back() != u' ')
            text.push_back(u' ');
        text += value;
    }
    std::u16string address;
    // Drops empty lines, such as those left by empty values, and ends every kept line in CR LF.
    for (const std::u16string& line : SplitTextLines(text)) {
        if (line.empty())
            continue;
        address += line;
        address += LineBreak;
    }
    return address;
}

std::vector<TEnvAddress> CsvAddresses(const TCsvRows& rows, const TCsvChoice& choice)
{
    std::vector<TEnvAddress> addresses;
    const std::vector<bool> imported = CsvRowFilter(rows, choice);
    for (size_t i = 0; i < imported.size(); ++i) {
        if (!imported[i])
            continue;
        std::u16string address = FormatCsvRow(rows[i + 1], choice);
        // Strips the final break that FormatCsvRow adds to the last line.
        while (!address.empty() && (address.back() == u'\n' || address.back() == u'\r'))
            address.pop_back();
        // A row without a value would be a title without an address: no record.
        if (address.empty())
            continue;
        addresses.push_back({ .Title = AddressTitle(address, i + 1),
                              .Address = CutText(address, MaxAddressLength) });
    }
    return addresses;
}

TCsvTemplateLayout LayoutCsvTemplate(const std::string& csvTemplate,
                                     const std::vector<int32_t>& textWidths, int32_t textHeight)
{
    TCsvTemplateLayout layout;
    layout.BoxHeight = textHeight + BoxTextPadding;
    const size_t count = std::min(csvTemplate.size(), textWidths.size());
    for (size_t i = 0; i < count; ++i) {
        TCsvFieldBox box;
        box.Top = Digit(csvTemplate, i) * (layout.BoxHeight + BoxGap) + EditorMargin;
        box.Bottom = box.Top + layout.BoxHeight;
        const bool firstOfLine = i == 0 || csvTemplate[i] != csvTemplate[i - 1];
        // The template never decreases, so the previous box is on the same line whenever this one
        // is not the line's first.
        box.Left = firstOfLine ? EditorMargin : layout.Boxes.back().Right + BoxGap;
        box.Right = box.Left + textWidths[i] + BoxPadding;
        layout.ContentWidth = std::max(layout.ContentWidth, box.Right + EditorMargin);
        layout.Boxes.push_back(box);
    }
    return layout;
}

TCsvDropPlace CsvDropPlace(const TCsvTemplateLayout& layout, const std::string& csvTemplate,
                           int32_t x, int32_t y)
{
    const double pitch = layout.BoxHeight + BoxGap;
    const auto line = static_cast<int32_t>(std::lround((y - EditorMargin) / pitch));
    TCsvDropPlace place { .Line = std::clamp(line, 0, CsvTemplateLines - 1) };
    for (size_t i = 0; i < layout.Boxes.size() && i < csvTemplate.size(); ++i) {
        const TCsvFieldBox& box = layout.Boxes[i];
        // Before counts that line's boxes whose centre is at or left of x.
        if (Digit(csvTemplate, i) == place.Line && (box.Left + box.Right) / 2 <= x)
            ++place.Before;
    }
    return place;
}

TCsvInsertionMark CsvInsertionMark(const TCsvTemplateLayout& layout, const std::string& csvTemplate,
                                   TCsvDropPlace place)
{
    const int32_t lineTop = place.Line * (layout.BoxHeight + BoxGap);
    // The mark overhangs the line's boxes by 3 above and below. Before 0 keeps it at 8, just left
    // of the margin of 10.
    TCsvInsertionMark mark { .Left = MarkLeftOfFirst,
                             .Top = lineTop + EditorMargin - MarkOverhang,
                             .Bottom = lineTop + layout.BoxHeight + EditorMargin + MarkOverhang };
    int32_t seen = 0;
    for (size_t i = 0; i < layout.Boxes.size() && i < csvTemplate.size(); ++i) {
        if (Digit(csvTemplate, i) != place.Line)
            continue;
        if (++seen == place.Before)
            mark.Left = layout.Boxes[i].Right + BoxTextPadding;
    }
    return mark;
}

void MoveCsvColumn(TCsvChoice& choice, size_t dragged, TCsvDropPlace place)
{
    if (dragged >= choice.Columns.size() || choice.Template.size() != choice.Columns.size())
        return;
    const int32_t line = std::clamp(place.Line, 0, CsvTemplateLines - 1);
    int32_t before = std::max(0, place.Before);
    const int32_t column = choice.Columns[dragged];
    const int32_t draggedLine = Digit(choice.Template, dragged);
    // Its place among the boxes of its own line.
    int32_t placeInLine = 0;
    for (size_t i = 0; i < dragged; ++i)
        placeInLine += Digit(choice.Template, i) == draggedLine ? 1 : 0;
    // Taking the box out of its own line shifts later slots down by one. With A, B and C on one
    // line, dragging A to Before 2 becomes slot 1, which gives B A C.
    if (draggedLine == line && placeInLine < before)
        --before;
    choice.Columns.erase(choice.Columns.begin() + static_cast<std::ptrdiff_t>(dragged));
    choice.Template.erase(dragged, 1);

    size_t at = choice.Template.size();
    for (size_t i = 0; i < choice.Template.size(); ++i) {
        if (Digit(choice.Template, i) >= line) {
            // The first index at or past the target line, plus the slot; the sorted template makes
            // this the place within that line.
            at = std::min(choice.Template.size(), i + static_cast<size_t>(before));
            break;
        }
    }
    choice.Columns.insert(choice.Columns.begin() + static_cast<std::ptrdiff_t>(at), column);
    choice.Template.insert(at, 1, static_cast<char>('0' + line));
    while (!choice.Template.empty() && choice.Template.front() != '0') {
        for (char& digit : choice.Template)
            --digit;
    }
}
