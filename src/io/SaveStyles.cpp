#include "io/SaveStyles.h"

#include "model/Style.h"
#include "model/StyleList.h"

namespace {

TSaveStyle SaveStyleOf(const TStyle& style)
{
    return TSaveStyle { &style, {}, UnsetCharFormat(), UnsetParFormat() };
}

} // namespace

TSaveStyles::TSaveStyles(const TStyleList& documentStyles)
{
    m_styles.reserve(static_cast<size_t>(documentStyles.Count()));
    for (int32_t i = 0; i < documentStyles.Count(); ++i)
        m_styles.push_back(SaveStyleOf(documentStyles[i]));
}

TSaveStyles::~TSaveStyles() = default;

int32_t TSaveStyles::AddTemporary(std::unique_ptr<TStyle> style)
{
    m_styles.push_back(SaveStyleOf(*style));
    m_temporaries.push_back(std::move(style));
    return Count() - 1;
}
