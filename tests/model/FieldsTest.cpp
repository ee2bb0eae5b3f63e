/*
 * Checks the names shown for a field and the keywords of its type codes. GetFieldTypeName gives a
 * display name where the type has one. Otherwise it gives the instruction's first word, the whole
 * instruction if it has no blank, or nothing if it is empty. FieldTypeKeyword answers "?" for any
 * code it has no keyword for, negative ones included.
 */
#include "model/Field.h"

#include <string>

#include <gtest/gtest.h>

TEST(FieldTypes, KeywordsAndNamesShownToTheUser)
{
    const struct
    {
        uint8_t TypeCode;
        const char16_t* Instruction;
        const char* Name;
    } cases[] = {
        { 37, u"PAGEREF mark \\h", "Page Reference" },
        { 13, u"TOC \\o \"1-3\"", "TOC" },
        { 90, u"LISTNUM", "List Element" },
        { 59, u"MERGEFIELD Name \\* Upper", "MERGEFIELD" }, // no display name: first word
        { 7, u"IF", "IF" },                                 // no blank
        { 7, u"", "" },
    };
    for (const auto& c : cases) {
        TField field;
        field.TypeCode = c.TypeCode;
        field.Instruction = c.Instruction;
        EXPECT_EQ(GetFieldTypeName(field), c.Name) << int(c.TypeCode);
    }

    const std::pair<int32_t, std::string> keywords[] = {
        { 2, "BOOKMARK" }, { 34, "=" }, { 37, "PAGEREF" }, { 88, "HYPERLINK" }, { 90, "LISTNUM" },
        { 0, "?" },        { 36, "?" }, { 91, "?" },       { 92, "?" },         { -1, "?" },
    };
    for (const auto& [code, keyword] : keywords)
        EXPECT_EQ(FieldTypeKeyword(code), keyword) << code;
}
