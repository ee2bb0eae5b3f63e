#include "formats/Xml.h"

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unordered_map>
#include <utility>
#include <vector>

// Nodes, names, attribute values and texts of one tree come from one arena: a loaded
// part of tens of megabytes holds hundreds of thousands of elements, which must cost
// neither an allocation each nor a walk to free them. Everything stored is trivially
// destructible, so freeing the tree is freeing the arena's blocks.
class TXmlArena
{
public:
    void* Allocate(size_t size, size_t align)
    {
        const uintptr_t current = reinterpret_cast<uintptr_t>(m_current);
        const uintptr_t aligned = (current + align - 1) & ~(uintptr_t(align) - 1);
        if (m_current != nullptr && aligned + size <= reinterpret_cast<uintptr_t>(m_end)) {
            m_current = reinterpret_cast<std::byte*>(aligned + size);
            return reinterpret_cast<void*>(aligned);
        }
        return AllocateSlow(size, align);
    }

    template <class T>
    T* AllocateArray(size_t count)
    {
        return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
    }

    std::string_view CopyString(std::string_view text)
    {
        if (text.empty())
            return {};
        char* copy = AllocateArray<char>(text.size());
        std::memcpy(copy, text.data(), text.size());
        return { copy, text.size() };
    }

    std::u16string_view CopyString(std::u16string_view text)
    {
        if (text.empty())
            return {};
        char16_t* copy = AllocateArray<char16_t>(text.size());
        std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
        return { copy, text.size() };
    }

    // prefix + name in one piece ("w:" + "val").
    std::string_view Concat(std::string_view prefix, std::string_view name)
    {
        char* copy = AllocateArray<char>(prefix.size() + name.size());
        std::memcpy(copy, prefix.data(), prefix.size());
        std::memcpy(copy + prefix.size(), name.data(), name.size());
        return { copy, prefix.size() + name.size() };
    }

    const TXML* Rels(const TXML& root) const
    {
        const auto found = m_rels.find(&root);
        return found != m_rels.end() ? found->second : nullptr;
    }

    void SetRels(const TXML& root, const TXML& rels) { m_rels[&root] = &rels; }

    TXML* NewNode(std::string_view name)
    {
        TXML* node = new (Allocate(sizeof(TXML), alignof(TXML))) TXML(this);
        node->m_name = name;
        return node;
    }

private:
    static constexpr size_t FirstBlockSize = 4096;
    static constexpr size_t LargestBlockSize = size_t { 4 } << 20;
    static constexpr size_t HugePageSize = size_t { 2 } << 20;

    struct TFreeBlock
    {
        void operator()(std::byte* block) const { std::free(block); }
    };

    // Large blocks ask for huge pages: a big part's tree touches a few hundred
    // megabytes, and faulting them in 4 KiB pages costs more than the parsing.
    std::byte* NewBlock(size_t size)
    {
        void* block;
        if (size >= HugePageSize) {
            size = (size + HugePageSize - 1) & ~(HugePageSize - 1);
            block = std::aligned_alloc(HugePageSize, size);
#ifdef MADV_HUGEPAGE
            if (block != nullptr)
                madvise(block, size, MADV_HUGEPAGE);
#endif
        } else {
            block = std::malloc(size);
        }
        if (block == nullptr)
            throw std::bad_alloc();
        m_blocks.emplace_back(static_cast<std::byte*>(block));
        return m_blocks.back().get();
    }

    void* AllocateSlow(size_t size, size_t align)
    {
        // A piece larger than a quarter block gets a block of its own, so that the
        // rest of the current block is not wasted.
        if (size + align > m_blockSize / 4) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(NewBlock(size + align));
            return reinterpret_cast<void*>((start + align - 1) & ~(uintptr_t(align) - 1));
        }
        m_current = NewBlock(m_blockSize);
        m_end = m_current + m_blockSize;
        m_blockSize = std::min(m_blockSize * 2, LargestBlockSize);
        return Allocate(size, align);
    }

    std::vector<std::unique_ptr<std::byte, TFreeBlock>> m_blocks;
    std::byte* m_current { nullptr };
    std::byte* m_end { nullptr };
    std::unordered_map<const TXML*, const TXML*> m_rels;
    size_t m_blockSize { FirstBlockSize };
};

namespace {

constexpr std::string_view MixedContentName = "content:qvx";
constexpr char32_t NoCharacter = 0xFFFFFFFF;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Byte classes of the markup.
enum : uint8_t
{
    ccSpace = 1,     // tab, LF, CR, blank, zero
    ccNameStop = 2,  // ends an element name: whitespace, "/", ">"
    ccAttrStop = 4,  // ends an attribute name: whitespace, "/", "=", ">"
    ccTextPlain = 8, // character data copied as it is: printable ASCII but "&"
};

constexpr auto ByteClasses = [] {
    std::array<uint8_t, 256> classes {};
    // A zero byte is no character of XML; in markup it separates like a blank, so
    // that no name holds one.
    for (const char c : { '\0', '\t', '\n', '\r', ' ' })
        classes[uint8_t(c)] |= ccSpace | ccNameStop | ccAttrStop;
    classes['/'] |= ccNameStop | ccAttrStop;
    classes['>'] |= ccNameStop | ccAttrStop;
    classes['='] |= ccAttrStop;
    for (int c = 0x20; c < 0x80; ++c)
        if (c != '&')
            classes[size_t(c)] |= ccTextPlain;
    return classes;
}();

inline bool HasClass(uint8_t c, uint8_t byteClass)
{
    return (ByteClasses[c] & byteClass) != 0;
}

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

char32_t CombineSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Decodes the multi-byte sequence at p (its lead byte has the top bit set) and moves p
// past it. A byte that starts no complete, shortest sequence is skipped alone
// (NoCharacter), so that the text after it survives. Characters beyond U+FFFF come as
// four bytes, or, in files written by older versions, as two three-byte surrogate
// halves; a half without its partner gives U+FFFD.
char32_t DecodeSequence(const uint8_t*& p, const uint8_t* end)
{
    const uint8_t lead = p[0];
    const auto continues = [&](ptrdiff_t i) { return end - p > i && (p[i] & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (continues(1)) {
            const char32_t c = char32_t(lead & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
            return c;
        }
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        if (continues(1) && continues(2)) {
            const char32_t c =
                char32_t(lead & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (c >= 0x800) {
                if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) {
                    p += 3;
                    return c;
                }
                if (IsHighSurrogate(c) && continues(4) && continues(5) && p[3] == 0xED &&
                    p[4] >= 0xB0) {
                    const char32_t low = 0xDC00 | char32_t(p[4] & 0x0F) << 6 | (p[5] & 0x3F);
                    p += 6;
                    return CombineSurrogates(c, low);
                }
                p += 3;
                return ReplacementCharacter;
            }
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        if (continues(1) && continues(2) && continues(3)) {
            const char32_t c = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                               char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            if (c >= 0x10000 && c <= 0x10FFFF) {
                p += 4;
                return c;
            }
        }
    }
    ++p;
    return NoCharacter;
}

// The longest reference looked for: a name or number and its ";" further away is not a
// reference, and its "&" stands for itself.
constexpr ptrdiff_t LongestReference = 32;

// Where bytes stand: character data keeps no line break, while an attribute value
// keeps those the writer wrote as references; a CDATA section has no references. In
// ODF text a line break is white space like a blank, so that the words on either side
// of it stay apart.
enum class TSource : uint8_t
{
    Text,
    OdfText,
    Cdata,
    Attribute
};

// The character of one reference "&...;" whose ";" is at semicolon; NoCharacter for
// what gives nothing (other names, control characters, codes beyond Unicode).
char32_t ReferencedCharacter(const uint8_t* name, const uint8_t* semicolon, TSource source)
{
    const std::string_view text(reinterpret_cast<const char*>(name), size_t(semicolon - name));
    if (text.empty() || text[0] != '#') {
        if (text == "lt")
            return '<';
        if (text == "gt")
            return '>';
        if (text == "amp")
            return '&';
        if (text == "apos")
            return '\'';
        if (text == "quot")
            return '"';
        return NoCharacter;
    }
    size_t i = 1;
    const bool hex = text.size() > 1 && (text[1] == 'x' || text[1] == 'X');
    if (hex)
        ++i;
    if (i == text.size())
        return NoCharacter;
    char32_t code = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return NoCharacter;
        code = code * (hex ? 16 : 10) + char32_t(digit);
        if (code > 0x10FFFF)
            return NoCharacter;
    }
    if (code == '\t')
        return code;
    if ((code == '\n' || code == '\r') && source == TSource::Attribute)
        return code;
    return code < 0x20 ? NoCharacter : code;
}

// Decodes the reference at p ("&") and moves p past it; a surrogate half as it is.
char32_t DecodeOneReference(const uint8_t*& p, const uint8_t* end, TSource source)
{
    const uint8_t* limit = end - p > LongestReference ? p + LongestReference : end;
    const auto* semicolon =
        static_cast<const uint8_t*>(std::memchr(p + 1, ';', size_t(limit - p - 1)));
    if (semicolon == nullptr) {
        ++p;
        return '&';
    }
    const char32_t c = ReferencedCharacter(p + 1, semicolon, source);
    p = semicolon + 1;
    return c;
}

// Decodes the reference at p ("&") and moves p past it. A high surrogate written as
// a reference pairs with a low one written right after it; a half alone gives U+FFFD.
char32_t DecodeReference(const uint8_t*& p, const uint8_t* end, TSource source)
{
    const char32_t c = DecodeOneReference(p, end, source);
    if (c == NoCharacter || (!IsHighSurrogate(c) && !IsLowSurrogate(c)))
        return c;
    if (IsHighSurrogate(c) && p < end && *p == '&') {
        const uint8_t* next = p;
        const char32_t low = DecodeOneReference(next, end, source);
        if (IsLowSurrogate(low)) {
            p = next;
            return CombineSurrogates(c, low);
        }
    }
    return ReplacementCharacter;
}

char16_t* PutUtf16(char16_t* out, char32_t c)
{
    if (c < 0x10000) {
        *out++ = char16_t(c);
    } else {
        c -= 0x10000;
        *out++ = char16_t(0xD800 + (c >> 10));
        *out++ = char16_t(0xDC00 + (c & 0x3FF));
    }
    return out;
}

template <class Out>
Out* PutUtf8(Out* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = Out(c);
    } else if (c < 0x800) {
        *out++ = Out(0xC0 | c >> 6);
        *out++ = Out(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = Out(0xE0 | c >> 12);
        *out++ = Out(0x80 | (c >> 6 & 0x3F));
        *out++ = Out(0x80 | (c & 0x3F));
    } else {
        *out++ = Out(0xF0 | c >> 18);
        *out++ = Out(0x80 | (c >> 12 & 0x3F));
        *out++ = Out(0x80 | (c >> 6 & 0x3F));
        *out++ = Out(0x80 | (c & 0x3F));
    }
    return out;
}

// U+FFFE and U+FFFF are no characters of XML, and a writer cannot write them back.
bool IsXmlCharacter(char32_t c)
{
    return c != NoCharacter && c != 0xFFFE && c != 0xFFFF;
}

char16_t* Put(char16_t* out, char32_t c)
{
    return PutUtf16(out, c);
}

uint8_t* Put(uint8_t* out, char32_t c)
{
    return PutUtf8(out, c);
}

// Decodes character data (to UTF-16) or an attribute value (to UTF-8, in place): line
// breaks and other control characters but the tab vanish. Writes no more units than
// it reads bytes.
template <TSource source, class Out>
Out* Decode(const uint8_t* p, const uint8_t* end, Out* out)
{
    while (p < end) {
        const uint8_t c = *p;
        if (HasClass(c, ccTextPlain) || (c == '&' && source == TSource::Cdata)) {
            *out++ = Out(c);
            ++p;
            continue;
        }
        char32_t decoded;
        if (c == '&') {
            decoded = DecodeReference(p, end, source);
        } else if (c < 0x80) {
            ++p;
            const bool odfLineBreak = source == TSource::OdfText && (c == '\n' || c == '\r');
            decoded = c == '\t' ? c : odfLineBreak ? char32_t(' ') : NoCharacter;
        } else {
            decoded = DecodeSequence(p, end);
        }
        if (IsXmlCharacter(decoded))
            out = Put(out, decoded);
    }
    return out;
}

// An attribute value decoded where it stands; returns the end of the decoded value.
uint8_t* DecodeValueInPlace(uint8_t* p, uint8_t* end)
{
    while (p < end && HasClass(*p, ccTextPlain))
        ++p;
    return Decode<TSource::Attribute>(p, end, p);
}

// Trimming of character data in ODF: the elements whose spaces are content.
bool OdfKeepsSpaces(std::string_view name)
{
    if (name.size() > 5 && name.starts_with("text:")) {
        return name == "text:a" || name == "text:h" || name == "text:p" || name == "text:span" ||
               name == "text:bookmark" || name.starts_with("text:bookmark-s") ||
               name.starts_with("text:bookmark-e") ||
               (name.size() >= 14 && name.starts_with("text:ref-poin"));
    }
    return name == "number:text";
}

// A UTF-16 part as UTF-8: pairs become four-byte sequences, a lone half U+FFFD.
std::span<uint8_t> Utf16ToUtf8(std::span<const uint8_t> bytes, bool bigEndian, TXmlArena& arena)
{
    const size_t units = bytes.size() / 2;
    uint8_t* const begin = arena.AllocateArray<uint8_t>(units * 3 + 1);
    uint8_t* out = begin;
    const auto unit = [&](size_t i) -> char32_t {
        const uint8_t first = bytes[2 * i];
        const uint8_t second = bytes[2 * i + 1];
        return bigEndian ? char32_t(first) << 8 | second : char32_t(second) << 8 | first;
    };
    for (size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
            c = CombineSurrogates(c, unit(i + 1));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = ReplacementCharacter;
        }
        out = PutUtf8(out, c);
    }
    return { begin, size_t(out - begin) };
}

// Which UTF-16 form the bytes are in, if any, and how many bytes of byte-order mark
// precede the text.
struct TUtf16Form
{
    bool IsUtf16 { false };
    bool BigEndian { false };
    size_t MarkSize { 0 };
};

TUtf16Form DetectUtf16(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 2)
        return {};
    const uint8_t first = bytes[0];
    const uint8_t second = bytes[1];
    if (first == 0xFF && second == 0xFE)
        return { true, false, 2 };
    if (first == 0xFE && second == 0xFF)
        return { true, true, 2 };
    if (first == '<' && second == 0)
        return { true, false, 0 };
    if (first == 0 && second == '<')
        return { true, true, 0 };
    return {};
}

} // namespace

// The parser: one pass over the bytes, with its own stack of open elements, so that
// nesting costs no recursion. Names and attribute values are views into the tree's own
// copy of the input (values decoded in place); character data is decoded into one
// growing buffer, where every open element's text is a segment above its parent's,
// and copied into the arena when the element closes.
class TXmlParser
{
public:
    static TXmlTree Load(std::span<const uint8_t> bytes, const TXmlParseOptions& options);

    TXmlParser(const TXmlParseOptions& options, TXmlArena& arena)
        : m_options(options), m_arena(arena)
    {}

    TXML* Parse(uint8_t* p, uint8_t* const end)
    {
        m_end = end;
        while (m_root == nullptr) {
            p = static_cast<uint8_t*>(std::memchr(p, '<', size_t(end - p)));
            if (p == nullptr)
                return nullptr;
            p = ParseMarkup(p);
        }
        while (!m_open.empty() && p < end) {
            if (*p == '<') {
                p = ParseMarkup(p);
                continue;
            }
            auto* stop = static_cast<uint8_t*>(std::memchr(p, '<', size_t(end - p)));
            if (stop == nullptr)
                stop = end;
            if (m_options.OdfWhitespace)
                AppendCharacterData<TSource::OdfText>(p, stop);
            else
                AppendCharacterData<TSource::Text>(p, stop);
            p = stop;
        }
        EndRun();
        while (!m_open.empty())
            CloseElement();
        return m_root;
    }

private:
    struct TOpenElement
    {
        TXML* Node;
        size_t TextStart;
        bool TrimRuns;
    };

    bool InElement() const { return !m_open.empty(); }

    // p is at "<"; returns where the markup ends.
    uint8_t* ParseMarkup(uint8_t* p)
    {
        uint8_t* q = p + 1;
        if (q == m_end)
            return m_end;
        if (*q == '/' && InElement()) {
            // Any end tag closes the open element, whatever its name.
            EndRun();
            CloseElement();
            return PastNext(q, '>');
        }
        if (*q == '!') {
            if (StartsWith(q, "!--")) {
                EndRun();
                return ParseComment(q + 3);
            }
            if (StartsWith(q, "![CDATA[")) {
                // The section's bytes are character data as they stand, in the same
                // run as the text around them.
                q += 8;
                uint8_t* close = Find(q, "]]>");
                if (InElement())
                    AppendCharacterData<TSource::Cdata>(q, close);
                return close == m_end ? m_end : close + 3;
            }
        }
        EndRun();
        if (*q == '!' || *q == '?' || HasClass(*q, ccNameStop))
            return SkipCounted(q);
        return ParseStartTag(q);
    }

    bool StartsWith(const uint8_t* p, std::string_view text) const
    {
        return size_t(m_end - p) >= text.size() && std::memcmp(p, text.data(), text.size()) == 0;
    }

    // The first occurrence of text at or after p; the end of the input when none.
    uint8_t* Find(uint8_t* p, std::string_view text) const
    {
        while (p < m_end) {
            p = static_cast<uint8_t*>(std::memchr(p, text[0], size_t(m_end - p)));
            if (p == nullptr)
                return m_end;
            if (StartsWith(p, text))
                return p;
            ++p;
        }
        return m_end;
    }

    uint8_t* PastNext(uint8_t* p, uint8_t c) const
    {
        auto* found = static_cast<uint8_t*>(std::memchr(p, c, size_t(m_end - p)));
        return found == nullptr ? m_end : found + 1;
    }

    // Declarations, document types with their internal subsets, processing
    // instructions: skipped to the ">" that balances the "<" before p.
    uint8_t* SkipCounted(uint8_t* p) const
    {
        int64_t depth = 1;
        for (; p < m_end; ++p) {
            if (*p == '<') {
                ++depth;
            } else if (*p == '>' && --depth == 0) {
                return p + 1;
            }
        }
        return m_end;
    }

    // p is past "<!--". Only "<!-- qvx:key=value -->" inside the root leaves anything:
    // a child element "qvx:key" holding the value.
    uint8_t* ParseComment(uint8_t* p)
    {
        uint8_t* close = Find(p, "-->");
        const std::string_view text(reinterpret_cast<const char*>(p), size_t(close - p));
        uint8_t* const next = close == m_end ? m_end : close + 3;
        if (!InElement() || text.size() < 5 || text.substr(1, 4) != "qvx:")
            return next;
        const std::string_view inner = text.substr(1, text.size() - 2);
        const size_t equals = inner.find('=');
        if (equals == std::string_view::npos)
            return next;
        // The key becomes an element name, so it must read back as one.
        const std::string_view key = inner.substr(0, equals);
        if (std::ranges::any_of(key, [](char c) { return HasClass(uint8_t(c), ccNameStop); }))
            return next;
        TXML* node = NewChild(key);
        // The value is character data of that element, with what character data loses.
        std::u16string value = AnsiToWide(inner.substr(equals + 1), GetDefaultCodePage());
        std::erase_if(value,
                      [](char16_t c) { return (c < 0x20 && c != '\t') || !IsXmlCharacter(c); });
        node->m_text = m_arena.CopyString(value);
        return next;
    }

    // Every node counts, runs of mixed content and extension comments too: they are
    // elements when the tree is written, and must read back.
    void CheckDepth() const
    {
        if (m_open.size() >= size_t(MaxXmlDepth))
            throw TXmlFormatError("XML elements nested more than " + std::to_string(MaxXmlDepth) +
                                  " deep");
    }

    TXML* NewChild(std::string_view name)
    {
        CheckDepth();
        TXML* parent = m_open.back().Node;
        TXML* node = m_arena.NewNode(name);
        node->m_preserveSpace = parent->m_preserveSpace;
        Append(*parent, *node);
        return node;
    }

    static void Append(TXML& parent, TXML& child)
    {
        if (parent.m_lastChild != nullptr)
            parent.m_lastChild->m_next = &child;
        else
            parent.m_firstChild = &child;
        parent.m_lastChild = &child;
        ++parent.m_childCount;
    }

    // p is at the name after "<".
    uint8_t* ParseStartTag(uint8_t* p)
    {
        CheckDepth();
        uint8_t* nameEnd = p;
        while (nameEnd < m_end && !HasClass(*nameEnd, ccNameStop))
            ++nameEnd;
        TXML* parent = InElement() ? m_open.back().Node : nullptr;
        TXML* node = m_arena.NewNode(View(p, nameEnd));
        if (parent != nullptr)
            node->m_preserveSpace = parent->m_preserveSpace;
        p = nameEnd;
        bool closed = false;
        m_attrs.clear();
        while (true) {
            while (p < m_end && HasClass(*p, ccSpace))
                ++p;
            if (p == m_end)
                break;
            if (*p == '/') {
                closed = true;
                p = PastNext(p, '>');
                break;
            }
            if (*p == '>') {
                ++p;
                break;
            }
            uint8_t* name = p;
            while (p < m_end && !HasClass(*p, ccAttrStop))
                ++p;
            const std::string_view attrName = View(name, p);
            while (p < m_end && (HasClass(*p, ccSpace) || *p == '='))
                ++p;
            // Without a quoted value the attribute is dropped.
            if (p == m_end || (*p != '"' && *p != '\''))
                continue;
            const uint8_t quote = *p++;
            auto* close = static_cast<uint8_t*>(std::memchr(p, quote, size_t(m_end - p)));
            if (close == nullptr)
                close = m_end;
            const std::string_view value = View(p, DecodeValueInPlace(p, close));
            p = close == m_end ? m_end : close + 1;
            if (attrName.empty())
                continue;
            m_attrs.push_back({ attrName, value });
            if (attrName == "xml:space" && !m_options.OdfWhitespace)
                node->m_preserveSpace = value != "default";
        }
        if (!m_attrs.empty()) {
            TXmlAttr* attrs = m_arena.AllocateArray<TXmlAttr>(m_attrs.size());
            std::copy(m_attrs.begin(), m_attrs.end(), attrs);
            node->m_attrs = attrs;
            node->m_attrCount = uint32_t(m_attrs.size());
        }
        if (parent != nullptr)
            Append(*parent, *node);
        else
            m_root = node;
        if (!closed)
            m_open.push_back({ node, m_textSize, TrimsRuns(*node) });
        return p;
    }

    bool TrimsRuns(const TXML& node) const
    {
        if (m_options.OdfWhitespace)
            return !OdfKeepsSpaces(node.m_name);
        return m_options.TrimText && !node.m_preserveSpace;
    }

    static std::string_view View(const uint8_t* begin, const uint8_t* end)
    {
        return { reinterpret_cast<const char*>(begin), size_t(end - begin) };
    }

    template <TSource source>
    void AppendCharacterData(const uint8_t* p, const uint8_t* end)
    {
        if (!m_inRun) {
            m_inRun = true;
            m_runStart = m_textSize;
        }
        Reserve(m_textSize + size_t(end - p));
        char16_t* const base = m_text.get();
        m_textSize = size_t(Decode<source>(p, end, base + m_textSize) - base);
    }

    void Reserve(size_t size)
    {
        if (size <= m_textCapacity)
            return;
        const size_t capacity = std::max(size, std::max<size_t>(m_textCapacity * 2, 4096));
        std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
        if (m_textSize > 0)
            std::memcpy(grown.get(), m_text.get(), m_textSize * sizeof(char16_t));
        m_text = std::move(grown);
        m_textCapacity = capacity;
    }

    // A run of character data ends at markup other than a CDATA section.
    void EndRun()
    {
        if (!m_inRun)
            return;
        m_inRun = false;
        const TOpenElement& element = m_open.back();
        if (element.TrimRuns) {
            char16_t* const text = m_text.get();
            size_t end = m_textSize;
            while (end > m_runStart && text[end - 1] == u' ')
                --end;
            size_t start = m_runStart;
            while (start < end && text[start] == u' ')
                ++start;
            if (start > m_runStart)
                std::memmove(text + m_runStart, text + start, (end - start) * sizeof(char16_t));
            m_textSize = m_runStart + (end - start);
        }
        if (m_options.MixedContent) {
            TXML* node = NewChild(MixedContentName);
            node->m_text = TakeText(m_runStart);
        }
    }

    std::u16string_view TakeText(size_t start)
    {
        const std::u16string_view text =
            m_arena.CopyString(std::u16string_view(m_text.get() + start, m_textSize - start));
        m_textSize = start;
        return text;
    }

    void CloseElement()
    {
        const TOpenElement element = m_open.back();
        m_open.pop_back();
        element.Node->m_text = TakeText(element.TextStart);
    }

    const TXmlParseOptions& m_options;
    TXmlArena& m_arena;
    uint8_t* m_end { nullptr };
    TXML* m_root { nullptr };
    std::vector<TOpenElement> m_open;
    std::vector<TXmlAttr> m_attrs;
    std::unique_ptr<char16_t[]> m_text;
    size_t m_textSize { 0 };
    size_t m_textCapacity { 0 };
    bool m_inRun { false };
    size_t m_runStart { 0 };
};

// --- Nodes ------------------------------------------------------------------------

const TXML& EmptyXmlNode()
{
    static const TXML empty;
    return empty;
}

bool TXML::IsEmpty() const
{
    return this == &EmptyXmlNode();
}

const TXML& TXML::Rels() const
{
    if (m_arena == nullptr)
        return EmptyXmlNode();
    const TXML* rels = m_arena->Rels(*this);
    return rels != nullptr ? *rels : EmptyXmlNode();
}

const TXML& TXML::FindChild(std::string_view name) const
{
    for (const TXML& child : Children()) {
        if (child.Name() == name)
            return child;
    }
    return EmptyXmlNode();
}

namespace {

// UTF-16 to UTF-8 as the tree stores attribute values: a lone surrogate half is U+FFFD.
template <class Sink>
void ForEachCharacter(std::u16string_view text, Sink sink)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = CombineSurrogates(c, text[i + 1]);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = ReplacementCharacter;
        }
        sink(c);
    }
}

std::string ToUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    ForEachCharacter(text, [&](char32_t c) {
        char buffer[4];
        bytes.append(buffer, PutUtf8(buffer, c));
    });
    return bytes;
}

bool IsWName(std::string_view attrName, std::string_view name)
{
    return attrName.size() == name.size() + 2 && attrName.starts_with("w:") &&
           attrName.substr(2) == name;
}

} // namespace

const TXML& TXML::FindChildWithAttr(std::string_view name, std::string_view attrName,
                                    std::u16string_view value) const
{
    const std::string wanted = ToUtf8(value);
    for (const TXML& child : Children()) {
        if (child.Name() != name)
            continue;
        for (const TXmlAttr& attr : child.Attributes()) {
            if (attr.Name == attrName && attr.Value == wanted)
                return child;
        }
    }
    return EmptyXmlNode();
}

std::string_view TXML::Attr(std::string_view name) const
{
    for (const TXmlAttr& attr : Attributes()) {
        if (attr.Name == name)
            return attr.Value;
    }
    return {};
}

bool TXML::HasAttr(std::string_view name) const
{
    return std::ranges::any_of(Attributes(),
                               [&](const TXmlAttr& attr) { return attr.Name == name; });
}

bool TXML::FindAttrW(std::string_view name, std::u16string& value) const
{
    for (const TXmlAttr& attr : Attributes()) {
        if (attr.Name == name) {
            value = Utf8ToWide(attr.Value);
            return true;
        }
    }
    return false;
}

bool TXML::FindWAttr(std::string_view name, std::string& value) const
{
    for (const TXmlAttr& attr : Attributes()) {
        if (IsWName(attr.Name, name)) {
            value = attr.Value;
            return true;
        }
    }
    value.clear();
    return false;
}

bool TXML::FindWAttrW(std::string_view name, std::u16string& value) const
{
    for (const TXmlAttr& attr : Attributes()) {
        if (IsWName(attr.Name, name)) {
            value = Utf8ToWide(attr.Value);
            return true;
        }
    }
    value.clear();
    return false;
}

TXML& TXML::AddChild(std::string_view name)
{
    TXML* child = m_arena->NewNode(m_arena->CopyString(name));
    if (m_lastChild != nullptr)
        m_lastChild->m_next = child;
    else
        m_firstChild = child;
    m_lastChild = child;
    ++m_childCount;
    return *child;
}

TXML& TXML::AddChildW(std::string_view name)
{
    TXML& child = AddChild({});
    child.m_name = m_arena->Concat("w:", name);
    return child;
}

TXML& TXML::InsertChildW(std::string_view name, const TXML* before)
{
    if (before == nullptr)
        return AddChildW(name);
    TXML* child = m_arena->NewNode(m_arena->Concat("w:", name));
    child->m_next = before;
    if (m_firstChild == before) {
        m_firstChild = child;
    } else {
        const TXML* previous = m_firstChild;
        while (previous->m_next != before)
            previous = previous->m_next;
        const_cast<TXML*>(previous)->m_next = child;
    }
    ++m_childCount;
    return *child;
}

void TXML::RemoveLastChild()
{
    if (m_lastChild == nullptr)
        return;
    --m_childCount;
    if (m_firstChild == m_lastChild) {
        m_firstChild = nullptr;
        m_lastChild = nullptr;
        return;
    }
    const TXML* previous = m_firstChild;
    while (previous->m_next != m_lastChild)
        previous = previous->m_next;
    m_lastChild = const_cast<TXML*>(previous);
    m_lastChild->m_next = nullptr;
}

namespace {

// Builders' UTF-8 is made sound before it is stored: what does not decode is left
// out, and a zero byte too, so that every stored value converts back unchanged.
std::string_view SoundUtf8(std::string_view value, TXmlArena& arena)
{
    if (value.empty())
        return {};
    auto* const begin = arena.AllocateArray<uint8_t>(value.size());
    uint8_t* out = begin;
    const auto* p = reinterpret_cast<const uint8_t*>(value.data());
    const uint8_t* const end = p + value.size();
    while (p < end) {
        if (*p < 0x80) {
            if (*p != 0)
                *out++ = *p;
            ++p;
            continue;
        }
        const char32_t c = DecodeSequence(p, end);
        if (c != NoCharacter)
            out = PutUtf8(out, c);
    }
    return { reinterpret_cast<const char*>(begin), size_t(out - begin) };
}

} // namespace

void TXML::AddAttr(std::string_view name, std::string_view value)
{
    // Growable arrays hold the next power of two, at least four.
    if (!m_attrsGrowable || (m_attrCount >= 4 && std::has_single_bit(m_attrCount))) {
        const uint32_t capacity = std::bit_ceil(std::max<uint32_t>(4, m_attrCount + 1));
        TXmlAttr* attrs = m_arena->AllocateArray<TXmlAttr>(capacity);
        std::copy(m_attrs, m_attrs + m_attrCount, attrs);
        m_attrs = attrs;
        m_attrsGrowable = true;
    }
    const_cast<TXmlAttr*>(m_attrs)[m_attrCount++] =
        TXmlAttr { m_arena->CopyString(name), SoundUtf8(value, *m_arena) };
}

void TXML::AddAttrW(std::string_view name, std::u16string_view value)
{
    AddAttr(name, ToUtf8(value));
}

void TXML::AddWAttr(std::string_view name, std::string_view value)
{
    AddAttr({}, value);
    const_cast<TXmlAttr*>(m_attrs)[m_attrCount - 1].Name = m_arena->Concat("w:", name);
}

void TXML::SetText(std::u16string_view text)
{
    m_text = m_arena->CopyString(text);
}

void TXML::SetIsComment(bool isComment)
{
    m_isComment = isComment;
}

void TXML::SetFileName(std::string_view fileName)
{
    m_fileName = m_arena->CopyString(fileName);
}

void TXML::SetRels(const TXML& rels)
{
    m_arena->SetRels(*this, rels);
}

// --- Trees ------------------------------------------------------------------------

TXmlTree::TXmlTree() = default;

TXmlTree::TXmlTree(TXmlTree&& other) noexcept
    : m_arena(std::move(other.m_arena)), m_root(std::exchange(other.m_root, nullptr))
{}

TXmlTree& TXmlTree::operator=(TXmlTree&& other) noexcept
{
    if (this != &other) {
        m_arena = std::move(other.m_arena);
        m_root = std::exchange(other.m_root, nullptr);
    }
    return *this;
}

TXmlTree::~TXmlTree() = default;

const TXML& TXmlTree::Root() const
{
    return m_root != nullptr ? *m_root : EmptyXmlNode();
}

TXML& TXmlTree::MutableRoot(std::string_view name)
{
    if (m_arena == nullptr)
        m_arena = std::make_unique<TXmlArena>();
    if (m_root == nullptr)
        m_root = m_arena->NewNode(m_arena->CopyString(name));
    return *m_root;
}

bool TXmlTree::HasRoot() const
{
    return m_root != nullptr;
}

TXmlTree LoadXml(std::span<const uint8_t> bytes, const TXmlParseOptions& options)
{
    return TXmlParser::Load(bytes, options);
}

TXmlTree TXmlParser::Load(std::span<const uint8_t> bytes, const TXmlParseOptions& options)
{
    TXmlTree tree;
    auto arena = std::make_unique<TXmlArena>();
    std::span<uint8_t> text;
    if (const TUtf16Form form = DetectUtf16(bytes); form.IsUtf16) {
        text = Utf16ToUtf8(bytes.subspan(form.MarkSize), form.BigEndian, *arena);
    } else {
        // The parser decodes attribute values in place, in its own copy.
        text = { arena->AllocateArray<uint8_t>(bytes.size() + 1), bytes.size() };
        if (!bytes.empty())
            std::memcpy(text.data(), bytes.data(), bytes.size());
    }
    TXmlParser parser(options, *arena);
    TXML* root = parser.Parse(text.data(), text.data() + text.size());
    if (root == nullptr)
        return tree;
    tree.m_arena = std::move(arena);
    tree.m_root = root;
    return tree;
}

TXmlTree NewXmlTree(std::string_view rootName)
{
    TXmlTree tree;
    tree.MutableRoot(rootName);
    return tree;
}

// --- Writer -----------------------------------------------------------------------

namespace {

enum class TEscape : uint8_t
{
    Text,
    Attribute
};

void AppendSpecial(std::string& out, char32_t c, TEscape mode)
{
    switch (c) {
    case '&':
        out += "&amp;";
        return;
    case '<':
        out += "&lt;";
        return;
    case '>':
        out += "&gt;";
        return;
    case '"':
        out += mode == TEscape::Attribute ? "&quot;" : "\"";
        return;
    case '\'':
        out += mode == TEscape::Attribute ? "&apos;" : "'";
        return;
    case '\t':
        out += mode == TEscape::Attribute ? "&#9;" : "\t";
        return;
    case '\n':
        out += mode == TEscape::Attribute ? "&#10;" : "\n";
        return;
    case '\r':
        out += mode == TEscape::Attribute ? "&#13;" : "\r";
        return;
    default:
        // Other control characters have no place in XML; U+FFFE and U+FFFF neither.
        if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) {
            char buffer[4];
            out.append(buffer, PutUtf8(buffer, c));
        }
        return;
    }
}

bool IsPlainOutput(char32_t c)
{
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

void AppendEscaped(std::string& out, std::u16string_view text, TEscape mode)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsPlainOutput(c)) {
            out += char(c);
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendSpecial(out, CombineSurrogates(c, text[i + 1]), mode);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendSpecial(out, ReplacementCharacter, mode);
        } else {
            AppendSpecial(out, c, mode);
        }
    }
}

// Stored attribute values are sound UTF-8.
void AppendEscaped(std::string& out, std::string_view value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(value.data());
    const uint8_t* const end = p + value.size();
    while (p < end) {
        if (IsPlainOutput(*p)) {
            out += char(*p++);
            continue;
        }
        const char32_t c = *p < 0x80 ? *p++ : DecodeSequence(p, end);
        if (c != NoCharacter)
            AppendSpecial(out, c, TEscape::Attribute);
    }
}

class TXmlWriter
{
public:
    TXmlWriter(std::string& out, const TXmlWriteOptions& options) : m_out(out), m_options(options)
    {}

    void Write(const TXML& root)
    {
        struct TFrame
        {
            const TXML* Node;
            TXmlChildren::iterator Next;
        };
        std::vector<TFrame> open;
        if (WriteStart(root))
            open.push_back({ &root, root.Children().begin() });
        while (!open.empty()) {
            TFrame& top = open.back();
            if (top.Next == TXmlChildren::iterator()) {
                WriteEnd(*top.Node);
                open.pop_back();
                continue;
            }
            const TXML& child = *top.Next++;
            if (WriteStart(child))
                open.push_back({ &child, child.Children().begin() });
        }
    }

private:
    void LineBreak()
    {
        if (m_options.LineBreaks)
            m_out += "\r\n";
    }

    // Returns whether the children are still to be written.
    bool WriteStart(const TXML& node)
    {
        LineBreak();
        if (node.IsComment()) {
            m_out += "<!-- ";
            m_out += node.Name();
            m_out += '=';
            m_out += WideToAnsi(node.Text(), GetDefaultCodePage());
            m_out += " -->";
            return false;
        }
        m_out += '<';
        m_out += node.Name();
        for (const TXmlAttr& attr : node.Attributes()) {
            m_out += ' ';
            m_out += attr.Name;
            m_out += "=\"";
            AppendEscaped(m_out, attr.Value);
            m_out += '"';
        }
        const std::u16string_view text = node.Text();
        // A second xml:space would make the element unreadable for strict parsers.
        if (m_options.MarkSpace && !text.empty() && (text.front() == u' ' || text.back() == u' ') &&
            !node.HasAttr("xml:space"))
            m_out += " xml:space=\"preserve\"";
        if (text.empty() && node.ChildCount() == 0) {
            m_out += "/>";
            return false;
        }
        m_out += '>';
        AppendEscaped(m_out, text, TEscape::Text);
        if (node.ChildCount() > 0)
            return true;
        WriteEndTag(node);
        return false;
    }

    void WriteEnd(const TXML& node)
    {
        LineBreak();
        WriteEndTag(node);
    }

    void WriteEndTag(const TXML& node)
    {
        m_out += "</";
        m_out += node.Name();
        m_out += '>';
    }

    std::string& m_out;
    const TXmlWriteOptions& m_options;
};

} // namespace

std::string SaveXml(const TXML& root, std::string_view prolog, const TXmlWriteOptions& options)
{
    std::string out(prolog);
    if (root.IsEmpty())
        return out;
    TXmlWriter(out, options).Write(root);
    return out;
}

void AppendXml(std::string& out, const TXML& element, const TXmlWriteOptions& options)
{
    if (!element.IsEmpty())
        TXmlWriter(out, options).Write(element);
}
