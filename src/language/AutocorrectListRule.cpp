// Rule 11: a bullet or number label typed at the start of a paragraph becomes an automatic
// list.

#include "language/AutocorrectRules.h"

// Stand-in until the rule is built: typed bullets and numbers stay text.
void TAutocorrector::MakeAutomaticList() {}
