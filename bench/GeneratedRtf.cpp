#include "GeneratedRtf.h"

#include "foundation/Stream.h"
#include "imaging/PngImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Body paragraphs a page holds with its share of footnotes, lists, tables and
// pictures; measured against the pagination of the result.
constexpr int32_t ParagraphsPerPage = 6;

constexpr std::string_view Header =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\n"
    "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}"
    "{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}"
    "{\\f3\\froman\\fcharset2\\fprq2 Symbol;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green96\\blue160;"
    "\\red220\\green230\\blue240;\\red40\\green120\\blue40;\\red128\\green128\\blue128;}\n"
    "{\\stylesheet{\\s0\\snext0\\widctlpar\\sa120\\f0\\fs24 Normal;}\n"
    "{\\s1\\sbasedon0\\snext0\\keepn\\sb360\\sa120\\outlinelevel0\\b\\f1\\fs32 heading 1;}\n"
    "{\\s2\\sbasedon0\\snext0\\keepn\\sb240\\sa60\\outlinelevel1\\b\\i\\f1\\fs28 heading 2;}\n"
    "{\\s3\\sbasedon0\\snext3\\fs20 footnote text;}\n"
    "{\\*\\cs10\\additive Default Paragraph Font;}\n"
    "{\\*\\cs11\\sbasedon10\\additive\\super footnote reference;}}\n"
    "{\\*\\listtable{\\list\\listtemplateid1\\listsimple"
    "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0"
    "{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f3\\fi-360\\li720}\\listid1}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
    "{\\info{\\title Generated long document}{\\author Benchmark}}\n"
    "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
    "\\widowctrl\\ftnbj\\fet0\\sectd\\pgnstarts1\n";

constexpr std::array<std::string_view, 24> Words = {
    "document", "pages",   "flow", "through", "the",       "layout", "while",  "tables",
    "keep",     "borders", "and",  "shading", "caf\\'e9",  "notes",  "follow", "their",
    "anchors",  "to",      "each", "page",    "na\\'efve", "lines",  "break",  "gently",
};

// A run's formatting: the control words that open it.
constexpr std::array<std::string_view, 8> RunFormats = {
    "\\b ", "\\i ", "\\ul ", "\\fs28 ", "\\fs20 ", "\\cf2 ", "\\cf3 ", "\\f1 ",
};

class TRtfGenerator
{
public:
    explicit TRtfGenerator(int32_t pages, const TNavigationMarks* marks = nullptr)
        : m_pages(pages), m_marks(marks)
    {
    }

    std::string Generate()
    {
        m_pictureHex = PictureHex();
        m_out.reserve(static_cast<size_t>(m_pages) * 5000);
        m_out += Header;
        for (int32_t page = 0; page < m_pages; ++page)
            Page(page);
        m_out += "}\n";
        return std::move(m_out);
    }

private:
    uint32_t Next(uint32_t n)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 16) % n;
    }

    // How many of `total` marks fall on the page when they are spread evenly.
    int32_t ShareOfPage(int32_t total, int32_t page) const
    {
        const auto upTo = [&](int32_t p) {
            return static_cast<int32_t>(static_cast<int64_t>(total) * p / m_pages);
        };
        return upTo(page + 1) - upTo(page);
    }

    void Page(int32_t page)
    {
        if (m_marks) {
            NavigationPage(page);
            return;
        }
        if (page % 10 == 0)
            Heading(1, page);
        else if (page % 3 == 0)
            Heading(2, page);
        for (int32_t p = 0; p < ParagraphsPerPage; ++p) {
            BodyParagraph();
            if (p == 1 && page % 4 == 1)
                List();
            if (p == 2 && page % 5 == 2)
                Table();
            if (p == 3 && page % 8 == 3)
                Picture();
        }
    }

    void Heading(int32_t level, int32_t page)
    {
        const std::string size = level == 1 ? "\\fs32" : "\\fs28";
        m_out += "\\pard\\plain\\s" + std::to_string(level) + "\\keepn\\sb" +
                 (level == 1 ? "360" : "240") + "\\outlinelevel" + std::to_string(level - 1) +
                 "\\b\\f1" + size + (level == 2 ? "\\i" : "") + " ";
        m_out += level == 1 ? "Chapter " : "Section ";
        m_out += std::to_string(page + 1);
        m_out += " \\u8211? the layout of long documents\\par\n";
    }

    // Headings of three levels between the body paragraphs, bookmarks around words and
    // index entries after them; no lists, tables or pictures.
    void NavigationPage(int32_t page)
    {
        const int32_t headings = ShareOfPage(m_marks->Headings, page);
        int32_t bookmarks = ShareOfPage(m_marks->Bookmarks, page);
        int32_t entries = ShareOfPage(m_marks->IndexEntries, page);
        for (int32_t p = 0; p < ParagraphsPerPage; ++p) {
            if (p < headings)
                NavigationHeading();
            m_out += "\\pard\\plain\\s0\\widctlpar\\sa120\\f0\\fs24 ";
            Text(45 + Next(88));
            for (; bookmarks > 0 && (bookmarks > ParagraphsPerPage - p - 1 || Next(2) == 0);
                 --bookmarks) {
                const std::string name = "mark" + std::to_string(++m_bookmarkNumber);
                m_out += " {\\*\\bkmkstart " + name + "}";
                Text(2);
                m_out += "{\\*\\bkmkend " + name + "}";
            }
            for (; entries > 0 && (entries > ParagraphsPerPage - p - 1 || Next(2) == 0); --entries) {
                m_out += " ";
                Text(1);
                m_out += "{\\field{\\*\\fldinst {XE \"topic " + std::to_string(Next(900)) +
                         ":entry " + std::to_string(++m_entryNumber) + "\"}}{\\fldrslt }}";
            }
            m_out += ".\\par\n";
        }
    }

    void NavigationHeading()
    {
        const int32_t level = static_cast<int32_t>(++m_headingNumber % 3);
        const std::string style = level == 0 ? "\\s1" : "\\s2";
        m_out += "\\pard\\plain" + style + "\\keepn\\sb240\\outlinelevel" +
                 std::to_string(level) + "\\b\\f1\\fs28 Heading " +
                 std::to_string(m_headingNumber) + " of the outline\\par\n";
    }

    void BodyParagraph()
    {
        m_out += "\\pard\\plain\\s0\\widctlpar\\sa120";
        if (Next(6) == 0)
            m_out += "\\qj";
        m_out += "\\f0\\fs24 ";
        const uint32_t count = 30 + Next(98);
        Text(count);
        if (Next(3) == 0)
            Footnote();
        m_out += ".\\par\n";
    }

    // Words with now and then a run of one to four words in a format of its own.
    void Text(uint32_t count)
    {
        uint32_t runLeft = 0;
        for (uint32_t w = 0; w < count; ++w) {
            if (w > 0)
                m_out += ' ';
            if (runLeft == 0 && w + 1 < count && Next(9) == 0) {
                runLeft = 1 + Next(4);
                m_out += '{';
                m_out += RunFormats[Next(RunFormats.size())];
            }
            m_out += Words[Next(Words.size())];
            if (runLeft > 0 && (--runLeft == 0 || w + 1 == count)) {
                runLeft = 0;
                m_out += '}';
            }
        }
    }

    void Footnote()
    {
        m_out += "{\\cs11\\super\\chftn}{\\footnote\\pard\\plain\\s3\\fs20{\\cs11\\super\\chftn} ";
        Text(8 + Next(20));
        m_out += ".}";
    }

    void List()
    {
        const uint32_t items = 3 + Next(3);
        for (uint32_t i = 0; i < items; ++i) {
            m_out += "\\pard\\plain\\s0\\ls1\\ilvl0\\fi-360\\li720\\sa60\\f0\\fs24"
                     "{\\listtext\\f3\\'b7\\tab}";
            Text(6 + Next(18));
            m_out += "\\par\n";
        }
    }

    void Table()
    {
        const uint32_t rows = 3 + Next(4);
        for (uint32_t row = 0; row < rows; ++row) {
            m_out += "\\trowd\\trgaph108\\trleft0"
                     "\\trbrdrt\\brdrs\\brdrw10\\trbrdrl\\brdrs\\brdrw10"
                     "\\trbrdrb\\brdrs\\brdrw10\\trbrdrr\\brdrs\\brdrw10\n";
            for (int32_t cell = 1; cell <= 3; ++cell) {
                m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                         "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                if (row == 0)
                    m_out += "\\clcbpat4\\clshdng10000";
                m_out += "\\cellx" + std::to_string(cell * 3120) + "\n";
            }
            for (int32_t cell = 0; cell < 3; ++cell) {
                m_out += "\\pard\\plain\\intbl\\f0\\fs22";
                m_out += row == 0 ? "\\b " : " ";
                Text(row == 0 ? 1 + Next(2) : 2 + Next(9));
                m_out += "\\cell\n";
            }
            m_out += "\\row\n";
        }
        m_out += "\\pard\\plain\n";
    }

    void Picture()
    {
        m_out += "\\pard\\plain\\s0\\qc\\sa120{\\pict\\pngblip\\picw48\\pich48"
                 "\\picwgoal1440\\pichgoal1440\n";
        m_out += m_pictureHex;
        m_out += "}\\par\n";
    }

    // A 48 by 48 gradient written by the program's own PNG writer, in hexadecimal lines
    // of 64 digits as writers usually wrap them.
    static std::string PictureHex()
    {
        TPNGImage png;
        png.SetSize(48, 48, TPixelFormat::pf24bit);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 48; ++x)
                png.SetPixel(x, y, static_cast<uint32_t>((x * 5) << 16 | (y * 5) << 8 | 160));
        TMemoryStream stream;
        png.SaveToStream(stream);
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        size_t column = 0;
        for (const uint8_t byte : stream.Bytes()) {
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
            if ((column += 2) == 64) {
                hex += '\n';
                column = 0;
            }
        }
        return hex;
    }

    int32_t m_pages { 0 };
    const TNavigationMarks* m_marks { nullptr };
    int32_t m_headingNumber { 0 };
    int32_t m_bookmarkNumber { 0 };
    int32_t m_entryNumber { 0 };
    uint32_t m_seed { 1014 };
    std::string m_pictureHex;
    std::string m_out;
};

} // namespace

std::string MakeLongRtf(int32_t pages)
{
    return TRtfGenerator(pages).Generate();
}

std::string MakeNavigationRtf(int32_t pages, const TNavigationMarks& marks)
{
    return TRtfGenerator(pages, &marks).Generate();
}
