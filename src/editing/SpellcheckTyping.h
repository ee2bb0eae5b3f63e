#pragma once

#include <string>

class TDoc;

// Types a spell check's replacement over the selection as a step named "spellcheck"
// (in the replaced word's format, fields and links around it kept); with join it undoes
// together with the step before it, so that all changes of one check undo at once.
void TypeSpellcheckReplacement(TDoc& doc, const std::u16string& replacement, bool join);
