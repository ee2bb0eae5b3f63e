#pragma once

class TDoc;

// The time spent writing in the document, in milliseconds; 0 when none was counted.
double DocWritingTime(const TDoc& doc);
