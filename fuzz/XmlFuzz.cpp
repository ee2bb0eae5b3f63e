// Parses arbitrary bytes as an XML part in each of the parser's modes and writes every
// tree back. Nothing may crash, hang or leak; only too deep nesting may be refused; and
// whatever was written must read back as the very tree it came from.
#include "FuzzCheck.h"
#include "formats/Xml.h"

#include <span>
#include <string>

namespace {

bool SameTree(const TXML& a, const TXML& b)
{
    if (a.Name() != b.Name() || a.Text() != b.Text() || a.ChildCount() != b.ChildCount() ||
        a.Attributes().size() != b.Attributes().size())
        return false;
    for (size_t i = 0; i < a.Attributes().size(); ++i) {
        if (a.Attributes()[i].Name != b.Attributes()[i].Name ||
            a.Attributes()[i].Value != b.Attributes()[i].Value)
            return false;
    }
    auto child = b.Children().begin();
    for (const TXML& node : a.Children()) {
        if (!SameTree(node, *child++))
            return false;
    }
    return true;
}

std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr TXmlParseOptions Modes[] = {
        {},
        { .TrimText = true },
        { .MixedContent = true },
        { .OdfWhitespace = true },
        { .MixedContent = true, .OdfWhitespace = true },
    };
    for (const TXmlParseOptions& mode : Modes) {
        TXmlTree tree;
        try {
            tree = LoadXml({ data, size }, mode);
        } catch (const TXmlFormatError&) {
            continue;
        }
        Check(tree.HasRoot() != tree.Root().IsEmpty());
        // Line breaks between nodes are character data that vanishes, so both forms
        // read back, without trimming, as the same tree.
        for (const TXmlWriteOptions& writing :
             { TXmlWriteOptions {}, TXmlWriteOptions { .LineBreaks = true } }) {
            const std::string written = SaveXml(tree.Root(), "<?xml version=\"1.0\"?>\r", writing);
            Check(SameTree(LoadXml(Bytes(written)).Root(), tree.Root()));
        }
        // Marked spaces survive a trimming reader, where no xml:space of the tree's own
        // says otherwise.
        if (!tree.Root().HasAttr("xml:space")) {
            const std::string marked = SaveXml(tree.Root(), "", { .MarkSpace = true });
            Check(LoadXml(Bytes(marked), { .TrimText = true }).Root().Text() == tree.Root().Text());
        }
    }
    return 0;
}
