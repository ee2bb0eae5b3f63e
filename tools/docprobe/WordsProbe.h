#pragma once

class TDoc;

// docprobe words FILE: every unit the spell check's word finder takes in each paragraph,
// one a line as "paragraph:offset text", addresses it leaves unchecked marked. The
// spellcheckers are those the program ships.
int PrintWordUnits(TDoc& doc);
