#include "foundation/LanguageCodes.h"

#include <gtest/gtest.h>

TEST(LanguageCodes, TablesAreInSearchOrder)
{
    const auto codes = LanguageCodeTable();
    ASSERT_EQ(codes.size(), 71u);
    for (size_t i = 1; i < codes.size(); ++i)
        EXPECT_LT(codes[i - 1].Code, codes[i].Code);

    // In byte order but for the one pair the look-up depends on.
    const auto tags = LocaleTagTable();
    ASSERT_EQ(tags.size(), 175u);
    for (size_t i = 1; i < tags.size(); ++i) {
        if (tags[i - 1].Code == "kok-IN")
            EXPECT_EQ(tags[i].Code, "ko-KR");
        else
            EXPECT_LT(tags[i - 1].Code, tags[i].Code);
    }
}

TEST(LanguageCodes, TagToLangId)
{
    struct Case
    {
        const char* tag;
        int32_t langId;
    };
    const Case cases[] = {
        { "en-US", 0x0409 },
        { "fr", 0x040C },    // primary language + default sublanguage
        { "fr-XX", 0x040C }, // unknown region: the language code decides
        { "en-", 0x0409 },
        { "1049", 1049 },
        { "12x", 0 },
        { "99999999999", 0 },
        { "EN-us", 0 }, // case-sensitive
        { "", 0 },
        { "xx", 0 },
        { "a-b", 0 }, // a dash after one character is no tag
        { "-en", 0 },
        { "ko-KR", 0x0412 }, // missed by the search, found through "ko"
        { "kok-IN", 0x0457 },
        { "es-ES", 0x0C0A },
        { "es-ES-ts", 0x040A },
        { "az-AZ-Latn", 0x042C },
        { "az-AZ-Cyrl", 0x082C },
        { "sh", 0x041A },
        { "zh", 0x0404 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageTagToLangId(c.tag), c.langId) << '"' << c.tag << '"';
}

TEST(LanguageCodes, EveryLocaleTagResolvesToItsId)
{
    for (const TLangStrAndIntCode& entry : LocaleTagTable()) {
        EXPECT_EQ(LanguageTagToLangId(entry.Code), entry.Id) << entry.Code;
        EXPECT_EQ(LangIdToLanguageTag(entry.Id), entry.Code);
    }
}

TEST(LanguageCodes, LangIdWithoutTagGivesDecimal)
{
    EXPECT_EQ(LangIdToLanguageTag(0x0009), "9");
    EXPECT_EQ(LangIdToLanguageTag(12345), "12345");
    EXPECT_EQ(LangIdToLanguageTag(0), "0");
}
