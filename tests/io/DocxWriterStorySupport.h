#pragma once

// Reading the stories of a written DOCX package in tests: elements found anywhere below
// another, and a paragraph told as a short trace of what its runs hold.

#include "DocxWriterSupport.h"
#include "foundation/CodePages.h"

#include <string>
#include <string_view>
#include <vector>

// An RTF document whose body is given: font 0 Times New Roman, 1 Symbol, 2 a Cyrillic font.
inline std::string StoryRtf(const std::string& body, const std::string& header = "")
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}"
           "{\\f2\\fcharset204 Arial Cyr;}}" +
           header + body + "}";
}

inline void CollectDescendants(const TXML& element, std::string_view name,
                               std::vector<const TXML*>& found)
{
    for (const TXML& child : element.Children()) {
        if (child.Name() == name)
            found.push_back(&child);
        CollectDescendants(child, name, found);
    }
}

// Every element of that name below element, in document order.
inline std::vector<const TXML*> Descendants(const TXML& element, std::string_view name)
{
    std::vector<const TXML*> found;
    CollectDescendants(element, name, found);
    return found;
}

// The paragraph as its runs' content: "t:text", "fld:begin", "instr: PAGE ", "ref" for
// a note reference, other run elements by name, "[" and "]" for bookmark start and end;
// joined by "|".
inline std::string ParagraphTrace(const TXML& paragraph)
{
    std::string trace;
    const auto add = [&trace](const std::string& item) {
        if (!trace.empty())
            trace += '|';
        trace += item;
    };
    for (const TXML& child : paragraph.Children()) {
        if (child.Name() == "w:bookmarkStart") {
            add("[");
        } else if (child.Name() == "w:bookmarkEnd") {
            add("]");
        } else if (child.Name() == "w:r") {
            for (const TXML& item : child.Children()) {
                const std::string_view name = item.Name();
                if (name == "w:rPr")
                    continue;
                if (name == "w:t")
                    add("t:" + WideToUtf8(item.Text()));
                else if (name == "w:fldChar")
                    add("fld:" + std::string(item.Attr("w:fldCharType")));
                else if (name == "w:instrText")
                    add("instr:" + WideToUtf8(item.Text()));
                else if (name == "w:br")
                    add("br:" + std::string(item.Attr("w:type")));
                else
                    add(std::string(name.substr(2)));
            }
        }
    }
    return trace;
}

// The traces of the container's paragraphs (not those inside tables).
inline std::vector<std::string> ParagraphTraces(const TXML& container)
{
    std::vector<std::string> traces;
    for (const TXML& child : container.Children())
        if (child.Name() == "w:p")
            traces.push_back(ParagraphTrace(child));
    return traces;
}

// Reads a written package back with the program's own DOCX reader.
inline bool OpenWrittenDocx(TDoc& doc, const std::vector<uint8_t>& bytes)
{
    return OpenFromMemory(doc, std::string(bytes.begin(), bytes.end()), fmtOfficeOpenXml);
}
