#pragma once

// What reader tests look at in the paragraphs and fields a read made.

#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The paragraph's positions as UTF-16 units, its mark left out: characters as the
// fonts of the stream read them, items as their codes.
inline std::u16string WideOf(TPar& par)
{
    BuildParagraphWideText(par);
    const auto* wide = reinterpret_cast<const char16_t*>(par.WideText->Data());
    return { wide, static_cast<size_t>(std::max(par.Length() - 1, 0)) };
}

// The paragraph's codes, its mark left out.
inline std::string CodesOf(const TPar& par)
{
    std::string codes;
    for (int32_t i = 0; i + 1 < par.Length(); ++i)
        codes += static_cast<char>(par.CodeAt(i));
    return codes;
}

inline std::vector<TParTag> TagsOf(const TPar& par, int kind)
{
    std::vector<TParTag> tags;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == kind)
            tags.push_back(item.Tag);
    }
    return tags;
}

// The fields of a kind the document has, in the order they were made.
inline std::vector<const TField*> FieldsOfKind(const TDoc& doc, uint8_t kind)
{
    std::vector<const TField*> fields;
    for (int32_t id = 1; id <= doc.FieldTable.LastId(); ++id) {
        const TField* field = doc.FieldById(id);
        if (field != nullptr && field->Kind == kind)
            fields.push_back(field);
    }
    return fields;
}
