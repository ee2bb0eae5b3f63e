#pragma once

#include "language/SpellcheckManager.h"
#include "model/TextPosition.h"

#include <string>

class TDoc;

// Whether the background check has reached the end of the document's body.
bool BackgroundSpellCheckDone(TDoc& doc);

// The word before the current one when only spaces stand between them, as the doubled-word
// check takes it; length 0 when there is none.
TWordSpan PreviousWordAcrossSpaces(TSpellcheckManager& manager, TDoc& doc,
                                   const TTextSpan& current);

// Types a replacement over the document's selection as one step named "spellcheck"; with
// join the step undoes together with the one before it. The editing layer installs it
// (editing/SpellcheckTyping.h); without it each change is a step of its own.
using TSpellcheckTyper = void (*)(TDoc& doc, const std::u16string& replacement, bool join);
void SetSpellcheckTyper(TSpellcheckTyper typer);
