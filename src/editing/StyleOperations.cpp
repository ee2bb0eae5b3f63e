#include "model/Doc.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Applies a style to the paragraphs or characters.
void TDoc::ApplyStyle(TCompoundFragment*, const TTextRange*, int32_t, uint8_t, const TCharFormat*,
                      const TParFormat*)
{}

// Replaces the style sheet or its list associations.
void TDoc::FormatStyleList(TCompoundFragment*, const TTextRange*, TFormatStyleListInfo&) {}

// Redefines a style from the selection's format.
void TDoc::UpdateStyleFromSelection(int32_t) {}

// Whether the change brings a style list of its own.
bool CarriesNewStyleList(const TFormatStyleListInfo&)
{
    return false;
}
