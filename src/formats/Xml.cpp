#include "formats/Xml.h"

// Stand-in until the XML parser and writer are built: every input reads as holding no
// element, and lookups find nothing.

class TXmlArena
{
};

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
    return m_rels != nullptr ? *m_rels : EmptyXmlNode();
}

const TXML& TXML::FindChild(std::string_view name) const
{
    for (const TXML& child : Children()) {
        if (child.Name() == name)
            return child;
    }
    return EmptyXmlNode();
}

TXmlTree::TXmlTree() = default;
TXmlTree::TXmlTree(TXmlTree&&) noexcept = default;
TXmlTree& TXmlTree::operator=(TXmlTree&&) noexcept = default;
TXmlTree::~TXmlTree() = default;

const TXML& TXmlTree::Root() const
{
    return m_root != nullptr ? *m_root : EmptyXmlNode();
}

bool TXmlTree::HasRoot() const
{
    return m_root != nullptr;
}

TXmlTree LoadXml(std::span<const uint8_t>, const TXmlParseOptions&)
{
    return {};
}
