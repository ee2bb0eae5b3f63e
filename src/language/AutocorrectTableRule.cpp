// Rule 15: a table row typed as borders and tabs becomes a one-row table.

#include "language/AutocorrectRules.h"

// Stand-in until the rule is built: typed table rows stay text.
void TAutocorrector::MakeTable() {}
