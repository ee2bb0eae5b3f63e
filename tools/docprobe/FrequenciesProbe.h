#pragma once

class TDoc;

// docprobe frequencies FILE: every word and phrase the frequency list counts, by count
// and then alphabetically, one a line as "COUNT KIND TEXT" (KIND: word, number or phrase),
// numerals and phrases included and no forms grouped.
int PrintWordFrequencies(TDoc& doc);
