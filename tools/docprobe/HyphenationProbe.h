#pragma once

// docprobe hyphenate [--data FILE] LANG WORD...: prints each word followed by the counts
// of characters after which it may break, as the program hyphenates it with the
// hyphenation data it ships (or FILE) and no user words. args start after "hyphenate".
int RunHyphenationProbe(int argc, char** argv);
