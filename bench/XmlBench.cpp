#include "formats/Xml.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

// Loading and writing the main part of a long DOCX document: about 30 MB of
// WordprocessingML as a word processor writes it, with revision ids on every
// paragraph and run, run properties, spaces kept by xml:space, some non-ASCII text
// and references, fields, bookmarks and a table now and then. Each step reports bytes
// a second of the XML read or written.

namespace {

constexpr size_t TargetBytes = size_t { 30 } << 20;

// A fixed sequence, so that every run measures the same document.
class TSequence
{
public:
    uint32_t Next(uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(m_state >> 33) % bound;
    }

private:
    uint64_t m_state { 0x243F6A8885A308D3ULL };
};

constexpr std::string_view Words[] = {
    "the",
    "of",
    "and",
    "agreement",
    "party",
    "shall",
    "within",
    "days",
    "notice",
    "written",
    "provided",
    "that",
    "such",
    "term",
    "caf\xC3\xA9",
    "na\xC3\xAFve",
    "r\xC3\xA9sum\xC3\xA9",
    "\xE2\x80\x9Cquoted\xE2\x80\x9D",
    "\xE2\x80\x94",
    "AT&amp;T",
    "&lt;draft&gt;",
    "section",
    "payment",
    "2024",
    "\xC3\xBC"
    "ber",
    "Stra\xC3\x9F"
    "e",
};

std::string Rsid(TSequence& sequence)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string id = "00";
    for (int i = 0; i < 6; ++i)
        id += Hex[sequence.Next(16)];
    return id;
}

void AppendSentence(std::string& out, TSequence& sequence, uint32_t words)
{
    for (uint32_t i = 0; i < words; ++i) {
        if (i > 0)
            out += ' ';
        out += Words[sequence.Next(std::size(Words))];
    }
}

void AppendRun(std::string& out, TSequence& sequence)
{
    out += "<w:r w:rsidRPr=\"" + Rsid(sequence) + "\"><w:rPr>";
    if (sequence.Next(3) == 0)
        out += "<w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:cs=\"Times New Roman\"/>";
    if (sequence.Next(4) == 0)
        out += "<w:b/><w:bCs/>";
    if (sequence.Next(5) == 0)
        out += "<w:i/>";
    if (sequence.Next(6) == 0)
        out += "<w:color w:val=\"1F3864\" w:themeColor=\"accent1\" w:themeShade=\"80\"/>";
    out += "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\"/></w:rPr>";
    out += "<w:t xml:space=\"preserve\">";
    AppendSentence(out, sequence, 3 + sequence.Next(12));
    out += " </w:t></w:r>";
}

void AppendParagraph(std::string& out, TSequence& sequence)
{
    out += "<w:p w:rsidR=\"" + Rsid(sequence) + "\" w:rsidRDefault=\"" + Rsid(sequence) +
           "\" w:rsidP=\"" + Rsid(sequence) + "\"><w:pPr><w:pStyle w:val=\"BodyText\"/>" +
           "<w:spacing w:before=\"120\" w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/>" +
           "<w:jc w:val=\"both\"/></w:pPr>";
    const uint32_t kind = sequence.Next(20);
    if (kind == 0) {
        out += "<w:bookmarkStart w:id=\"" + std::to_string(sequence.Next(100000)) +
               "\" w:name=\"_Toc" + Rsid(sequence) + "\"/>";
    } else if (kind == 1) {
        out += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
               "xml:space=\"preserve\"> PAGEREF _Toc123 \\h </w:instrText></w:r><w:r><w:fldChar "
               "w:fldCharType=\"separate\"/></w:r><w:r><w:t>4</w:t></w:r><w:r><w:fldChar "
               "w:fldCharType=\"end\"/></w:r>";
    } else if (kind == 2) {
        out += "<w:proofErr w:type=\"spellStart\"/>";
    }
    const uint32_t runs = 1 + sequence.Next(6);
    for (uint32_t i = 0; i < runs; ++i)
        AppendRun(out, sequence);
    out += "</w:p>\r\n";
}

void AppendTable(std::string& out, TSequence& sequence)
{
    out +=
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>"
        "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" "
        "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>"
        "<w:gridCol w:w=\"3116\"/><w:gridCol w:w=\"3117\"/><w:gridCol w:w=\"3117\"/></w:tblGrid>";
    for (int row = 0; row < 4; ++row) {
        out += "<w:tr w:rsidR=\"" + Rsid(sequence) + "\" w14:paraId=\"" + Rsid(sequence) + "\">";
        for (int cell = 0; cell < 3; ++cell) {
            out += "<w:tc><w:tcPr><w:tcW w:w=\"3116\" w:type=\"dxa\"/></w:tcPr>";
            AppendParagraph(out, sequence);
            out += "</w:tc>";
        }
        out += "</w:tr>";
    }
    out += "</w:tbl>";
}

const std::string& DocumentPart()
{
    static const std::string part = [] {
        std::string out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<w:document "
            "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
            "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
            "mc:Ignorable=\"w14\"><w:body>";
        out.reserve(TargetBytes + (1 << 16));
        TSequence sequence;
        while (out.size() < TargetBytes) {
            if (sequence.Next(40) == 0)
                AppendTable(out, sequence);
            else
                AppendParagraph(out, sequence);
        }
        out += "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></w:body></w:document>";
        return out;
    }();
    return part;
}

std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// Elements and attributes of a tree, to tell what a part's size means.
void CountNodes(const TXML& node, int64_t& elements, int64_t& attributes)
{
    ++elements;
    attributes += int64_t(node.Attributes().size());
    for (const TXML& child : node.Children())
        CountNodes(child, elements, attributes);
}

void BM_XmlLoadDocumentPart(benchmark::State& state)
{
    const std::string& part = DocumentPart();
    for (auto _ : state) {
        TXmlTree tree = LoadXml(Bytes(part), { .TrimText = true });
        benchmark::DoNotOptimize(tree.Root().ChildCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(part.size()));
    int64_t elements = 0;
    int64_t attributes = 0;
    CountNodes(LoadXml(Bytes(part), { .TrimText = true }).Root(), elements, attributes);
    state.counters["elements"] = double(elements);
    state.counters["attributes"] = double(attributes);
}
BENCHMARK(BM_XmlLoadDocumentPart)->Unit(benchmark::kMillisecond);

// The same bytes as the ODF reader loads its content: every run of character data a
// node of its own.
void BM_XmlLoadMixedContent(benchmark::State& state)
{
    const std::string& part = DocumentPart();
    for (auto _ : state) {
        TXmlTree tree = LoadXml(Bytes(part), { .MixedContent = true, .OdfWhitespace = true });
        benchmark::DoNotOptimize(tree.Root().ChildCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(part.size()));
}
BENCHMARK(BM_XmlLoadMixedContent)->Unit(benchmark::kMillisecond);

void BM_XmlSaveDocumentPart(benchmark::State& state)
{
    const TXmlTree tree = LoadXml(Bytes(DocumentPart()), { .TrimText = true });
    int64_t written = 0;
    for (auto _ : state) {
        const std::string bytes = SaveXml(tree.Root(), "", { .MarkSpace = true });
        written += int64_t(bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(written);
}
BENCHMARK(BM_XmlSaveDocumentPart)->Unit(benchmark::kMillisecond);

} // namespace
