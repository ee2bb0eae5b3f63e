#pragma once

// A small XML element tree with a lenient parser and a writer: what office packages
// need and nothing more. Elements, attributes, character data and the program's own
// extension comments ("<!-- qvx:name=value -->") are kept; document types, processing
// instructions and other comments are skipped; only the five predefined entities and
// numeric character references are decoded, so no entity can expand; names are
// compared as written, prefix included.
//
// The parser never fails on malformed input: it reads what is there (unclosed elements
// end with the input, any end tag closes the open element, undecodable bytes are
// skipped). Only nesting deeper than MaxXmlDepth throws TXmlFormatError, so that a
// hostile file cannot exhaust the stack or the caller's recursion. Lookups never fail:
// what is missing is EmptyXmlNode(), on which every further lookup finds nothing again.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

class TXmlArena;

// Nesting beyond the limit; readers report it as an unreadable file.
class TXmlFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TXmlParseOptions
{
    // Strip spaces (U+0020) from both ends of each run of character data unless
    // xml:space="preserve" is in force for the element: the text parts of a DOCX package.
    bool TrimText { false };
    // Each run of character data becomes a child of its own named "content:qvx", in
    // document order: ODF text, where the order of text and elements matters.
    bool MixedContent { false };
    // Trimming is decided by ODF element names and xml:space is not interpreted.
    bool OdfWhitespace { false };
};

struct TXmlWriteOptions
{
    // CR LF before every node, and before the end tag of an element with children.
    bool LineBreaks { false };
    // Elements whose text begins or ends with a space get xml:space="preserve".
    bool MarkSpace { false };
};

// One attribute; the value decoded, in UTF-8.
struct TXmlAttr
{
    std::string_view Name;
    std::string_view Value;
};

class TXML;

// The children of a node, in document order.
class TXmlChildren
{
public:
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TXML;
        using difference_type = std::ptrdiff_t;
        using pointer = const TXML*;
        using reference = const TXML&;

        iterator() = default;
        explicit iterator(const TXML* node) : m_node(node) {}
        reference operator*() const { return *m_node; }
        pointer operator->() const { return m_node; }
        iterator& operator++();
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator&) const = default;

    private:
        const TXML* m_node { nullptr };
    };

    TXmlChildren(const TXML* first, size_t count) : m_first(first), m_count(count) {}
    iterator begin() const { return iterator(m_first); }
    iterator end() const { return iterator(); }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    const TXML* m_first;
    size_t m_count;
};

// One node: an element, or an extension comment. Nodes live in the arena of their tree
// (TXmlTree) and die with it; a node's strings point into that arena.
class TXML
{
public:
    // --- Reading --------------------------------------------------------------------
    // The name as written, prefix included ("w:p"); for an extension comment its key
    // with the prefix ("qvx:caretPosPar").
    std::string_view Name() const { return m_name; }
    // The character data (all runs joined, child elements between them left out); for
    // an extension comment its value.
    std::u16string_view Text() const { return m_text; }
    bool IsComment() const { return m_isComment; }
    bool PreserveSpace() const { return m_preserveSpace; }
    // A loaded or built root: the package path it came from or goes to.
    std::string_view FileName() const { return m_fileName; }
    // The relationships tree of a package part's root; EmptyXmlNode() otherwise.
    const TXML& Rels() const;
    // Whether this is EmptyXmlNode(): what lookups give when nothing matched.
    bool IsEmpty() const;

    TXmlChildren Children() const { return TXmlChildren(m_firstChild, m_childCount); }
    size_t ChildCount() const { return m_childCount; }
    std::span<const TXmlAttr> Attributes() const { return { m_attrs, m_attrCount }; }

    // The first child of that name; EmptyXmlNode() when none.
    const TXML& FindChild(std::string_view name) const;
    // The first child of that name with the attribute attrName whose value is value.
    const TXML& FindChildWithAttr(std::string_view name, std::string_view attrName,
                                  std::u16string_view value) const;
    // The value (UTF-8) of the first attribute of that name; empty when there is none.
    std::string_view Attr(std::string_view name) const;
    bool HasAttr(std::string_view name) const;
    // True with the value of the first attribute of that name; false with value
    // untouched when there is none.
    bool FindAttrW(std::string_view name, std::u16string& value) const;
    // The attribute "w:" + name: true with its value (UTF-8, lossless where the
    // design spoke of the ANSI code page, so that names in any script stay apart);
    // false with value cleared.
    bool FindWAttr(std::string_view name, std::string& value) const;
    bool FindWAttrW(std::string_view name, std::u16string& value) const;

    // --- Building (writers) ---------------------------------------------------------
    // A new last child of that name.
    TXML& AddChild(std::string_view name);
    // AddChild with "w:" before the name.
    TXML& AddChildW(std::string_view name);
    // A new child with "w:" before the name, in front of before (a child of this node);
    // last when before is null.
    TXML& InsertChildW(std::string_view name, const TXML* before);
    // The last child for building on; nullptr when there is none.
    TXML* LastChild() { return m_lastChild; }
    // Takes the last child out of the tree (its memory stays in the arena).
    void RemoveLastChild();
    // Appends an attribute; the value in UTF-8 (AddAttr) or UTF-16 (AddAttrW).
    void AddAttr(std::string_view name, std::string_view value);
    void AddAttrW(std::string_view name, std::u16string_view value);
    // AddAttr with "w:" before the name.
    void AddWAttr(std::string_view name, std::string_view value);
    void SetText(std::u16string_view text);
    // Written as "<!-- " + Name + "=" + Text + " -->" instead of an element.
    void SetIsComment(bool isComment);
    void SetFileName(std::string_view fileName);
    // Attaches a relationships tree to a root; it must outlive this tree's use.
    void SetRels(const TXML& rels);

private:
    friend class TXmlArena;
    friend class TXmlChildren::iterator;
    friend class TXmlParser;
    friend const TXML& EmptyXmlNode();

    TXML() = default;
    explicit TXML(TXmlArena* arena) : m_arena(arena) {}

    // A loaded part holds up to millions of nodes: what only roots or trees being
    // built need (relationships, attribute capacity) lives in the arena.
    TXmlArena* m_arena { nullptr };
    std::string_view m_name;
    std::u16string_view m_text;
    std::string_view m_fileName;
    const TXmlAttr* m_attrs { nullptr };
    const TXML* m_firstChild { nullptr };
    TXML* m_lastChild { nullptr };
    const TXML* m_next { nullptr };
    uint32_t m_attrCount { 0 };
    uint32_t m_childCount { 0 };
    bool m_preserveSpace { false };
    bool m_isComment { false };
    // Whether m_attrs has room to grow (AddAttr); loaded nodes hold exactly theirs.
    bool m_attrsGrowable { false };
};

inline TXmlChildren::iterator& TXmlChildren::iterator::operator++()
{
    m_node = m_node->m_next;
    return *this;
}

// The one immutable empty node: no name, no text, no children, no attributes; its
// relationships are itself.
const TXML& EmptyXmlNode();

// A tree and the arena its nodes live in. Moving keeps every node where it is.
class TXmlTree
{
public:
    TXmlTree();
    TXmlTree(TXmlTree&&) noexcept;
    TXmlTree& operator=(TXmlTree&&) noexcept;
    ~TXmlTree();

    // The root element; EmptyXmlNode() for input without any element.
    const TXML& Root() const;
    // The root for building or for attaching relationships; creates it (with that name)
    // when the tree has none. Empty input keeps a tree without root.
    TXML& MutableRoot(std::string_view name = {});
    bool HasRoot() const;

private:
    friend class TXmlParser;
    std::unique_ptr<TXmlArena> m_arena;
    TXML* m_root { nullptr };
};

// Parses bytes: UTF-8, or UTF-16 when the input starts with a byte-order mark or a "<"
// next to a zero byte. Throws TXmlFormatError for nesting deeper than MaxXmlDepth.
TXmlTree LoadXml(std::span<const uint8_t> bytes, const TXmlParseOptions& options = {});
// A new tree whose root has that name, for writers.
TXmlTree NewXmlTree(std::string_view rootName);
// The tree as UTF-8 bytes after the prolog, which is written unchanged.
std::string SaveXml(const TXML& root, std::string_view prolog,
                    const TXmlWriteOptions& options = {});
// Appends one element with its subtree, as SaveXml writes it, to out.
void AppendXml(std::string& out, const TXML& element, const TXmlWriteOptions& options = {});
