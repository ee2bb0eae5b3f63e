#pragma once

#include <cstdint>

class TDoc;
struct TParWordLists;

// The words and phrases of a paragraph for the word frequencies: every word in the case
// the dictionaries write it, and every run of two to 33 words within a sentence that no
// quotation mark or bracket interrupts and that does not begin or end inside a hyphenated
// compound, each with where it stands. Numbers such as "3.14", "12:30" and "1/2" stay one
// word and are marked; words inside web addresses and file paths, and words of text marked
// as no proofing (1024), are left out. Kept with the paragraph until its text changes;
// every record is given the paragraph index, also when the lists were kept.
const TParWordLists& CollectParagraphWords(TDoc& doc, int32_t paragraph);
