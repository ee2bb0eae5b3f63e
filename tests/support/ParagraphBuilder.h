#pragma once

#include "model/Formats.h"
#include "model/Par.h"

#include <string>
#include <string_view>

// Writes a paragraph's content stream item by item and derives its codes, for tests
// that lay paragraphs out or read their streams.
//
//   TParagraphBuilder(par).Text("Hello ").Attr(TCharAttr::Bold, 1).Text("world").End();
class TParagraphBuilder
{
public:
    explicit TParagraphBuilder(TPar& paragraph) : m_paragraph(paragraph)
    {
        m_paragraph.Stream.Clear();
        m_paragraph.Codes.Clear();
    }

    TParagraphBuilder& Text(std::string_view text)
    {
        m_paragraph.Stream.AppendString(text);
        return *this;
    }
    TParagraphBuilder& Attr(TCharAttr attr, int32_t value)
    {
        return Tag(static_cast<int>(attr), value);
    }
    TParagraphBuilder& Special(uint8_t code) { return Tag(tkSpecialChar, code); }
    TParagraphBuilder& Tab() { return Special(ccTab); }
    TParagraphBuilder& Tag(int kind, int32_t value)
    {
        AppendObjectItem(m_paragraph.Stream, kind, value);
        return *this;
    }
    // Raw bytes, for streams that no writer would produce.
    TParagraphBuilder& Bytes(std::string_view bytes)
    {
        m_paragraph.Stream.AppendString(bytes);
        return *this;
    }

    // Closes the paragraph with its end mark (none for 0) and derives the codes;
    // the paragraph is then neither normalised nor laid out.
    void End(int32_t mark = ccParagraphMark)
    {
        if (mark > 0)
            Special(static_cast<uint8_t>(mark));
        Finish();
    }
    void Finish()
    {
        DeriveCharCodes(m_paragraph.Stream, m_paragraph.Codes);
        m_paragraph.Flags &= static_cast<uint16_t>(~(TPar::pfLaidOut | TPar::pfNormalized));
    }

private:
    TPar& m_paragraph;
};

// The stream as text: bytes as they are, each tag as "<kind:value>".
inline std::string StreamText(const TPar& paragraph)
{
    std::string text;
    const uint8_t* data = paragraph.Stream.Data();
    for (int32_t at = 0; at < paragraph.Stream.Size();) {
        if (data[at] != 0 || paragraph.Stream.Size() - at < ParTagSize) {
            text.push_back(static_cast<char>(data[at++]));
            continue;
        }
        const TParTag tag = ReadParTag(data + at);
        text += "<" + std::to_string(tag.Kind) + ":" + std::to_string(tag.Value) + ">";
        at += ParTagSize;
    }
    return text;
}
