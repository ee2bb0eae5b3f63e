#include "formats/DocxPackage.h"

#include "formats/ZipPackage.h"

// Stand-in until the package is read: it holds no parts.

TDocxPackage::TDocxPackage(const TUnpackedZip& zip, std::string memberPrefix)
    : m_zip(zip), m_memberPrefix(std::move(memberPrefix))
{
}

TDocxPackage::~TDocxPackage() = default;

const TXML& TDocxPackage::ContentTypes()
{
    return EmptyXmlNode();
}

const TXML& TDocxPackage::OpenPartByContentType(std::string_view, bool, std::string_view)
{
    return EmptyXmlNode();
}

const TXML& TDocxPackage::OpenPartByName(std::string_view, bool)
{
    return EmptyXmlNode();
}
