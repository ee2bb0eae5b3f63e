#pragma once

#include "model/TextPosition.h"

#include <string>

class TDoc;

// What the document spell check keeps for one document between its runs.
struct TDocSpellProgress
{
    // How far the background check has come.
    TTextPosition BackgroundPosition;
    // Set by background checking when it marked a misspelling, or met a word in no
    // language or in one without a spellchecker.
    bool MisspellingsFound { false };
    bool UnsupportedLanguageFound { false };
    // The word being typed at the caret, which no check judges before it is finished.
    bool Tracked { false };
    TTextSpan TrackedWord;
    // Set while the tracked word is being found, and while it is being checked.
    bool DeterminingTrackedWord { false };
    bool CheckingTrackedWord { false };
    // A document spell check works on the document.
    bool CheckRunning { false };
};

// The document's progress, made on first use; ForgetDocSpellProgress drops it when the
// document closes.
TDocSpellProgress& DocSpellProgress(const TDoc& doc);
void ForgetDocSpellProgress(const TDoc& doc);
// Whether the background check has reached the end of the document's body.
bool BackgroundSpellCheckDone(TDoc& doc);

// Types a replacement over the document's selection as one step named "spellcheck"; with
// join the step undoes together with the one before it. The editing layer installs it
// (editing/SpellcheckTyping.h); without it each change is a step of its own.
using TSpellcheckTyper = void (*)(TDoc& doc, const std::u16string& replacement, bool join);
void SetSpellcheckTyper(TSpellcheckTyper typer);
