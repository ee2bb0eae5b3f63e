#pragma once

class TDoc;

// The time spent writing in the document, in milliseconds; 0 when none was counted.
// Stand-in until the writing-time counters are kept on the document: always 0.
double DocWritingTime(const TDoc& doc);
