#pragma once

#include "language/SpellcheckManager.h"
#include "model/TextPosition.h"

#include <optional>

class TDoc;

// The range of the word the spelling pop-up menu is about, when the document still has it.
std::optional<TTextRange> PopupWordRange(const TDoc& doc,
                                         const TMisspeltWordAtCaretPos& word);
