#pragma once

// Stand-in until the thesaurus is built: its library is never loaded.
bool IsThesaurusLoaded();
