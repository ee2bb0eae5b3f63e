/*
 * Maps numeric field type codes to names. The Keywords table gives each code's instruction keyword
 * by index, and DisplayNames gives friendlier names for the types the user picks by name.
 * LayoutDependentFieldTypes gathers the codes whose results depend on page layout.
 * GetFieldTypeName prefers the display name and otherwise takes the first word of the field's own
 * instruction rather than the table keyword.
 */
#include "foundation/CodePages.h"
#include "model/Field.h"

#include <array>

namespace {

// Covers codes 0 to 91; FieldTypeKeyword treats any code outside this range as unassigned.
constexpr int32_t TypeTableSize = 92;

// Indexed by type code; codes that were never assigned a field keep "?".
constexpr std::array<const char*, TypeTableSize> Keywords = {
    "?",
    "?",
    "BOOKMARK",
    "REF",
    "XE",
    "FTNREF",
    "SET",
    "IF",
    "INDEX",
    "TC",
    "STYLEREF",
    "RD",
    "SEQ",
    "TOC",
    "INFO",
    "TITLE",
    "SUBJECT",
    "AUTHOR",
    "KEYWORDS",
    "COMMENTS",
    "LASTSAVEDBY",
    "CREATEDATE",
    "SAVEDATE",
    "PRINTDATE",
    "REVNUM",
    "EDITTIME",
    "NUMPAGES",
    "NUMWORDS",
    "NUMCHARS",
    "FILENAME",
    "TEMPLATE",
    "DATE",
    "TIME",
    "PAGE",
    "=",
    "QUOTE",
    "?",
    "PAGEREF",
    "ASK",
    "FILLIN",
    "?",
    "NEXT",
    "NEXTIF",
    "SKIPIF",
    "MERGEREC",
    "DDE",
    "DDEAUTO",
    "?",
    "PRINT",
    "EQ",
    "?",
    "MACROBUTTON",
    "AUTONUMOUT",
    "AUTONUMLGL",
    "AUTONUM",
    "?",
    "LINK",
    "SYMBOL",
    "EMBED",
    "MERGEFIELD",
    "USERNAME",
    "USERINITIALS",
    "USERADDRESS",
    "BARCODE",
    "DOCVARIABLE",
    "SECTION",
    "SECTIONPAGES",
    "INCLUDEPICTURE",
    "INCLUDETEXT",
    "FILESIZE",
    "FORMTEXT",
    "FORMCHECKBOX",
    "NOTEREF",
    "TOA",
    "TA",
    "MERGESEQ",
    "?",
    "PRIVATE",
    "DATABASE",
    "AUTOTEXT",
    "COMPARE",
    "ADDIN",
    "?",
    "FORMDROPDOWN",
    "ADVANCE",
    "DOCPROPERTY",
    "?",
    "?",
    "HYPERLINK",
    "AUTOTEXTLIST",
    "LISTNUM",
    "?",
};

// std::array value-initializes the elements past the last initializer, so a list shorter than
// TypeTableSize leaves a null last entry and stops the build.
static_assert(Keywords.back() != nullptr, "one keyword for every code of the table");

struct TDisplayName
{
    uint8_t TypeCode;
    const char* Name;
};

// The types the user picks from by name; the others are shown by their keyword.
constexpr TDisplayName DisplayNames[] = {
    { 10, "Style Reference" },
    { 13, "TOC" },
    { 15, "Document Title" },
    { 16, "Document Subject" },
    { 17, "Document Author" },
    { 18, "Document Keywords" },
    { 19, "Document Comments" },
    { 20, "Last Saved By" },
    { 21, "Creation Date" },
    { 22, "Last Save Date" },
    { 23, "Print Date" },
    { 26, "Page Count" },
    { 27, "Word Count" },
    { 28, "Character Count" },
    { 29, "Document Filename" },
    { 31, "Current Date" },
    { 32, "Current Time" },
    { 33, "Current Page Number" },
    { 37, "Page Reference" },
    { 57, "Symbol" },
    { 65, "Number of Current Section" },
    { 66, "Section Page Count" },
    { 69, "Document File Size" },
    { 72, "Note Reference" },
    { 88, "Hyperlink" },
    { 90, "List Element" },
};

// A linear scan of the short table that returns nullptr for a code it does not list, which sends
// GetFieldTypeName to the instruction text.
const char* DisplayName(int32_t typeCode)
{
    for (const TDisplayName& entry : DisplayNames) {
        if (entry.TypeCode == typeCode)
            return entry.Name;
    }
    return nullptr;
}

} // namespace

const char* FieldTypeKeyword(int32_t typeCode)
{
    if (typeCode < 0 || typeCode >= TypeTableSize)
        return "?";
    return Keywords[static_cast<size_t>(typeCode)];
}

TFieldTypeSet LayoutDependentFieldTypes()
{
    TFieldTypeSet set;
    // By the Keywords table these codes are STYLEREF, NUMPAGES, PAGE, PAGEREF, SECTIONPAGES and
    // NOTEREF, and each code is used as the bit index.
    for (int type : { 10, 26, 33, 37, 66, 72 })
        set.set(static_cast<size_t>(type));
    return set;
}

std::string GetFieldTypeName(const TField& field)
{
    if (const char* name = DisplayName(field.TypeCode))
        return name;
    const std::u16string& instruction = field.Instruction;
    // find gives npos when the instruction has no blank, so substr keeps all of it; a leading
    // blank gives an empty name.
    const size_t blank = instruction.find(u' ');
    return WideToAnsi(std::u16string_view(instruction).substr(0, blank), GetDefaultCodePage());
}
