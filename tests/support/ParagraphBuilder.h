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
    int32_t walked = 0;
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsRun())
            text.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
        else
            text +=
                "<" + std::to_string(item.Tag.Kind) + ":" + std::to_string(item.Tag.Value) + ">";
        walked = item.End();
    }
    // A cut-off tag at the end shows as its bytes.
    const auto* rest = reinterpret_cast<const char*>(paragraph.Stream.Data()) + walked;
    text.append(rest, paragraph.Stream.Size() - walked);
    return text;
}

// The paragraph's characters without its mark, a byte each: for text typed or read as
// plain letters.
inline std::string PlainText(const TPar& paragraph)
{
    std::string text;
    for (int32_t at = 0; at + 1 < paragraph.Length(); ++at)
        text += static_cast<char>(paragraph.CodeAt(at));
    return text;
}
