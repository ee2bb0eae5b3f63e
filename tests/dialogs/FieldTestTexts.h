#pragma once

#include "model/Doc.h"
#include "model/Field.h"

#include <string>
#include <vector>

// What the field and date dialog tests read back from the document.

// The paragraph's text as it stands, trailing blanks included.
inline std::u16string ParagraphText(TDoc& doc, int32_t paragraph)
{
    const int32_t end = doc.Par(paragraph)->Length() - 1;
    return doc.GetRangeHeadTextW({ { paragraph, 0 }, { paragraph, end } }, 0);
}

// ASCII as it is, anything else as "?": enough to compare instructions in messages.
inline std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (const char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// The document's fields with a type code, in document order.
inline std::vector<TField*> TypedFields(TDoc& doc)
{
    doc.UpdateFieldList();
    std::vector<TField*> fields;
    for (TField* field : doc.FieldList) {
        if (field->Kind == fkField)
            fields.push_back(field);
    }
    return fields;
}
